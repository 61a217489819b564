#pragma once

#include "engine/scenario.hpp"
#include "input/error_list.hpp"
#include "input/string_grid.hpp"

#include <QString>
#include <optional>

namespace quarvelix {

struct Project;

// Field checks of one cell. On failure they write one error line (the grid's column and row,
// `table`) and return false. The table also selects the list of row names for the message.
// Both limits are inclusive.
bool check_number(const StringGrid& grid, GridKind table, int column, int row, double minimum,
                  double maximum, QChar separator, ErrorList& errors);
bool check_whole_number(const StringGrid& grid, GridKind table, int column, int row, double minimum,
                        double maximum, QChar separator, ErrorList& errors);
bool check_ja_nee(const StringGrid& grid, GridKind table, int column, int row, ErrorList& errors);

// Every named room of ruimtegrid: unique names, field checks, and while no error has been
// found in this pass, the cross-field rules of mezzanines and rooms.
void check_aangrenzend(const StringGrid& ruimtegrid, QChar separator, ErrorList& errors);
// Every named variant of rekengrid: unique names, field checks, the fire location and the
// sprinkler/growth-stop combination.
void check_scenarios(const StringGrid& rekengrid, const StringGrid& ruimtegrid, QChar separator,
                     ErrorList& errors);
// The materials grid is built in and cannot be edited, so there is nothing to check.
void check_materialen(const StringGrid& materiaalgrid, ErrorList& errors);

// Clears the error list and checks both grids.
void check_invoer(Project& project);

// Rules on the numbers read from a variant (column `column` of rekengrid). The grid supplies
// the texts that the rules read as typed: the description (storage height), the fire location
// and the inlet area. Every failing rule writes a line; the others still run.
bool check_consistent(const StringGrid& rekengrid, int column, const engine::Scenario& scenario,
                      const engine::AdjacentSpace& space, QChar separator, ErrorList& errors);
bool check_consistent(Project& project, int column, const engine::Scenario& scenario,
                      const engine::AdjacentSpace& space);

} // namespace quarvelix
