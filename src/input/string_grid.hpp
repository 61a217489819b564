#pragma once

#include <QString>
#include <vector>

namespace quarvelix {

// A grid of cell texts, row 0 and column 0 included, addressed as (column, row) like the
// desktop grids. Reading outside the grid gives the empty text; writing outside is ignored.
class StringGrid {
public:
    StringGrid() = default;
    StringGrid(int col_count, int row_count);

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

    friend bool operator==(const StringGrid&, const StringGrid&) = default;

private:
    // Column-major: a variant is one column, and whole columns move.
    int cols_ = 0;
    int rows_ = 0;
    std::vector<std::vector<QString>> columns_;
};

} // namespace quarvelix
