#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/adjacent_space.hpp"
#include "engine/constants.hpp"
#include "engine/criteria.hpp"
#include "engine/engine_state.hpp"
#include "engine/scenario.hpp"
#include "engine/sprinkler.hpp"

namespace quarvelix::engine {

constexpr int kSlots = 14;
constexpr int kFullSamples = 1801;
constexpr int kStepLineValues = 19;
constexpr double kStepLineEndTime = 1200.0; // s, last second with a step-file line

// Slot 0 is unused (0); slots 1..13 as read by the charts and the report:
// 1 t [s], 2 t [min], 3 heat release [MW], 4 smoke-free height [m], 5 layer temperature [degC],
// 6 plume mass flow [kg/s], 7 well-mixed temperature [K], 8 well-mixed visibility [m],
// 9 unused (0), 10 layer smoke density [1/m], 11 layer optical depth [-], 12 safe distance [m],
// 13 plume temperature [degC].
using Sample = std::array<double, kSlots>;

// The 19 raw values of a data line of the time-series result file (not formatted; a line
// holding a non-finite value is not written).
struct StepLine {
    std::array<double, kStepLineValues> values{};
};

struct RunOptions {
    bool collect_step_lines = false;
};

struct RunResult {
    std::vector<Sample> samples; // samples 0 .. samples_per_variant - 1
    int samples_per_variant = 0; // index of the last stored sample + 1
    // First stored sample holding a non-finite value in slots 1..13; the run stopped there.
    std::optional<int> nonfinite_sample;
    bool layer_uncertain = false;
    EventTimes events; // t_flashover included
    double t_glass_break = kNotOccurred;
    double t_sprinkler_act = 1e9;   // s, as handed in
    double hrr_at_activation = 0.0; // kW, as handed in
    Criteria criteria;              // only when the run was not stopped
    EngineState final_state;
    // Step-1 line, then one line per sampled second up to 1200 s (each before its sample).
    std::vector<StepLine> step_lines;
};

// One variant: 36000 steps of 0.05 s, one sample per simulated second, the event monitor once
// per second and the criteria afterwards. Runs share nothing, so variants may run in parallel.
RunResult run_variant(const Scenario& scenario, const SprinklerData& sprinkler,
                      const AdjacentSpace& space, const RunOptions& options = {});

} // namespace quarvelix::engine
