#pragma once

#include "engine/constants.hpp"

namespace quarvelix::engine {

// State of one run; every run starts from these values.
struct EngineState {
    double sim_time = 0.0;
    double fire_hrr = 0.0;              // W
    double fire_area = 0.0;             // m2
    double fire_perimeter = 0.0;        // m
    double clear_height = 0.0;          // m
    double plume_mass_flow = 0.0;       // kg/s
    double smoke_production_rate = 0.0; // m2/s
    double layer_thickness = kTiny;
    double layer_mass = kTiny;
    double layer_energy = kTiny;
    double layer_temperature = kAmbientTemperature;
    double layer_smoke = kTiny;
    double layer_smoke_density = 0.0;
    double wall_heat_total = kTiny;
    double wall_loss_rate = 0.0;
    double wall_conv_potential = 0.0;
    double homo_energy = kTiny;
    double homo_smoke = kTiny;
    double homo_temperature = kAmbientTemperature;
    double homo_smoke_density = kTiny;
    double smoke_at_head_height = 0.0;
    double layer_optical_depth = 0.0;
    double safe_distance = 0.0;
    double room_outflow = 0.0;
    double spill_edge_flow = 0.0;
    double spill_length_scale = 0.0;
    double t_glass_break = kNotOccurred;
    bool sprinkler_controlled = false;
    bool layer_uncertain = false;
};

// Instants of the events of one run, in seconds; kNotOccurred = did not happen.
struct EventTimes {
    double t_smokefree_low = kNotOccurred;
    double t_T200 = kNotOccurred;
    double t_vis30_hom = kNotOccurred;
    double t_smoke_at_head_height = kNotOccurred;
    double t_rd_layer = kNotOccurred;
    double t_exhaust_det = kNotOccurred;
    double t_exhaust_hom = kNotOccurred;
    double t_exhaust_room = kNotOccurred;
    double t_sprinkler_ctl = kNotOccurred;
    double t_flashover = kNotOccurred;
};

// Bookkeeping of the per-second event monitor: which events are still awaited.
struct MonitorFlags {
    bool smokefree_low_pending = true;
    bool T200_pending = true;
    bool vis30_hom_pending = true;
    bool smoke_at_head_height_pending = true;
    bool rd_layer_pending = true;
    bool hall_detection_armed = false;
    bool homo_detection_armed = false;
    bool sprinkler_ctl_recorded = false;
};

} // namespace quarvelix::engine
