#pragma once

#include "editing/grid_selection.hpp"
#include "input/project.hpp"

#include <QString>

namespace quarvelix {

StringGrid& grid_of(Project& project, GridKind kind);
const StringGrid& grid_of(const Project& project, GridKind kind);

// A changed variant column must be calculated again and its results go; a changed room
// column is checked again by the next calculation.
void mark_column_changed(Project& project, GridKind kind, int col);
void mark_columns_changed(Project& project, GridKind kind, int left, int right);
// Clears variant_calculated for the columns 1 to `last` (inclusive).
void clear_calculated_up_to(Project& project, int last);
void clear_all_calculated(Project& project);

// The per-column tables hold this many columns; a grid never grows beyond it.
constexpr int grid_column_limit = 10000;
// The refusal of a command that would grow a grid beyond the limit; `command` ends the
// sentence ("plakken niet uitgevoerd").
QString column_limit_message(const QString& command);

// Gives a grid `count` columns; the hidden result rows of the variant grid follow.
void set_column_count(Project& project, GridKind kind, int count);

} // namespace quarvelix
