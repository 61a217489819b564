#pragma once

#include "ui/search.hpp"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

namespace quarvelix {

class GridModel;

// The cell editor of the grids. Later helpers (pick lists, the fire type assistant) hook in
// here; for now it remembers the open editor so that the window can end editing.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    QWidget* open_editor() const { return editor_; }

private:
    mutable QPointer<QWidget> editor_;
};

// A grid view over a GridModel that speaks in grid cells (column, row), scrolls one column
// at a time and can end in-place editing from outside.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(GridModel* model, QWidget* parent = nullptr);

    GridModel* grid_model() const { return model_; }

    // The current cell; (1, 1) when there is none, like a fresh grid.
    GridCell current_cell() const;
    // The top-left cell of the selection; the current cell when nothing is selected.
    GridCell selection_top_left() const;
    void select_cell(GridCell cell);
    // The grid column shown at the left edge of the scrolling area.
    int leftmost_column() const;
    void set_leftmost_column(int col);
    void scroll_to_first_row();
    // Writes the open editor's text into the grid and closes it.
    void end_editing();

private:
    GridModel* model_;
    GridDelegate* delegate_;
};

} // namespace quarvelix
