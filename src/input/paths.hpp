#pragma once

#include <QString>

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

// Opens a document with its associated program; does nothing (returns false) when the
// environment variable QUARVELIX_NO_OPEN is set.
bool open_document(const QString& file);
// program_folder() + "/helpbestandquarvelix.pdf"
QString help_document_path();
bool open_help();

} // namespace quarvelix
