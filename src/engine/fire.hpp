#pragma once

#include "engine/engine_state.hpp"
#include "engine/scenario.hpp"

namespace quarvelix::engine {

// What the fire models read; growth_stop_time may differ from the scenario's
// (the link model makes the fire stop growing at sprinkler activation).
struct FireInputs {
    double growth_time = 0.0;      // s, Ta
    double power_density = 0.0;    // W/m2
    double growth_stop_time = 0.0; // s
    double growth_stop_hrr = -1.0; // MW
    double max_hrr = 0.0;          // W
    double room_max_hrr = 0.0;     // W
    bool sprinkler_present = false;
};

FireInputs fire_inputs(const Scenario& scenario, double growth_stop_time);

// Growth freezes after the growth stop instant when one applies (> 1 s).
double effective_time(double t, double growth_stop_time);

// Perimeter of a circular burning area.
double perimeter_from_area(double area);

// Fire in the hall: writes fire_area, fire_perimeter, fire_hrr and may set sprinkler_controlled.
// Reads layer_temperature (a hall layer above flashover temperature gives max_hrr).
void fire_in_hall_step(const FireInputs& fire, double t, EngineState& state);

// Growth part of a fire in an adjacent space: writes fire_area, fire_perimeter, fire_hrr and
// may set sprinkler_controlled.
void room_fire_growth(const FireInputs& fire, double t, EngineState& state);

} // namespace quarvelix::engine
