/*
 * Checks the hall once per call against the limits for escape and fire fighting and stores the
 * instant at which each is first met. MonitorFlags remembers which events are still awaited, and
 * EngineState supplies the layer and well-mixed values. Some results, such as layer_uncertain and
 * the head-height density, are written back to the state, and later checks in the same call depend
 * on the former.
 */
#include "engine/event_monitor.hpp"

#include <algorithm>

#include "engine/detection.hpp"

namespace quarvelix::engine {

namespace {

constexpr double kVisibility30m = 1.0 / 12.0; // 1/m
constexpr double kHotLayerCelsius = 200.0;
constexpr double kOpticalDepthLimit = 0.3;

void smokefree_height_low(const MonitorInputs& hall, double t, const EngineState& state,
                          MonitorFlags& flags, EventTimes& events) {
    if (flags.smokefree_low_pending &&
        hall.hall_height - state.layer_thickness - hall.escape_level < kMinSmokeFreeHeight &&
        state.layer_smoke_density > kVisibility30m) {
        events.t_smokefree_low = t;
        flags.smokefree_low_pending = false;
    }
}

void layer_reliability(const MonitorInputs& hall, double t, EngineState& state) {
    // The verdict is latched: one uncertain second marks the rest of the run, even if the layer
    // recovers.
    if (state.layer_uncertain) {
        return;
    }
    state.layer_uncertain = (state.layer_thickness > 2.0 && state.layer_temperature < 298.0) ||
                            (t > 1200.0 && state.layer_thickness < 1.0) ||
                            hall.hall_area > kMaxWellMixedArea;
}

void layer_hot(double t, const EngineState& state, MonitorFlags& flags, EventTimes& events) {
    if (flags.T200_pending && state.layer_temperature - 273.0 > kHotLayerCelsius) {
        events.t_T200 = t;
        flags.T200_pending = false;
    }
}

void well_mixed_visibility(double t, const EngineState& state, MonitorFlags& flags,
                           EventTimes& events) {
    if (state.layer_uncertain && state.homo_smoke_density > kVisibility30m) {
        if (flags.vis30_hom_pending) {
            events.t_vis30_hom = t;
        }
        flags.vis30_hom_pending = false;
    }
}

void smoke_smelt(const MonitorInputs& hall, double t, EngineState& state, MonitorFlags& flags,
                 EventTimes& events) {
    // After the event is recorded the density is no longer updated, so the state keeps the value
    // of that second.
    if (!flags.smoke_at_head_height_pending) {
        return;
    }
    state.smoke_at_head_height = smoke_density_at_head_height(
        hall.hall_height, hall.escape_level, state.layer_thickness, state.layer_smoke_density);
    // The factor 15000 puts the limit at 1/15000 1/m, far below the cap of 0.01 on the computed
    // density.
    if (state.smoke_at_head_height * 15000.0 > 1.0 && state.layer_thickness > 1.0) {
        events.t_smoke_at_head_height = t;
        flags.smoke_at_head_height_pending = false;
    }
}

void layer_optical_depth(double t, EngineState& state, MonitorFlags& flags, EventTimes& events) {
    if (!flags.rd_layer_pending) {
        return;
    }
    state.layer_optical_depth = state.layer_thickness * state.layer_smoke_density;
    if (state.layer_optical_depth > kOpticalDepthLimit) {
        events.t_rd_layer = t;
        flags.rd_layer_pending = false;
    }
}

} // namespace

double smoke_density_at_head_height(double hall_height, double escape_level, double layer_thickness,
                                    double layer_smoke_density) {
    // The floors keep both heights positive, also when the layer reaches below the escape level,
    // so the division by z stays defined.
    const double y = std::max(hall_height - layer_thickness - escape_level, 0.0001);
    const double z = std::max(hall_height - layer_thickness, 0.0001);
    double density = layer_smoke_density;
    // With the layer base at most 1.7 m above the route, heads are in the layer and its own
    // density applies. Higher up a cubic fraction is used: for a 10 m hall, a 4 m layer and level
    // 0, g is 4.3 / 6 = 0.717 and about 0.0017 of the layer density remains.
    if (y > 1.7) {
        const double g = (y - 1.7) / z;
        density = (0.102676 - 0.327093 * g + 0.34895 * (g * g) - 0.124485 * (g * g * g)) *
                  layer_smoke_density;
    }
    return std::min(density, 0.01);
}

void run_event_monitor(const MonitorInputs& hall, double t, EngineState& state, MonitorFlags& flags,
                       EventTimes& events) {
    smokefree_height_low(hall, t, state, flags, events);
    record_sprinkler_control(t, state, flags, events);
    // Must run before the well-mixed checks, which look at layer_uncertain; placed after them,
    // they would react a second late.
    layer_reliability(hall, t, state);
    layer_hot(t, state, flags, events);
    well_mixed_visibility(t, state, flags, events);
    smoke_smelt(hall, t, state, flags, events);
    hall_detection(t, hall.detection_present, state, flags, events);
    well_mixed_detection(t, hall.detection_present, state, flags, events);
    room_detection(hall.room_detection, hall.fire_in_hall, events);
    layer_optical_depth(t, state, flags, events);
}

} // namespace quarvelix::engine
