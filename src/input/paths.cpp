/*
 * Splits paths, tests files and opens the program's own documents. Splitting is pure text work,
 * while the existence and open tests ask the file system anew at each call. Opening a document
 * goes through one opener shared by the whole process, so nothing opens until it has been
 * installed. The help document is first looked up in the program's data locations and then handed
 * to that same opener.
 */
#include "input/paths.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace quarvelix {

namespace {

// Index of the last '/' or '\', -1 when there is none.
qsizetype last_separator(const QString& path) {
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

bool opens(const QString& path, QIODevice::OpenMode mode) {
    QFile file(path);
    const bool opened = file.open(mode);
    file.close();
    return opened;
}

} // namespace

QString folder_of(const QString& path) {
    // Without a separator the index is -1, so this takes 0 characters and file_name_of takes the
    // whole text. "a/b\c.txt" splits into "a/b\" and "c.txt".
    return path.left(last_separator(path) + 1);
}

QString file_name_of(const QString& path) {
    return path.mid(last_separator(path) + 1);
}

QString program_folder() {
    return QCoreApplication::applicationDirPath();
}

QString settings_folder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/veltrano");
}

bool file_exists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool can_open_file(const QString& path) {
    return !path.isEmpty() && opens(path, QIODevice::ReadOnly);
}

// A missing file does not count as in use. ExistingOnly keeps the test itself from creating a
// file.
bool file_in_use(const QString& path) {
    // Linux has no exclusive opens: a file we may not write counts as held by another program.
    return file_exists(path) && !opens(path, QIODevice::ReadWrite | QIODevice::ExistingOnly);
}

namespace {
// Opening a document needs the desktop; the desktop program installs the opener.
DocumentOpener document_opener;
} // namespace

void set_document_opener(DocumentOpener opener) {
    document_opener = std::move(opener);
}

bool documents_can_be_opened() {
    // An empty std::function tests false, which keeps open_document from calling one.
    return !qEnvironmentVariableIsSet("QUARVELIX_NO_OPEN") && document_opener;
}

bool open_document(const QString& file) {
    return documents_can_be_opened() && document_opener(file);
}

QStringList program_data_locations(const QString& program_folder, const QString& name) {
    // For the folder "/opt/x/bin" the second entry lies in "/opt/x/share/quarvelix".
    return {program_folder + QLatin1Char('/') + name,
            QDir::cleanPath(program_folder + QStringLiteral("/../share/quarvelix/") + name)};
}

QString program_data_file(const QString& program_folder, const QString& name) {
    const QStringList locations = program_data_locations(program_folder, name);
    for (const QString& location : locations)
        if (file_exists(location))
            return location;
    return locations.first();
}

QString help_document_path() {
    return program_data_file(program_folder(), QStringLiteral("helpbestandquarvelix.pdf"));
}

bool open_help() {
    return open_document(help_document_path());
}

} // namespace quarvelix
