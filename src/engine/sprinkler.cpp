/*
 * Estimates when the first sprinkler opens and how large the fire is by then.
 * sprinkler_activation_for picks the ceiling height and units, sprinkler_activation chooses
 * between a fixed area rule and a simulated link, and link_model steps that link through the
 * ceiling jet of a fire growing with the square of time. The calculation keeps its own clock and
 * fire and does not touch the engine state.
 */
#include "engine/sprinkler.hpp"

#include <cmath>

#include "engine/constants.hpp"

namespace quarvelix::engine {

namespace {

constexpr double kLinkStep = 0.01; // s
// Ends the search after 10000 s of simulated time.
constexpr int kMaxLinkSteps = 1000000;
constexpr double kInitialLinkTemperature = 20.0; // degC

// The powers of the geometry are the same for every step of the link model.
struct JetGeometry {
    double ceiling_height;
    double ratio;                  // r / Hc
    double sqrt_height;            // Hc^(1/2)
    double r_pow_five_sixths;      // r^(5/6)
    double height_pow_five_thirds; // Hc^(5/3)
    double far_divisor;            // r^(2/3) x Hc
};

JetGeometry jet_geometry(double ceiling_height, double r) {
    return {ceiling_height,
            r / ceiling_height,
            std::sqrt(ceiling_height),
            std::pow(r, 5.0 / 6.0),
            std::pow(ceiling_height, 5.0 / 3.0),
            std::pow(r, 2.0 / 3.0) * ceiling_height};
}

double jet_velocity(double hrr_kw, const JetGeometry& g) {
    // Zero velocity makes link_model use a time constant of 1e9 s, so the link hardly warms until
    // the fire reaches 1 kW.
    if (hrr_kw < 1.0) {
        return 0.0;
    }
    if (g.ratio <= 0.15) {
        return 0.96 * std::pow(hrr_kw / g.ceiling_height, 1.0 / 3.0);
    }
    return 0.195 * std::pow(hrr_kw, 1.0 / 3.0) * g.sqrt_height / g.r_pow_five_sixths;
}

double jet_temperature(double hrr_kw, const JetGeometry& g) {
    if (hrr_kw < 1e-7) {
        return 20.0;
    }
    // The near-field limit is 0.18 here but 0.15 for the velocity, so between them the two
    // formulas come from different regions.
    if (g.ratio <= 0.18) {
        return 16.9 * std::pow(hrr_kw, 2.0 / 3.0) / g.height_pow_five_thirds + 20.0;
    }
    return 5.38 * std::pow(hrr_kw, 2.0 / 3.0) / g.far_divisor + 20.0;
}

CeilingJet jet(double hrr_kw, const JetGeometry& g) {
    return {jet_velocity(hrr_kw, g), jet_temperature(hrr_kw, g)};
}

// Solves 2 x (t / growth_time)^2 = 9 m2 for t, so a growth time of 300 s gives about 636 s. The
// heat is half that of 9 m2, matching the sprinkler-held fire of the fire models: 2250 kW at 500
// kW/m2.
SprinklerActivation nine_square_metre_rule(double power_density_kw_m2, double growth_time) {
    return {growth_time * std::sqrt(4.5), 4.5 * power_density_kw_m2};
}

SprinklerActivation link_model(double power_density_kw_m2, double growth_time,
                               double activation_temp_c, double rti, double radial_distance,
                               double ceiling_height) {
    const JetGeometry geometry = jet_geometry(ceiling_height, radial_distance);
    double link = kInitialLinkTemperature;
    for (int k = 1; k <= kMaxLinkSteps; ++k) {
        const double tau = kLinkStep * static_cast<double>(k);
        const double ratio = tau / growth_time;
        // The same growth as in the fire models: 2 m2 x the power density at tau = growth_time, or
        // 1000 kW at 500 kW/m2.
        const double hrr = power_density_kw_m2 / 500.0 * 1000.0 * (ratio * ratio);
        const CeilingJet gas = jet(hrr, geometry);
        const double time_constant = gas.velocity > 1e-6 ? rti / std::sqrt(gas.velocity) : 1e9;
        // Exact solution for constant gas conditions over the step, so the link approaches the gas
        // temperature without overshooting, however short the time constant.
        link = link + (1.0 - std::exp(-kLinkStep / time_constant)) * (gas.temperature - link);
        if (link > activation_temp_c) {
            return {tau, hrr};
        }
    }
    return {kNoSprinklerActivation, 0.0};
}

} // namespace

CeilingJet ceiling_jet(double hrr_kw, double ceiling_height, double radial_distance) {
    return jet(hrr_kw, jet_geometry(ceiling_height, radial_distance));
}

SprinklerActivation sprinkler_activation(double power_density_kw_m2, double growth_time,
                                         double activation_temp_c, double rti,
                                         double radial_distance, double ceiling_height) {
    if (activation_temp_c < 1.0 || rti < 1.0) {
        return nine_square_metre_rule(power_density_kw_m2, growth_time);
    }
    return link_model(power_density_kw_m2, growth_time, activation_temp_c, rti, radial_distance,
                      ceiling_height);
}

SprinklerActivation sprinkler_activation_for(const Scenario& scenario,
                                             const SprinklerData& sprinkler,
                                             const AdjacentSpace& space) {
    if (!scenario.sprinkler_present) {
        return {kNoSprinklerActivation, sprinkler.hrr_at_activation};
    }
    const double ceiling_height =
        scenario.fire_in_hall ? scenario.hall_height - scenario.fire_floor_level : space.height;
    return sprinkler_activation(scenario.power_density / 1000.0, scenario.growth_time,
                                sprinkler.t_activation_temp, sprinkler.rti,
                                kSprinklerRadialDistance, ceiling_height);
}

bool uses_link_model(double rti, double activation_temp_c, bool sprinkler_present) {
    return rti > kTiny && activation_temp_c > 30.0 && sprinkler_present;
}

} // namespace quarvelix::engine
