#pragma once

#include "engine/engine_state.hpp"

namespace quarvelix::engine {

// Smoke density at which detectors respond, and the delay before the exhaust then works.
constexpr double kDetectionDensity = 0.05; // 1/m
constexpr double kExhaustDelay = 60.0;     // s

// The first sample at which the sprinklers hold the fire.
void record_sprinkler_control(double t, const EngineState& state, MonitorFlags& flags,
                              EventTimes& events);

// Smoke detection in the hall layer (0.05 1/m); the exhaust follows 60 s later.
void hall_detection(double t, bool detection_present, const EngineState& state, MonitorFlags& flags,
                    EventTimes& events);

// Detection in the well-mixed hall, looked at only while the layer is not reliable.
void well_mixed_detection(double t, bool detection_present, const EngineState& state,
                          MonitorFlags& flags, EventTimes& events);

// Detection in the adjacent space in which the fire burns.
void room_detection(bool room_detection_present, bool fire_in_hall, EventTimes& events);

} // namespace quarvelix::engine
