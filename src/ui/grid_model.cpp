/*
 * Presents a StringGrid as a Qt table model: reads turn a model index into a grid cell, pass it
 * through the optional hooks and return text. In-place edits come back through setData, which
 * writes the grid, emits dataChanged and then calls cell_edited. The grid is held by reference and
 * must outlive the model. Nothing here listens to the grid, so code that changes it directly has
 * to call reload, refresh, column_changed or rows_changed afterwards.
 */
#include "ui/grid_model.hpp"

#include <QColor>
#include <algorithm>

namespace quarvelix {

GridModel::GridModel(StringGrid& grid, QObject* parent, bool fixed_column)
    : QAbstractTableModel(parent), grid_(grid), first_col_(fixed_column ? 1 : 0) {}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, grid_.row_count() - 1);
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, grid_.col_count() - first_col_);
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::BackgroundRole && read_only_row(grid_row(index)))
        return QColor(232, 232, 232);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const int col = grid_col(index);
    const int row = grid_row(index);
    // Asked before shown_text, so that hook is not called for a hidden cell. The edit role takes
    // the same path, so an editor starts with the shown text.
    if (hides_cell && hides_cell(col, row))
        return QString();
    return shown_text ? shown_text(col, row, grid_.cell(col, row)) : grid_.cell(col, row);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::BackgroundRole)
        return QColor(249, 249, 249);
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return first_col_ == 0 ? QVariant() : QVariant(grid_.cell(0, section + 1));
    const int col = section + first_col_;
    const QString& text = grid_.cell(col, 0);
    return number_columns && text.isEmpty() ? QString::number(col) : text;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (!editable || read_only_row(grid_row(index)))
        return base;
    return base | Qt::ItemIsEditable;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int col = grid_col(index);
    const int row = grid_row(index);
    const QString text = value.toString();
    // Storing the same text reports false and skips the signal and cell_edited, so closing an
    // editor without a change is no edit.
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

void GridModel::refresh() {
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void GridModel::column_changed(int col) {
    const int model_col = col - first_col_;
    if (model_col < 0 || model_col >= columnCount() || rowCount() == 0)
        return;
    emit dataChanged(index(0, model_col), index(rowCount() - 1, model_col));
}

void GridModel::rows_changed(int first, int last) {
    // Clamps grid rows to data rows: with 5 data rows, 0 to 9 becomes model rows 0 to 4.
    const int top = std::max(first, 1) - 1;
    const int bottom = std::min(last, rowCount()) - 1;
    if (top > bottom || columnCount() == 0)
        return;
    emit dataChanged(index(top, 0), index(bottom, columnCount() - 1));
}

} // namespace quarvelix
