#pragma once

#include "input/catalogue.hpp"

namespace quarvelix {

struct GridCell {
    int col = 0;
    int row = 0;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

// A rectangular range of grid cells, inclusive on all sides, as the grids select it.
struct GridSelection {
    int left = 1;
    int top = 1;
    int right = 1;
    int bottom = 1;

    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool single_cell() const { return left == right && top == bottom; }
    bool contains(int col, int row) const {
        return col >= left && col <= right && row >= top && row <= bottom;
    }
    GridCell top_left() const { return {left, top}; }
    static GridSelection of_cell(GridCell cell) { return {cell.col, cell.row, cell.col, cell.row}; }

    friend bool operator==(const GridSelection&, const GridSelection&) = default;
};

// Characters as the grids receive them; the Ctrl combinations arrive as control characters.
namespace key_char {
constexpr char16_t ctrl_c = 3;
constexpr char16_t backspace = 8;
constexpr char16_t enter = 13;
constexpr char16_t ctrl_v = 22;
constexpr char16_t ctrl_x = 24;
constexpr char16_t ctrl_y = 25;
constexpr char16_t ctrl_z = 26;
} // namespace key_char

} // namespace quarvelix
