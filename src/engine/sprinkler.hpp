#pragma once

#include "engine/scenario.hpp"

namespace quarvelix::engine {

struct CeilingJet {
    double velocity = 0.0;    // m/s
    double temperature = 0.0; // degC
};

// Gas velocity and temperature of the ceiling jet at radial distance r below a ceiling
// Hc above a fire of hrr_kw.
CeilingJet ceiling_jet(double hrr_kw, double ceiling_height, double radial_distance);

struct SprinklerActivation {
    double t_sprinkler_act = 0.0;   // s
    double hrr_at_activation = 0.0; // kW
};

// Activation of the first head of an installed sprinkler system. Activation temperature or
// RTI below 1: the instant the fire reaches 9 m2; otherwise a thermal link in the ceiling jet
// of the growing fire (1e9 s when the link never reaches its activation temperature).
SprinklerActivation sprinkler_activation(double power_density_kw_m2, double growth_time,
                                         double activation_temp_c, double rti,
                                         double radial_distance, double ceiling_height);

// The same for a variant: 1e9 s without an installation; the ceiling is measured from the
// floor of the fire for a hall fire, and is the room height for a fire in an adjacent space.
SprinklerActivation sprinkler_activation_for(const Scenario& scenario,
                                             const SprinklerData& sprinkler,
                                             const AdjacentSpace& space);

// The fire stops growing at the activation computed by the link model.
bool uses_link_model(double rti, double activation_temp_c, bool sprinkler_present);

} // namespace quarvelix::engine
