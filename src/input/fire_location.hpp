#pragma once

// Where a variant's fire is: in the hall itself, or in one of the rooms of ruimtegrid.

#include "input/string_grid.hpp"

#include <QString>

namespace quarvelix {

// "Grote ruimte", the pick list's first entry, in any case. Not trimmed: " Grote ruimte" names
// a room.
QString hall_location();
bool is_hall_location(const QString& fire_location);

// The first room column named exactly `name`; 0 when there is none.
int room_column(const StringGrid& ruimtegrid, const QString& name);

} // namespace quarvelix
