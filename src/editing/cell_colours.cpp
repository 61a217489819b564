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
    if (col < 2 || row < 2 || row > 30 || grid.cell(col, row).isEmpty())
        return false;
    return grid.cell(col, row) != grid.cell(comparison_column(grid, col, row), row);
}

bool shaded_row(GridKind kind, int row) {
    if (kind == GridKind::ruimtegrid)
        return row == room_row::opening_heading;
    return row == 2 || row == row::exhaust_heading || row == 25 || row >= row::layer_marker;
}

CellBackground cell_background(GridKind kind, int col, int row, bool selected_or_focused) {
    if (col == 0 || row == 0)
        return CellBackground::fixed;
    if (shaded_row(kind, row) || selected_or_focused)
        return CellBackground::grey;
    return CellBackground::white;
}

} // namespace quarvelix
