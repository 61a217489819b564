/*
 * Turns the mouse, keyboard, input method and header events of a table view into calls on a
 * GridEvents handler that speak in grid cells, and draws the cells itself once set_editing has
 * given a kind. Without a handler the event overrides fall back to plain QTableView behaviour. The
 * delegate shares the handler and remembers the last editor it created, which lets the view commit
 * or close an edit from outside. Chosen column widths live in widths_ and are put back after each
 * model reset. The handler is a raw pointer that is not owned here, so it must stay alive while it
 * is set.
 */
#include "ui/grid_view.hpp"

#include "editing/cell_colours.hpp"
#include "ui/grid_model.hpp"

#include <QHeaderView>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace quarvelix {

namespace {

QColor background_colour(CellBackground background) {
    switch (background) {
    case CellBackground::grey:
        return {232, 232, 232};
    case CellBackground::fixed:
        return {249, 249, 249};
    case CellBackground::white:
        break;
    }
    // Reached for white and for a value outside the enumerators. The two greys above equal the
    // ones GridModel returns as background colours, so change them together.
    return Qt::white;
}

} // namespace

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Kept in a QPointer, which turns null by itself once Qt deletes the editor.
    editor_ = editor;
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line != nullptr && events != nullptr && view != nullptr) {
        const GridCell cell{view->grid_model()->grid_col(index), GridModel::grid_row(index)};
        GridView* grid = view;
        GridEvents* handler = events;
        // textEdited fires for the user's typing and not for setText, so filling the editor with
        // the cell's text is not reported. The lambda holds the cell as it was when the editor
        // opened, and the connection ends with the line edit.
        connect(line, &QLineEdit::textEdited, line,
                [grid, handler, cell] { handler->editor_text_changed(*grid, cell); });
    }
    return editor;
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    if (!colouring || view == nullptr) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const GridModel* model = view->grid_model();
    const int col = model->grid_col(index);
    const int row = GridModel::grid_row(index);
    // The cell with the focus counts as selected too, even when it lies outside the selection.
    const bool selected = (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) != 0;
    const StringGrid& grid = model->grid();
    painter->save();
    painter->fillRect(option.rect,
                      background_colour(cell_background(*colouring, col, row, selected)));
    QFont font = option.font;
    QColor pen = Qt::black;
    if (differs_from_previous(grid, col, row)) {
        font.setBold(true);
        pen = QColor(0, 0, 255);
    }
    // Keeps long text from running into the neighbouring cells. The painter is shared between
    // cells, so the clip, font and pen must be undone by the restore below.
    painter->setClipRect(option.rect);
    painter->setFont(font);
    painter->setPen(pen);
    // The model's text, never the grid's own: the model leaves out what must not be shown.
    painter->drawText(option.rect.adjusted(2, 2, 0, 0),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

bool GridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* item_view,
                             const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || view == nullptr)
        return QStyledItemDelegate::helpEvent(event, item_view, option, index);
    const QString text = view->cut_off_text(index);
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // With the cell's rectangle given, the tool tip goes away as soon as the pointer leaves
        // that cell.
        QToolTip::showText(event->globalPos(), text, item_view, item_view->visualRect(index));
    }
    return true;
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    if (events != nullptr && view != nullptr) {
        // The view installs its delegate as event filter on the open editor, so keys typed there
        // arrive here and not in keyPressEvent. A press the handler uses up never reaches the
        // editor; a release is reported and still passed on.
        if (event->type() == QEvent::KeyPress &&
            events->key_press(*view, static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::KeyRelease)
            events->key_release(*view, static_cast<QKeyEvent*>(event));
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

GridView::GridView(GridModel* model, QWidget* parent)
    : QTableView(parent), model_(model), delegate_(new GridDelegate(this)) {
    // Must come before the reset connections below. Slots run in the order they were connected, so
    // the view and its headers have handled the reset by the time the widths are restored.
    setModel(model);
    delegate_->view = this;
    setItemDelegate(delegate_);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { remember_width(column, width); });
    // A reset gives every column the default width again; the chosen widths come back after.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { resetting_ = true; });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        resetting_ = false;
        restore_widths();
    });
}

void GridView::set_editing(GridKind kind, GridEvents* events) {
    kind_ = kind;
    events_ = events;
    delegate_->colouring = kind;
    delegate_->events = events;
    // The fixed cells keep their look whatever is selected.
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    // The headers are widgets of their own and their mouse events do not reach the mouse handlers
    // of this view, so they are caught by a filter on the viewports.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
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

// Gives the smallest rectangle around all selected ranges, which may include unselected cells.
// With a fixed column, model column 2 in rows 0 to 1 plus column 0 in row 3 give left 1, top 1,
// right 3, bottom 4.
GridSelection GridView::selection_range() const {
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty())
        return GridSelection::of_cell(current_cell());
    QItemSelectionRange bounds = selection.first();
    int left = bounds.left();
    int top = bounds.top();
    int right = bounds.right();
    int bottom = bounds.bottom();
    for (const QItemSelectionRange& range : selection) {
        left = std::min(left, range.left());
        top = std::min(top, range.top());
        right = std::max(right, range.right());
        bottom = std::max(bottom, range.bottom());
    }
    const int first = model_->first_grid_col();
    return {left + first, top + 1, right + first, bottom + 1};
}

void GridView::select_cell(GridCell cell) {
    // A cell outside the data, such as one in header row 0, gives an invalid index and leaves the
    // selection as it is.
    const QModelIndex index = model_->index_of(cell.col, cell.row);
    if (!index.isValid())
        return;
    // The selection model knows nothing of the view's selection behaviour, so whole-row selection
    // has to be asked for here.
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    if (selectionBehavior() == QAbstractItemView::SelectRows)
        flags |= QItemSelectionModel::Rows;
    selectionModel()->setCurrentIndex(index, flags);
}

void GridView::select_range(const GridSelection& range, GridCell current) {
    const QModelIndex top_left = model_->index_of(range.left, range.top);
    const QModelIndex bottom_right = model_->index_of(range.right, range.bottom);
    if (!top_left.isValid() || !bottom_right.isValid())
        return;
    const QModelIndex cell = model_->index_of(current.col, current.row);
    // NoUpdate moves the current cell without touching the selection, which the next call then
    // replaces in one step. A current cell outside the grid falls back to the top-left corner.
    selectionModel()->setCurrentIndex(cell.isValid() ? cell : top_left,
                                      QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(top_left, bottom_right),
                             QItemSelectionModel::ClearAndSelect);
}

int GridView::leftmost_column() const {
    // Scrolling per item makes the scroll bar count columns instead of pixels: with a fixed
    // column, value 3 means grid column 4. This breaks if the scroll mode set in the constructor
    // changes.
    return horizontalScrollBar()->value() + model_->first_grid_col();
}

void GridView::set_leftmost_column(int col) {
    horizontalScrollBar()->setValue(col - model_->first_grid_col());
}

void GridView::scroll_to_first_row() {
    verticalScrollBar()->setValue(0);
}

bool GridView::editor_open() const {
    // Both tests are needed: Qt deletes a closed editor later, so the pointer can outlast the
    // edit, and the state says when the edit is over.
    return delegate_->open_editor() != nullptr && state() == QAbstractItemView::EditingState;
}

QWidget* GridView::cell_editor() const {
    return editor_open() ? delegate_->open_editor() : nullptr;
}

void GridView::end_editing() {
    if (!editor_open())
        return;
    QWidget* editor = delegate_->open_editor();
    // Commits before closing, because closing alone drops the text. The commit goes through the
    // model's setData, so cell_edited runs for a changed text. NoHint keeps Qt from moving on to
    // another cell.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void GridView::discard_editing() {
    if (editor_open())
        closeEditor(delegate_->open_editor(), QAbstractItemDelegate::NoHint);
}

void GridView::store_editor_text() {
    if (editor_open())
        commitData(delegate_->open_editor());
}

// Points outside the viewport still give a cell, so a drag can go on past the edges. With a fixed
// column and 5 model columns, a point right of the last one finds no column and becomes 4 + 1 = 5.
// Below the last row, the row count is itself the last grid row, since grid rows are one higher
// than model rows.
GridCell GridView::cell_at(QPoint global) const {
    const QPoint point = viewport()->mapFromGlobal(global);
    const int first = model_->first_grid_col();
    GridCell cell;
    if (point.x() < 0) {
        cell.col = first - 1;
    } else {
        const int col = columnAt(point.x());
        cell.col = (col < 0 ? model_->columnCount() - 1 : col) + first;
    }
    if (point.y() < 0) {
        cell.row = 0;
    } else {
        const int row = rowAt(point.y());
        cell.row = row < 0 ? model_->rowCount() : row + 1;
    }
    return cell;
}

QPoint GridView::cell_corner(GridCell cell) const {
    const QRect rect = visualRect(model_->index_of(cell.col, cell.row));
    // visualRect is relative to the viewport, while callers get a point within the whole widget,
    // headers included.
    return viewport()->mapTo(this, rect.topLeft());
}

QString GridView::cut_off_text(const QModelIndex& index) const {
    if (!index.isValid())
        return {};
    const QString text = index.data(Qt::DisplayRole).toString();
    // Room for the cell's margins; bold (changed) values are measured as bold.
    constexpr int margins = 8;
    QFont bold = font();
    bold.setBold(true);
    // A text with a line break counts as cut off at any width, since cells are painted on a single
    // line. Because everything is measured in bold, a plain text that only just fits may get a
    // tool tip as well.
    const bool fits =
        !text.contains(QLatin1Char('\n')) &&
        QFontMetrics(bold).horizontalAdvance(text) + margins <= columnWidth(index.column());
    return fits ? QString() : text;
}

std::vector<int> GridView::column_widths() const {
    std::vector<int> widths;
    for (int column = 0; column < model_->columnCount(); ++column)
        widths.push_back(columnWidth(column));
    return widths;
}

void GridView::set_column_widths(const std::vector<int>& widths) {
    widths_ = widths;
    restore_widths();
}

void GridView::remember_width(int column, int width) {
    if (resetting_ || column < 0)
        return;
    // Columns skipped over get 0, which restore_widths leaves alone: a first resize of column 3 to
    // 80 stores 0, 0, 0, 80.
    if (static_cast<std::size_t>(column) >= widths_.size())
        widths_.resize(static_cast<std::size_t>(column) + 1, 0);
    widths_[static_cast<std::size_t>(column)] = width;
}

void GridView::restore_widths() {
    const std::vector<int> widths = widths_; // setColumnWidth reports back through remember_width
    // Widths beyond the present columns are not applied but stay stored, so they return when the
    // grid gets wider again.
    const int count = std::min(model_->columnCount(), static_cast<int>(widths.size()));
    for (int column = 0; column < count; ++column) {
        if (widths[static_cast<std::size_t>(column)] > 0)
            setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
    }
}

GridCell GridView::clamped(GridCell cell) const {
    // std::clamp needs its lower bound not to exceed the upper one. An empty grid with a fixed
    // column gives a last column of 0, so the upper bounds are raised to at least 1. With 4 model
    // columns, column 9 becomes 4.
    const int last_col = model_->columnCount() - 1 + model_->first_grid_col();
    return {std::clamp(cell.col, model_->first_grid_col(), std::max(last_col, 1)),
            std::clamp(cell.row, 1, std::max(model_->rowCount(), 1))};
}

void GridView::reload_keeping_view() {
    // Everything must be read before the reload, because the model reset clears the selection and
    // the current cell.
    const GridSelection selection = selection_range();
    const GridCell current = current_cell();
    const int leftmost = leftmost_column();
    GridEvents* events = events_;
    events_ = nullptr; // restoring the same cell is no move to another cell
    model_->reload();
    if (model_->rowCount() > 0 && model_->columnCount() > 0) {
        const GridCell top_left = clamped(selection.top_left());
        const GridCell bottom_right = clamped({selection.right, selection.bottom});
        select_range({top_left.col, top_left.row, bottom_right.col, bottom_right.row},
                     clamped(current));
    }
    // Comes after the selection, because making a cell current can scroll the view to it.
    set_leftmost_column(leftmost);
    events_ = events;
}

void GridView::keyPressEvent(QKeyEvent* event) {
    if (events_ != nullptr && events_->key_press(*this, event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::inputMethodEvent(QInputMethodEvent* event) {
    if (events_ == nullptr || editor_open()) {
        QTableView::inputMethodEvent(event);
        return;
    }
    event->accept();
    // Half a composition types nothing yet; only its outcome may open an editor.
    if (event->commitString().isEmpty())
        return;
    // The composed text is sent on as an ordinary key press, so the handler sees it first. If it
    // leaves the key alone, the base class may open an editor with that text.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, event->commitString());
    keyPressEvent(&typed);
}

void GridView::keyReleaseEvent(QKeyEvent* event) {
    if (events_ != nullptr)
        events_->key_release(*this, event);
    QTableView::keyReleaseEvent(event);
}

void GridView::mousePressEvent(QMouseEvent* event) {
    if (events_ == nullptr) {
        QTableView::mousePressEvent(event);
        return;
    }
    const QPoint global = event->globalPosition().toPoint();
    if (event->button() == Qt::RightButton) {
        event->accept();
        // The base class is not told of a right press, so the selection stays unchanged unless the
        // handler changes it.
        events_->right_press(*this, cell_at(global),
                             viewport()->mapTo(this, event->position().toPoint()));
        return;
    }
    // The base class goes first, so the handler finds the current cell and the selection already
    // updated by the press.
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        events_->left_press(*this, cell_at(global), false);
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
    if (events_ != nullptr && (event->buttons() & Qt::LeftButton) != 0) {
        // The base class does not see these moves, so Qt's own drag selection does not compete
        // with what the handler does.
        events_->left_move(*this, cell_at(event->globalPosition().toPoint()));
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (events_ != nullptr && event->button() == Qt::LeftButton)
        events_->left_release(*this, cell_at(event->globalPosition().toPoint()));
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (events_ != nullptr && event->button() == Qt::LeftButton && events_->double_click(*this))
        return;
    QTableView::mouseDoubleClickEvent(event);
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (events_ != nullptr && current.isValid())
        events_->current_changed(*this, {model_->grid_col(current), GridModel::grid_row(current)});
}

void GridView::keyboardSearch(const QString& search) {
    // Once set_editing has given a kind, the search is dropped altogether.
    if (!kind_)
        QTableView::keyboardSearch(search);
}

bool GridView::eventFilter(QObject* object, QEvent* event) {
    if (events_ != nullptr &&
        (object == horizontalHeader()->viewport() || object == verticalHeader()->viewport()))
        return header_event(object, event);
    return QTableView::eventFilter(object, event);
}

bool GridView::on_column_edge(QPoint in_header) const {
    const QHeaderView* header = horizontalHeader();
    const int column = header->logicalIndexAt(in_header.x());
    if (column < 0)
        return false;
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, header);
    const int left = header->sectionViewportPosition(column);
    const int right = left + header->sectionSize(column);
    // With a grip of 4, a column from 200 to 300 is grabbed at 296 and beyond or up to 204. The
    // left grip belongs to the column before it, so it does not count when the column starts at or
    // before the visible edge.
    return in_header.x() >= right - grip || (in_header.x() <= left + grip && left > 0);
}

// The fixed row and column are headers here; presses on them start drags as on cells.
bool GridView::header_event(QObject* object, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const bool column_header = object == horizontalHeader()->viewport();
    // A column's edge belongs to the header: dragging it widens the column.
    if (column_header && mouse->button() == Qt::LeftButton &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
        on_column_edge(mouse->position().toPoint()))
        dragging_edge_ = true;
    // The flag holds until a button is released, even when the pointer leaves the edge while
    // dragging. Returning false hands the events to the header, including the release it needs to
    // end the resize.
    if (dragging_edge_) {
        if (type == QEvent::MouseButtonRelease)
            dragging_edge_ = false;
        return false;
    }
    const QPoint global = mouse->globalPosition().toPoint();
    // Header points lie at negative viewport coordinates, so cell_at gives row 0 over the column
    // header and, with a fixed column, column 0 over the row header.
    const GridCell cell = cell_at(global);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::RightButton) {
            events_->right_press(*this, cell, mapFromGlobal(global));
        } else if (mouse->button() == Qt::LeftButton) {
            // The press is used up here, so the grid has to take the keyboard focus itself.
            setFocus(Qt::MouseFocusReason);
            events_->left_press(*this, cell, column_header);
        }
        return true;
    case QEvent::MouseMove:
        // Moves without the left button go on to the header, which uses them to show its resize
        // cursor.
        if ((mouse->buttons() & Qt::LeftButton) == 0)
            return false;
        events_->left_move(*this, cell);
        return true;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton)
            events_->left_release(*this, cell);
        return true;
    // Only double clicks away from a column edge get here; they are swallowed without telling the
    // handler.
    default:
        return true;
    }
}

} // namespace quarvelix
