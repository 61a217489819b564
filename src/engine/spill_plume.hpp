#pragma once

#include "engine/engine_state.hpp"
#include "engine/scenario.hpp"

namespace quarvelix::engine {

// Spill plume at the balcony edge: spill_edge_flow and spill_length_scale from fire_hrr and
// room_outflow.
void spill_edge(const AdjacentSpace& space, EngineState& state);

// Entrainment of the spill plume up to the hall layer over clear_height.
void spill_plume(EngineState& state);

} // namespace quarvelix::engine
