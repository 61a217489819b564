/*
 * Turns a line of the error list into a page and cell, and finds the grid's scroll position for a
 * selected column.
 */
#include "ui/error_jump.hpp"

namespace quarvelix {

ErrorJump error_jump(const ErrorList& errors, int line) {
    ErrorJump jump;
    if (line < 1 || line > errors.count())
        return jump;
    const ErrorLine& error = errors.lines[static_cast<std::size_t>(line - 1)];
    jump.col = error.column;
    jump.row = error.row;
    jump.page = error.grid;
    jump.select = jump.page.has_value() && jump.col != 0 && jump.row != 0;
    return jump;
}

int scroll_leftmost(int col, int leftmost) {
    // With leftmost 3, column 7 leaves the view alone (7 - 3 = 4); column 8 becomes the new
    // leftmost.
    return (col - leftmost > 4 || col < leftmost) ? col : leftmost;
}

} // namespace quarvelix
