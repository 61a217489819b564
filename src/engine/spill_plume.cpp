/*
 * Computes the smoke flow that spills over the edge of an adjacent space and rises into the hall;
 * spill_edge must run before spill_plume, which reads the flow and length scale it leaves in the
 * state.
 */
#include "engine/spill_plume.hpp"

#include <cmath>

#include "engine/plume_layer.hpp"

namespace quarvelix::engine {

void spill_edge(const AdjacentSpace& space, EngineState& state) {
    const double hrr = state.fire_hrr;
    const double m1 = (1.0 + space.balcony_rise) * state.room_outflow;
    // Without outflow t1 would divide by zero; a length scale of 1 keeps the division in
    // spill_plume valid, and its result is zero.
    if (m1 < kTiny) {
        state.spill_edge_flow = 0.0;
        state.spill_length_scale = 1.0;
        return;
    }
    const double t1 = hrr / (kGasSpecificHeat * m1) + kAmbientTemperature;
    const double edge_flow = m1 * (1.0 + 0.8 * t1 / kAmbientTemperature);
    const double t2 = hrr / (kGasSpecificHeat * edge_flow) + kAmbientTemperature;
    state.spill_edge_flow = edge_flow;
    state.spill_length_scale = std::pow(
        std::sqrt(t2) * edge_flow / (3.0 * (space.opening_width + 2.0 * space.balcony_depth)),
        1.0 / 3.0);
}

void spill_plume(EngineState& state) {
    state.plume_mass_flow = state.spill_edge_flow *
                            pow_three_halves(state.clear_height / state.spill_length_scale + 1.0);
}

} // namespace quarvelix::engine
