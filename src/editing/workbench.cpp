/*
 * Runs the editing commands of both grids on the shared project and keeps flags, the modified mark
 * and undo history in step with them. Typed characters pass through the row rules before they
 * reach grid_command, while menu commands go there directly. Commands change the grid first and
 * store the new state afterwards, so the current snapshot normally equals the grid; text typed in
 * a cell is the exception and is stored by moving_to_cell or by the next command run through
 * undo_step_of.
 */
#include "editing/workbench.hpp"

#include "editing/column_state.hpp"
#include "editing/grid_commands.hpp"
#include "editing/pick_list.hpp"
#include "input/catalogue.hpp"
#include "input/text.hpp"

namespace quarvelix {

void Workbench::take_snapshot(GridKind kind, int leftmost_column) {
    history(kind).take_snapshot(grid_of(project_, kind), leftmost_column, hidden_rows(kind));
}

// Shared ending of undo and redo. An empty `leftmost` means the history restored nothing, so flags
// and results must stay as they are.
std::optional<int> Workbench::restored(GridKind kind, const Project& before,
                                       std::optional<int> leftmost) {
    if (!leftmost)
        return leftmost;
    // Any restored grid may hold other variants than were calculated.
    clear_all_calculated(project_);
    if (kind == GridKind::ruimtegrid)
        rooms_restored(project_, before.ruimtegrid);
    // Runs last, when the grids are restored and the flags are cleared. Calling an empty
    // std::function would throw, hence the test.
    if (restored_results)
        restored_results(before);
    return leftmost;
}

void Workbench::snapshot_if_changed(GridKind kind, int leftmost_column) {
    const UndoHistory& undo_history = history(kind);
    // A fresh history has to be tested separately: after a reset the current slot may still hold
    // cells of an earlier project, and a chance match would leave the history without its first
    // state.
    if (undo_history.fresh_history() || undo_history.current().cells != grid_of(project_, kind))
        take_snapshot(kind, leftmost_column);
}

template <typename Change>
void Workbench::undo_step_of(GridKind kind, int leftmost_column, Change change) {
    // Stores pending edits first, so that undoing the command does not take them back as well. A
    // text typed just before a pick gives two steps, one for the text and one for the pick. The
    // second call stores nothing if `change` left the cells alone.
    snapshot_if_changed(kind, leftmost_column);
    change();
    snapshot_if_changed(kind, leftmost_column);
}

std::optional<int> Workbench::undo(GridKind kind) {
    // A full copy, needed because undo_step overwrites the grid and the hidden rows in place.
    const Project before = project_;
    return restored(kind, before,
                    history(kind).undo_step(grid_of(project_, kind), hidden_rows(kind), messages_));
}

std::optional<int> Workbench::redo(GridKind kind) {
    const Project before = project_;
    return restored(kind, before,
                    history(kind).redo_step(grid_of(project_, kind), hidden_rows(kind), messages_));
}

void Workbench::project_opened(int rekengrid_leftmost, int ruimtegrid_leftmost) {
    for (const GridKind kind : {GridKind::rekengrid, GridKind::ruimtegrid}) {
        history(kind).reset_history();
        // Fills slot 0 of the emptied history, so undo has nothing to go back to until a further
        // state is stored.
        take_snapshot(kind, kind == GridKind::rekengrid ? rekengrid_leftmost : ruimtegrid_leftmost);
    }
}

// Carries out the five Ctrl commands for key_press and edit_command alike. Each of them sets
// `discard` even when it is refused, so the control character never ends up in a cell; for other
// characters `result` is left untouched.
void Workbench::grid_command(KeyPressResult& result, GridKind kind, const GridSelection& selection,
                             char16_t ch, int leftmost_column) {
    switch (ch) {
    case key_char::ctrl_c:
        result.discard = true;
        if (copy_selection(grid_of(project_, kind), kind, selection, copy_buffer, messages_)) {
            result.copied = true;
            result.current = selection.top_left();
        }
        return;
    case key_char::ctrl_v:
        result.discard = true;
        // A refused paste takes no snapshot, as that would add an empty undo step and drop the
        // redo states.
        if (paste_selection(project_, kind, selection, copy_buffer, messages_)) {
            take_snapshot(kind, leftmost_column);
            result.cells_changed = true;
            modified();
        }
        return;
    case key_char::ctrl_x:
        result.discard = true;
        cut_selection(project_, kind, selection, copy_buffer);
        take_snapshot(kind, leftmost_column);
        result.cells_changed = true;
        result.current = selection.top_left();
        modified();
        return;
    case key_char::ctrl_z:
    case key_char::ctrl_y:
        result.discard = true;
        // No snapshot here: storing one would make the restored state the newest and so end redo.
        // `scroll_to` has a value only when a state was restored, which also decides
        // `cells_changed`.
        result.scroll_to = ch == key_char::ctrl_z ? undo(kind) : redo(kind);
        result.cells_changed = result.scroll_to.has_value();
        if (result.cells_changed)
            modified();
        return;
    default:
        return;
    }
}

RowRule Workbench::row_rule(GridKind kind, const GridSelection& selection, char16_t ch) const {
    if (kind == GridKind::ruimtegrid)
        return ruimtegrid_row_rule(selection.top, ch);
    // Copy and paste meet no row rule in the variant grid and get a default rule. In the room grid
    // they are passed to its rules like other characters.
    if (ch == key_char::ctrl_c || ch == key_char::ctrl_v)
        return {};
    return rekengrid_row_rule(project_.rekengrid, selection.left, selection.top, ch);
}

KeyPressResult Workbench::key_press(GridKind kind, const GridSelection& selection, char16_t ch,
                                    int leftmost_column) {
    KeyPressResult result;
    const bool copy_or_paste = ch == key_char::ctrl_c || ch == key_char::ctrl_v;
    // The room grid marks its column for every character, the variant grid not for the two
    // that leave it unchanged.
    if (kind == GridKind::ruimtegrid || !copy_or_paste)
        mark_column_changed(project_, kind, selection.left);
    const RowRule rule = row_rule(kind, selection, ch);
    if (rule.action == RowRule::Action::message)
        messages_.show_message(rule.message);
    // Handled before the discard test, because a rule may open a dialog and discard its character
    // too.
    if (rule.opens_dialog())
        result.open = rule;
    // Returns before grid_command, so a cut, paste or undo that the row rule discards is not
    // carried out.
    if (rule.discard) {
        result.discard = true;
        return result;
    }
    grid_command(result, kind, selection, ch, leftmost_column);
    return result;
}

KeyPressResult Workbench::edit_command(GridKind kind, const GridSelection& selection, char16_t ch,
                                       int leftmost_column) {
    KeyPressResult result;
    grid_command(result, kind, selection, ch, leftmost_column);
    return result;
}

bool Workbench::rekengrid_key_up(const GridSelection& selection, GridKey key, bool editor_open,
                                 int leftmost_column) {
    // Separate from the Delete handling below: the column is marked for each key that counts as a
    // change, with the cell editor open or not.
    if (rekengrid_release_changes(key)) {
        mark_column_changed(project_, GridKind::rekengrid, selection.left);
        project_.state.project_modified = true;
    }
    if (key != GridKey::delete_key)
        return false;
    delete_selection(project_, GridKind::rekengrid, selection, editor_open, messages_);
    // With the editor open no snapshot is taken here and the caller is told that no cells changed.
    if (editor_open)
        return false;
    take_snapshot(GridKind::rekengrid, leftmost_column);
    return true;
}

bool Workbench::ruimtegrid_key_down(const GridSelection& selection, GridKey key, bool editor_open,
                                    int leftmost_column, bool auto_repeat) {
    if (ruimtegrid_key_down_changes(key)) {
        mark_column_changed(project_, GridKind::ruimtegrid, selection.left);
        project_.state.project_modified = true;
    }
    if (key != GridKey::delete_key)
        return false;
    delete_selection(project_, GridKind::ruimtegrid, selection, editor_open, messages_);
    if (editor_open)
        return false;
    // Repeats still return true, so the caller knows the cells changed although nothing was
    // stored.
    if (!auto_repeat)
        take_snapshot(GridKind::ruimtegrid, leftmost_column);
    return true;
}

std::optional<RowRule> Workbench::ruimtegrid_double_click(const GridSelection& selection) {
    mark_column_changed(project_, GridKind::ruimtegrid, selection.left);
    if (selection.top != room_row::type)
        return std::nullopt;
    // Asks for the rule of Enter on this row, so a double click and the key open the same list.
    return ruimtegrid_row_rule(selection.top, key_char::enter);
}

bool Workbench::moving_to_cell(GridKind kind, GridCell target, int leftmost_column) {
    GridState& grid_state = state(kind);
    const GridCell last = grid_state.last_edited;
    bool stored = false;
    // Looks only at the cell that was last edited and compares it with the current snapshot.
    // Moving to that same cell stores nothing, so an edit still under way is not split into steps.
    if (target != last && grid_of(project_, kind).cell(last.col, last.row) !=
                              grid_state.history.current().cells.cell(last.col, last.row)) {
        take_snapshot(kind, leftmost_column);
        // The column that was edited loses its calculated state, not the one being entered.
        if (kind == GridKind::rekengrid)
            mark_not_calculated(project_, last.col);
        // Set only after a snapshot; otherwise last_edited stays on the old cell until
        // editor_text_changed names another.
        grid_state.last_edited = target;
        stored = true;
    }
    return stored;
}

void Workbench::editor_text_changed(GridKind kind, GridCell cell) {
    // Remembers which cell moving_to_cell has to compare later; the snapshot waits until the
    // current cell moves.
    state(kind).last_edited = cell;
}

void Workbench::pick_confirmed(PickKind list_kind, const QString& pick_value, GridCell target,
                               int leftmost_column, bool from_right_button) {
    // Tested before undo_step_of, so an empty choice neither stores pending edits nor marks the
    // project modified.
    if (pick_value.isEmpty())
        return;
    const GridKind kind = pick_grid(list_kind);
    // A wall material can change two cells, the name and the b-factor. Writing both inside one
    // step lets a single undo take them back together.
    undo_step_of(kind, leftmost_column, [&] {
        write_pick_choice(list_kind, pick_value, grid_of(project_, kind), target.col, target.row,
                          project_.materiaalgrid, project_.state.decimal_separator, messages_);
    });
    if (from_right_button)
        mark_column_changed(project_, kind, target.col);
    modified();
}

void Workbench::fire_type_confirmed(int col, const QString& fire_type, const QString& description,
                                    int time_constant, int power_density, int rekengrid_leftmost) {
    // The four cells belong together and are written as one step, so undo cannot leave a fire type
    // with the values of another.
    undo_step_of(GridKind::rekengrid, rekengrid_leftmost, [&] {
        StringGrid& grid = project_.rekengrid;
        grid.set_cell(col, row::fire_type, trim_white(fire_type));
        grid.set_cell(col, row::description, trim_white(description));
        grid.set_cell(col, row::growth_time, QString::number(time_constant));
        grid.set_cell(col, row::power_density, QString::number(power_density));
    });
    modified();
}

bool Workbench::number_variants(int rekengrid_leftmost) {
    // undo_step_of does not report whether anything changed, so a copy is compared afterwards.
    // Names that were already right leave the project unmodified.
    const StringGrid before = project_.rekengrid;
    undo_step_of(GridKind::rekengrid, rekengrid_leftmost,
                 [&] { nummeren_scenarios(project_.rekengrid); });
    if (project_.rekengrid == before)
        return false;
    modified();
    return true;
}

bool Workbench::insert_columns(GridKind kind, const GridSelection& selection, int leftmost_column) {
    // The namespace must be written out: inside the class the plain name finds this member and
    // hides the free function. The snapshot follows only when columns were inserted.
    if (!quarvelix::insert_columns(project_, kind, selection, messages_))
        return false;
    take_snapshot(kind, leftmost_column);
    return true;
}

void Workbench::delete_columns(GridKind kind, const GridSelection& selection, int leftmost_column) {
    // Qualified for the same reason as in insert_columns; the snapshot is taken after each call.
    quarvelix::delete_columns(project_, kind, selection);
    take_snapshot(kind, leftmost_column);
}

bool Workbench::clipboard_copy_allowed(GridKind kind, const GridSelection& selection) {
    // Only the variant grid has blocks that are refused. An empty refusal text means the copy is
    // allowed.
    const QString refusal = kind == GridKind::rekengrid ? copy_refusal(selection) : QString();
    if (refusal.isEmpty())
        return true;
    messages_.show_message(refusal);
    return false;
}

bool Workbench::paste_rows(GridKind kind, const GridSelection& selection,
                           const std::vector<QStringList>& rows, int leftmost_column) {
    // A local buffer, so pasting from the system clipboard does not replace the block held in
    // `copy_buffer`.
    CopyBuffer block;
    block.store_rows(rows);
    if (!block.filled())
        return false;
    // One copied row is written into every selected row; taller blocks from the top row down.
    GridSelection landing = selection;
    // Works out the rows that will be written. A block of 3 rows with the selection's top at row 5
    // lands on rows 5 to 7, whatever the selection's bottom is; a single row keeps the selection
    // as it is.
    if (block.height() > 1)
        landing.bottom = selection.top + block.height() - 1;
    // Checked before paste_selection runs, so a refused block leaves the grid untouched and only
    // shows the message.
    if (!clipboard_copy_allowed(kind, landing))
        return false;
    if (!paste_selection(project_, kind, selection, block, messages_))
        return false;
    take_snapshot(kind, leftmost_column);
    modified();
    return true;
}

} // namespace quarvelix
