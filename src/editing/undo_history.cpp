/*
 * Stores whole-grid states in a ring of slots and steps an index through them. Walking forwards
 * from the first slot to the last gives the valid states in order of age, and the current slot is
 * the one last stored or restored. Undo and redo move only the current slot; storing a new state
 * also moves the last slot there, which drops any redo states.
 */
#include "editing/undo_history.hpp"

namespace quarvelix {

void UndoHistory::take_snapshot(const StringGrid& grid, int leftmost_column,
                                const StringGrid* hidden_results) {
    // The first state after a reset goes into slot 0 without advancing.
    if (!fresh_history_) {
        current_slot_ = next(current_slot_);
        // The ring is full: going from slot 20 to 0 while the first is 0 moves the first to 1 and
        // gives up the oldest state.
        if (current_slot_ == first_slot_)
            first_slot_ = next(first_slot_);
        last_slot_ = current_slot_;
    }
    GridSnapshot& slot = slots_[static_cast<std::size_t>(current_slot_)];
    slot.cells = grid;
    slot.leftmost_column = leftmost_column;
    // restore() takes a row count of 0 to mean that no hidden rows were stored.
    slot.hidden_results = hidden_results != nullptr ? *hidden_results : StringGrid();
    fresh_history_ = false;
}

int UndoHistory::restore(StringGrid& grid, StringGrid* hidden_results) const {
    const GridSnapshot& slot = current();
    grid = slot.cells;
    if (hidden_results != nullptr) {
        if (slot.hidden_results.row_count() > 0)
            *hidden_results = slot.hidden_results;
        // The hidden rows always cover every column of the grid.
        hidden_results->set_col_count(grid.col_count());
    }
    return slot.leftmost_column;
}

std::optional<int> UndoHistory::undo_step(StringGrid& grid, StringGrid* hidden_results,
                                          Messages& messages) {
    if (!can_undo()) {
        messages.show_message(QStringLiteral("geen un-do beschikbaar"));
        return std::nullopt;
    }
    current_slot_ = previous(current_slot_);
    return restore(grid, hidden_results);
}

std::optional<int> UndoHistory::redo_step(StringGrid& grid, StringGrid* hidden_results,
                                          Messages& messages) {
    if (!can_redo()) {
        messages.show_message(QStringLiteral("geen re-do beschikbaar"));
        return std::nullopt;
    }
    current_slot_ = next(current_slot_);
    return restore(grid, hidden_results);
}

void UndoHistory::reset_history() {
    current_slot_ = 0;
    first_slot_ = 0;
    last_slot_ = 0;
    fresh_history_ = true;
}

} // namespace quarvelix
