/*
 * Derives the heat release limits and exhaust switches of a variant from its primary input fields.
 */
#include "engine/scenario.hpp"

#include <cmath>

#include "engine/constants.hpp"

namespace quarvelix::engine {

void derive_scenario_fields(Scenario& scenario, const AdjacentSpace& space) {
    scenario.max_hrr = scenario.hall_area * scenario.power_density;
    // A stop value of -5000 gives 5 MW and replaces the limit of a fire over the whole floor.
    if (scenario.growth_stop_time < -1.0) {
        // A negative growth-stop number is a maximum heat release in kW.
        scenario.max_hrr = std::abs(scenario.growth_stop_time) * 1000.0;
    }
    scenario.mech_exhaust_on = scenario.mech_exhaust_rate > kTiny;
    scenario.natural_exhaust_on = scenario.vent_area > kTiny;
    if (!scenario.fire_in_hall) {
        scenario.room_max_hrr = scenario.power_density * space.floor_area / 2.0;
    }
}

} // namespace quarvelix::engine
