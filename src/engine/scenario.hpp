#pragma once

#include <string>

namespace quarvelix::engine {

// The input of one variant. The reader fills every field, including the derived ones.
struct Scenario {
    std::string variant_name;
    double hall_area = 0.0;      // m2
    double hall_perimeter = 0.0; // m
    double hall_height = 0.0;    // m, ridge height when the roof slopes
    bool detection_present = false;
    bool sprinkler_present = false;
    double b_factor = 0.0;     // J/(m2 K s^0.5)
    double slope_from = 999.0; // m; at or above hall_height: flat roof
    double vent_area = 0.0;    // m2, CuAu
    double inlet_area = 0.0;   // m2, CiAi
    int exhaust_points = 0;
    double mech_exhaust_rate = 0.0; // m3/s
    std::string exhaust_control;
    double fire_floor_level = 0.0; // m
    std::string fire_location = "GROTE RUIMTE";
    bool fire_in_hall = true;
    double growth_time = 0.0;      // s, Ta
    double power_density = 0.0;    // W/m2
    double growth_stop_time = 0.0; // s; <= 1: no time stop
    double growth_stop_hrr = -1.0; // MW; -1: not given in MW
    double max_hrr = 0.0;          // W
    double escape_level = 0.0;     // m
    bool natural_exhaust_on = false;
    bool mech_exhaust_on = false;
    double room_max_hrr = 0.0; // W, only for a fire in an adjacent space
};

struct SprinklerData {
    double rti = 0.0;               // (m s)^0.5
    double t_activation_temp = 0.0; // degC
    double t_sprinkler_act = 1e9;   // s
    bool use_link_model = false;
    double hrr_at_activation = 0.0; // kW
};

// The room or mezzanine in which the fire burns when it is not in the hall.
struct AdjacentSpace {
    std::string name;
    std::string space_type; // upper case
    double floor_area = 0.0;
    double height = 0.0;
    bool detection = false;
    bool fill_time_wanted = false;
    double opening_height = 0.0; // hg
    double opening_width = 0.0;  // wg
    double sill_level = 0.0;     // bottom of the opening above the floor of the space
    double opening_area = 0.0;   // Ag
    double balcony_rise = 0.0;   // dy
    double balcony_depth = 0.0;  // db
};

// Fills max_hrr, natural_exhaust_on, mech_exhaust_on and (fire outside the hall) room_max_hrr
// from the primary fields, the way the variant reader derives them. fire_in_hall must be set.
void derive_scenario_fields(Scenario& scenario, const AdjacentSpace& space);

} // namespace quarvelix::engine
