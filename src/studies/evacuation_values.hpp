#pragma once

// Evacuation data as a study varies it: the values of its inputs set on a copy of the project's
// data, and why an input cannot be varied in a project.

#include "evacuation/escape_time.hpp"
#include "input/evacuation_data.hpp"
#include "studies/study_model.hpp"

#include <QString>
#include <optional>
#include <vector>

namespace quarvelix {

// One value a study sets on one of its inputs.
struct TargetValue {
    StudyTarget target;
    double value = 0;
    bool operator==(const TargetValue&) const = default;
};

// `data` with every evacuation value set (occupants as the nearest whole number); row values
// are not evacuation data and are left out.
EvacuationData with_evacuation_values(EvacuationData data, const std::vector<TargetValue>& values);

// The first reason the checks give for `data` with `values` set; empty when it can be used.
QString evacuation_values_problem(const EvacuationData& data,
                                  const std::vector<TargetValue>& values);

// The escape time and its margin of a calculated run, in tenths of a second; none where there
// is none (no detection: no escape time; the route never blocked: no margin).
void add_escape_times(RunTimes& times, const evacuation::EscapeInputs& inputs);

} // namespace quarvelix
