/*
 * Reads and writes project files, which are plain lines: an optional version line, name,
 * description, two grids with their counts, and an optional evacuation section. Opening goes from
 * bytes through parse_project_file into a separate ProjectData, and only a complete result reaches
 * the project through apply_project_data. Saving turns the project into lines, encodes them and
 * replaces the file, after which note_saved updates the state. Both directions must walk the cells
 * in the same order, column by column from column 1 and row 1, because the lines carry no position
 * of their own.
 */
#include "files/project_file.hpp"

#include "evacuation/evacuation_section.hpp"
#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "input/paths.hpp"
#include "input/text.hpp"
#include "input/text_file.hpp"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace quarvelix {

namespace {

const QString version_marker = QStringLiteral("bestandsversie");

// Rejecting counts below 1 keeps the "minus one" sizes in read_counts from going negative.
std::optional<int> read_count(LineReader& reader) {
    const auto line = reader.next_text();
    std::int32_t value = 0;
    if (!line || !try_strict_to_int(*line, value) || value < 1 || value > max_project_count)
        return std::nullopt;
    return value;
}

// Reads the two count lines of a grid and checks that the file holds all its cells.
std::optional<std::pair<int, int>> read_counts(LineReader& reader) {
    const auto cols = read_count(reader);
    if (!cols)
        return std::nullopt;
    const auto rows = read_count(reader);
    if (!rows)
        return std::nullopt;
    // The counts include column 0 and row 0, which are not stored: 5 columns and 3 rows announce 4
    // * 2 = 8 cell lines. Checking this up front is what lets the grid loops dereference
    // reader.next() without a test.
    const qint64 cells = static_cast<qint64>(*cols - 1) * (*rows - 1);
    if (cells > reader.remaining())
        return std::nullopt;
    return std::pair{*cols, *rows};
}

QString with_separator(const QString& text, QChar from, QChar to) {
    return from == to ? text : replace_char(text, from, to);
}

// The column count comes from the file but the row count is fixed, so file rows are mapped to grid
// rows one by one. A line counts for last_used_column before its row can be skipped: a column with
// text only in dropped or cleared rows is still a used one.
bool read_rekengrid(LineReader& reader, QChar separator, ProjectData& data) {
    const auto counts = read_counts(reader);
    if (!counts)
        return false;
    const auto [cols, rows] = *counts;
    data.rekengrid = StringGrid(cols, rekengrid_rows);
    for (int c = 1; c < cols; ++c) {
        for (int i = 1; i < rows; ++i) {
            const QByteArrayView line = *reader.next();
            if (!line.isEmpty())
                data.last_used_column = c;
            const int g = grid_row_of(data.version, i);
            if (g >= rekengrid_rows || row_cleared(data.version, g))
                continue;
            const QString text = reader.decode(line);
            data.rekengrid.set_cell(c, g,
                                    row_decimal_in_file(GridKind::rekengrid, i)
                                        ? with_separator(text, QLatin1Char('.'), separator)
                                        : text);
        }
    }
    return true;
}

bool read_ruimtegrid(LineReader& reader, QChar separator, ProjectData& data) {
    const auto counts = read_counts(reader);
    if (!counts)
        return false;
    const auto [cols, rows] = *counts;
    data.ruimtegrid = StringGrid(cols, ruimtegrid_rows);
    for (int c = 1; c < cols; ++c) {
        for (int r = 1; r < rows; ++r) {
            const QByteArrayView line = *reader.next();
            // The line has already been taken from the reader, so skipping a surplus row keeps the
            // following columns in step.
            if (r >= ruimtegrid_rows)
                continue;
            const QString text = reader.decode(line);
            data.ruimtegrid.set_cell(c, r,
                                     row_decimal_in_file(GridKind::ruimtegrid, r)
                                         ? with_separator(text, QLatin1Char('.'), separator)
                                         : text);
        }
    }
    return true;
}

// After the last room cell: the evacuation data, when the file has it. Anything else after the
// grids is left alone, as it always was. `total_lines` numbers the lines for the problems.
void read_evacuation_section(LineReader& reader, qint64 total_lines, ProjectData& data) {
    // Blank lines before the marker are passed over. Without the marker data.evacuation stays
    // empty, and the parse still succeeds.
    std::optional<QString> line = reader.next_text();
    while (line && line->trimmed().isEmpty())
        line = reader.next_text();
    if (!line || line->trimmed() != evacuation::section_marker)
        return;
    evacuation::SectionReader section;
    while (const std::optional<QString> text = reader.next_text()) {
        if (std::optional<QString> problem = section.read(*text))
            data.evacuation_problems.push_back({total_lines - reader.remaining(), *problem});
    }
    data.evacuation = section.data();
}

// Enough to find and mend them; a file full of bad lines does not flood the user.
constexpr std::size_t max_section_problems = 20;

// With 23 problems this gives 20 messages and a last one that counts the other 3.
QStringList section_problem_messages(const ProjectData& data, const QString& path) {
    QStringList messages;
    const auto& problems = data.evacuation_problems;
    for (std::size_t i = 0; i < problems.size() && i < max_section_problems; ++i)
        messages.append(QStringLiteral("Ontvluchting in ") + path + QStringLiteral(", regel ") +
                        QString::number(problems[i].line) + QStringLiteral(": ") +
                        problems[i].text);
    if (problems.size() > max_section_problems)
        messages.append(QStringLiteral("Ontvluchting in ") + path + QStringLiteral(": nog ") +
                        QString::number(problems.size() - max_section_problems) +
                        QStringLiteral(" regels zijn niet gebruikt"));
    return messages;
}

// Copies the cells of rows 1 and up from `from`; column 0 (the labels) and row 0 stay.
void replace_cells(StringGrid& grid, const StringGrid& from, int col_count) {
    // Only the column count follows the source; the number of rows stays that of the project's own
    // grid.
    grid.set_col_count(col_count);
    for (int c = 1; c < grid.col_count(); ++c) {
        for (int r = 1; r < grid.row_count(); ++r)
            grid.set_cell(c, r, from.cell(c, r));
    }
}

// Each cell must take exactly one line, or all cells after it would shift on reading. line_breaks
// goes up by one per text, however many breaks it has.
QString storable(const QString& text, int& line_breaks) {
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    ++line_breaks;
    QString line = text;
    // The pair goes first, so that a Windows line break becomes one blank and not two: "a\r\nb\nc"
    // is stored as "a b c".
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

// Writes the full column and row counts, including the unstored column 0 and row 0, as read_counts
// expects them. Rows marked as decimal are stored with a point whatever the separator in use, and
// the readers turn it back.
void append_grid(QStringList& lines, const StringGrid& grid, GridKind kind, QChar separator,
                 int& line_breaks) {
    lines.append(QString::number(grid.col_count()));
    lines.append(QString::number(grid.row_count()));
    for (int c = 1; c < grid.col_count(); ++c) {
        for (int r = 1; r < grid.row_count(); ++r) {
            const QString text = storable(grid.cell(c, r), line_breaks);
            lines.append(row_decimal_in_file(kind, r)
                             ? with_separator(text, separator, QLatin1Char('.'))
                             : text);
        }
    }
}

QString absolute_path(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

// "bestandsversie: 1.2" gives "1.2". The empty text for a file without the marker sorts before
// every version number, so the comparisons below treat such a file as the oldest kind.
QString file_version(const QString& first_line) {
    return first_line.contains(version_marker) ? field_of(first_line, 2, QLatin1Char(' '))
                                               : QString();
}

// Versions are compared as text. Rows up to escape_level never move, and from 1.1 on none do.
// Before 1.0 all later rows move down by 3; in 1.0 that holds up to last_input, and the rows after
// it move by 10. So file row last_input + 1 lands on last_input + 11 for version 1.0, but on
// last_input + 4 for an older file.
int grid_row_of(const QString& version, int file_row) {
    // Older files lack rows below the escape route level: what follows sits lower in them.
    constexpr int shift_before_1_0 = 3;
    constexpr int shift_of_1_0 = 10;
    if (file_row <= row::escape_level || version >= QStringLiteral("1.1"))
        return file_row;
    if (file_row <= row::last_input || version < QStringLiteral("1.0"))
        return file_row + shift_before_1_0;
    return file_row + shift_of_1_0;
}

// Expects the row as grid_row_of returned it, not the row in the file.
bool row_cleared(const QString& version, int grid_row) {
    return grid_row >= row::first_result && version < QStringLiteral("1.2");
}

std::optional<ProjectData> parse_project_file(const QByteArray& bytes, QChar separator) {
    LineReader reader(bytes);
    const qint64 total_lines = reader.remaining();
    ProjectData data;
    auto first = reader.next_text();
    if (!first)
        return std::nullopt;
    // With a version line the name is on the second line; without one the line already read is the
    // name itself.
    if (first->contains(version_marker)) {
        data.version = file_version(*first);
        first = reader.next_text();
        if (!first)
            return std::nullopt;
    }
    data.project_name = *first;
    const auto description = reader.next_text();
    if (!description)
        return std::nullopt;
    data.description = *description;
    if (!read_rekengrid(reader, separator, data) || !read_ruimtegrid(reader, separator, data))
        return std::nullopt;
    // Returns nothing on purpose: bad section lines are collected in data and do not make the file
    // unreadable.
    read_evacuation_section(reader, total_lines, data);
    return data;
}

void apply_project_data(Project& project, const ProjectData& data, const QString& path,
                        const QDateTime& file_date) {
    std::fill(project.variant_calculated.begin(), project.variant_calculated.end(), 0);

    // Four empty variant columns follow the last one that received text.
    const int variant_cols = std::min(data.last_used_column + 5, max_grid_columns);
    // Column 0 is counted too: last used column 7 gives 12 columns, 0 to 11, of which 8 to 11 are
    // the empty ones. A file without any cell text gives 5, and max_grid_columns caps the sum.
    replace_cells(project.rekengrid, data.rekengrid, variant_cols);
    project.hidden_results = StringGrid(variant_cols, Project::hidden_row_count);
    // Runs after the cells are in place, since the new names decide which columns lose their
    // results.
    for (int c = 1; c < variant_cols; ++c) {
        if (project.rekengrid.cell(c, row::variant_name).isEmpty())
            project.clear_results(c);
    }
    replace_cells(project.ruimtegrid, data.ruimtegrid, data.ruimtegrid.col_count());
    // Also set when the file has no section, so that the evacuation data of the previous project
    // does not remain.
    project.evacuation.set(data.evacuation);

    ProjectState& state = project.state;
    state.project_name = data.project_name;
    state.description = data.description;
    state.project_path = path;
    state.last_project_folder = folder_of(path);
    state.file_date = file_date;
    state.set_status(file_date_text(file_date));
    state.project_modified = false;
}

// Builds the lines in the order in which parse_project_file takes them. The section has to come
// last, because the reader looks for its marker only after both grids.
QStringList project_file_lines(const Project& project, QChar separator, int* line_breaks) {
    int breaks = 0;
    QStringList lines;
    lines.append(QStringLiteral("bestandsversie: ") + QLatin1String(project_file_version));
    lines.append(storable(project.state.project_name, breaks));
    lines.append(storable(project.state.description, breaks));
    append_grid(lines, project.rekengrid, GridKind::rekengrid, separator, breaks);
    append_grid(lines, project.ruimtegrid, GridKind::ruimtegrid, separator, breaks);
    // Only a project with evacuation data has the section, so any other file stays as it was.
    if (const std::optional<EvacuationData>& evacuation = project.evacuation.data()) {
        lines.append(evacuation::section_marker);
        for (const QString& line : evacuation::section_lines(*evacuation))
            lines.append(storable(line, breaks));
    }
    if (line_breaks)
        *line_breaks = breaks;
    return lines;
}

std::optional<ReadProjectFile> read_project_file(const QString& path, QChar separator,
                                                 FileOutcome* outcome) {
    // The cause is looked up afterwards from the path, for a failed read and a failed parse alike.
    // A file that reads well but does not parse passes every earlier check in open_problem and
    // ends as not_a_project, while one of 0 bytes is reported as empty.
    const auto failed = [&]() -> std::optional<ReadProjectFile> {
        if (outcome)
            outcome->problem = open_problem(path, max_project_file_bytes);
        return std::nullopt;
    };
    const auto bytes = read_file_bytes(path, max_project_file_bytes);
    if (!bytes)
        return failed();
    auto data = parse_project_file(*bytes, separator);
    if (!data)
        return failed();
    if (outcome) {
        outcome->recent_path = absolute_path(path);
        outcome->section_problems = section_problem_messages(*data, path);
    }
    // The data is moved out here, so the section messages above have to be made first.
    return ReadProjectFile{std::move(*data), QFileInfo(path).lastModified()};
}

// The project is passed on for change only after reading and parsing have both succeeded; until
// then only its decimal separator is used.
bool open_project_file(Project& project, const QString& path, FileOutcome* outcome) {
    const auto file = read_project_file(path, project.state.decimal_separator, outcome);
    if (!file)
        return false;
    apply_project_data(project, file->data, path, file->file_date);
    return true;
}

bool save_project_file(Project& project, const QString& path, FileOutcome* outcome) {
    if (!write_project_file(project, path, outcome))
        return false;
    note_saved(project.state, path);
    return true;
}

// Leaves the project untouched, so the caller decides whether a successful write also counts as a
// save through note_saved.
bool write_project_file(const Project& project, const QString& path, FileOutcome* outcome) {
    int line_breaks = 0;
    const QStringList lines =
        project_file_lines(project, project.state.decimal_separator, &line_breaks);
    int unmappable = 0;
    const QByteArray bytes = encode_lines(lines, &unmappable);
    // Filled in before the write, so a failed save reports these counts as well.
    if (outcome) {
        outcome->unmappable = unmappable;
        outcome->line_breaks = line_breaks;
    }
    bool no_space = false;
    if (!write_file_safely(path, bytes, &no_space)) {
        if (outcome)
            outcome->problem = save_problem(path, no_space);
        return false;
    }
    if (outcome)
        outcome->recent_path = absolute_path(path);
    return true;
}

void note_saved(ProjectState& state, const QString& path) {
    state.project_path = path;
    state.last_project_folder = folder_of(path);
    state.project_modified = false;
}

// Copies the listed members from a fresh project instead of assigning it whole, which would
// replace everything else the project holds. A member added to Project that must start again needs
// its own line here.
void new_project(Project& project) {
    const Project empty(project.state.decimal_separator);
    project.rekengrid = empty.rekengrid;
    project.ruimtegrid = empty.ruimtegrid;
    project.hidden_results = empty.hidden_results;
    project.variant_calculated = empty.variant_calculated;
    project.space_checked = empty.space_checked;
    project.errors = empty.errors;
    project.evacuation.set(std::nullopt);
    ProjectState& state = project.state;
    state.project_name.clear();
    state.description.clear();
    state.project_path.clear();
    state.file_date = QDateTime();
    state.set_status(QString());
    state.project_modified = false;
}

// Without an AM/PM part hh runs from 00 to 23, so half past two in the afternoon reads 14:30:00.
// An invalid date, as new_project leaves behind, gives an empty text.
QString file_date_text(const QDateTime& date) {
    return date.toString(QStringLiteral("dd-MM-yyyy  hh:mm:ss"));
}

} // namespace quarvelix
