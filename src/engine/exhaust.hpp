#pragma once

#include <string>

#include "engine/engine_state.hpp"
#include "engine/plume_layer.hpp"

namespace quarvelix::engine {

// Control text holding "altijd" (exactly so, lower case): the exhaust works from the start.
bool exhaust_always_on(const std::string& exhaust_control);

// Strictly after the detection instants; the well-mixed detection does not start the exhaust.
bool exhaust_works(double t, const EventTimes& events, bool always_on);

// Natural vents CuAu with inlets CiAi: scales the layer's thickness, mass, smoke and heat.
void natural_vents(const HallGeometry& hall, double vent_area, double inlet_area,
                   int exhaust_points, bool works, double dt, EngineState& state);

// Mechanical extraction, limited per extraction point (plugholing); scales the layer and
// the smoke and heat of the well-mixed zone.
void mechanical_extraction(const HallGeometry& hall, double mech_exhaust_rate, int exhaust_points,
                           bool works, double dt, EngineState& state);

} // namespace quarvelix::engine
