#include "engine/exhaust.hpp"

#include <algorithm>
#include <cmath>

namespace quarvelix::engine {

namespace {

void scale_layer(double factor, EngineState& state) {
    state.layer_thickness *= factor;
    state.layer_mass *= factor;
    state.layer_smoke *= factor;
    state.layer_energy *= factor;
}

// Volume flow one set of extraction points can take from a layer of the given depth.
double plugholing_limit(int exhaust_points, double temperature, double depth) {
    return static_cast<double>(exhaust_points) * (2.0 / temperature) *
           std::sqrt(kGravity * kAmbientTemperature * (temperature - kAmbientTemperature) *
                     std::pow(depth, 5.0));
}

} // namespace

bool exhaust_always_on(const std::string& exhaust_control) {
    return exhaust_control.find("altijd") != std::string::npos;
}

bool exhaust_works(double t, const EventTimes& events, bool always_on) {
    return t > events.t_exhaust_det || t > events.t_exhaust_room || always_on;
}

void natural_vents(const HallGeometry& hall, double vent_area, double inlet_area,
                   int exhaust_points, bool works, double dt, EngineState& state) {
    const double d = state.layer_thickness;
    const double temperature = state.layer_temperature;
    const double counted_vent =
        std::min(vent_area, 0.8 * (0.8 * 1.4 * (d * d) * static_cast<double>(exhaust_points)));
    const double counted_inlet = std::max(inlet_area, kTiny);
    const double volume = layer_volume(hall, d);
    const double theta = std::min(kAmbientTemperature / temperature, 1.0);
    double factor = 1.0;
    if (works) {
        const double ratio = counted_vent / counted_inlet;
        const double x = kTwiceGravity * d * (1.0 - theta) * theta / (1.0 + ratio * ratio * theta);
        const double mass_out = std::sqrt(x) * 1.2 * dt * counted_vent;
        const double volume_out = mass_out / (kGasDensityFactor / temperature);
        const double v0 = std::max(volume, kTiny);
        const double v1 = std::max(v0 - volume_out, kTiny);
        factor = v1 / v0;
    }
    scale_layer(factor, state);
}

void mechanical_extraction(const HallGeometry& hall, double mech_exhaust_rate, int exhaust_points,
                           bool works, double dt, EngineState& state) {
    if (!works) {
        return;
    }
    const double temperature = state.layer_temperature;
    const double d = state.layer_thickness;
    const double hall_rate =
        std::min(plugholing_limit(exhaust_points, temperature, hall.height), mech_exhaust_rate);
    const double layer_cap = d > 0.01 ? plugholing_limit(exhaust_points, temperature, d) : 0.0;
    const double layer_rate = std::min(layer_cap, mech_exhaust_rate);

    const double volume = std::max(layer_volume(hall, d), 0.0001);
    const double remaining = std::max(volume - layer_rate * dt, 0.0);
    const double factor = remaining / volume;
    scale_layer(factor, state);

    const double hall_vol = std::max(hall_volume(hall), 0.0001);
    const double hall_factor = (hall_vol - hall_rate * dt) / hall_vol;
    state.homo_smoke *= hall_factor;
    state.homo_energy *= hall_factor;
}

} // namespace quarvelix::engine
