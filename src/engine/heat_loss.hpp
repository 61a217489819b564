#pragma once

#include "engine/engine_state.hpp"
#include "engine/plume_layer.hpp"

namespace quarvelix::engine {

// Heat the layer gives to the roof and the wall strip it touches in one step: the smaller of
// the convective flux and the conduction flux into a semi-infinite solid with b-factor b.
void heat_loss(const HallGeometry& hall, double hall_perimeter, double b_factor, double t,
               double dt, EngineState& state);

} // namespace quarvelix::engine
