/*
 * Turns mouse positions into grid selections and into screen positions for popups. A press stores
 * an anchor and an end in the caller's DragState, later moves replace only the end, and a release
 * works out the last rectangle before it ends the drag. The popup functions only add offsets and
 * touch no state.
 */
#include "editing/mouse_selection.hpp"

#include <algorithm>

namespace quarvelix {

namespace {

// Raises the coordinates to 1 first and orders them afterwards, so the drag may run in any
// direction. Anchor (3, 5) with end (0, 2) gives columns 1 to 3 and rows 2 to 5.
GridSelection rectangle(const DragState& drag) {
    const int anchor_col = std::max(drag.anchor_col, 1);
    const int anchor_row = std::max(drag.anchor_row, 1);
    const int end_col = std::max(drag.end_col, 1);
    const int end_row = std::max(drag.end_row, 1);
    return {std::min(anchor_col, end_col), std::min(anchor_row, end_row),
            std::max(anchor_col, end_col), std::max(anchor_row, end_row)};
}

} // namespace

GridSelection press_on_cell(DragState& drag, GridCell cell) {
    // Stored unclamped: column 0 still counts as dragging.
    drag.anchor_col = cell.col;
    drag.anchor_row = std::max(cell.row, 1);
    drag.end_col = cell.col;
    drag.end_row = drag.anchor_row;
    return rectangle(drag);
}

GridSelection press_on_header(DragState& drag, int col, int row_count) {
    const int last_row = row_count - 1;
    drag.anchor_col = col;
    drag.anchor_row = last_row;
    drag.end_col = col;
    drag.end_row = last_row;
    return {col, 1, col, std::max(last_row - 1, 1)};
}

std::optional<GridSelection> drag_to(DragState& drag, GridCell cell) {
    if (!drag.dragging())
        return std::nullopt;
    drag.end_col = cell.col;
    drag.end_row = cell.row;
    return rectangle(drag);
}

std::optional<GridSelection> release_at(DragState& drag, GridCell cell) {
    const std::optional<GridSelection> selection = drag_to(drag, cell);
    // Must follow drag_to, which returns nothing once the anchor column is negative.
    drag.anchor_col = -1;
    return selection;
}

QPoint column_menu_position(QPoint window, QPoint page_control, QPoint pointer_in_grid) {
    return window + page_control + pointer_in_grid + QPoint(10, 40);
}

QPoint pick_list_position_at_cell(QPoint window, QPoint page_control, QPoint cell_in_grid) {
    return window + page_control + cell_in_grid + QPoint(10, 10);
}

QPoint pick_list_position_at_pointer(QPoint window, QPoint grid_in_page, QPoint page_control,
                                     QPoint pointer_in_grid) {
    return window + grid_in_page + page_control + pointer_in_grid + QPoint(10, 10);
}

} // namespace quarvelix
