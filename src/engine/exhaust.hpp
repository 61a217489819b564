#pragma once

#include <string>

#include "engine/engine_state.hpp"
#include "engine/plume_layer.hpp"

namespace quarvelix::engine {

// Control text holding "altijd" (exactly so, lower case): the exhaust works from the start.
bool exhaust_always_on(const std::string& exhaust_control);

// Strictly after the detection instants; the well-mixed detection does not start the exhaust.
bool exhaust_works(double t, const EventTimes& events, bool always_on);

// What the natural vents take from the variant; fixed during a run.
struct NaturalVentInputs {
    double vent_area = 0.0;       // m2, CuAu
    double inlet_area = kTiny;    // m2, CiAi but at least 1e-10
    double full_vent_ratio = 0.0; // CuAu / CiAi: once the layer counts all of CuAu it is fixed
    double exhaust_points = 0.0;
};

NaturalVentInputs natural_vent_inputs(double vent_area, double inlet_area, int exhaust_points);

// Natural vents CuAu with inlets CiAi: scales the layer's thickness, mass, smoke and heat.
void natural_vents(const HallGeometry& hall, const NaturalVentInputs& vents, bool works, double dt,
                   EngineState& state);
void natural_vents(const HallGeometry& hall, double vent_area, double inlet_area,
                   int exhaust_points, bool works, double dt, EngineState& state);

// What the mechanical extraction takes from the variant; fixed during a run.
struct MechanicalExhaustInputs {
    double rate = 0.0; // m3/s
    double exhaust_points = 0.0;
    double hall_height_pow5 = 0.0; // H^5
    double hall_volume = 0.0;      // m3, at least 0.0001
};

MechanicalExhaustInputs mechanical_exhaust_inputs(const HallGeometry& hall,
                                                  double mech_exhaust_rate, int exhaust_points);

// Mechanical extraction, limited per extraction point (plugholing); scales the layer and
// the smoke and heat of the well-mixed zone.
void mechanical_extraction(const HallGeometry& hall, const MechanicalExhaustInputs& exhaust,
                           bool works, double dt, EngineState& state);
void mechanical_extraction(const HallGeometry& hall, double mech_exhaust_rate, int exhaust_points,
                           bool works, double dt, EngineState& state);

} // namespace quarvelix::engine
