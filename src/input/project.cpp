/*
 * Keeps the results of a column together although they live in two grids. The result accessors
 * choose the grid by row number: rows listed as hidden go to a separate grid, the others to the
 * visible one. The hidden grid also carries a run key and an identity per column, in the rows
 * after the hidden results. Clearing a column empties its results in both grids together with
 * these two entries.
 */
#include "input/project.hpp"

#include "input/catalogue.hpp"

#include <algorithm>

namespace quarvelix {

void ProjectState::set_status(const QString& text) {
    // Stored before the call, so a listener that reads the state already finds the new text.
    status = text;
    if (status_changed)
        status_changed(text);
}

// Members are initialised in declaration order, so rekengrid exists before hidden_results takes
// its column count.
Project::Project(QChar decimal_separator)
    : rekengrid(make_rekengrid()), ruimtegrid(make_ruimtegrid()),
      materiaalgrid(make_materiaalgrid(decimal_separator)),
      variant_calculated(column_flag_entries, 0), space_checked(column_flag_entries, 0),
      hidden_results(rekengrid.col_count(), hidden_row_count) {
    state.decimal_separator = decimal_separator;
}

namespace {
int hidden_index(int row) {
    const auto found = std::find(hidden_result_rows.begin(), hidden_result_rows.end(), row);
    return found == hidden_result_rows.end() ? -1
                                             : static_cast<int>(found - hidden_result_rows.begin());
}
} // namespace

QString Project::result_cell(int col, int row) const {
    const int hidden = hidden_index(row);
    return hidden < 0 ? rekengrid.cell(col, row) : hidden_results.cell(col, hidden);
}

void Project::set_result_cell(int col, int row, const QString& text) {
    const int hidden = hidden_index(row);
    if (hidden < 0) {
        rekengrid.set_cell(col, row, text);
        return;
    }
    // The grid ignores writes outside its shape, so it must grow first. Growing to at least the
    // width of rekengrid saves a resize for each following column.
    if (col >= hidden_results.col_count())
        hidden_results.set_col_count(std::max(col + 1, rekengrid.col_count()));
    hidden_results.set_cell(col, hidden, text);
}

void Project::clear_results(int col) {
    if (col >= 1 && col < column_flag_entries)
        variant_calculated[static_cast<std::size_t>(col)] = 0;
    // Done before the row check below, so both entries go even when the visible grid has no result
    // rows.
    set_run_key(col, QString());
    set_result_identity(col, QString());
    if (rekengrid.row_count() <= row::first_result)
        return;
    for (int r = row::first_result; r < rekengrid.row_count(); ++r)
        rekengrid.set_cell(col, r, QString());
    for (int i = 0; i < hidden_results.row_count(); ++i)
        hidden_results.set_cell(col, i, QString());
}

bool Project::has_results(int col) const {
    if (!run_key(col).isEmpty())
        return true;
    for (int r = row::first_result; r < rekengrid.row_count(); ++r)
        if (!rekengrid.cell(col, r).isEmpty())
            return true;
    // Stops before the run key and the identity: an identity alone does not count as a result.
    for (int i = 0; i < run_key_index && i < hidden_results.row_count(); ++i)
        if (!hidden_results.cell(col, i).isEmpty())
            return true;
    return false;
}

QString Project::run_key(int col) const {
    return hidden_results.cell(col, run_key_index);
}

namespace {
void set_hidden_entry(Project& project, int col, int index, const QString& text) {
    StringGrid& hidden = project.hidden_results;
    // A cell outside the grid already reads as empty, so clearing it must not grow the grid or
    // move its revision.
    if (col < 0 || (text.isEmpty() && !hidden.contains(col, index)))
        return;
    if (hidden.row_count() < Project::hidden_row_count)
        hidden.set_row_count(Project::hidden_row_count);
    if (col >= hidden.col_count())
        hidden.set_col_count(std::max(col + 1, project.rekengrid.col_count()));
    hidden.set_cell(col, index, text);
}
} // namespace

void Project::set_run_key(int col, const QString& key) {
    set_hidden_entry(*this, col, run_key_index, key);
}

// The reference points into the grid or to a shared empty text; copy it before changing the grid.
const QString& Project::result_identity(int col) const {
    return hidden_results.cell(col, identity_index);
}

void Project::set_result_identity(int col, const QString& identity) {
    set_hidden_entry(*this, col, identity_index, identity);
}

} // namespace quarvelix
