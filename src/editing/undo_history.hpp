#pragma once

#include "input/messages.hpp"
#include "input/string_grid.hpp"

#include <array>
#include <optional>

namespace quarvelix {

// One stored state of a grid: all cells (row 0 and column 0 included, so also the column and
// row counts), the first visible scrollable column, and for the variant grid its hidden
// result rows, so that restored results stay consistent.
struct GridSnapshot {
    StringGrid cells;
    int leftmost_column = 1;
    StringGrid hidden_results;
};

// The undo history of one grid: a ring of 21 whole-grid snapshots, so at most 20 undo steps
// in a row.
class UndoHistory {
public:
    static constexpr int slot_count = 21;

    void take_snapshot(const StringGrid& grid, int leftmost_column,
                       const StringGrid* hidden_results = nullptr);
    // Restores the previous snapshot into `grid` (and `hidden_results` when given) and gives
    // the scroll position to restore; without one: "geen un-do beschikbaar", nothing changes.
    std::optional<int> undo_step(StringGrid& grid, StringGrid* hidden_results, Messages& messages);
    // As undo, forwards; "geen re-do beschikbaar" at the newest snapshot.
    std::optional<int> redo_step(StringGrid& grid, StringGrid* hidden_results, Messages& messages);
    bool can_undo() const { return current_slot_ != first_slot_; }
    bool can_redo() const { return current_slot_ != last_slot_; }
    // Forgets every snapshot; the slots keep their texts until overwritten.
    void reset_history();

    // The snapshot the grid was last stored as or restored from.
    const GridSnapshot& current() const { return slots_[static_cast<std::size_t>(current_slot_)]; }
    int current_slot() const { return current_slot_; }
    int first_slot() const { return first_slot_; }
    int last_slot() const { return last_slot_; }
    bool fresh_history() const { return fresh_history_; }

private:
    static int next(int slot) { return (slot + 1) % slot_count; }
    static int previous(int slot) { return (slot + slot_count - 1) % slot_count; }
    int restore(StringGrid& grid, StringGrid* hidden_results) const;

    std::array<GridSnapshot, slot_count> slots_;
    int current_slot_ = 0;
    int first_slot_ = 0;
    int last_slot_ = 0;
    bool fresh_history_ = true;
};

} // namespace quarvelix
