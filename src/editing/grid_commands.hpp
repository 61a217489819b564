#pragma once

#include "editing/grid_selection.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"

namespace quarvelix {

// Delete: empties the selected cells unless the cell editor is open. In the variant grid the
// b-factor stays while a material is chosen, and rows 21 to 23 stay while a fire type is set;
// each protected cell gets its own message. The columns are marked changed in any case.
void delete_selection(Project& project, GridKind kind, const GridSelection& selection,
                      bool editor_open, Messages& messages);

// "Kolom(men) invoegen": inserts as many empty columns at the selection's left column as it
// is wide; the grid grows by one column more. The columns move with all their rows, hidden
// result rows included. False (message, nothing changed) when the grid would pass the limit.
bool insert_columns(Project& project, GridKind kind, const GridSelection& selection,
                    Messages& messages);

// "Kolom(men) verwijderen": removes the selected columns; the columns to the right move left
// with all their rows. The grid keeps one (empty) column when every column is removed.
void delete_columns(Project& project, GridKind kind, const GridSelection& selection);

// "Varianten nummeren": every variant with a hall area gets its column number minus one, in
// at least three digits and followed by "_", as the prefix of its name.
void nummeren_scenarios(StringGrid& rekengrid);

// Enter in an open cell editor: the cell one column to the right; from the last column the
// first column of the next row, the grid first growing by one row at its last row.
GridCell cell_after_enter(StringGrid& grid, GridCell cell);

} // namespace quarvelix
