// Moving through the window: search in the grids, the error list's jump to a cell and the
// page keys.
#include "ui/error_jump.hpp"
#include "ui/grid_view.hpp"
#include "ui/main_window.hpp"
#include "ui/navigation.hpp"
#include "ui/search.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>

namespace quarvelix {

// Moves the user to a cell or a page. Search and the error jump both end by selecting a cell in a
// grid view and setting its leftmost column, while the page keys first send Escape to the focused
// control and then look for a usable neighbouring tab. Search works on the shown grid, and on the
// room grid when a page without a searched grid is in front.
GridView* MainWindow::searched_view() const {
    return pages_->currentIndex() == page::reken_tabel ? rekengrid_view_ : ruimtegrid_view_;
}

// Must choose by the same test as searched_view: find_next looks for a cell in this grid and
// selects it in that view.
StringGrid& MainWindow::searched_grid() const {
    return pages_->currentIndex() == page::reken_tabel ? project().rekengrid : project().ruimtegrid;
}

void MainWindow::find_text() {
    search_term = dialogs_->search_text();
    find_next();
}

void MainWindow::find_next() {
    GridView* view = searched_view();
    const auto found = zoek_volgende(searched_grid(), view->selection_top_left(), search_term);
    if (found) {
        view->select_cell(*found);
        view->scroll_to_first_row();
        view->set_leftmost_column(found->col);
    } else {
        messages_.show_message(not_found_message(search_term));
    }
    view->setFocus();
}

void MainWindow::jump_to_error(int line) {
    store_open_editors();
    const ErrorJump jump = error_jump(project().errors, line);
    // Without a page the error has no place to go to; with a page but no `select`, only the tab
    // changes.
    if (!jump.page)
        return;
    const bool room = *jump.page == GridKind::ruimtegrid;
    pages_->setCurrentIndex(room ? page::ruimten : page::reken_tabel);
    if (!jump.select)
        return;
    GridView* view = room ? ruimtegrid_view_ : rekengrid_view_;
    // Read before the selection, which could itself scroll the view.
    const int leftmost = view->leftmost_column();
    view->select_cell({jump.col, jump.row});
    view->set_leftmost_column(scroll_leftmost(jump.col, leftmost));
}

std::vector<bool> MainWindow::shown_pages() const {
    std::vector<bool> shown;
    // One flag per tab, hidden ones included, so that positions here equal tab indexes.
    for (int i = 0; i < pages_->count(); ++i)
        shown.push_back(pages_->isTabVisible(i) && pages_->isTabEnabled(i));
    return shown;
}

// The page keys reach the focused control as Escape, so an open cell editor ends as Escape
// ends it before the page changes.
void MainWindow::escape_focused_control() {
    QWidget* focused = QApplication::focusWidget();
    // The focus may be in another window, such as a dialog; that one gets no Escape.
    if (focused == nullptr || focused->window() != this)
        return;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Delivered before the call returns, so the editor has handled it when the page changes.
    QCoreApplication::sendEvent(focused, &escape);
}

void MainWindow::select_next_page() {
    escape_focused_control();
    const int next = neighbour_page(shown_pages(), pages_->currentIndex(), 1);
    // A negative result means no usable page on that side; the current one stays.
    if (next >= 0)
        pages_->setCurrentIndex(next);
}

void MainWindow::select_previous_page() {
    escape_focused_control();
    const int previous = neighbour_page(shown_pages(), pages_->currentIndex(), -1);
    if (previous >= 0)
        pages_->setCurrentIndex(previous);
}

} // namespace quarvelix
