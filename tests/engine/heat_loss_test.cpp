#include <gtest/gtest.h>

#include <cmath>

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
        const double area = 1000.0 + 130.0 * 2.0;
        EXPECT_DOUBLE_EQ(state.wall_loss_rate, kDt * 2000.0 * area / kDt) << t;
        EXPECT_DOUBLE_EQ(state.wall_conv_potential, 2000.0 * area);
    }
    // Beyond about 5346 s conduction would rule.
    EngineState late = hot_layer(100.0);
    heat_loss(hall, 130.0, 1296.0, 6000.0, kDt, late);
    EXPECT_LT(late.wall_loss_rate, 2000.0 * 1260.0);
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
    EXPECT_DOUBLE_EQ(state.wall_conv_potential, 2000.0 * 130.0 * 2.0);
}

} // namespace
} // namespace quarvelix::engine
