#pragma once

#include <cmath>

#include "engine/engine_state.hpp"

namespace quarvelix::engine {

// Floor area, ridge height and the height at which the roof starts to slope
// (at or above the ridge height: flat roof).
struct HallGeometry {
    double area = 0.0;
    double height = 0.0;
    double slope_from = 999.0;
};

bool roof_slopes(const HallGeometry& hall);
double layer_volume(const HallGeometry& hall, double thickness);
double layer_thickness_for_volume(const HallGeometry& hall, double volume);
double hall_volume(const HallGeometry& hall);

// The well-mixed zone counts at most 15000 m2 of floor area.
HallGeometry well_mixed_geometry(const HallGeometry& hall);

// z^1.5 as z x sqrt(z): equal to pow(z, 1.5) but for the last bit, at a fraction of the cost.
inline double pow_three_halves(double z) {
    return z * std::sqrt(z);
}

// (q'' / 500000)^(1/3): 1 at 500 kW/m2; constant over a run.
double power_density_factor(double power_density);

// Mass flow of the plume above a fire in the hall; clear heights below 1 m count as 1 m.
double axisymmetric_plume_mass_flow(double perimeter, double clear_height,
                                    double power_density_factor);

// Plume of a fire in the hall: plume_mass_flow and smoke_production_rate from the state.
void axisymmetric_plume(double power_density_factor, EngineState& state);

// Mass, heat and smoke of the step enter the layer; temperature, thickness and density follow.
void layer_balance(const HallGeometry& hall, double dt, EngineState& state);

// The hall as one well-mixed zone receiving all heat and smoke; well_mixed_volume is the hall
// volume of well_mixed_geometry.
void well_mixed_hall(double well_mixed_volume, double max_hrr, double dt, EngineState& state);
void well_mixed_hall(const HallGeometry& hall, double max_hrr, double dt, EngineState& state);

} // namespace quarvelix::engine
