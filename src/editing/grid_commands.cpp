/*
 * Carries out cell and column commands on the variant grid and the room grid of a project.
 * Inserting and deleting columns work alike: room names are read first, columns are rotated from
 * or to the end of the grid around a change of the column count, and after_column_command then
 * resets the calculated state that the move affects.
 */
#include "editing/grid_commands.hpp"

#include "editing/column_state.hpp"
#include "input/catalogue.hpp"

#include <algorithm>

namespace quarvelix {

namespace {

// Why a cell of the variant grid may not be emptied by Delete; empty when it may.
QString delete_protection(const StringGrid& grid, int col, int r) {
    if (r == row::b_factor && !grid.cell(col, row::wall_material).isEmpty())
        return QStringLiteral("U kunt de waarde voor de b-factor in deze cel alleen wijzigen als "
                              "geen wandmateriaal is gekozen!");
    if (r >= row::description && r <= row::power_density &&
        !grid.cell(col, row::fire_type).isEmpty())
        return QStringLiteral("U kunt de waarde in deze cel(len) alleen wijzigen als geen "
                              "brandtype/omschrijving is ingevuld!");
    return {};
}

// The same move is repeated with fixed ends, because each pass shifts the next column into
// position from.
void rotate_columns(Project& project, GridKind kind, int from, int to, int times) {
    for (int k = 0; k < times; ++k)
        move_column(project, kind, from, to);
}

// Must run before the columns move, as it reads the names from the left column on.
QStringList moved_room_names(const Project& project, GridKind kind, int left) {
    return kind == GridKind::ruimtegrid ? room_names_from(project, left) : QStringList();
}

// `moved_rooms`: the rooms a room grid command moved or removed; the fires that burn in them
// are looked up anew, so those variants are calculated again.
void after_column_command(Project& project, GridKind kind, const QStringList& moved_rooms) {
    if (kind == GridKind::ruimtegrid)
        invalidate_variants_in(project, moved_rooms);
    else
        clear_calculated_up_to(project, grid_of(project, kind).col_count());
    project.state.project_modified = true;
}

} // namespace

void delete_selection(Project& project, GridKind kind, const GridSelection& selection,
                      bool editor_open, Messages& messages) {
    // Comes before the editor test, so that Delete inside an open editor also marks the columns.
    mark_columns_changed(project, kind, selection.left, selection.right);
    if (editor_open)
        return;
    StringGrid& grid = grid_of(project, kind);
    for (int c = selection.left; c <= selection.right; ++c) {
        // Rows go from top to bottom and protection is read from the grid as it is by then: a
        // selection starting at the fire type empties that first, so the rows depending on it are
        // no longer protected.
        for (int r = selection.top; r <= selection.bottom; ++r) {
            const QString protection =
                kind == GridKind::rekengrid ? delete_protection(grid, c, r) : QString();
            if (protection.isEmpty())
                grid.set_cell(c, r, QString());
            else
                messages.show_message(protection);
        }
    }
}

bool insert_columns(Project& project, GridKind kind, const GridSelection& selection,
                    Messages& messages) {
    const int n = selection.width();
    const int old_count = grid_of(project, kind).col_count();
    if (old_count + n > grid_column_limit) {
        messages.show_message(column_limit_message(QStringLiteral("kolommen niet ingevoegd")));
        return false;
    }
    const QStringList moved_rooms = moved_room_names(project, kind, selection.left);
    // With a count of 5 and 2 columns to insert this gives 8: one spare empty column at the end,
    // left out when the limit is reached.
    const int new_count = std::min(old_count + n + 1, grid_column_limit);
    set_column_count(project, kind, new_count);
    // The new columns at the end are empty; rotating them to the left column inserts them.
    rotate_columns(project, kind, new_count - 1, selection.left, n);
    after_column_command(project, kind, moved_rooms);
    return true;
}

void delete_columns(Project& project, GridKind kind, const GridSelection& selection) {
    const int n = selection.width();
    const int old_count = grid_of(project, kind).col_count();
    const QStringList moved_rooms = moved_room_names(project, kind, selection.left);
    // Takes the columns to the end, where the lower count cuts them off: deleting 2 and 3 out of
    // columns 1 to 5 gives the order 1, 4, 5, 2, 3 before the cut.
    rotate_columns(project, kind, selection.left, old_count - 1, n);
    const int new_count = std::max(old_count - n, 2);
    set_column_count(project, kind, new_count);
    // When no column would remain, column 1 survives the cut with old contents and has to be
    // emptied.
    if (old_count - n < 2)
        empty_column(project, kind, 1);
    after_column_command(project, kind, moved_rooms);
}

void nummeren_scenarios(StringGrid& rekengrid) {
    for (int c = 1; c < rekengrid.col_count(); ++c) {
        if (rekengrid.cell(c, row::hall_area).isEmpty())
            continue;
        // Column 1 gets "000_" and column 12 gets "011_". Skipped columns still count.
        const QString prefix =
            QStringLiteral("%1").arg(c - 1, 3, 10, QLatin1Char('0')) + QLatin1Char('_');
        const QString name = rekengrid.cell(c, row::variant_name);
        // Text up to the first underscore counts as the old prefix, so numbering again replaces
        // it: "008_Hal" in column 3 becomes "002_Hal".
        const qsizetype underscore = name.indexOf(QLatin1Char('_'));
        rekengrid.set_cell(c, row::variant_name,
                           underscore >= 0 ? prefix + name.mid(underscore + 1) : prefix + name);
    }
}

GridCell cell_after_enter(StringGrid& grid, GridCell cell) {
    // With a column count of 5, column 3 leads to 4, and 4 wraps to column 1 of the next row.
    if (cell.col + 1 < grid.col_count())
        return {cell.col + 1, cell.row};
    if (cell.row + 1 >= grid.row_count())
        grid.set_row_count(grid.row_count() + 1);
    return {1, cell.row + 1};
}

} // namespace quarvelix
