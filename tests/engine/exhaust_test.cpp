#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
