#pragma once

#include "input/error_list.hpp"

#include <optional>

namespace quarvelix {

// Where a line of the error list takes the user.
struct ErrorJump {
    std::optional<GridKind> page; // the page to show; none for the empty line
    bool select = false;          // false for a line without a cell: only the page changes
    int col = 0;
    int row = 0;
};

// The jump for line `line` of the list (line 1 is the first error).
ErrorJump error_jump(const ErrorList& errors, int line);

// The new leftmost scrolling column when column c is selected: c itself when it lies left of
// the leftmost column or more than 4 columns to its right, else the leftmost stays.
int scroll_leftmost(int col, int leftmost);

} // namespace quarvelix
