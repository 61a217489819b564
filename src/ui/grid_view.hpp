#pragma once

#include "editing/grid_selection.hpp"
#include "ui/search.hpp"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <optional>
#include <vector>

class QKeyEvent;
class QMouseEvent;

namespace quarvelix {

class GridModel;
class GridView;

// What the editing grids do with their events. The view calls it; tests and the window's
// editing logic implement it.
class GridEvents {
public:
    virtual ~GridEvents() = default;
    // A key pressed in the grid or in its cell editor; true when it is used up.
    virtual bool key_press(GridView& view, QKeyEvent* event) = 0;
    virtual void key_release(GridView& view, QKeyEvent* event) = 0;
    // Left button on a cell (after the grid's own handling) or on a column header.
    virtual void left_press(GridView& view, GridCell cell, bool on_header) = 0;
    // The pointer moved with the left button held, or the button was released.
    virtual void left_move(GridView& view, GridCell cell) = 0;
    virtual void left_release(GridView& view, GridCell cell) = 0;
    // Right button; the point is the pointer's position within the grid.
    virtual void right_press(GridView& view, GridCell cell, QPoint in_grid) = 0;
    // True when the double click is used up (the grid does not open its editor).
    virtual bool double_click(GridView& view) = 0;
    virtual void current_changed(GridView& view, GridCell cell) = 0;
    virtual void editor_text_changed(GridView& view, GridCell cell) = 0;
};

// The cell editor and, for the editing grids, the cell drawing: grey heading and result rows,
// values that differ from the previous variant in bold blue.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* open_editor() const { return editor_; }
    // A cell too narrow for its text shows the whole text as a tool tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* item_view,
                   const QStyleOptionViewItem& option, const QModelIndex& index) override;

    std::optional<GridKind> colouring;
    GridView* view = nullptr;
    GridEvents* events = nullptr;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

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

    // Hands the grid's events to `events` and draws the cells as the editing grid `kind`.
    void set_editing(GridKind kind, GridEvents* events);
    std::optional<GridKind> grid_kind() const { return kind_; }

    // The current cell; (1, 1) when there is none, like a fresh grid.
    GridCell current_cell() const;
    // The top-left cell of the selection; the current cell when nothing is selected.
    GridCell selection_top_left() const;
    // The selected rectangle; the current cell when nothing is selected.
    GridSelection selection_range() const;
    void select_cell(GridCell cell);
    // Selects `range` with `current` as the current cell.
    void select_range(const GridSelection& range, GridCell current);
    // The grid column shown at the left edge of the scrolling area.
    int leftmost_column() const;
    void set_leftmost_column(int col);
    void scroll_to_first_row();
    // Writes the open editor's text into the grid and closes it.
    void end_editing();
    // Closes the open editor without storing its text.
    void discard_editing();
    // Writes the open editor's text into the grid and leaves it open.
    void store_editor_text();
    bool editor_open() const;
    // The open cell editor; null when none is open.
    QWidget* cell_editor() const;
    // The grid cell under a point on the screen: column 0 left of the cells, row 0 above
    // them, the last column or row beyond them.
    GridCell cell_at(QPoint global) const;
    // The top-left corner of a cell within the grid widget.
    QPoint cell_corner(GridCell cell) const;
    // The grid's shape or cells changed from outside: show it again, keeping the selection,
    // the current cell and the scroll position where they still exist.
    void reload_keeping_view();
    // The whole text of a cell its column is too narrow for; empty when it fits.
    QString cut_off_text(const QModelIndex& index) const;
    // The widths of the shown columns, left to right.
    std::vector<int> column_widths() const;
    // Gives the first columns these widths; they stay when the grid is shown again (open,
    // calculate), as do widths the user drags.
    void set_column_widths(const std::vector<int>& widths);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Characters composed by an input method (dead keys, compose) go through the row rules
    // as typed ones do before an editor may open.
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool eventFilter(QObject* object, QEvent* event) override;
    // Typing on a row that cannot be edited must not jump to a matching cell.
    void keyboardSearch(const QString& search) override;

private:
    bool header_event(QObject* object, QEvent* event);
    // True when a press at this point of the column header grabs a column's edge.
    bool on_column_edge(QPoint in_header) const;
    GridCell clamped(GridCell cell) const;
    void remember_width(int column, int width);
    void restore_widths();

    GridModel* model_;
    GridDelegate* delegate_;
    std::optional<GridKind> kind_;
    GridEvents* events_ = nullptr;
    // Widths chosen by the user or the settings, by model column; 0: the default width.
    std::vector<int> widths_;
    bool resetting_ = false;
    bool dragging_edge_ = false;
};

} // namespace quarvelix
