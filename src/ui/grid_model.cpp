#include "ui/grid_model.hpp"

namespace quarvelix {

GridModel::GridModel(StringGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, grid_.row_count() - 1);
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, grid_.col_count() - 1);
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return grid_.cell(grid_col(index), grid_row(index));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return grid_.cell(0, section + 1);
    return grid_.cell(section + 1, 0);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (row_read_only && row_read_only(grid_row(index)))
        return base;
    return base | Qt::ItemIsEditable;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int col = grid_col(index);
    const int row = grid_row(index);
    const QString text = value.toString();
    if (grid_.cell(col, row) == text)
        return false;
    grid_.set_cell(col, row, text);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    if (cell_edited)
        cell_edited(col, row);
    return true;
}

void GridModel::reload() {
    beginResetModel();
    endResetModel();
}

} // namespace quarvelix
