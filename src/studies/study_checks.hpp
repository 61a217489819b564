#pragma once

#include "input/string_grid.hpp"
#include "studies/study_model.hpp"

#include <QChar>
#include <QString>

namespace quarvelix {

// Rows that take whole numbers only. A series or search refuses a fraction there; an uncertain
// input on such a row writes its samples rounded to the nearest whole number.
bool is_whole_number_row(int row);

// Why the study cannot be made on the base variant (column `base_column` of `rekengrid`), with
// the grid's own messages: a row the grid locks for this variant (a fire type fixes rows 22
// and 23) where a series or search would make variants, a value the grid's field check refuses, or
// a fraction on a whole-number row. The values checked are those a study writes for certain: every
// series value, the ends of a search's range with their scaled rows, the bounds of each uncertain
// input. Empty when none.
QString study_value_problem(const StudyFile& study, const StringGrid& rekengrid,
                            const StringGrid& ruimtegrid, int base_column, QChar separator);

} // namespace quarvelix
