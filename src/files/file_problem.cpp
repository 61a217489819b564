/*
 * Works out, after an open or save has failed, which cause fits, by examining the path and the
 * disk again, and puts it into Dutch. open_problem and save_problem try their checks in a fixed
 * order and return the first that matches, so the order decides what the user reads. with_reason
 * adds the text to a failure message, and save_failed_text does both steps for a save.
 */
#include "files/file_problem.hpp"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace quarvelix {

namespace {

// Linux limits: 255 bytes for one name, 4095 for the whole path.
constexpr qsizetype max_name_bytes = 255;
constexpr qsizetype max_path_bytes = 4095;

// The limits count encoded bytes, not characters: a name of 200 times "é" is 400 bytes in UTF-8
// and too long. A relative path is made absolute first, so its folders count too.
bool name_too_long(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (QFile::encodeName(absolute).size() > max_path_bytes)
        return true;
    const QStringList names = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::any_of(names.begin(), names.end(), [](const QString& name) {
        return QFile::encodeName(name).size() > max_name_bytes;
    });
}

// Tries a real open instead of reading permission bits; the file closes again when it goes out of
// scope.
bool readable(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

} // namespace

FileProblem open_problem(const QString& path, qint64 max_bytes) {
    if (path.isEmpty())
        return FileProblem::not_found;
    if (name_too_long(path))
        return FileProblem::name_too_long;
    const QFileInfo info(path);
    if (!info.exists())
        return FileProblem::not_found;
    // Comes before the trial open, which fails on a folder as well and would give no_access.
    if (info.isDir())
        return FileProblem::folder;
    if (!readable(path))
        return FileProblem::no_access;
    if (info.size() == 0)
        return FileProblem::empty;
    if (info.size() > max_bytes)
        return FileProblem::too_large;
    // The file exists, opens and has an acceptable size, so what remains is its content.
    return FileProblem::not_a_project;
}

FileProblem save_problem(const QString& path, bool no_space) {
    if (path.isEmpty())
        return FileProblem::unknown;
    if (name_too_long(path))
        return FileProblem::name_too_long;
    const QFileInfo info(path);
    if (info.isDir())
        return FileProblem::folder;
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return FileProblem::folder_missing;
    // Reported only once the path itself is found usable; a missing folder is named first.
    if (no_space)
        return FileProblem::no_space;
    // The new file is written beside the old one and renamed over it: the folder must take it.
    if (!folder.isWritable() || (info.exists() && !info.isWritable()))
        return FileProblem::no_access;
    return FileProblem::unknown;
}

QString problem_text(FileProblem problem) {
    switch (problem) {
    case FileProblem::none:
        return {};
    case FileProblem::not_found:
        return QStringLiteral("bestand bestaat niet");
    case FileProblem::no_access:
        return QStringLiteral("geen toegang");
    case FileProblem::folder:
        return QStringLiteral("map in plaats van bestand");
    case FileProblem::empty:
        return QStringLiteral("leeg bestand");
    case FileProblem::too_large:
        return QStringLiteral("bestand te groot");
    case FileProblem::not_a_project:
        return QStringLiteral("geen volledig projectbestand");
    case FileProblem::folder_missing:
        return QStringLiteral("map bestaat niet");
    case FileProblem::name_too_long:
        return QStringLiteral("naam te lang");
    case FileProblem::no_space:
        return QStringLiteral("schijf vol");
    case FileProblem::unknown:
        break;
    }
    return QStringLiteral("oorzaak onbekend");
}

QString save_failed_text(const QString& path, bool no_space) {
    return with_reason(QStringLiteral("Het opslaan van bestand: ") + path +
                           QStringLiteral(" is mislukt"),
                       save_problem(path, no_space));
}

QString with_reason(const QString& failure, FileProblem problem) {
    if (problem == FileProblem::none)
        return failure;
    return failure + QStringLiteral("\nReden: ") + problem_text(problem);
}

} // namespace quarvelix
