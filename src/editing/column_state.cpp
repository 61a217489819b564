/*
 * Keeps what the project stores per column in step with the two grids: calculated flags and hidden
 * result rows for the variant grid, checked flags for the room grid. An edit clears the flag of
 * the column it touches, and the hidden rows and checked flags are adjusted when the column count
 * or order changes. Changes to rooms reach the variants through the room name in their fire
 * location row.
 */
#include "editing/column_state.hpp"

#include "input/catalogue.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarvelix {

namespace {

// Flags are used for columns 1 up to column_flag_entries - 1; the callers pass over a column
// outside that range instead of indexing with it.
bool has_flag(int col) {
    return col >= 1 && col < column_flag_entries;
}

} // namespace

StringGrid& grid_of(Project& project, GridKind kind) {
    return kind == GridKind::rekengrid ? project.rekengrid : project.ruimtegrid;
}

const StringGrid& grid_of(const Project& project, GridKind kind) {
    return kind == GridKind::rekengrid ? project.rekengrid : project.ruimtegrid;
}

void mark_not_calculated(Project& project, int col) {
    if (has_flag(col))
        project.variant_calculated[static_cast<std::size_t>(col)] = 0;
}

// The results stay: whether they still belong is told by their identity, not by the edit.
void mark_column_changed(Project& project, GridKind kind, int col) {
    // Only the room's own flag is cleared here; the variants that burn in the room are marked by
    // invalidate_variants_in.
    if (kind == GridKind::ruimtegrid) {
        if (has_flag(col))
            project.space_checked[static_cast<std::size_t>(col)] = 0;
        return;
    }
    mark_not_calculated(project, col);
}

void mark_columns_changed(Project& project, GridKind kind, int left, int right) {
    for (int c = left; c <= right; ++c)
        mark_column_changed(project, kind, c);
}

void clear_calculated_up_to(Project& project, int last) {
    const int end = std::min(last, column_flag_entries - 1);
    for (int c = 1; c <= end; ++c)
        project.variant_calculated[static_cast<std::size_t>(c)] = 0;
}

void clear_all_calculated(Project& project) {
    std::fill(project.variant_calculated.begin(), project.variant_calculated.end(), 0);
}

QString column_limit_message(const QString& command) {
    return QStringLiteral("De tabel kan niet meer dan %1 kolommen bevatten; ")
               .arg(grid_column_limit) +
           command;
}

void set_column_count(Project& project, GridKind kind, int count) {
    StringGrid& grid = grid_of(project, kind);
    if (kind == GridKind::ruimtegrid) {
        // Covers the columns between the old and the new count: going from 4 to 7 columns, or from
        // 7 to 4, clears the flags of 4, 5 and 6. This must come before the resize, because the
        // old count is read from the grid.
        const int first = std::min(grid.col_count(), count);
        const int last = std::min(std::max(grid.col_count(), count), column_flag_entries);
        for (int c = std::max(first, 1); c < last; ++c)
            project.space_checked[static_cast<std::size_t>(c)] = 0;
    }
    grid.set_col_count(count);
    if (kind == GridKind::rekengrid)
        project.hidden_results.set_col_count(count);
}

void move_column(Project& project, GridKind kind, int from, int to) {
    grid_of(project, kind).move_column(from, to);
    if (kind == GridKind::rekengrid) {
        project.hidden_results.move_column(from, to);
        return;
    }
    if (!has_flag(from) || !has_flag(to))
        return;
    std::vector<std::uint8_t>& flags = project.space_checked;
    const auto at = [&](int c) { return flags.begin() + c; };
    // Each flag follows its column. With flags a, b, c in columns 2 to 4, moving 2 to 4 leaves b,
    // c, a, and moving 4 to 2 leaves c, a, b.
    if (from < to)
        std::rotate(at(from), at(from + 1), at(to + 1));
    else
        std::rotate(at(to), at(from), at(from + 1));
}

void empty_column(Project& project, GridKind kind, int col) {
    StringGrid& grid = grid_of(project, kind);
    for (int r = 0; r < grid.row_count(); ++r)
        grid.set_cell(col, r, QString());
    if (kind == GridKind::rekengrid)
        project.clear_results(col);
    else if (has_flag(col))
        project.space_checked[static_cast<std::size_t>(col)] = 0;
}

QStringList room_names_from(const Project& project, int from) {
    QStringList names;
    const StringGrid& rooms = project.ruimtegrid;
    for (int c = std::max(from, 1); c < rooms.col_count(); ++c)
        if (!rooms.cell(c, room_row::name).isEmpty())
            names.append(rooms.cell(c, room_row::name));
    return names;
}

void invalidate_variants_in(Project& project, const QStringList& rooms) {
    const StringGrid& grid = project.rekengrid;
    for (int v = 1; v < grid.col_count(); ++v)
        if (rooms.contains(grid.cell(v, row::fire_location)))
            mark_not_calculated(project, v);
}

void rooms_restored(Project& project, const StringGrid& before) {
    const StringGrid& after = project.ruimtegrid;
    // The larger of both sizes is walked, so that text in a row or column only one of the grids
    // has is compared too.
    const int rows = std::max(before.row_count(), after.row_count());
    const int cols = std::max(before.col_count(), after.col_count());
    QStringList rooms;
    for (int c = 1; c < cols; ++c) {
        bool same = true;
        for (int r = 0; r < rows && same; ++r)
            same = before.cell(c, r) == after.cell(c, r);
        if (same)
            continue;
        if (has_flag(c))
            project.space_checked[static_cast<std::size_t>(c)] = 0;
        // A renamed room contributes both its names, since a variant may refer to either of them.
        for (const StringGrid* grid : {&before, &after})
            if (!grid->cell(c, room_row::name).isEmpty())
                rooms.append(grid->cell(c, room_row::name));
    }
    invalidate_variants_in(project, rooms);
}

} // namespace quarvelix
