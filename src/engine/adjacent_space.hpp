#pragma once

#include "engine/engine_state.hpp"
#include "engine/scenario.hpp"

namespace quarvelix::engine {

bool is_mezzanine(const AdjacentSpace& space);     // type holds "TUSSENVLOER"
bool is_unglazed_room(const AdjacentSpace& space); // type holds "NIET-BEGLAASD"

// Instant at which the unlimited growth law has released 156 kJ per m3 of room volume
// (the glass of a glazed room breaks); 0 when that instant is not positive.
double glass_break_estimate(const AdjacentSpace& space, double growth_time, double power_density);

// Filling of an unglazed room down to the top of its opening, in steps of 0.01 s for at most
// 1000 s; 0 when the layer does not reach the opening top in that time.
double room_filling_time(const AdjacentSpace& space, double growth_time, double power_density,
                         double t_sprinkler_act, double hrr_at_activation);

// Instant from which smoke of the adjacent space enters the hall.
double t_glass_break(const AdjacentSpace& space, double growth_time, double power_density,
                     const SprinklerData& sprinkler);

// Facade opening of the room: ventilation factor and what follows from it.
struct RoomOpening {
    double opening_top = 0.0;         // m above the room floor
    double opening_top_pow_1_5 = 0.0; // opening_top^1.5, for the fire plume up to the opening
    double flashover_hrr = 0.0;       // W
    double vent_limited_flow = 0.0;   // kg/s
};

RoomOpening room_opening(const AdjacentSpace& space);

struct RoomFireInputs {
    RoomOpening opening;
    double room_max_hrr = 0.0;
    double max_hrr = 0.0;
    bool sprinkler_present = false;
    double t_glass_break = 0.0;
};

// Room fire after its growth part: outflow through the opening, smoke production and
// flashover (sets t_flashover once). Before the smoke enters the hall nothing flows out.
void room_fire_step(const RoomFireInputs& room, double t, EventTimes& events, EngineState& state);

} // namespace quarvelix::engine
