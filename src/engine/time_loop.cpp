/*
 * Runs one variant from start to end in fixed time steps and collects samples, events and
 * criteria. RunSetup holds what stays constant, while EngineState, EventTimes and MonitorFlags
 * carry the changing values. In each step the fire and its plume come first, based on the layer of
 * the previous step, and update_hall then removes heat and smoke and adds the new plume. At whole
 * seconds a sample is stored and the event monitor runs, so the exhaust reacts to an event from a
 * later step on. A non-finite sample ends the run early.
 */
#include <cmath>

#include "engine/engine.hpp"
#include "engine/event_monitor.hpp"
#include "engine/exhaust.hpp"
#include "engine/fire.hpp"
#include "engine/heat_loss.hpp"
#include "engine/plume_layer.hpp"
#include "engine/spill_plume.hpp"
#include "engine/vector_state.hpp"

namespace quarvelix::engine {

namespace {

constexpr double kMinClearHeightHall = 0.01; // m
// Keeps the base of the 1.5 power in spill_plume above 1; a negative clear height could otherwise
// lead to the root of a negative number.
constexpr double kMinClearHeightSpill = 1.0; // m
constexpr double kMaxPlumeCelsius = 1000.0;

// Everything of a variant that stays fixed during its run.
struct RunSetup {
    // References, so both objects must outlive the setup.
    const Scenario& scenario;
    const AdjacentSpace& space;
    FireInputs fire;
    RoomFireInputs room;
    MonitorInputs monitor;
    HallGeometry hall;
    double well_mixed_volume = 0.0;
    NaturalVentInputs vents;
    MechanicalExhaustInputs mechanical;
    double power_density_factor = 0.0;
    double spill_edge_level = 0.0; // m above the hall floor
    bool exhaust_always_on = false;
};

RunSetup make_setup(const Scenario& scenario, const SprinklerData& sprinkler,
                    const AdjacentSpace& space, double glass_break) {
    double growth_stop_time = scenario.growth_stop_time;
    // The link model supplies the stop time only if the input gives none; times of 1 s or more and
    // negative heat limits stay. A stop at 240 s with a growth time of 300 s freezes the fire at 2
    // x 0.8^2 = 1.28 m2, and the 9 m2 cap, which needs a stop time below 1, no longer applies.
    if (sprinkler.use_link_model && std::abs(growth_stop_time) < 1.0) {
        growth_stop_time = sprinkler.t_sprinkler_act;
    }
    // Filled by position in the order of the members, so a new member in RunSetup needs a matching
    // entry here.
    RunSetup setup{
        scenario, space, fire_inputs(scenario, growth_stop_time), {}, {}, {}, 0.0, {}, {}, 0.0,
        0.0,      false};
    setup.room.opening = room_opening(space);
    setup.room.room_max_hrr = scenario.room_max_hrr;
    setup.room.max_hrr = scenario.max_hrr;
    setup.room.sprinkler_present = scenario.sprinkler_present;
    setup.room.t_glass_break = glass_break;
    setup.monitor = {scenario.hall_height,       scenario.hall_area, scenario.escape_level,
                     scenario.detection_present, space.detection,    scenario.fire_in_hall};
    setup.hall = {scenario.hall_area, scenario.hall_height, scenario.slope_from};
    setup.well_mixed_volume = hall_volume(well_mixed_geometry(setup.hall));
    setup.vents =
        natural_vent_inputs(scenario.vent_area, scenario.inlet_area, scenario.exhaust_points);
    setup.mechanical =
        mechanical_exhaust_inputs(setup.hall, scenario.mech_exhaust_rate, scenario.exhaust_points);
    setup.power_density_factor = power_density_factor(scenario.power_density);
    const double opening_top_level =
        scenario.fire_floor_level + space.sill_level + space.opening_height;
    setup.spill_edge_level = opening_top_level + space.balcony_rise;
    setup.exhaust_always_on = exhaust_always_on(scenario.exhaust_control);
    return setup;
}

void fire_and_plume_in_hall(const RunSetup& setup, double t, EngineState& state) {
    const Scenario& s = setup.scenario;
    fire_in_hall_step(setup.fire, t, state);
    state.clear_height = s.hall_height - state.layer_thickness - s.fire_floor_level;
    if (state.clear_height < kMinClearHeightHall) {
        state.clear_height = kMinClearHeightHall;
    }
    axisymmetric_plume(setup.power_density_factor, state);
}

void fire_and_spill_plume(const RunSetup& setup, double t, EventTimes& events, EngineState& state) {
    const double interface_level = setup.scenario.hall_height - state.layer_thickness;
    // room_fire_growth overwrites the fire values, so room_fire_step has to follow it; spill_edge
    // then reads the fire_hrr and room_outflow left in the state.
    room_fire_growth(setup.fire, t, state);
    room_fire_step(setup.room, t, events, state);
    state.clear_height = interface_level - setup.spill_edge_level;
    spill_edge(setup.space, state);
    if (state.clear_height < kMinClearHeightSpill) {
        state.clear_height = kMinClearHeightSpill;
    }
    spill_plume(state);
}

void update_hall(const RunSetup& setup, double t, const EventTimes& events, EngineState& state) {
    const Scenario& s = setup.scenario;
    // Loss and exhaust act on the layer of the previous step. layer_balance comes after them
    // because it derives temperature and thickness from the mass and energy that remain plus the
    // new inflow.
    heat_loss(setup.hall, s.hall_perimeter, s.b_factor, t, kDt, state);
    const bool works = exhaust_works(t, events, setup.exhaust_always_on);
    if (s.mech_exhaust_on) {
        mechanical_extraction(setup.hall, setup.mechanical, works, kDt, state);
    }
    if (s.natural_exhaust_on) {
        natural_vents(setup.hall, setup.vents, works, kDt, state);
    }
    layer_balance(setup.hall, kDt, state);
    well_mixed_hall(setup.well_mixed_volume, s.max_hrr, kDt, state);
}

double safe_distance(double fire_hrr, double power_density) {
    // Four times the radius, or twice the diameter, of a circular fire of this heat release: 4.5
    // MW at 500 kW/m2 is 9 m2 and gives about 6.8 m.
    return 4.0 * std::sqrt(fire_hrr / (kPi * power_density));
}

double plume_celsius(const EngineState& state, bool fire_in_hall) {
    // Avoids dividing by a zero mass flow: a hall fire gets the upper limit, while a spill plume
    // without flow counts as ambient air.
    if (state.plume_mass_flow <= kTiny) {
        return fire_in_hall ? kMaxPlumeCelsius : kAmbientCelsius;
    }
    // The heat is spread over the mass flow at 1000 J/(kg K): 1 MW in 10 kg/s lies 100 degrees
    // above ambient.
    const double celsius = state.fire_hrr * 0.001 / state.plume_mass_flow + kAmbientCelsius;
    return celsius > kMaxPlumeCelsius ? kMaxPlumeCelsius : celsius;
}

// Sample for time zero, though run_variant stores it after the first step, so slot 3 holds the
// heat release of that step. Slots not set here stay zero.
Sample initial_sample(const Scenario& s, const EngineState& state) {
    Sample sample{};
    sample[3] = state.fire_hrr / 1e6;
    sample[4] = s.hall_height;
    sample[5] = kAmbientCelsius;
    sample[7] = kAmbientTemperature;
    sample[8] = 200.0;
    sample[13] = kAmbientCelsius;
    return sample;
}

Sample state_sample(const Scenario& s, const EngineState& state) {
    Sample sample{};
    sample[1] = state.sim_time;
    sample[2] = state.sim_time / 60.0;
    sample[3] = state.fire_hrr / 1e6;
    sample[4] = s.hall_height - state.layer_thickness;
    sample[5] = state.layer_temperature - 273.0;
    sample[6] = state.plume_mass_flow;
    sample[7] = state.homo_temperature;
    sample[8] = 2.5 / state.homo_smoke_density;
    sample[10] = state.layer_smoke_density;
    sample[11] = state.layer_thickness * state.layer_smoke_density;
    sample[12] = state.safe_distance;
    sample[13] = plume_celsius(state, s.fire_in_hall);
    return sample;
}

// The safe distance is computed afresh, since run_variant updates state.safe_distance only after
// building the line.
StepLine step_line(const Scenario& s, const EngineState& state) {
    return {{state.sim_time / 60.0, state.fire_hrr / 1e6, s.hall_height - state.layer_thickness,
             state.layer_temperature - 273.0, state.smoke_at_head_height * 15000.0,
             state.layer_optical_depth * 3.3333, state.layer_smoke_density,
             safe_distance(state.fire_hrr, s.power_density), state.homo_temperature - 273.0,
             state.homo_smoke_density, state.plume_mass_flow, state.layer_mass,
             state.layer_energy / 1e6, state.wall_loss_rate / 1e6, state.wall_conv_potential / 1e6,
             state.spill_length_scale, state.spill_edge_flow, state.room_outflow,
             state.fire_hrr / (state.plume_mass_flow * 1000.0) + 20.0}};
}

bool all_finite(const Sample& sample) {
    for (int slot = 1; slot < kSlots; ++slot) {
        if (!std::isfinite(sample[static_cast<std::size_t>(slot)])) {
            return false;
        }
    }
    return true;
}

// Stores the sample; false when it holds a value that is not a number, which ends the run.
bool store_sample(const Sample& sample, RunResult& result) {
    // The sample is stored before the check, so a bad one stays as the last entry and
    // nonfinite_sample is its index.
    result.samples.push_back(sample);
    result.samples_per_variant = static_cast<int>(result.samples.size());
    if (!all_finite(sample)) {
        result.nonfinite_sample = result.samples_per_variant - 1;
        return false;
    }
    return true;
}

} // namespace

RunResult run_variant(const Scenario& scenario, const SprinklerData& sprinkler,
                      const AdjacentSpace& space, const RunOptions& options) {
    clear_upper_vector_state();
    RunResult result;
    result.samples.reserve(kFullSamples);
    if (options.collect_step_lines) {
        result.step_lines.reserve(static_cast<std::size_t>(kStepLineEndTime) + 1);
    }
    result.t_sprinkler_act = sprinkler.t_sprinkler_act;
    result.hrr_at_activation = sprinkler.hrr_at_activation;

    const double glass_break =
        scenario.fire_in_hall
            ? kNotOccurred
            : t_glass_break(space, scenario.growth_time, scenario.power_density, sprinkler);
    const RunSetup setup = make_setup(scenario, sprinkler, space, glass_break);
    result.t_glass_break = glass_break;

    EngineState state;
    state.t_glass_break = glass_break;
    EventTimes events;
    MonitorFlags flags;

    const long steps = std::lround(kEndTime / kDt);
    int next_sample = 1;
    for (long j = 1; j <= steps; ++j) {
        // Multiplying by the step number avoids the rounding error that adding kDt repeatedly
        // would build up.
        const double t = static_cast<double>(j) * kDt;
        state.sim_time = t;
        if (scenario.fire_in_hall) {
            fire_and_plume_in_hall(setup, t, state);
        } else {
            fire_and_spill_plume(setup, t, events, state);
        }
        // With a fire in an adjacent space the hall stays untouched until the glass breaks.
        if (scenario.fire_in_hall || t >= glass_break) {
            update_hall(setup, t, events, state);
        }
        if (j == 1) {
            if (options.collect_step_lines) {
                result.step_lines.push_back(step_line(scenario, state));
            }
            if (!store_sample(initial_sample(scenario, state), result)) {
                break;
            }
        }
        if (t >= static_cast<double>(next_sample)) {
            if (options.collect_step_lines && t <= kStepLineEndTime) {
                result.step_lines.push_back(step_line(scenario, state));
            }
            // Must precede state_sample, which copies safe_distance into slot 12.
            state.safe_distance = safe_distance(state.fire_hrr, scenario.power_density);
            if (!store_sample(state_sample(scenario, state), result)) {
                break;
            }
            ++next_sample;
            run_event_monitor(setup.monitor, t, state, flags, events);
        }
    }

    result.layer_uncertain = state.layer_uncertain;
    result.events = events;
    result.final_state = state;
    // A run cut short has no complete set of events, so its criteria keep their default.
    if (!result.nonfinite_sample) {
        result.criteria = determine_criteria({events, glass_break, sprinkler.t_sprinkler_act,
                                              space.space_type, state.layer_uncertain});
    }
    return result;
}

} // namespace quarvelix::engine
