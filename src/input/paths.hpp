#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace quarvelix {

// Both '/' and '\' count as separators.
QString folder_of(const QString& path);
QString file_name_of(const QString& path);

QString program_folder();
// GenericConfigLocation + "/veltrano"; not created.
QString settings_folder();

bool file_exists(const QString& path);
bool can_open_file(const QString& path);
bool file_in_use(const QString& path);

using DocumentOpener = std::function<bool(const QString& file)>;
// The desktop program installs QDesktopServices here; without it nothing is opened.
void set_document_opener(DocumentOpener opener);

// Opens a document with its associated program; does nothing (returns false) when the
// environment variable QUARVELIX_NO_OPEN is set or no opener is installed.
bool open_document(const QString& file);
// Whether open_document asks the desktop at all (an opener installed, opening not switched off).
bool documents_can_be_opened();
// A file of the program's own (help document, example projects): next to the executable as
// in the build tree, otherwise in ../share/quarvelix beside the installed executable's folder.
// When neither exists, the path next to the executable.
QString program_data_file(const QString& program_folder, const QString& name);
// Where program_data_file looks, in that order (for a message that names them).
QStringList program_data_locations(const QString& program_folder, const QString& name);
// program_data_file(program_folder(), "helpbestandquarvelix.pdf")
QString help_document_path();
bool open_help();

} // namespace quarvelix
