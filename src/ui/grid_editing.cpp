/*
 * Carries the key, mouse and menu events of the two grid views to the workbench and puts the
 * outcome back in the view. A typed key goes through key_press: it becomes a character, the open
 * editor is stored, closed or discarded where the command asks for it, the workbench runs the
 * command, and show_result updates the view. Where a rule asks for a list or assistant,
 * open_assistant runs it and hands the choice to the workbench. Mouse presses, moves and releases
 * share the drag state of the workbench, while releases_ignored_ links a key press to the releases
 * that follow it.
 */
#include "ui/grid_editing.hpp"

#include "editing/clipboard_text.hpp"
#include "editing/column_state.hpp"
#include "editing/grid_commands.hpp"
#include "editing/pick_list.hpp"
#include "input/catalogue.hpp"
#include "model/result_identity.hpp"
#include "ui/grid_model.hpp"
#include "ui/invulbrand.hpp"
#include "ui/invulhulp.hpp"
#include "ui/main_window.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <algorithm>

namespace quarvelix {

std::optional<char16_t> grid_character(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // AltGr arrives as Ctrl+Alt on some keyboards. Counting it as Ctrl would turn AltGr+E into
    // control character 5 instead of the character it types.
    const bool control =
        (modifiers & Qt::ControlModifier) != 0 && (modifiers & Qt::AltModifier) == 0;
    const int key = event.key();
    // Ctrl+C gives 2 + 1 = 3 and Ctrl+Z gives 25 + 1 = 26. Ctrl+H and Ctrl+M give 8 and 13 and so
    // cannot be told from Backspace and Enter afterwards.
    if (control && key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<char16_t>(key - Qt::Key_A + 1);
    // Enter and Backspace are recognised by key code before the text is looked at, because their
    // text is a control character that the last test would turn away. They also count with Ctrl
    // held.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return key_char::enter;
    if (key == Qt::Key_Backspace)
        return key_char::backspace;
    const QString text = event.text();
    // Ctrl with a key that is not a letter, such as Ctrl+1, gives nothing, and neither does a key
    // without text, such as Shift alone.
    if (control || text.isEmpty())
        return std::nullopt;
    const char16_t c = text.front().unicode();
    // Escape, Tab and the other control keys move or cancel; they type nothing.
    if (c < 32 || c == 127)
        return std::nullopt;
    return c;
}

bool alt_combination(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Ctrl+Alt is AltGr on some keyboards: its characters are typed.
    if ((modifiers & Qt::AltModifier) == 0 || (modifiers & Qt::ControlModifier) != 0)
        return false;
    const QString text = event.text();
    // Keys without printable text, such as Alt+F4, are not combinations in this sense and go on
    // through key_press.
    return !text.isEmpty() && text.front().isPrint();
}

// Sorts keys by their effect on the grid, not by character. Enter, Backspace and the typed
// characters all come out as other.
GridKey grid_key(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return GridKey::arrow;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return GridKey::tab;
    case Qt::Key_Escape:
        return GridKey::escape;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return GridKey::home_end_page;
    case Qt::Key_Delete:
        return GridKey::delete_key;
    default:
        return GridKey::other;
    }
}

// The window is the Qt parent and deletes this object. Both grid views must already exist, because
// the constructor registers itself with them.
GridEditing::GridEditing(MainWindow& window, Project& project, Messages& messages)
    : QObject(&window), window_(window), project_(project), messages_(messages),
      workbench_(project, messages), column_menu_(new QMenu(&window)) {
    workbench_.restored_results = [this](const Project& before) {
        bring_back_results(project_, before);
    };
    column_menu_->setObjectName(QStringLiteral("column_menu"));
    connect(column_menu_->addAction(QStringLiteral("Kolom(men) invoegen")), &QAction::triggered,
            this, &GridEditing::insert_column);
    column_menu_->addSeparator();
    connect(column_menu_->addAction(QStringLiteral("Kolom(men) verwijderen")), &QAction::triggered,
            this, &GridEditing::delete_column);
    column_menu_->addSeparator();
    connect(column_menu_->addAction(QStringLiteral("Kopiëren naar klembord")), &QAction::triggered,
            this, &GridEditing::copy_to_clipboard);
    connect(column_menu_->addAction(QStringLiteral("Plakken van klembord")), &QAction::triggered,
            this, &GridEditing::paste_from_clipboard);

    // kind_of dereferences the view's kind without a test, so a view needs its kind from
    // set_editing before any handler here receives it.
    window.rekengrid_view()->set_editing(GridKind::rekengrid, this);
    window.ruimtegrid_view()->set_editing(GridKind::ruimtegrid, this);
    connect(&window.document(), &ProjectDocument::project_replaced, this,
            &GridEditing::project_opened);
}

// Any page other than the calculation table gives the ruimtegrid, also when that page shows no
// grid.
GridView& GridEditing::active_view() const {
    return window_.page_control()->currentIndex() == page::reken_tabel ? *window_.rekengrid_view()
                                                                       : *window_.ruimtegrid_view();
}

int GridEditing::rekengrid_leftmost() const {
    return window_.rekengrid_view()->leftmost_column();
}

QPoint GridEditing::window_origin() const {
    return window_.frameGeometry().topLeft();
}

QPoint GridEditing::page_control_origin() const {
    return window_.page_control()->mapTo(&window_, QPoint(0, 0));
}

void GridEditing::project_opened() {
    workbench_.project_opened(rekengrid_leftmost(), window_.ruimtegrid_view()->leftmost_column());
}

void GridEditing::insert_column() {
    GridView& view = active_view();
    // The editor closes before the columns shift. Left open, it could write its text into a cell
    // that by then belongs to another column.
    view.end_editing();
    if (workbench_.insert_columns(kind_of(view), view.selection_range(), view.leftmost_column()))
        view.reload_keeping_view();
}

void GridEditing::delete_column() {
    GridView& view = active_view();
    view.end_editing();
    workbench_.delete_columns(kind_of(view), view.selection_range(), view.leftmost_column());
    // Unlike an insertion, which reloads only when the workbench reports success, a deletion is
    // followed by a reload in every case.
    view.reload_keeping_view();
}

void GridEditing::number_variants() {
    // Numbering works on the rekengrid whichever page is shown, so active_view is not used.
    GridView& view = *window_.rekengrid_view();
    view.end_editing();
    if (workbench_.number_variants(view.leftmost_column()))
        view.grid_model()->refresh();
}

void GridEditing::edit_command(char16_t ch) {
    GridView& view = active_view();
    prepare_editor(view, ch);
    show_result(view, workbench_.edit_command(kind_of(view), view.selection_range(), ch,
                                              view.leftmost_column()));
    // A menu click can take the focus away; the grid gets it back so that the next key arrives
    // there.
    view.setFocus();
}

void GridEditing::copy_to_clipboard() {
    GridView& view = active_view();
    // Text still in the editor goes to the grid first, so the copied block includes it.
    view.store_editor_text();
    const StringGrid& grid = grid_of(project_, kind_of(view));
    const GridSelection selection = view.selection_range();
    if (!workbench_.clipboard_copy_allowed(kind_of(view), selection))
        return;
    // What the grid shows goes out: results that no longer belong to their inputs stay behind.
    const StringGrid shown = kind_of(view) == GridKind::rekengrid
                                 ? rekengrid_as_shown(project_, selection.left, selection.right)
                                 : grid;
    // The clipboard takes ownership in setMimeData, so the object is not deleted here. It carries
    // the same block twice, and the receiving program picks the format it can use.
    auto* data = new QMimeData;
    data->setText(block_as_tab_text(shown, selection));
    data->setHtml(block_as_html(shown, selection));
    QGuiApplication::clipboard()->setMimeData(data);
}

void GridEditing::paste_from_clipboard() {
    GridView& view = active_view();
    view.end_editing();
    // The editor is closed by now, so it stays closed even when the clipboard turns out to be
    // empty or the workbench refuses the paste.
    const std::vector<QStringList> rows = parse_tab_text(QGuiApplication::clipboard()->text());
    if (rows.empty()) {
        messages_.show_message(QStringLiteral("Het klembord bevat geen tekst om te plakken"));
        return;
    }
    if (!workbench_.paste_rows(kind_of(view), view.selection_range(), rows, view.leftmost_column()))
        return;
    view.reload_keeping_view();
}

// An open editor must not write old text over what a command changes, nor keep typing that
// an undo or redo takes away; when there is nothing to undo or redo the typing stays.
void GridEditing::prepare_editor(GridView& view, char16_t ch) {
    // Each grid kind has its own history: an undo waiting in one grid does not discard typing in
    // the other.
    const UndoHistory& history = workbench_.history(kind_of(view));
    switch (ch) {
    // Copying changes no cell, so storing the text is enough.
    case key_char::ctrl_c:
        view.store_editor_text();
        break;
    case key_char::ctrl_x:
    case key_char::ctrl_v:
        view.end_editing();
        break;
    case key_char::ctrl_z:
        if (history.can_undo())
            view.discard_editing();
        break;
    case key_char::ctrl_y:
        if (history.can_redo())
            view.discard_editing();
        break;
    // Typed characters and Backspace leave the editor as it is. Enter does too, since
    // enter_pressed has to see whether it is open.
    default:
        break;
    }
}

void GridEditing::show_result(GridView& view, const KeyPressResult& result) {
    // A copy by key or edit command empties the system clipboard. In this class only
    // copy_to_clipboard puts the selection on it.
    if (result.copied)
        QGuiApplication::clipboard()->clear();
    // The order matters: the reload comes first, then the scrolling, and the current cell last,
    // because it may lie in a column that the view knows only after the reload. A scroll position
    // without changed cells is ignored.
    if (result.cells_changed) {
        view.reload_keeping_view();
        if (result.scroll_to)
            view.set_leftmost_column(*result.scroll_to);
    }
    if (result.current)
        view.select_cell(*result.current);
}

// Returns true when the key is finished with here, false when the view may still handle it.
bool GridEditing::key_press(GridView& view, QKeyEvent* event) {
    // Alt with a letter belongs to the menus; without a menu of that letter it does nothing,
    // its release included.
    releases_ignored_ = alt_combination(*event);
    if (releases_ignored_)
        return true;
    const GridKind kind = kind_of(view);
    // Taken once, before any command runs, so the rules, the command and the list all work from
    // the same cells even when show_result moves the selection.
    const GridSelection selection = view.selection_range();
    // The ruimtegrid responds to the press itself; the rekengrid has its counterpart in
    // key_release.
    if (kind == GridKind::ruimtegrid) {
        if (workbench_.ruimtegrid_key_down(selection, grid_key(*event), view.editor_open(),
                                           view.leftmost_column(), event->isAutoRepeat()))
            view.reload_keeping_view();
        view.viewport()->update();
    }
    const std::optional<char16_t> ch = grid_character(*event);
    // Arrows, Tab, Escape and the like end here, after the ruimtegrid has had its turn with them.
    if (!ch)
        return false;
    // A character that the row rule discards must not touch an open editor. Otherwise a refused
    // Ctrl+X would still close it.
    if (!workbench_.row_rule(kind, selection, *ch).discard)
        prepare_editor(view, *ch);
    const KeyPressResult result =
        workbench_.key_press(kind, selection, *ch, view.leftmost_column());
    show_result(view, result);
    if (result.open) {
        // The list writes the cell; an editor left open would write its old text back.
        view.discard_editing();
        // Only a visible character is passed on to the list. Backspace (8) or Ctrl+V (22) opens it
        // with an empty text.
        const QChar typed(*ch);
        open_assistant(view, *result.open, selection, std::nullopt,
                       typed.isPrint() ? QString(typed) : QString());
    }
    if (result.discard) {
        view.viewport()->update();
        return true;
    }
    if (*ch == key_char::enter) {
        enter_pressed(view);
        return true;
    }
    return false;
}

void GridEditing::enter_pressed(GridView& view) {
    // Enter has two stages: without an editor it opens one on an editable cell and stays there;
    // with an editor it closes it and moves on.
    if (!view.editor_open()) {
        const QModelIndex index = view.currentIndex();
        if (index.isValid() && (view.model()->flags(index) & Qt::ItemIsEditable) != 0)
            view.edit(index);
        return;
    }
    const GridCell cell = view.current_cell();
    view.end_editing();
    StringGrid& grid = grid_of(project_, kind_of(view));
    // cell_after_enter can change the number of rows, so the count is taken beforehand. When it
    // differs, the view must reload before it can select a cell in a new row.
    const int rows = grid.row_count();
    const GridCell next = cell_after_enter(grid, cell);
    if (grid.row_count() != rows)
        view.reload_keeping_view();
    view.select_cell(next);
}

void GridEditing::key_release(GridView& view, QKeyEvent* event) {
    // A held key produces repeated releases, and only the real one counts. releases_ignored_ stays
    // set until the next key press works it out anew, so several keys let go after one shortcut
    // are all ignored.
    if (event->isAutoRepeat() || releases_ignored_)
        return;
    if (kind_of(view) == GridKind::rekengrid &&
        workbench_.rekengrid_key_up(view.selection_range(), grid_key(*event), view.editor_open(),
                                    view.leftmost_column()))
        view.reload_keeping_view();
    view.viewport()->update();
}

GridCell GridEditing::drag_current(const GridSelection& selection) const {
    const DragState& drag = workbench_.drag;
    if (drag_from_header_ || !drag.dragging())
        return selection.top_left();
    // Labels sit below index 1 and cannot be current. A drag that began on label column 0 in row 5
    // gets column 1, row 5.
    return {std::max(drag.anchor_col, 1), std::max(drag.anchor_row, 1)};
}

void GridEditing::left_press(GridView& view, GridCell cell, bool on_header) {
    if (kind_of(view) == GridKind::ruimtegrid)
        view.end_editing();
    // Set before select_range is called, because drag_current reads it to choose between the
    // anchor and the top-left cell.
    drag_from_header_ = on_header;
    if (on_header) {
        const int rows = grid_of(project_, kind_of(view)).row_count();
        const GridSelection selection = press_on_header(workbench_.drag, cell.col, rows);
        view.select_range(selection, drag_current(selection));
    } else {
        const GridSelection selection = press_on_cell(workbench_.drag, cell);
        // A press on a label starts a drag but selects nothing yet.
        if (cell.col >= 1)
            view.select_range(selection, drag_current(selection));
    }
    view.viewport()->update();
}

void GridEditing::left_move(GridView& view, GridCell cell) {
    // No selection means that this move changes nothing, so the view is left alone and an open
    // editor stays open.
    const std::optional<GridSelection> selection = drag_to(workbench_.drag, cell);
    if (!selection)
        return;
    if (kind_of(view) == GridKind::ruimtegrid)
        view.end_editing();
    view.select_range(*selection, drag_current(*selection));
    view.viewport()->update();
}

void GridEditing::left_release(GridView& view, GridCell cell) {
    // The release cell still extends the selection, so drag_to has to run before release_at ends
    // the drag, and the header flag is cleared only after drag_current has used it.
    if (const std::optional<GridSelection> selection = drag_to(workbench_.drag, cell)) {
        if (kind_of(view) == GridKind::ruimtegrid)
            view.end_editing();
        view.select_range(*selection, drag_current(*selection));
    }
    release_at(workbench_.drag, cell);
    drag_from_header_ = false;
    // A click repaints the whole grid, so the marks follow every change.
    view.viewport()->update();
}

void GridEditing::right_press(GridView& view, GridCell cell, QPoint in_grid) {
    view.end_editing();
    // A click on a label counts for the nearest cell: column 0, row 3 becomes column 1, row 3.
    const GridCell clicked{std::max(cell.col, 1), std::max(cell.row, 1)};
    // A larger selection stays as it is, so the column menu works on all of its columns.
    if (view.selection_range().single_cell())
        view.select_cell(clicked);
    // The material list is for the clicked cell, even when a larger block is selected. The column
    // menu appears after the list has closed, whether or not something was chosen.
    if (kind_of(view) == GridKind::rekengrid && clicked.row == row::wall_material) {
        RowRule material;
        material.action = RowRule::Action::pick_list;
        material.list_kind = PickKind::wall_material;
        // Emptied so that the value of an earlier choice is not carried into this list.
        window_.pick_values().pick_value.clear();
        open_assistant(view, material, GridSelection::of_cell(clicked), in_grid);
    }
    column_menu_->popup(column_menu_position(window_origin(), page_control_origin(), in_grid));
}

bool GridEditing::double_click(GridView& view) {
    if (kind_of(view) != GridKind::ruimtegrid)
        return false;
    const GridSelection selection = view.selection_range();
    const std::optional<RowRule> list = workbench_.ruimtegrid_double_click(selection);
    if (list)
        open_assistant(view, *list, selection, std::nullopt);
    view.viewport()->update();
    // True means that a list belongs to the cell, also when the user left it without choosing.
    return list.has_value();
}

void GridEditing::current_changed(GridView& view, GridCell cell) {
    workbench_.moving_to_cell(kind_of(view), cell, view.leftmost_column());
}

void GridEditing::editor_text_changed(GridView& view, GridCell cell) {
    workbench_.editor_text_changed(kind_of(view), cell);
}

// PickValues carries data both ways: it holds the starting value before the dialog and the choice
// after it. A cancelled dialog leaves the project's cells untouched here.
void GridEditing::open_assistant(GridView& view, const RowRule& rule,
                                 const GridSelection& selection, std::optional<QPoint> pointer,
                                 const QString& typed) {
    // Only the left column receives the choice: with columns 3 to 5 selected, that is column 3.
    const int col = selection.left;
    const StringGrid& grid = grid_of(project_, kind_of(view));
    PickValues& values = window_.pick_values();
    if (rule.action == RowRule::Action::fire_type_assistant) {
        values.pick_value = grid.cell(col, row::fire_type);
        values.pick_value2 = grid.cell(col, row::description);
        if (const std::optional<FireTypeResult> result = window_.invulbrand()->choose(values)) {
            workbench_.fire_type_confirmed(col, result->fire_type, result->description,
                                           result->time_constant, result->power_density,
                                           view.leftmost_column());
            view.grid_model()->column_changed(col);
        }
        return;
    }
    // The row follows from the kind of list, not from the row of the selection.
    const GridCell target{col, pick_row(rule.list_kind)};
    // Without this flag the list starts from whatever pick_value the caller left.
    if (rule.start_on_cell_text)
        values.pick_value = grid.cell(target.col, target.row);
    // Declared outside the choice below because source is a reference and must stay valid until
    // choose returns.
    const StringGrid no_source;
    const StringGrid& source = rule.list_kind == PickKind::wall_material ? project_.materiaalgrid
                               : rule.list_kind == PickKind::exhaust_control ? no_source
                                                                             : project_.ruimtegrid;
    const QPoint position = pointer
                                ? pick_list_position_at_pointer(window_origin(), view.pos(),
                                                                page_control_origin(), *pointer)
                                : pick_list_position_at_cell(window_origin(), page_control_origin(),
                                                             view.cell_corner(view.current_cell()));
    if (!window_.invulhulp()->choose(rule.list_kind, source, position, values, typed))
        return;
    // The last argument tells the workbench whether the list was opened with the right mouse
    // button.
    workbench_.pick_confirmed(rule.list_kind, values.pick_value, target, view.leftmost_column(),
                              pointer.has_value());
    view.grid_model()->column_changed(col);
}

} // namespace quarvelix
