/*
 * Removes smoke from the hall through natural vents or mechanical extraction, one time step at a
 * time. Both work out the volume taken from the layer and shrink its contents by the fraction that
 * remains; the mechanical version also thins the well-mixed hall. Values that do not change during
 * a run are prepared in input structs, and the overloads taking plain numbers build these on each
 * call. The caller decides with exhaust_works whether the system runs.
 */
#include "engine/exhaust.hpp"

#include <algorithm>
#include <cmath>

namespace quarvelix::engine {

namespace {

// One shared factor leaves the ratios between these quantities, such as energy per mass,
// unchanged.
void scale_layer(double factor, EngineState& state) {
    state.layer_thickness *= factor;
    state.layer_mass *= factor;
    state.layer_smoke *= factor;
    state.layer_energy *= factor;
}

// Volume flow one set of extraction points can take from a layer of the given depth
// (depth_pow5 = depth^5).
double plugholing_limit(double exhaust_points, double temperature, double depth_pow5) {
    return exhaust_points * (2.0 / temperature) *
           std::sqrt(kGravity * kAmbientTemperature * (temperature - kAmbientTemperature) *
                     depth_pow5);
}

} // namespace

bool exhaust_always_on(const std::string& exhaust_control) {
    return exhaust_control.find("altijd") != std::string::npos;
}

// Instants left at 5940 s lie beyond the simulated 1800 s, so undetected smoke does not start the
// exhaust.
bool exhaust_works(double t, const EventTimes& events, bool always_on) {
    return t > events.t_exhaust_det || t > events.t_exhaust_room || always_on;
}

NaturalVentInputs natural_vent_inputs(double vent_area, double inlet_area, int exhaust_points) {
    NaturalVentInputs vents;
    vents.vent_area = vent_area;
    // The floor keeps the vent ratio finite when there is no inlet; the ratio then becomes huge
    // and almost nothing flows out.
    vents.inlet_area = std::max(inlet_area, kTiny);
    vents.full_vent_ratio = vents.vent_area / vents.inlet_area;
    vents.exhaust_points = static_cast<double>(exhaust_points);
    return vents;
}

void natural_vents(const HallGeometry& hall, const NaturalVentInputs& vents, bool works, double dt,
                   EngineState& state) {
    const double d = state.layer_thickness;
    const double temperature = state.layer_temperature;
    // Each extraction point can use 0.896 * d^2 of vent area. A 2 m layer with 3 points gives
    // 10.75 m2, so a larger vent is counted as 10.75 m2.
    const double vent_limit = 0.8 * (0.8 * 1.4 * (d * d) * vents.exhaust_points);
    // The ratio of the full vent area is known in advance; dividing again would lengthen the
    // chain of divisions that sets the pace of a step.
    const bool full_vent = !(vent_limit < vents.vent_area);
    const double counted_vent = full_vent ? vents.vent_area : vent_limit;
    const double volume = layer_volume(hall, d);
    // The cap at 1 makes a layer colder than ambient give no flow instead of a negative value
    // under the root.
    const double theta = std::min(kAmbientTemperature / temperature, 1.0);
    double factor = 1.0;
    if (works) {
        const double ratio = full_vent ? vents.full_vent_ratio : counted_vent / vents.inlet_area;
        const double x = kTwiceGravity * d * (1.0 - theta) * theta / (1.0 + ratio * ratio * theta);
        const double mass_out = std::sqrt(x) * 1.2 * dt * counted_vent;
        const double volume_out = mass_out / (kGasDensityFactor / temperature);
        const double v0 = std::max(volume, kTiny);
        // Both volumes stay above zero, so the factor is defined and the layer is not scaled to
        // exactly nothing.
        const double v1 = std::max(v0 - volume_out, kTiny);
        factor = v1 / v0;
    }
    scale_layer(factor, state);
}

void natural_vents(const HallGeometry& hall, double vent_area, double inlet_area,
                   int exhaust_points, bool works, double dt, EngineState& state) {
    natural_vents(hall, natural_vent_inputs(vent_area, inlet_area, exhaust_points), works, dt,
                  state);
}

MechanicalExhaustInputs mechanical_exhaust_inputs(const HallGeometry& hall,
                                                  double mech_exhaust_rate, int exhaust_points) {
    MechanicalExhaustInputs exhaust;
    exhaust.rate = mech_exhaust_rate;
    exhaust.exhaust_points = static_cast<double>(exhaust_points);
    exhaust.hall_height_pow5 = std::pow(hall.height, 5.0);
    exhaust.hall_volume = std::max(hall_volume(hall), 0.0001);
    return exhaust;
}

void mechanical_extraction(const HallGeometry& hall, const MechanicalExhaustInputs& exhaust,
                           bool works, double dt, EngineState& state) {
    if (!works) {
        return;
    }
    const double temperature = state.layer_temperature;
    const double d = state.layer_thickness;
    // The well-mixed hall is treated as smoke over the full height, so its limit uses the hall
    // height where the layer's limit uses its own depth.
    const double hall_rate =
        std::min(plugholing_limit(exhaust.exhaust_points, temperature, exhaust.hall_height_pow5),
                 exhaust.rate);
    const double layer_cap =
        d > 0.01 ? plugholing_limit(exhaust.exhaust_points, temperature, std::pow(d, 5.0)) : 0.0;
    const double layer_rate = std::min(layer_cap, exhaust.rate);

    const double volume = std::max(layer_volume(hall, d), 0.0001);
    // The floor stops a step from taking more than the layer holds. With 500 m3, 20 m3/s and 0.05
    // s, 1 m3 goes and the factor is 0.998.
    const double remaining = std::max(volume - layer_rate * dt, 0.0);
    const double factor = remaining / volume;
    scale_layer(factor, state);

    const double hall_vol = exhaust.hall_volume;
    // There is no floor here, so one step must extract less than the hall volume to keep the
    // factor positive.
    const double hall_factor = (hall_vol - hall_rate * dt) / hall_vol;
    state.homo_smoke *= hall_factor;
    state.homo_energy *= hall_factor;
}

void mechanical_extraction(const HallGeometry& hall, double mech_exhaust_rate, int exhaust_points,
                           bool works, double dt, EngineState& state) {
    mechanical_extraction(hall, mechanical_exhaust_inputs(hall, mech_exhaust_rate, exhaust_points),
                          works, dt, state);
}

} // namespace quarvelix::engine
