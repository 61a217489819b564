#include "input/string_grid.hpp"

#include <algorithm>

namespace quarvelix {

namespace {
const QString empty_text;
}

StringGrid::StringGrid(int col_count, int row_count) {
    set_row_count(row_count);
    set_col_count(col_count);
}

void StringGrid::set_col_count(int count) {
    cols_ = std::max(0, count);
    columns_.resize(static_cast<std::size_t>(cols_), std::vector<QString>(rows_));
}

void StringGrid::set_row_count(int count) {
    rows_ = std::max(0, count);
    for (auto& column : columns_)
        column.resize(static_cast<std::size_t>(rows_));
}

const QString& StringGrid::cell(int col, int row) const {
    if (!contains(col, row))
        return empty_text;
    return columns_[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

void StringGrid::set_cell(int col, int row, const QString& text) {
    if (contains(col, row))
        columns_[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)] = text;
}

void StringGrid::move_column(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= cols_ || to >= cols_)
        return;
    const auto first = columns_.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

} // namespace quarvelix
