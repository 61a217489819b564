#pragma once

#include "editing/copy_paste.hpp"
#include "editing/grid_selection.hpp"
#include "editing/key_rules.hpp"
#include "editing/mouse_selection.hpp"
#include "editing/undo_history.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace quarvelix {

// What the grid has to do after a typed character.
struct KeyPressResult {
    bool discard = false;            // the character goes no further
    std::optional<RowRule> open;     // open this list or the assistant for the left column
    bool cells_changed = false;      // cells or the grid's shape changed: show the grid again
    std::optional<int> scroll_to;    // the leftmost column restored by undo or redo
    std::optional<GridCell> current; // the current cell moves here (copy, cut)
    bool copied = false;             // a block was copied: the system clipboard is emptied
};

// The editing state of the main window: the copy buffer and drag state shared by both grids,
// and per grid its undo history and last edited cell. Every command goes through here, so
// the invalidation cycle (flags, results, modified, snapshots) is the same for keys, menus
// and the mouse.
class Workbench {
public:
    Workbench(Project& project, Messages& messages) : project_(project), messages_(messages) {}

    CopyBuffer copy_buffer;
    DragState drag;
    // After an undo or redo, with the project as it was just before: the window brings back
    // the results that belong to the inputs restored (the snapshot may predate them).
    std::function<void(const Project& before)> restored_results;

    UndoHistory& history(GridKind kind) { return state(kind).history; }
    GridCell last_edited(GridKind kind) const { return state(kind).last_edited; }

    void take_snapshot(GridKind kind, int leftmost_column);
    // Undo and redo clear every variant_calculated flag; they give the scroll position to
    // restore, or nothing when there was nothing to undo or redo (message shown).
    std::optional<int> undo(GridKind kind);
    std::optional<int> redo(GridKind kind);
    // After a project was opened: each history starts again with the opened state.
    void project_opened(int rekengrid_leftmost, int ruimtegrid_leftmost);

    // The row rule a typed character meets; a discarded character never reaches the grid.
    RowRule row_rule(GridKind kind, const GridSelection& selection, char16_t ch) const;

    // A character typed in a grid (or its cell editor), the Ctrl combinations as control
    // characters. Enter and ordinary characters that are not discarded are left to the grid.
    KeyPressResult key_press(GridKind kind, const GridSelection& selection, char16_t ch,
                             int leftmost_column);
    // Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z or Ctrl+Y as a menu command: the command itself, without
    // the row rules of a typed character.
    KeyPressResult edit_command(GridKind kind, const GridSelection& selection, char16_t ch,
                                int leftmost_column);
    // Releasing a key in the variant grid. True when cells changed (Delete).
    bool rekengrid_key_up(const GridSelection& selection, GridKey key, bool editor_open,
                          int leftmost_column);
    // Pressing a key in the room grid, before its character. True when cells changed. A key
    // held down repeats its Delete without a snapshot per repeat, which would push the whole
    // history out.
    bool ruimtegrid_key_down(const GridSelection& selection, GridKey key, bool editor_open,
                             int leftmost_column, bool auto_repeat = false);

    // A double click in the room grid marks the left column; on the room type row it opens
    // the list, starting on the cell's text.
    std::optional<RowRule> ruimtegrid_double_click(const GridSelection& selection);

    // The current cell is about to become `target`: a changed last edited cell is stored and
    // `target` becomes the last edited cell. True when a snapshot was taken.
    bool moving_to_cell(GridKind kind, GridCell target, int leftmost_column);
    // The text in the cell editor of `cell` changed.
    void editor_text_changed(GridKind kind, GridCell cell);

    // A pick list was confirmed: the choice is written into `target` of the list's grid and
    // becomes one undo step of that grid (a change not yet stored goes first, as its own
    // step). From the right button the column is also marked changed. `leftmost_column` is
    // that of the grid written.
    void pick_confirmed(PickKind list_kind, const QString& pick_value, GridCell target,
                        int leftmost_column, bool from_right_button);
    // The fire type assistant was confirmed: rows 20 to 23 of column `col`, one undo step.
    void fire_type_confirmed(int col, const QString& fire_type, const QString& description,
                             int time_constant, int power_density, int rekengrid_leftmost);
    // "Varianten nummeren", one undo step when a name changed. True when one did.
    bool number_variants(int rekengrid_leftmost);

    // "Kolom(men) invoegen" / "Kolom(men) verwijderen". False when nothing changed.
    bool insert_columns(GridKind kind, const GridSelection& selection, int leftmost_column);
    void delete_columns(GridKind kind, const GridSelection& selection, int leftmost_column);

    // "Kopiëren naar klembord": false (message) for the blocks Ctrl+C refuses.
    bool clipboard_copy_allowed(GridKind kind, const GridSelection& selection);
    // "Plakken van klembord": rows of texts pasted as Ctrl+V pastes the copy buffer. In the
    // variant grid the rows they land on must form a block Ctrl+C would copy, so a material
    // never arrives without its b-factor nor a fire type without its three values.
    bool paste_rows(GridKind kind, const GridSelection& selection,
                    const std::vector<QStringList>& rows, int leftmost_column);

private:
    struct GridState {
        UndoHistory history;
        GridCell last_edited{0, 0};
    };
    GridState& state(GridKind kind) { return kind == GridKind::rekengrid ? reken_ : ruimte_; }
    const GridState& state(GridKind kind) const {
        return kind == GridKind::rekengrid ? reken_ : ruimte_;
    }
    StringGrid* hidden_rows(GridKind kind) {
        return kind == GridKind::rekengrid ? &project_.hidden_results : nullptr;
    }
    std::optional<int> restored(GridKind kind, const Project& before, std::optional<int> leftmost);
    // A command changed cells of the project.
    void modified() { project_.state.project_modified = true; }
    // Stores the grid as an undo step unless its last snapshot already holds it.
    void snapshot_if_changed(GridKind kind, int leftmost_column);
    // Runs `change` on the grid as one undo step of its own.
    template <typename Change> void undo_step_of(GridKind kind, int leftmost_column, Change change);
    void grid_command(KeyPressResult& result, GridKind kind, const GridSelection& selection,
                      char16_t ch, int leftmost_column);

    Project& project_;
    Messages& messages_;
    GridState reken_;
    GridState ruimte_;
};

} // namespace quarvelix
