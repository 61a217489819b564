/*
 * Stores cell texts column by column and counts changes in a revision number. Each column vector
 * is kept as long as the row count, which lets one bounds check guard both reads and writes.
 * Methods that alter the grid move the revision on, so readers can compare numbers instead of
 * cells.
 */
#include "input/string_grid.hpp"

#include <algorithm>
#include <utility>

namespace quarvelix {

namespace {
const QString empty_text;
}

StringGrid::StringGrid(int col_count, int row_count) {
    set_row_count(row_count);
    set_col_count(col_count);
}

StringGrid& StringGrid::operator=(const StringGrid& other) {
    if (this == &other)
        return *this;
    // Going one past both revisions keeps the number rising for readers of the target: 5 assigned
    // from 3 gives 6, and 5 from 9 gives 10.
    const std::uint64_t after = std::max(revision_, other.revision_) + 1;
    cols_ = other.cols_;
    rows_ = other.rows_;
    columns_ = other.columns_;
    revision_ = after;
    return *this;
}

StringGrid& StringGrid::operator=(StringGrid&& other) noexcept {
    if (this == &other)
        return *this;
    const std::uint64_t after = std::max(revision_, other.revision_) + 1;
    cols_ = other.cols_;
    rows_ = other.rows_;
    columns_ = std::move(other.columns_);
    other.cols_ = 0;
    other.rows_ = 0;
    other.columns_.clear();
    // The emptied source has changed too, so its own readers must notice.
    other.changed();
    revision_ = after;
    return *this;
}

void StringGrid::set_col_count(int count) {
    changed();
    cols_ = std::max(0, count);
    columns_.resize(static_cast<std::size_t>(cols_), std::vector<QString>(rows_));
}

void StringGrid::set_row_count(int count) {
    changed();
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
    if (!contains(col, row))
        return;
    QString& cell = columns_[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
    // Writing the same text leaves the revision alone, so readers do not look again for nothing.
    if (cell == text)
        return;
    cell = text;
    changed();
}

void StringGrid::move_column(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= cols_ || to >= cols_)
        return;
    changed();
    // A rotation shifts the columns in between without copying texts: in A B C D, moving 0 to 2
    // gives B C A D, and moving 3 to 1 gives A D B C.
    const auto first = columns_.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

} // namespace quarvelix
