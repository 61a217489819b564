#pragma once

#include "input/string_grid.hpp"

#include <QAbstractTableModel>
#include <functional>

namespace quarvelix {

// Shows a StringGrid in a QTableView. Row 0 of the grid is the fixed header row; with a
// fixed column (the input grids) column 0 holds the row labels and is shown as the vertical
// header, so cell (c, r) sits at model index (r - 1, c - 1). Without one (the error list)
// every column is data and cell (c, r) sits at (r - 1, c).
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(StringGrid& grid, QObject* parent = nullptr, bool fixed_column = true);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Called after a cell was edited in place, with the grid's column and row.
    std::function<void(int col, int row)> cell_edited;
    // Cells shown empty whatever the grid holds.
    std::function<bool(int col, int row)> hides_cell;
    // What a cell shows in place of its text; by default the text itself.
    std::function<QString(int col, int row, const QString& text)> shown_text;
    // Rows that cannot be edited in place; they are drawn on a grey background.
    std::function<bool(int row)> row_read_only;
    bool editable = true;
    // The fixed top row shows the grid column's number where its own cell is empty, because
    // error lines name cells by column. Only shown: the grid's row 0 stays as it is.
    bool number_columns = false;

    // The grid was changed from outside (open, calculate): show it again.
    void reload();
    // Cell texts changed from outside, the shape did not (a calculation): keeps selection.
    void refresh();
    // Cells of one grid column were changed from outside.
    void column_changed(int col);
    // Rows `first` to `last` of every column may show something else now.
    void rows_changed(int first, int last);

    const StringGrid& grid() const { return grid_; }
    int grid_col(const QModelIndex& index) const { return index.column() + first_col_; }
    static int grid_row(const QModelIndex& index) { return index.row() + 1; }
    QModelIndex index_of(int col, int row) const { return index(row - 1, col - first_col_); }
    // The grid column shown in model column 0.
    int first_grid_col() const { return first_col_; }

private:
    bool read_only_row(int row) const { return row_read_only && row_read_only(row); }

    StringGrid& grid_;
    int first_col_;
};

} // namespace quarvelix
