#pragma once

#include "editing/grid_selection.hpp"

#include <QPoint>
#include <optional>

namespace quarvelix {

// Selection by dragging with the left button, shared by both grids. An anchor column below 0
// means that no drag is in progress.
struct DragState {
    int anchor_col = -1;
    int anchor_row = 0;
    int end_col = 0;
    int end_row = 0;

    bool dragging() const { return anchor_col >= 0; }
};

// Left button on a cell (the label column included): the drag starts there.
GridSelection press_on_cell(DragState& drag, GridCell cell);
// Left button on the header of column `col`: the drag starts on the last row, and the
// column is selected from row 1 to the row before the last.
GridSelection press_on_header(DragState& drag, int col, int row_count);
// The pointer moved to `cell` with the button held: the rectangle between anchor and end,
// every coordinate at least 1; nothing while no drag is in progress.
std::optional<GridSelection> drag_to(DragState& drag, GridCell cell);
// As drag_to, and the drag ends.
std::optional<GridSelection> release_at(DragState& drag, GridCell cell);

// Where the column menu opens: window outer position + page control position + pointer within
// the grid + (10, 40).
QPoint column_menu_position(QPoint window, QPoint page_control, QPoint pointer_in_grid);
// Where a pick list opens from a key or a double click: at the cell's top-left corner within
// the grid, plus (10, 10).
QPoint pick_list_position_at_cell(QPoint window, QPoint page_control, QPoint cell_in_grid);
// Where a pick list opens from the right button: at the pointer, plus (10, 10).
QPoint pick_list_position_at_pointer(QPoint window, QPoint grid_in_page, QPoint page_control,
                                     QPoint pointer_in_grid);

} // namespace quarvelix
