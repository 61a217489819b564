/*
 * Builds fire scenarios for the engine tests, with the fire either in the hall or in an adjacent
 * room. Both scenario builders derive the dependent fields last, so those fields reflect the
 * inputs as they stood at that moment.
 */
#pragma once

#include <string>

#include "engine/engine.hpp"

namespace quarvelix::engine::test {

// A flat-roofed hall with a growing fire in it, no installations.
inline Scenario hall_fire(double area = 1000.0, double height = 12.0) {
    Scenario s;
    s.variant_name = "hal";
    s.hall_area = area;
    // Outline of a square hall of about 1000 m2: 4 x 31.6 = 126.4 m. It stays the same when a test
    // passes another area.
    s.hall_perimeter = 4.0 * 31.6;
    s.hall_height = height;
    s.b_factor = 1296.0;
    s.growth_time = 300.0;
    s.power_density = 250000.0;
    s.escape_level = 0.0;
    derive_scenario_fields(s, AdjacentSpace{});
    return s;
}

inline AdjacentSpace room(const std::string& type) {
    AdjacentSpace r;
    r.name = "kantoor";
    r.space_type = type;
    r.floor_area = 100.0;
    r.height = 3.0;
    r.opening_height = 2.0;
    r.opening_width = 4.0;
    r.sill_level = 0.5;
    r.opening_area = 8.0;
    return r;
}

inline Scenario room_fire(const AdjacentSpace& space) {
    Scenario s = hall_fire();
    s.fire_location = space.name;
    s.fire_in_hall = false;
    s.growth_time = 150.0;
    s.power_density = 500000.0;
    // Derived a second time because hall_fire() did so for a hall fire without a space.
    derive_scenario_fields(s, space);
    return s;
}

} // namespace quarvelix::engine::test
