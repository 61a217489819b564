#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace quarvelix {

// A grid of cell texts, row 0 and column 0 included, addressed as (column, row) like the
// desktop grids. Reading outside the grid gives the empty text; writing outside is ignored.
class StringGrid {
public:
    StringGrid() = default;
    StringGrid(int col_count, int row_count);
    StringGrid(const StringGrid&) = default;
    StringGrid(StringGrid&&) noexcept = default;
    StringGrid& operator=(const StringGrid& other);
    StringGrid& operator=(StringGrid&& other) noexcept;
    ~StringGrid() = default;

    int col_count() const { return cols_; }
    int row_count() const { return rows_; }
    void set_col_count(int count);
    void set_row_count(int count);

    const QString& cell(int col, int row) const;
    void set_cell(int col, int row, const QString& text);

    // Moves column `from` to position `to`; the columns in between shift by one.
    void move_column(int from, int to);

    bool contains(int col, int row) const {
        return col >= 0 && row >= 0 && col < cols_ && row < rows_;
    }

    // Moves on with every change of the grid, an assignment included, and never back: a
    // reader that remembers it can tell cheaply whether anything changed since it looked.
    std::uint64_t revision() const { return revision_; }

    // The cells and the shape; the revision is not part of what a grid holds.
    friend bool operator==(const StringGrid& a, const StringGrid& b) {
        return a.cols_ == b.cols_ && a.rows_ == b.rows_ && a.columns_ == b.columns_;
    }

private:
    void changed() { ++revision_; }

    // Column-major: a variant is one column, and whole columns move.
    int cols_ = 0;
    int rows_ = 0;
    std::vector<std::vector<QString>> columns_;
    std::uint64_t revision_ = 0;
};

} // namespace quarvelix
