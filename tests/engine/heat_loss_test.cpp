#include <gtest/gtest.h>

#include "engine/heat_loss.hpp"

namespace quarvelix::engine {
namespace {

EngineState hot_layer(double excess, double thickness = 2.0, double energy = 1e12) {
    EngineState state;
    state.layer_temperature = 293.0 + excess;
    state.layer_thickness = thickness;
    state.layer_energy = energy;
    return state;
}

TEST(HeatLoss, ConvectiveFluxRulesWithinTheRunForConcrete) {
    const HallGeometry hall{1000.0, 12.0, 999.0};
    for (double t : {0.05, 60.0, 1800.0}) {
        EngineState state = hot_layer(100.0);
        heat_loss(hall, 130.0, 1296.0, t, kDt, state);
        // 20 W/(m2 K) x 100 K over the roof and 2 m of wall: 2000 W/m2 x 1260 m2.
        EXPECT_NEAR(state.wall_loss_rate, 2.52e6, 1e-6) << t;
        EXPECT_DOUBLE_EQ(state.wall_conv_potential, 2.52e6);
    }
    // Beyond about 5346 s conduction rules: 2 x 1296 x 100 / sqrt(3.141592654 x 6000) W/m2
    // over 1260 m2, worked out to 10 digits.
    EngineState late = hot_layer(100.0);
    heat_loss(hall, 130.0, 1296.0, 6000.0, kDt, late);
    EXPECT_NEAR(late.wall_loss_rate, 2378783.847, 1e-3);
}

TEST(HeatLoss, NoLossWithoutAbsorptivityOrBelowAmbient) {
    const HallGeometry hall{1000.0, 12.0, 999.0};
    EngineState state = hot_layer(100.0);
    heat_loss(hall, 130.0, 0.0, 10.0, kDt, state);
    EXPECT_EQ(state.wall_loss_rate, 0.0);
    EngineState cold = hot_layer(-1.0);
    heat_loss(hall, 130.0, 1296.0, 10.0, kDt, cold);
    EXPECT_EQ(cold.wall_loss_rate, 0.0);
    EXPECT_EQ(cold.layer_energy, 1e12);
}

TEST(HeatLoss, NeverMoreThanTheLayerHolds) {
    const HallGeometry hall{1000.0, 12.0, 999.0};
    EngineState state = hot_layer(500.0, 2.0, 10.0);
    heat_loss(hall, 130.0, 1296.0, 10.0, kDt, state);
    EXPECT_EQ(state.layer_energy, 0.0);
    EXPECT_DOUBLE_EQ(state.wall_heat_total, 1e-10 + 10.0);
}

TEST(HeatLoss, SlopedRoofCountsOnlyTheWallStrip) {
    const HallGeometry hall{1000.0, 12.0, 8.0};
    EngineState state = hot_layer(100.0);
    heat_loss(hall, 130.0, 1296.0, 10.0, kDt, state);
    EXPECT_DOUBLE_EQ(state.wall_conv_potential, 520000.0); // 2000 W/m2 x 2 m x 130 m of wall
}

} // namespace
} // namespace quarvelix::engine
