#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/exhaust.hpp"
#include "test_scenarios.hpp"

namespace quarvelix::engine {
namespace {

TEST(ExhaustWorks, StrictlyAfterTheDetectionInstant) {
    EventTimes events;
    events.t_exhaust_det = 60.0;
    EXPECT_FALSE(exhaust_works(60.0, events, false));
    EXPECT_TRUE(exhaust_works(60.05, events, false));
    EventTimes room;
    room.t_exhaust_room = 60.0;
    EXPECT_TRUE(exhaust_works(60.05, room, false));
    EventTimes homogeneous;
    homogeneous.t_exhaust_hom = 10.0;
    EXPECT_FALSE(exhaust_works(100.0, homogeneous, false));
}

TEST(ExhaustWorks, OnlyLowerCaseAltijdMeansAlwaysOn) {
    EXPECT_TRUE(exhaust_always_on("altijd open/aan"));
    EXPECT_FALSE(exhaust_always_on("Altijd open/aan"));
    EXPECT_FALSE(exhaust_always_on("o.b.v. detectie"));
}

EngineState layer(double temperature, double thickness) {
    EngineState state;
    state.layer_temperature = temperature;
    state.layer_thickness = thickness;
    state.layer_mass = 1000.0;
    state.layer_energy = 1e8;
    state.layer_smoke = 50.0;
    state.homo_energy = 1e8;
    state.homo_smoke = 50.0;
    return state;
}

TEST(NaturalVents, ColdLayerOrNoPointsLetNothingOut) {
    const HallGeometry hall{1000.0, 12.0, 999.0};
    EngineState cold = layer(293.0, 3.0);
    natural_vents(hall, 10.0, 10.0, 4, true, kDt, cold);
    EXPECT_EQ(cold.layer_mass, 1000.0);
    EngineState no_points = layer(400.0, 3.0);
    natural_vents(hall, 10.0, 10.0, 0, true, kDt, no_points);
    EXPECT_EQ(no_points.layer_mass, 1000.0);
}

TEST(NaturalVents, HotLayerLosesInProportion) {
    const HallGeometry hall{1000.0, 12.0, 999.0};
    EngineState state = layer(400.0, 3.0);
    natural_vents(hall, 10.0, 20.0, 4, true, kDt, state);
    const double theta = 293.0 / 400.0;
    const double x = 19.62 * 3.0 * (1.0 - theta) * theta / (1.0 + 0.5 * 0.5 * theta);
    const double out = std::sqrt(x) * 1.2 * kDt * 10.0 / (353.0 / 400.0);
    const double factor = (3000.0 - out) / 3000.0;
    EXPECT_DOUBLE_EQ(state.layer_mass, 1000.0 * factor);
    EXPECT_DOUBLE_EQ(state.layer_thickness, 3.0 * factor);
    EXPECT_DOUBLE_EQ(state.layer_energy, 1e8 * factor);
    EXPECT_EQ(state.homo_energy, 1e8); // vents do not touch the well-mixed zone
}

// Layer factor of the vents written out in the order of the formula.
double vent_factor(double vent_area, double inlet_area, int points, double d, double t) {
    const double counted = std::min(vent_area, 0.8 * (0.8 * 1.4 * (d * d) * points));
    const double theta = std::min(293.0 / t, 1.0);
    const double ratio = counted / std::max(inlet_area, 1e-10);
    const double x = 19.62 * d * (1.0 - theta) * theta / (1.0 + ratio * ratio * theta);
    const double out = std::sqrt(x) * 1.2 * kDt * counted / (353.0 / t);
    const double v0 = std::max(1000.0 * d, 1e-10);
    return std::max(v0 - out, 1e-10) / v0;
}

struct VentCase {
    const char* what;
    double vent_area;
    double inlet_area;
    int points;
    double thickness;
};

void PrintTo(const VentCase& c, std::ostream* os) {
    *os << c.what;
}

class NaturalVentArea : public ::testing::TestWithParam<VentCase> {};

// Thin layers count only part of the vent area per extraction point, deep ones all of it.
TEST_P(NaturalVentArea, FactorFollowsTheCountedVentArea) {
    const VentCase c = GetParam();
    const HallGeometry hall{1000.0, 12.0, 999.0};
    EngineState state = layer(450.0, c.thickness);
    natural_vents(hall, c.vent_area, c.inlet_area, c.points, true, kDt, state);
    const double factor = vent_factor(c.vent_area, c.inlet_area, c.points, c.thickness, 450.0);
    ASSERT_LT(factor, 1.0) << c.what;
    EXPECT_EQ(state.layer_mass, 1000.0 * factor) << c.what;
    EXPECT_EQ(state.layer_thickness, c.thickness * factor) << c.what;
    EXPECT_EQ(state.layer_smoke, 50.0 * factor) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Layers, NaturalVentArea,
                         ::testing::Values(VentCase{"thin layer, part of CuAu", 10.0, 15.0, 4, 0.8},
                                           VentCase{"deep layer, all of CuAu", 10.0, 15.0, 4, 2.5},
                                           VentCase{"limit equal to CuAu",
                                                    0.8 * (0.8 * 1.4 * (1.5 * 1.5) * 2), 7.0, 2,
                                                    1.5},
                                           VentCase{"no inlets", 10.0, 0.0, 4, 2.5}));

TEST(MechanicalExtraction, LayerAndWellMixedZoneScaleByTheirOwnLimits) {
    const HallGeometry hall{400.0, 6.0, 999.0};
    EngineState state = layer(500.0, 2.0);
    mechanical_extraction(hall, 40.0, 1, true, kDt, state);
    const double excess = 9.81 * 293.0 * (500.0 - 293.0);
    const double hall_rate =
        std::min(1.0 * (2.0 / 500.0) * std::sqrt(excess * std::pow(6.0, 5.0)), 40.0);
    const double layer_rate =
        std::min(1.0 * (2.0 / 500.0) * std::sqrt(excess * std::pow(2.0, 5.0)), 40.0);
    ASSERT_LT(layer_rate, 40.0); // the layer is held by its plugholing limit,
    ASSERT_EQ(hall_rate, 40.0);  // the hall by the capacity
    EXPECT_EQ(state.layer_mass, 1000.0 * ((800.0 - layer_rate * kDt) / 800.0));
    EXPECT_EQ(state.homo_smoke, 50.0 * ((2400.0 - hall_rate * kDt) / 2400.0));
    EXPECT_EQ(state.homo_energy, 1e8 * ((2400.0 - hall_rate * kDt) / 2400.0));
}

TEST(MechanicalExtraction, WellMixedFactorIsNotClipped) {
    const HallGeometry hall{1.0, 1.0, 999.0};
    EngineState state = layer(600.0, 0.5);
    mechanical_extraction(hall, 1e6, 100000, true, kDt, state);
    const double hall_rate =
        100000.0 * (2.0 / 600.0) * std::sqrt(9.81 * 293.0 * (600.0 - 293.0) * std::pow(1.0, 5.0));
    EXPECT_EQ(state.homo_smoke, 50.0 * ((1.0 - hall_rate * kDt) / 1.0));
    EXPECT_LT(state.homo_smoke, 0.0);
}

TEST(MechanicalExtraction, NothingFromAColdLayerOrWithoutPoints) {
    const HallGeometry hall{1000.0, 12.0, 999.0};
    EngineState cold = layer(293.0, 3.0);
    mechanical_extraction(hall, 50.0, 4, true, kDt, cold);
    EXPECT_EQ(cold.layer_mass, 1000.0);
    EXPECT_EQ(cold.homo_smoke, 50.0);
    EngineState idle = layer(400.0, 3.0);
    mechanical_extraction(hall, 50.0, 4, false, kDt, idle);
    EXPECT_EQ(idle.layer_mass, 1000.0);
}

TEST(MechanicalExtraction, MoreThanTheLayerEmptiesIt) {
    const HallGeometry hall{10.0, 12.0, 999.0};
    EngineState state = layer(600.0, 0.02);
    mechanical_extraction(hall, 1e6, 100000, true, kDt, state);
    EXPECT_EQ(state.layer_mass, 0.0);
    EXPECT_EQ(state.layer_thickness, 0.0);
    EXPECT_LT(state.homo_smoke, 50.0);
}

TEST(ExhaustInARun, VentsOpenedByRoomDetectionWorkFromTheStepAfter60s) {
    AdjacentSpace mezzanine = test::room("TUSSENVLOER");
    mezzanine.detection = true;
    Scenario closed = test::room_fire(mezzanine);
    Scenario vented = closed;
    vented.vent_area = 20.0;
    vented.inlet_area = 30.0;
    vented.exhaust_points = 4;
    vented.exhaust_control = "o.b.v. detectie";
    derive_scenario_fields(vented, mezzanine);
    ASSERT_TRUE(vented.natural_exhaust_on);
    const RunResult a = run_variant(closed, {}, mezzanine);
    const RunResult b = run_variant(vented, {}, mezzanine);
    for (int i = 0; i <= 60; ++i) {
        EXPECT_EQ(a.samples[i], b.samples[i]) << i;
    }
    EXPECT_NE(a.samples[61][4], b.samples[61][4]);
    EXPECT_EQ(b.events.t_exhaust_room, 60.0);
}

} // namespace
} // namespace quarvelix::engine
