/*
 * Turns smoke and sprinkler conditions of the current second into event instants. The flags in
 * MonitorFlags make the first hit count, so the functions can be called every second with the same
 * flags and events.
 */
#include "engine/detection.hpp"

namespace quarvelix::engine {

void record_sprinkler_control(double t, const EngineState& state, MonitorFlags& flags,
                              EventTimes& events) {
    if (state.sprinkler_controlled && !flags.sprinkler_ctl_recorded) {
        events.t_sprinkler_ctl = t;
        flags.sprinkler_ctl_recorded = true;
    }
}

void hall_detection(double t, bool detection_present, const EngineState& state, MonitorFlags& flags,
                    EventTimes& events) {
    if (state.layer_smoke_density > kDetectionDensity) {
        // Once armed, later samples cannot push the exhaust start back: a first hit at 100 s keeps
        // 160 s.
        if (!flags.hall_detection_armed && detection_present) {
            events.t_exhaust_det = t + kExhaustDelay;
        }
        if (detection_present) {
            flags.hall_detection_armed = true;
        }
    }
}

void well_mixed_detection(double t, bool detection_present, const EngineState& state,
                          MonitorFlags& flags, EventTimes& events) {
    if (!flags.homo_detection_armed && state.homo_smoke_density > kDetectionDensity &&
        state.layer_uncertain) {
        if (detection_present) {
            events.t_exhaust_hom = t + kExhaustDelay;
        }
        flags.homo_detection_armed = true;
    }
}

void room_detection(bool room_detection_present, bool fire_in_hall, EventTimes& events) {
    // Needs no flag, since repeated calls store the same 60 s, counted from the start of the fire.
    if (room_detection_present && !fire_in_hall) {
        events.t_exhaust_room = kExhaustDelay;
    }
}

} // namespace quarvelix::engine
