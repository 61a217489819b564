#pragma once

#include "engine/engine_state.hpp"

namespace quarvelix::engine {

// The escape route counts as blocked once the smoke-free height above it is less than this.
constexpr double kMinSmokeFreeHeight = 2.5; // m

struct MonitorInputs {
    double hall_height = 0.0;
    double hall_area = 0.0;
    double escape_level = 0.0;
    bool detection_present = false;
    bool room_detection = false; // detection in the adjacent space
    bool fire_in_hall = true;
};

// Smoke density 1.7 m above the escape route from the layer's density, at most 0.01 1/m.
double smoke_density_at_head_height(double hall_height, double escape_level, double layer_thickness,
                                    double layer_smoke_density);

// Once per simulated second, after that second's sample: records the instants at which the
// conditions that matter for escape and fire fighting are first met.
void run_event_monitor(const MonitorInputs& hall, double t, EngineState& state, MonitorFlags& flags,
                       EventTimes& events);

} // namespace quarvelix::engine
