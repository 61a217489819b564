#pragma once

#include "input/project.hpp"

namespace quarvelix {

// Rows whose cells cannot be edited in place: headings, the spacer and the results.
bool rekengrid_row_read_only(int row);
bool ruimtegrid_row_read_only(int row);

// An edit of a variant column makes its results stale: they are emptied and the variant is
// calculated again by the next command.
void variant_cell_edited(Project& project, int col);
// An edit of a room column makes the variants that burn there stale at the next command.
void room_cell_edited(Project& project, int col);

} // namespace quarvelix
