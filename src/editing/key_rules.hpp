#pragma once

#include "editing/grid_selection.hpp"
#include "editing/pick_list.hpp"
#include "input/string_grid.hpp"

#include <QString>

namespace quarvelix {

// What a typed character does on a row that is filled through a list or the fire type
// assistant, or that is protected.
struct RowRule {
    enum class Action { none, pick_list, fire_type_assistant, message };
    Action action = Action::none;
    PickKind list_kind = PickKind::wall_material; // the pick list, for Action::pick_list
    bool start_on_cell_text = false;              // the list starts on the cell's text (Enter)
    QString message;                              // for Action::message
    bool discard = false;                         // the character has no further effect

    bool opens_dialog() const {
        return action == Action::pick_list || action == Action::fire_type_assistant;
    }
};

// The row rule of the variant grid for character `ch` with the selection's top row `row` and
// left column `col`.
RowRule rekengrid_row_rule(const StringGrid& grid, int col, int row, char16_t ch);
// The room grid's only rule: the room type comes from its list.
RowRule ruimtegrid_row_rule(int row, char16_t ch);

// Keys as the key-release and key-down cycles tell them apart.
enum class GridKey { arrow, tab, escape, home_end_page, delete_key, other };

// Whether releasing `key` in the variant grid marks the selection's left column changed.
bool rekengrid_release_changes(GridKey key);
// Whether pressing `key` in the room grid marks the selection's left column changed.
bool ruimtegrid_key_down_changes(GridKey key);

} // namespace quarvelix
