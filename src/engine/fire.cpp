/*
 * Computes the burning area, perimeter and heat release of the fire for one time step, directly
 * from the time t rather than by adding to the previous step. Depending on where the fire burns,
 * fire_in_hall_step or room_fire_growth overwrites fire_area, fire_perimeter and fire_hrr in the
 * state. Both pass t through effective_time first, so a growth stop freezes the area. Both convert
 * between area and heat with the power density, which must not be zero.
 */
#include "engine/fire.hpp"

#include <algorithm>
#include <cmath>

namespace quarvelix::engine {

namespace {

constexpr double kSprinklerArea = 9.0; // m2, fire held by the sprinklers

// Quadratic growth: 2 m2 at te = growth_time, 8 m2 at twice that.
double growth_area(double te, double growth_time) {
    const double ratio = te / growth_time;
    return 2.0 * (ratio * ratio);
}

} // namespace

FireInputs fire_inputs(const Scenario& scenario, double growth_stop_time) {
    FireInputs fire;
    fire.growth_time = scenario.growth_time;
    fire.power_density = scenario.power_density;
    fire.growth_stop_time = growth_stop_time;
    fire.growth_stop_hrr = scenario.growth_stop_hrr;
    fire.max_hrr = scenario.max_hrr;
    fire.room_max_hrr = scenario.room_max_hrr;
    fire.sprinkler_present = scenario.sprinkler_present;
    return fire;
}

double effective_time(double t, double growth_stop_time) {
    // Zero and the negative values that encode a heat release fail the second test and leave t as
    // it is.
    if (t > growth_stop_time && growth_stop_time > 1.0) {
        return growth_stop_time;
    }
    return t;
}

double perimeter_from_area(double area) {
    return kTwoPi * std::sqrt(area / kPi);
}

void fire_in_hall_step(const FireInputs& fire, double t, EngineState& state) {
    const double q = fire.power_density;
    const double te = effective_time(t, fire.growth_stop_time);
    double area = 0.0;
    double hrr = 0.0;
    if (fire.growth_time < 1e-5) {
        hrr = q * 1.0;
        area = 1.0;
    } else if (fire.sprinkler_present) {
        area = growth_area(te, fire.growth_time);
        // The cap at 9 m2 applies only without a growth stop time. The heat release is then
        // halved: at 500 kW/m2 the fire gives 2.25 MW instead of 4.5 MW while the area stays 9 m2.
        if (area > kSprinklerArea && fire.growth_stop_time < 1.0) {
            area = kSprinklerArea;
            hrr = 0.5 * kSprinklerArea * q;
            state.sprinkler_controlled = true;
        } else {
            hrr = area * q;
        }
    } else {
        area = growth_area(te, fire.growth_time);
        hrr = area * q;
        if (fire.growth_stop_hrr > 0.0) {
            hrr = std::min(hrr, fire.growth_stop_hrr * 1e6);
            area = hrr / q;
        }
    }
    double perimeter = perimeter_from_area(area);
    // The temperature is that of the previous step, as the layer is updated after the fire.
    // Setting max_hrr here lets the next test recompute area and perimeter to match.
    if (state.layer_temperature > kFlashoverTemperature) {
        hrr = fire.max_hrr;
    }
    if (hrr >= fire.max_hrr) {
        hrr = fire.max_hrr;
        area = hrr / q;
        perimeter = perimeter_from_area(area);
    }
    state.fire_area = area;
    state.fire_perimeter = perimeter;
    state.fire_hrr = hrr;
}

void room_fire_growth(const FireInputs& fire, double t, EngineState& state) {
    const double q = fire.power_density;
    const double te = effective_time(t, fire.growth_stop_time);
    double hrr = 0.0;
    double area = 0.0;
    double perimeter = 0.0;
    if (!fire.sprinkler_present) {
        hrr = growth_area(te, fire.growth_time) * q;
        hrr = std::min(hrr, fire.room_max_hrr);
        hrr = std::min(hrr, fire.max_hrr);
        if (fire.growth_stop_hrr > 0.0 && fire.growth_stop_hrr * 1e6 < hrr) {
            hrr = fire.growth_stop_hrr * 1e6;
        }
        area = hrr / q;
        perimeter = perimeter_from_area(area);
    } else {
        // A growth time of 1 s or less means a fire of 1 m2 from the start, since the area is then
        // q / q.
        hrr = fire.growth_time > 1.0 ? growth_area(te, fire.growth_time) * q : q;
        area = hrr / q;
        perimeter = perimeter_from_area(area);
        if (fire.growth_stop_time < 1.0 && area > kSprinklerArea) {
            area = kSprinklerArea;
            hrr = 0.5 * kSprinklerArea * q;
            perimeter = perimeter_from_area(area);
            state.sprinkler_controlled = true;
        }
    }
    state.fire_area = area;
    state.fire_perimeter = perimeter;
    state.fire_hrr = hrr;
}

} // namespace quarvelix::engine
