#pragma once

#include "editing/grid_selection.hpp"
#include "input/string_grid.hpp"

#include <QString>
#include <optional>

namespace quarvelix {

// "zoek opnieuw": the first cell after (left, top) whose text holds the term, upper and lower
// case alike. Column by column, top to bottom: column `left` below `top`, then the columns to
// its right, then from column 1 up to `left` again. Labels (column 0, row 0) are never
// searched; an empty term finds nothing.
std::optional<GridCell> zoek_volgende(const StringGrid& grid, GridCell from, const QString& term);

QString not_found_message(const QString& term);

} // namespace quarvelix
