/*
 * Fills the grids of a project with complete, plausible inputs, so that a test only has to name
 * what matters to it. Variants go into the rekengrid and rooms into the ruimtegrid, both one
 * column at a time. The two meet by name: a variant burns in a room when its fire location holds
 * that room's name. The cells are written straight into the grids, so results calculated earlier
 * are not cleared by these helpers.
 */
#pragma once

#include "input/catalogue.hpp"
#include "input/project.hpp"

#include <QString>
#include <initializer_list>
#include <utility>

namespace quarvelix::testing {

using Cells = std::initializer_list<std::pair<int, QString>>;

// A flat hall of 2000 m2 and 10 m with detection, a fire of Ta 300 s and 500 kW/m2 in the
// hall; `changes` overrides rows.
inline void set_variant(Project& project, int column, const QString& name, Cells changes = {}) {
    StringGrid& grid = project.rekengrid;
    // The grid only ever grows here, so columns to the right of this one keep their contents.
    if (column >= grid.col_count())
        grid.set_col_count(column + 1);
    // Area and perimeter fit together: a hall of 40 by 50 m has 2000 m2 and a perimeter of 180 m.
    const Cells base = {{row::hall_area, QStringLiteral("2000")},
                        {row::hall_perimeter, QStringLiteral("180")},
                        {row::hall_height, QStringLiteral("10")},
                        {row::detection, QStringLiteral("ja")},
                        {row::sprinkler, QStringLiteral("nee")},
                        {row::b_factor, QStringLiteral("1296")},
                        {row::fire_floor_level, QStringLiteral("0")},
                        {row::fire_location, QStringLiteral("Grote ruimte")},
                        {row::growth_time, QStringLiteral("300")},
                        {row::power_density, QStringLiteral("500")},
                        {row::escape_level, QStringLiteral("0")}};
    grid.set_cell(column, row::variant_name, name);
    for (const auto& [row, text] : base)
        grid.set_cell(column, row, text);
    // Written last so that these win over the base rows. An empty text empties the cell, and rows
    // in neither list keep what an earlier call put there.
    for (const auto& [row, text] : changes)
        grid.set_cell(column, row, text);
}

// Unlike set_variant this does not widen the grid itself and has no base rows: whatever the caller
// leaves out stays as it was.
inline void set_room(Project& project, int column, const QString& name, Cells cells) {
    project.ruimtegrid.set_cell(column, room_row::name, name);
    for (const auto& [row, text] : cells)
        project.ruimtegrid.set_cell(column, row, text);
}

// An unglazed shop beside the hall, with an opening of 5 x 2 m up to 3 m.
inline void set_shop(Project& project, int column, const QString& name,
                     const QString& floor_area = QStringLiteral("200")) {
    // The opening runs from 1 m to 3 m above the floor, which leaves 1 m of wall under the ceiling
    // at 4 m.
    set_room(project, column, name,
             {{room_row::type, QStringLiteral("Ruimte niet-beglaasd")},
              {room_row::floor_area, floor_area},
              {room_row::height, QStringLiteral("4")},
              {room_row::detection, QStringLiteral("nee")},
              {room_row::fill_time, QStringLiteral("nee")},
              {room_row::opening_top, QStringLiteral("3")},
              {room_row::opening_height, QStringLiteral("2")},
              {room_row::opening_width, QStringLiteral("5")},
              {room_row::opening_area, QStringLiteral("8")},
              {room_row::balcony_depth, QStringLiteral("0")},
              {room_row::balcony_rise, QStringLiteral("0")}});
}

} // namespace quarvelix::testing
