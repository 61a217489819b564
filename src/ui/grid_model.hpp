#pragma once

#include "input/string_grid.hpp"

#include <QAbstractTableModel>
#include <functional>

namespace quarvelix {

// Shows a StringGrid in a QTableView. Row 0 and column 0 of the grid are the fixed header
// row and label column, so the view shows cell (c, r) at model index (r - 1, c - 1) and the
// labels as header data.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridModel(StringGrid& grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Called after a cell was edited in place, with the grid's column and row.
    std::function<void(int col, int row)> cell_edited;
    // Rows that cannot be edited in place.
    std::function<bool(int row)> row_read_only;

    // The grid was changed from outside (open, calculate): show it again.
    void reload();

    static int grid_col(const QModelIndex& index) { return index.column() + 1; }
    static int grid_row(const QModelIndex& index) { return index.row() + 1; }

private:
    StringGrid& grid_;
};

} // namespace quarvelix
