/*
 * Moves heat from the smoke layer to the building for one step, using the temperature and
 * thickness left by the previous step, and records the totals and rates.
 */
#include "engine/heat_loss.hpp"

#include <algorithm>
#include <cmath>

namespace quarvelix::engine {

namespace {

double wetted_area(const HallGeometry& hall, double hall_perimeter, double thickness) {
    if (roof_slopes(hall)) {
        return hall_perimeter * thickness;
    }
    return hall.area + hall_perimeter * thickness;
}

} // namespace

void heat_loss(const HallGeometry& hall, double hall_perimeter, double b_factor, double t,
               double dt, EngineState& state) {
    const double area = wetted_area(hall, hall_perimeter, state.layer_thickness);
    const double excess = state.layer_temperature - kAmbientTemperature;
    const double convective = kConvectiveCoefficient * excess;
    // Falls with the square root of t, so convection limits the flux at first and conduction
    // later; t must be above zero.
    const double conductive = 2.0 * b_factor * excess / std::sqrt(kPi * t);
    double flux = std::min(conductive, convective);
    if (flux < 0.0) {
        flux = 0.0;
    }
    double lost = dt * flux * area;
    // The layer cannot give more than it holds, so layer_energy never drops below zero here.
    if (lost > state.layer_energy) {
        lost = state.layer_energy;
    }
    state.layer_energy -= lost;
    state.wall_heat_total += lost;
    state.wall_loss_rate = lost / dt;
    state.wall_conv_potential = convective * area;
}

} // namespace quarvelix::engine
