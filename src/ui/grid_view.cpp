#include "ui/grid_view.hpp"

#include "ui/grid_model.hpp"

#include <QHeaderView>
#include <QScrollBar>

namespace quarvelix {

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    editor_ = editor;
    return editor;
}

GridView::GridView(GridModel* model, QWidget* parent)
    : QTableView(parent), model_(model), delegate_(new GridDelegate(this)) {
    setModel(model);
    setItemDelegate(delegate_);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

GridCell GridView::current_cell() const {
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return {1, 1};
    return {model_->grid_col(index), GridModel::grid_row(index)};
}

GridCell GridView::selection_top_left() const {
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty())
        return current_cell();
    int left = selection.first().left();
    int top = selection.first().top();
    for (const QItemSelectionRange& range : selection) {
        left = std::min(left, range.left());
        top = std::min(top, range.top());
    }
    return {left + model_->first_grid_col(), top + 1};
}

void GridView::select_cell(GridCell cell) {
    const QModelIndex index = model_->index_of(cell.col, cell.row);
    if (!index.isValid())
        return;
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    if (selectionBehavior() == QAbstractItemView::SelectRows)
        flags |= QItemSelectionModel::Rows;
    selectionModel()->setCurrentIndex(index, flags);
}

int GridView::leftmost_column() const {
    return horizontalScrollBar()->value() + model_->first_grid_col();
}

void GridView::set_leftmost_column(int col) {
    horizontalScrollBar()->setValue(col - model_->first_grid_col());
}

void GridView::scroll_to_first_row() {
    verticalScrollBar()->setValue(0);
}

void GridView::end_editing() {
    QWidget* editor = delegate_->open_editor();
    if (editor == nullptr || state() != QAbstractItemView::EditingState)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

} // namespace quarvelix
