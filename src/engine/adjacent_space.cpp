/*
 * Finds the instant from which smoke of a fire in an adjacent room enters the hall, and turns the
 * room fire of one step into outflow and smoke production. The instant comes from a closed formula
 * or from a step-by-step filling of the room, chosen by words in the space type. The numbers
 * derived from the opening are worked out separately and reach room_fire_step through
 * RoomFireInputs. That step reads fire_hrr and fire_perimeter from the shared EngineState, so both
 * must be up to date before the call, and flashover overwrites fire_hrr.
 */
#include "engine/adjacent_space.hpp"

#include <algorithm>
#include <cmath>

#include "engine/plume_layer.hpp"

namespace quarvelix::engine {

namespace {

constexpr double kFillStep = 0.01; // s
constexpr int kMaxFillSteps = 100000;
constexpr double kFlashoverRecordedAfter = 5400.0; // s; t_flashover above this: not recorded

bool type_contains(const AdjacentSpace& space, const char* word) {
    return space.space_type.find(word) != std::string::npos;
}

// Gives W. After activation the fire is held at hrr_at_activation, which is in kW, hence the
// factor 1000. Before it the fire grows with time squared: at half the growth time it releases 2 *
// 0.25 = 0.5 times the power density. A growth time of 1 s or less means a constant fire of 1 m2.
double filling_hrr(double tau, double growth_time, double power_density, double t_sprinkler_act,
                   double hrr_at_activation) {
    if (tau > t_sprinkler_act) {
        return hrr_at_activation * 1000.0;
    }
    if (growth_time > 1.0) {
        const double ratio = tau / growth_time;
        return 2.0 * (ratio * ratio) * power_density;
    }
    return power_density;
}

} // namespace

bool is_mezzanine(const AdjacentSpace& space) {
    return type_contains(space, "TUSSENVLOER");
}

bool is_unglazed_room(const AdjacentSpace& space) {
    return type_contains(space, "NIET-BEGLAASD");
}

double glass_break_estimate(const AdjacentSpace& space, double growth_time, double power_density) {
    // x is the cube of the instant: integrating 2 * (t / growth_time)^2 * power_density gives t^3
    // * 2 * power_density / (3 * growth_time^2), and setting that equal to 156 kJ/m3 times the
    // volume leaves the factor 0.234e6. With growth time 300 s, height 3 m, area 20 m2 and 250000
    // W/m2, x is 5054400 and the result about 171.6 s.
    const double x =
        0.234 * (growth_time * growth_time) * space.height * space.floor_area * 1e6 / power_density;
    return x > 1e-5 ? std::pow(x, 1.0 / 3.0) : 0.0;
}

double room_filling_time(const AdjacentSpace& space, double growth_time, double power_density,
                         double t_sprinkler_act, double hrr_at_activation) {
    const double room_height = space.height;
    const double opening_top = space.sill_level + space.opening_height;
    const double q_factor = power_density_factor(power_density);
    double energy = 0.0;
    double mass = 0.0;
    double depth = 0.0;
    for (int k = 1; k <= kMaxFillSteps; ++k) {
        const double tau = kFillStep * static_cast<double>(k);
        const double hrr =
            filling_hrr(tau, growth_time, power_density, t_sprinkler_act, hrr_at_activation);
        energy += hrr * kFillStep;
        const double perimeter = 4.0 * std::sqrt(hrr / power_density);
        // The fire is taken as a square of hrr / power_density m2, and the plume rises to the
        // layer depth of the previous step. On the first step depth is 0, so mass is already
        // positive when it divides below.
        const double plume = 0.2 * perimeter * pow_three_halves(room_height - depth) * q_factor;
        mass += plume * kFillStep;
        const double celsius = energy / (mass * kGasSpecificHeat) + kAmbientCelsius;
        const double density = kGasDensityFactor / (celsius + 273.0);
        double volume = mass / density;
        depth = volume / space.floor_area;
        // The layer cannot sink below the opening top. Volume, mass and energy shrink by the same
        // factor, which keeps the temperature unchanged. An opening that reaches the ceiling
        // triggers this on the first step, giving 0.01 s.
        if (depth > room_height - opening_top) {
            const double factor = (room_height - opening_top) / depth;
            depth = room_height - opening_top;
            volume *= factor;
            mass *= factor;
            energy *= factor;
        }
        // The result is the first instant the layer reaches the opening top; nothing after
        // it can change the result, so the integration ends there.
        if (room_height - depth < opening_top + 0.001) {
            return tau;
        }
        if (room_height - depth < 0.05) {
            break;
        }
    }
    return 0.0;
}

double t_glass_break(const AdjacentSpace& space, double growth_time, double power_density,
                     const SprinklerData& sprinkler) {
    double t = glass_break_estimate(space, growth_time, power_density);
    // The order of the two tests matters: a type holding both words ends with the outcome of the
    // unglazed branch, which may be a filling time instead of 0.
    if (is_mezzanine(space)) {
        t = 0.0;
    }
    if (is_unglazed_room(space)) {
        t = 0.0;
        if (space.fill_time_wanted) {
            t = room_filling_time(space, growth_time, power_density, sprinkler.t_sprinkler_act,
                                  sprinkler.hrr_at_activation);
        }
    }
    return t;
}

RoomOpening room_opening(const AdjacentSpace& space) {
    // Area times the root of the height drives both limits. For 4 m2 and 2.25 m it is 6, so
    // flashover needs 2.76 MW and the limited flow is 3 kg/s.
    const double ventilation = space.opening_area * std::sqrt(space.opening_height);
    RoomOpening opening;
    opening.opening_top = space.sill_level + space.opening_height;
    opening.opening_top_pow_1_5 = pow_three_halves(opening.opening_top);
    opening.flashover_hrr = 460000.0 * ventilation;
    opening.vent_limited_flow = 0.5 * ventilation;
    return opening;
}

void room_fire_step(const RoomFireInputs& room, double t, EventTimes& events, EngineState& state) {
    const double hrr = state.fire_hrr;
    state.room_outflow = 0.2 * state.fire_perimeter * room.opening.opening_top_pow_1_5;
    // Without a fire perimeter there is no outflow to divide by, so the room stays at ambient
    // temperature.
    const double room_temperature =
        state.room_outflow > kTiny
            ? hrr / (state.room_outflow * kGasSpecificHeat) + kAmbientTemperature
            : kAmbientTemperature;
    state.smoke_production_rate = kSmokeYieldPerWatt * hrr;
    const bool flashover =
        hrr >= room.opening.flashover_hrr || room_temperature >= kFlashoverTemperature;
    if (flashover && !room.sprinkler_present) {
        // The initial 5940 s lies above the 5400 s limit, so the first flashover is stored. Later
        // steps find a smaller value and leave it alone.
        if (events.t_flashover > kFlashoverRecordedAfter) {
            events.t_flashover = t;
        }
        state.room_outflow = room.opening.vent_limited_flow;
        double flashover_hrr = std::min(3.0 * room.opening.flashover_hrr, room.room_max_hrr);
        if (flashover_hrr > room.max_hrr) {
            flashover_hrr = room.max_hrr;
        }
        state.fire_hrr = flashover_hrr;
        state.smoke_production_rate = kSmokeYieldPerWatt * flashover_hrr;
    }
    // This must come last, because flashover above may have set a new outflow and smoke
    // production. The raised fire_hrr and t_flashover are kept even while nothing leaves the room.
    if (t < room.t_glass_break) {
        state.room_outflow = 0.0;
        state.smoke_production_rate = 0.0;
    }
}

} // namespace quarvelix::engine
