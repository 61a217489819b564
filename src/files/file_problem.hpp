#pragma once

#include <QString>

namespace quarvelix {

// Why a file could not be opened or saved, as far as the system lets us tell.
enum class FileProblem {
    none,
    not_found,
    no_access,
    folder, // the name is that of a folder, not of a file
    empty,
    too_large,
    not_a_project,  // read, but not a complete project file
    folder_missing, // the folder to save into does not exist
    name_too_long,
    no_space,
    unknown,
};

// Why reading `path` (at most max_bytes) failed; called after the failure.
FileProblem open_problem(const QString& path, qint64 max_bytes);
// Why writing `path` failed; `no_space` as write_file_safely reported it.
FileProblem save_problem(const QString& path, bool no_space);
// The reason in Dutch, e.g. "geen toegang"; empty for none.
QString problem_text(FileProblem problem);
// The fixed failure text with the reason on a line of its own, so the first line stays the
// text users and scripts know.
QString with_reason(const QString& failure, FileProblem problem);
// "Het opslaan van bestand: <path> is mislukt" with the reason of the failed write.
QString save_failed_text(const QString& path, bool no_space);

} // namespace quarvelix
