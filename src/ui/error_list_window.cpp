/*
 * Shows the input errors as a table in a tool window and turns clicks, focus, activation and wheel
 * turns into jumps to the cell at fault. table_ holds the texts made from the error list, with the
 * headings in row 0, so a table row and its error line have the same number. reload() rebuilds
 * that table and then tells the model. The triggers all meet in jump_to_selected_error(), which
 * passes the line to the callback the owner has set.
 */
#include "ui/error_list_window.hpp"

#include "ui/grid_model.hpp"
#include "ui/grid_view.hpp"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <vector>

namespace quarvelix {

namespace {

// Smallest widths in pixels; the constructor widens a column whose heading needs more.
constexpr std::array<int, 4> column_widths{40, 42, 680, 86};
// Room beside a heading's text for the header's own margins.
constexpr int heading_margins = 20;

bool plain_escape(const QKeyEvent* key) {
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
}

} // namespace

// table_ must stay declared before model_, and model_ before view_, because members are built in
// that order and each of these is made from the one before it.
ErrorListWindow::ErrorListWindow(ErrorList& errors, QWidget* main_window)
    : QWidget(main_window, Qt::Tool | Qt::WindowStaysOnTopHint), errors_(errors),
      main_window_(main_window), table_(error_table(errors)),
      model_(new GridModel(table_, this, false)), view_(new GridView(model_)) {
    setObjectName(QStringLiteral("foutfrm"));
    setWindowTitle(QStringLiteral("Invoerfouten"));
    resize(880, 314);
    model_->editable = false;

    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(18);
    view_->horizontalHeader()->setStretchLastSection(false);
    // The user may widen them; the view keeps the widths over every new list.
    std::vector<int> widths(column_widths.begin(), column_widths.end());
    const QFontMetrics heading_font = view_->horizontalHeader()->fontMetrics();
    // A first heading 60 pixels wide gives max(40, 60 + 20) = 80.
    for (std::size_t c = 0; c < widths.size(); ++c)
        widths[c] = std::max(widths[c],
                             heading_font.horizontalAdvance(table_.cell(static_cast<int>(c), 0)) +
                                 heading_margins);
    view_->set_column_widths(widths);
    view_->setMinimumSize(841, 225);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral(
        "Er zitten fouten in de invoer; klik om de betreffende tabel te selecteren")));
    layout->addWidget(view_, 1);

    connect(view_, &QAbstractItemView::clicked, this, [this] { jump_to_selected_error(); });
    // Both objects need the filter: keys and focus changes are caught on the view, wheel turns on
    // its viewport.
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
}

ErrorListWindow::~ErrorListWindow() {
    // The shown table goes with this object, before the child widgets that still ask for it.
    view_->setModel(nullptr);
}

void ErrorListWindow::reload(Start start) {
    const int line = start == first_line ? 1 : selected_line();
    table_ = error_table(errors_);
    model_->reload();
    // The last selected line stays selected between showings.
    view_->select_cell({0, std::clamp(line, 1, std::max(1, table_.row_count() - 1))});
}

void ErrorListWindow::show_list() {
    show_with_modality(Qt::NonModal);
}

void ErrorListWindow::show_list_modal() {
    show_with_modality(Qt::ApplicationModal);
}

void ErrorListWindow::show_with_modality(Qt::WindowModality modality) {
    // Modality can only change while the window is hidden.
    if (windowModality() != modality) {
        hide();
        setWindowModality(modality);
    }
    // Comes before show(), because the activation that follows already jumps to the selected line
    // and must find the new list.
    reload();
    if (!placed_ && main_window_ != nullptr) {
        // Done once, so a place the user has dragged the window to is kept at later showings.
        move(main_window_->geometry().center() - rect().center());
        placed_ = true;
    }
    show();
    raise();
}

int ErrorListWindow::selected_line() const {
    const QModelIndex index = view_->currentIndex();
    return index.isValid() ? GridModel::grid_row(index) : 1;
}

void ErrorListWindow::jump_to_selected_error() {
    // Calling an empty std::function would throw.
    if (jump)
        jump(selected_line());
}

bool ErrorListWindow::event(QEvent* event) {
    // Coming back to the window repeats the jump, even when the selected line is still the same.
    if (event->type() == QEvent::WindowActivate)
        jump_to_selected_error();
    return QWidget::event(event);
}

void ErrorListWindow::keyPressEvent(QKeyEvent* event) {
    if (plain_escape(event)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ErrorListWindow::eventFilter(QObject* watched, QEvent* event) {
    // The list has the focus, and a list view keeps Escape to itself.
    if (watched == view_ && event->type() == QEvent::KeyPress &&
        plain_escape(static_cast<QKeyEvent*>(event))) {
        close();
        return true;
    }
    if (watched == view_ && event->type() == QEvent::FocusIn)
        jump_to_selected_error();
    if (watched == view_->viewport() && event->type() == QEvent::Wheel) {
        // The event ends here, so the wheel moves the selection and does not scroll the list as
        // well.
        wheel_turned(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The jump uses the line selected when the wheel turned; the selection then moves one line.
void ErrorListWindow::wheel_turned(int delta) {
    jump_to_selected_error();
    if (delta == 0)
        return;
    const int last = table_.row_count() - 1;
    const int line = std::clamp(selected_line() + (delta < 0 ? 1 : -1), 1, std::max(1, last));
    view_->select_cell({0, line});
}

} // namespace quarvelix
