#pragma once

#include "files/file_problem.hpp"
#include "input/evacuation_data.hpp"
#include "input/project.hpp"
#include "input/string_grid.hpp"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace quarvelix {

// The version the writer puts on the first line.
inline constexpr char project_file_version[] = "1.2";
// A larger file is refused before it is read, so memory stays bounded.
constexpr qint64 max_project_file_bytes = 256LL * 1024 * 1024;
// Every count line holds a whole number in this range.
constexpr int max_project_count = 10000;

// Everything a project file holds, read without touching the open project. Cells are
// stored under their grid row; rows beyond the grids' fixed row counts are dropped.
struct ProjectData {
    QString version; // empty for files without a version line
    QString project_name;
    QString description;
    StringGrid rekengrid;     // C columns (column 0 unused), rekengrid_rows rows
    StringGrid ruimtegrid;    // C2 columns (column 0 unused), ruimtegrid_rows rows
    int last_used_column = 0; // L: last variant column with a non-empty line
    // The section after the last room cell; none when the file has no such section.
    std::optional<EvacuationData> evacuation;
    struct SectionProblem {
        qint64 line = 0; // 1-based line of the file
        QString text;
    };
    // Lines of the section that could not be used as they stand.
    std::vector<SectionProblem> evacuation_problems;
};

// What a call did besides its result, for the caller's recent-files list and messages.
struct FileOutcome {
    QString recent_path; // absolute path to add to the recent-files list; set on success
    int unmappable = 0;  // characters written as '?' because 1252 lacks them
    int line_breaks = 0; // texts whose line breaks were written as blanks
    FileProblem problem = FileProblem::none; // why the call failed
    // Opened, but lines of the evacuation section were not used as they stand: one Dutch
    // message each, naming the file and the line, for the caller to show.
    QStringList section_problems;
};

// The version on the first line of a file, or the empty text when there is none.
QString file_version(const QString& first_line);
// The rekengrid row that file row i of a file of the given version belongs to.
int grid_row_of(const QString& version, int file_row);
// True when a cell read into grid row g must be left empty (old, incompatible results).
bool row_cleared(const QString& version, int grid_row);

// Parses a whole file; nullopt when it is not a complete project file.
std::optional<ProjectData> parse_project_file(const QByteArray& bytes, QChar separator);
// Puts parsed data into the project as a successful open does (grids, flags, results of
// unnamed columns, name, description, path, folder, date, status, modified flag).
void apply_project_data(Project& project, const ProjectData& data, const QString& path,
                        const QDateTime& file_date);

// The lines the writer stores for the project, version line first. Line breaks inside a
// text cannot be stored and become one blank each; *line_breaks counts such texts.
QStringList project_file_lines(const Project& project, QChar separator, int* line_breaks = nullptr);

// A project file as read, before it is put into a project.
struct ReadProjectFile {
    ProjectData data;
    QDateTime file_date;
};
// Reads and parses the project file at path; nullopt with outcome->problem set when it cannot
// be read or is no complete project file. On success outcome->recent_path is set.
std::optional<ReadProjectFile> read_project_file(const QString& path, QChar separator,
                                                 FileOutcome* outcome = nullptr);

// Reads the project file at path with the process-wide decimal separator. All or nothing:
// on failure the project is left exactly as it was. The caller adds outcome->recent_path
// to the recent-files list, resets the undo histories and refreshes the charts.
bool open_project_file(Project& project, const QString& path, FileOutcome* outcome = nullptr);
// Writes the project as a version 1.2 file through a temporary file next to the target,
// so a failed save never damages the old file. On success the path becomes the current
// project path, its folder the folder of the last project, and project_modified is
// cleared; on failure nothing changes.
bool save_project_file(Project& project, const QString& path, FileOutcome* outcome = nullptr);
// The two halves of save_project_file: writing the file, and what a successful save makes of the
// project's state.
bool write_project_file(const Project& project, const QString& path, FileOutcome* outcome);
void note_saved(ProjectState& state, const QString& path);

// "Nieuw": the project a start without a file shows. The grids and the error list start
// again, name, description, path and date are emptied and project_modified is cleared; the
// materials, the folders and the window's callbacks stay.
void new_project(Project& project);

// The text of the status line after an open: "dd-mm-yyyy  hh:mm:ss".
QString file_date_text(const QDateTime& date);

} // namespace quarvelix
