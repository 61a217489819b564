#pragma once

#include "engine/engine.hpp"
#include "input/project.hpp"

namespace quarvelix {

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

} // namespace quarvelix
