#pragma once

#include "engine/engine.hpp"
#include "input/project.hpp"

#include <optional>
#include <vector>

namespace quarvelix {

// The columns of the rekengrid that name a variant, in their order: the variants that the
// result files and the escape table list.
std::vector<int> named_columns(const Project& project);

// Row 31: the smoke-layer marker.
QString layer_marker_text(bool layer_uncertain);

// Rows 50 to 52: detection, blockage and ASET in whole seconds.
struct CriteriaSeconds {
    QString detection;
    QString blockage;
    QString aset;
};
CriteriaSeconds criteria_seconds(const engine::Criteria& criteria);

// Writes rows 32 to 35, 45 and 50 to 53 of the variant's column.
void write_result_rows(Project& project, int column, const engine::Criteria& criteria,
                       const engine::SprinklerData& sprinkler, double t_flashover);

// Hidden rows 45 and 50 to 53 hold the same results in whole seconds, row 45 after its
// minutes and seconds. The whole seconds of one of them, or nothing where its event did not
// happen in the calculated time (the engine's far-away instants) or there is no result.
std::optional<QString> event_seconds(const Project& project, int column, int row);

} // namespace quarvelix
