/*
 * Derives a cell's text emphasis from the column it is compared with, and its background from its
 * position, row shading and selection.
 */
#include "editing/cell_colours.hpp"

#include "input/catalogue.hpp"

namespace quarvelix {

int comparison_column(const StringGrid& grid, int col, int row) {
    int c = col - 1;
    while (c > 1 && grid.cell(c, row).isEmpty() && grid.cell(c, row::variant_name).isEmpty())
        --c;
    return c;
}

bool differs_from_previous(const StringGrid& grid, int col, int row) {
    // Column 1 has no variant to its left to compare with, so the search only starts from column 2
    // on.
    if (col < 2 || !is_input_row(row) || grid.cell(col, row).isEmpty())
        return false;
    return grid.cell(col, row) != grid.cell(comparison_column(grid, col, row), row);
}

CellBackground cell_background(GridKind kind, int col, int row, bool selected_or_focused) {
    if (col == 0 || row == 0)
        return CellBackground::fixed;
    if (row_shaded(kind, row) || selected_or_focused)
        return CellBackground::grey;
    return CellBackground::white;
}

} // namespace quarvelix
