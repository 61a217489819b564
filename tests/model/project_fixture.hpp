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
    if (column >= grid.col_count())
        grid.set_col_count(column + 1);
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
    for (const auto& [row, text] : changes)
        grid.set_cell(column, row, text);
}

inline void set_room(Project& project, int column, const QString& name, Cells cells) {
    project.ruimtegrid.set_cell(column, room_row::name, name);
    for (const auto& [row, text] : cells)
        project.ruimtegrid.set_cell(column, row, text);
}

} // namespace quarvelix::testing
