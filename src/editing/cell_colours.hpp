#pragma once

#include "editing/grid_selection.hpp"
#include "input/string_grid.hpp"

namespace quarvelix {

// The column a cell is compared with: the nearest column to the left whose cell in this row
// is filled or whose name (row 1) is filled, never further left than column 1.
int comparison_column(const StringGrid& grid, int col, int row);

// Whether the cell's text is drawn bold and blue: a filled input cell (rows 2 to 30, column 2
// on) whose text differs from that of its comparison column.
bool differs_from_previous(const StringGrid& grid, int col, int row);

// Heading, spacer and result rows are drawn on grey.
bool shaded_row(GridKind kind, int row);

enum class CellBackground { white, grey, fixed };
CellBackground cell_background(GridKind kind, int col, int row, bool selected_or_focused);

} // namespace quarvelix
