#pragma once

#include "input/evacuation_data.hpp"
#include "input/string_grid.hpp"
#include "studies/study_model.hpp"

#include <QChar>
#include <QString>
#include <optional>

namespace quarvelix {

// Why the study cannot be made on the base variant (column `base_column` of `rekengrid`), with
// the grid's own messages: a value the grid's field check refuses, or a fraction on a
// whole-number row. A row that a choice of the variant fills (a fire type fills rows 22 and 23)
// is no reason: the study's variants drop the choice (filled_rows.hpp). The values checked are
// those a study writes for certain: every series value, the ends of a search's range with their
// scaled rows, the ends of a map's axes, the bounds of each uncertain input. Empty when none.
QString study_value_problem(const StudyFile& study, const StringGrid& rekengrid,
                            const StringGrid& ruimtegrid, int base_column, QChar separator);

// Why the study cannot run on the project's evacuation data: it names evacuation data the
// project lacks (none at all, or an exit by another name), or values it writes for certain fail
// the checks of the evacuation data. Empty when fine, and always for a study of rows alone.
QString study_evacuation_problem(const StudyFile& study,
                                 const std::optional<EvacuationData>& evacuation);

} // namespace quarvelix
