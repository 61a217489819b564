#pragma once

#include "editing/grid_selection.hpp"
#include "input/project.hpp"

#include <QString>
#include <QStringList>

namespace quarvelix {

StringGrid& grid_of(Project& project, GridKind kind);
const StringGrid& grid_of(const Project& project, GridKind kind);

// A changed variant column is calculated again by the next command (its results are hidden
// as soon as they no longer belong to its inputs); a changed room column is checked again.
void mark_column_changed(Project& project, GridKind kind, int col);
void mark_not_calculated(Project& project, int col);
void mark_columns_changed(Project& project, GridKind kind, int left, int right);
// Clears variant_calculated for the columns 1 to `last` (inclusive).
void clear_calculated_up_to(Project& project, int last);
void clear_all_calculated(Project& project);

// The per-column tables hold this many columns; a grid never grows beyond it.
constexpr int grid_column_limit = 10000;
// The refusal of a command that would grow a grid beyond the limit; `command` ends the
// sentence ("plakken niet uitgevoerd").
QString column_limit_message(const QString& command);

// Gives a grid `count` columns with what is kept per column beside it: the hidden result
// rows of the variant grid (so the series of its runs too), the checked flags of the room
// grid. A room column that comes or goes counts as changed.
void set_column_count(Project& project, GridKind kind, int count);
// Moves column `from` to position `to` (the columns in between shift by one), taking along
// what is kept per column beside the grid, as set_column_count does.
void move_column(Project& project, GridKind kind, int from, int to);
// Empties every cell of a column and what is kept beside it.
void empty_column(Project& project, GridKind kind, int col);

// The room names in columns `from` to the last of the room grid.
QStringList room_names_from(const Project& project, int from);
// Every variant whose fire burns in one of `rooms` must be calculated again.
void invalidate_variants_in(Project& project, const QStringList& rooms);
// The room grid was restored (undo, redo) from `before`: a room column that differs counts as
// changed, and the variants that burn in a room there before or now are calculated again.
void rooms_restored(Project& project, const StringGrid& before);

} // namespace quarvelix
