/*
 * Turns the fire's output into the state of the smoke layer under the roof, and of the hall as a
 * single mixed zone. axisymmetric_plume sets the mass flow and smoke production that layer_balance
 * and well_mixed_hall then add over dt, so a plume must be computed first in each step. Mass,
 * energy and smoke are running totals; temperature, thickness and density are derived from them
 * anew. The roof functions convert between layer volume and thickness for flat and sloping roofs.
 */
#include "engine/plume_layer.hpp"

#include <algorithm>
#include <cmath>

namespace quarvelix::engine {

namespace {

double sloped_part(const HallGeometry& hall) {
    return hall.height - hall.slope_from;
}

} // namespace

bool roof_slopes(const HallGeometry& hall) {
    return hall.slope_from < hall.height;
}

double layer_volume(const HallGeometry& hall, double thickness) {
    const double a = hall.area;
    if (!roof_slopes(hall)) {
        return a * thickness;
    }
    const double s = sloped_part(hall);
    // Within the slope the horizontal section grows linearly from zero at the ridge to the full
    // area. With 1000 m2 and a 4 m slope, 2 m of smoke holds 500 m3 and 4 m holds 2000 m3, where
    // both formulas meet.
    if (s >= thickness) {
        return a * (thickness * thickness) / (2.0 * s);
    }
    return a * s / 2.0 + a * (thickness - s);
}

// Inverse of layer_volume, so the two must change together: with 1000 m2 and a 4 m slope, 500 m3
// gives sqrt(2 x 500 x 4 / 1000) = 2 m.
double layer_thickness_for_volume(const HallGeometry& hall, double volume) {
    const double a = hall.area;
    if (!roof_slopes(hall)) {
        return volume / a;
    }
    const double s = sloped_part(hall);
    if (volume <= a * s / 2.0) {
        return std::sqrt(2.0 * volume * s / a);
    }
    return s + (volume - a * s / 2.0) / a;
}

double hall_volume(const HallGeometry& hall) {
    const double a = hall.area;
    if (!roof_slopes(hall)) {
        return a * hall.height;
    }
    return a * hall.slope_from + a * sloped_part(hall) / 2.0;
}

HallGeometry well_mixed_geometry(const HallGeometry& hall) {
    HallGeometry mixed = hall;
    mixed.area = std::min(hall.area, kMaxWellMixedArea);
    return mixed;
}

double power_density_factor(double power_density) {
    return std::pow(power_density / 500000.0, 1.0 / 3.0);
}

double axisymmetric_plume_mass_flow(double perimeter, double clear_height,
                                    double power_density_factor) {
    const double z = std::max(clear_height, 1.0);
    return 0.2 * perimeter * pow_three_halves(z) * power_density_factor;
}

void axisymmetric_plume(double power_density_factor, EngineState& state) {
    state.plume_mass_flow = axisymmetric_plume_mass_flow(state.fire_perimeter, state.clear_height,
                                                         power_density_factor);
    state.smoke_production_rate = kSmokeYieldPerWatt * state.fire_hrr;
}

void layer_balance(const HallGeometry& hall, double dt, EngineState& state) {
    state.layer_smoke += state.smoke_production_rate * dt;
    state.layer_mass += state.plume_mass_flow * dt;
    state.layer_energy += state.fire_hrr * dt;
    double temperature =
        state.layer_energy / (state.layer_mass * kGasSpecificHeat) + kAmbientTemperature;
    if (temperature > kTemperatureCeiling) {
        temperature = kTemperatureCeiling;
    }
    state.layer_temperature = temperature;
    const double density = kGasDensityFactor / temperature;
    const double volume = state.layer_mass / density;
    state.layer_thickness = layer_thickness_for_volume(hall, volume);
    state.layer_smoke_density = state.layer_smoke / volume;
    // A full hall cannot hold more gas, so the mass is cut back to what fits at the present
    // density.
    if (state.layer_thickness > hall.height) {
        state.layer_thickness = hall.height;
        state.layer_mass = density * hall_volume(hall);
    }
}

void well_mixed_hall(double well_mixed_volume, double max_hrr, double dt, EngineState& state) {
    state.homo_smoke += state.smoke_production_rate * dt;
    const double heat = state.homo_temperature > kFlashoverTemperature ? max_hrr : state.fire_hrr;
    state.homo_energy += heat * dt;
    // Density comes from the temperature of the previous step, which must therefore be above zero
    // before the first call.
    const double density = kGasDensityFactor / state.homo_temperature;
    const double volume = well_mixed_volume;
    double temperature =
        state.homo_energy / (kGasSpecificHeat * density * volume) + kAmbientTemperature;
    if (temperature > kTemperatureCeiling) {
        temperature = kTemperatureCeiling;
    }
    state.homo_temperature = temperature;
    state.homo_smoke_density = state.homo_smoke / volume;
}

void well_mixed_hall(const HallGeometry& hall, double max_hrr, double dt, EngineState& state) {
    well_mixed_hall(hall_volume(well_mixed_geometry(hall)), max_hrr, dt, state);
}

} // namespace quarvelix::engine
