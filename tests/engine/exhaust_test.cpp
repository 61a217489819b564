#include <gtest/gtest.h>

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
    // theta = 293 / 400, X = 19.62 x 3 x (1 - theta) theta / (1 + theta / 4) = 9.748123930
    // m2/s2; 1.2 x sqrt(X) x 0.05 s x 10 m2 = 1.873319144 kg leave, 2.122741240 m3 of the
    // 3000 m3 layer. (Worked out by hand, to 10 digits.)
    constexpr double factor = 0.9992924196;
    EXPECT_NEAR(state.layer_mass, 1000.0 * factor, 1e-7);
    EXPECT_NEAR(state.layer_thickness, 3.0 * factor, 1e-9);
    EXPECT_NEAR(state.layer_energy, 1e8 * factor, 1e-1);
    EXPECT_EQ(state.homo_energy, 1e8); // vents do not touch the well-mixed zone
}

struct VentCase {
    const char* what;
    double vent_area;
    double inlet_area;
    int points;
    double thickness;
    double share_kept; // of a 450 K layer under 1000 m2 after one step, worked out separately
};

void PrintTo(const VentCase& c, std::ostream* os) {
    *os << c.what;
}

class NaturalVentArea : public ::testing::TestWithParam<VentCase> {};

// Thin layers count only part of the vent area per extraction point, deep ones all of it.
TEST_P(NaturalVentArea, LayerKeepsTheWorkedOutShare) {
    const VentCase c = GetParam();
    const HallGeometry hall{1000.0, 12.0, 999.0};
    EngineState state = layer(450.0, c.thickness);
    natural_vents(hall, c.vent_area, c.inlet_area, c.points, true, kDt, state);
    EXPECT_LT(state.layer_mass, 1000.0);
    EXPECT_NEAR(state.layer_mass, 1000.0 * c.share_kept, 1e-9);
    EXPECT_DOUBLE_EQ(state.layer_thickness / c.thickness, state.layer_mass / 1000.0);
    EXPECT_DOUBLE_EQ(state.layer_smoke / 50.0, state.layer_mass / 1000.0);
}

// Counted vent area 0.896 x d^2 x N: 2.29376 m2 for the thin layer, 22.4 (so all 10 m2) for
// the deep one, 4.032 m2 in the third case, equal to CuAu. Without inlets the 1e-10 m2 floor
// lets almost nothing out.
INSTANTIATE_TEST_SUITE_P(
    Layers, NaturalVentArea,
    ::testing::Values(VentCase{"thin layer, part of CuAu", 10.0, 15.0, 4, 0.8, 0.9995890098360},
                      VentCase{"deep layer, all of CuAu", 10.0, 15.0, 4, 2.5, 0.9991006085463},
                      VentCase{"limit equal to CuAu", 4.032, 7.0, 2, 1.5, 0.9995179260378},
                      VentCase{"no inlets", 10.0, 0.0, 4, 2.5, 0.99999999999999}));

TEST(MechanicalExtraction, LayerAndWellMixedZoneScaleByTheirOwnLimits) {
    const HallGeometry hall{400.0, 6.0, 999.0};
    EngineState state = layer(500.0, 2.0);
    mechanical_extraction(hall, 40.0, 1, true, kDt, state);
    // The layer of 2 m is held by its plugholing limit, (2 / 500) x sqrt(9.81 x 293 x 207 x
    // 2^5) = 17.45373859 m3/s, so 0.8727 of its 800 m3 leave; the hall of 6 m by the
    // capacity of 40 m3/s, 2 of its 2400 m3. (Worked out by hand, to 10 digits.)
    EXPECT_NEAR(state.layer_mass, 998.9091413, 1e-7);
    EXPECT_NEAR(state.homo_smoke, 50.0 * (1.0 - 2.0 / 2400.0), 1e-12);
    EXPECT_NEAR(state.homo_energy, 1e8 * (1.0 - 2.0 / 2400.0), 1e-6);
}

TEST(MechanicalExtraction, WellMixedFactorIsNotClipped) {
    const HallGeometry hall{1.0, 1.0, 999.0};
    EngineState state = layer(600.0, 0.5);
    mechanical_extraction(hall, 1e6, 100000, true, kDt, state);
    // 100000 points x (2 / 600) x sqrt(9.81 x 293 x 307) = 313123.9212 m3/s out of a 1 m3
    // hall: the factor 1 - 15656.196 is kept, negative. (Worked out by hand, to 10 digits.)
    EXPECT_NEAR(state.homo_smoke, -782759.8029, 1e-4);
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
