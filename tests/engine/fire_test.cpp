/*
 * Checks the fire growth rules for a fire in the hall and in an adjoining room. Both step
 * functions work out the burning area from the time passed in, limit it, and write heat release,
 * area and the sprinkler flag to the EngineState. The tests set one limit after another on a
 * shared base fire and compare with areas from 2 x (t / growth time)^2 m2. Times are chosen so
 * that the limit under test is the one that decides.
 */
#include <gtest/gtest.h>

#include "engine/fire.hpp"

namespace quarvelix::engine {
namespace {

FireInputs growing_fire() {
    FireInputs f;
    f.growth_time = 150.0;
    f.power_density = 500000.0;
    f.max_hrr = 50.0 * 500000.0; // hall of 50 m2
    // Far above any heat release in these tests, so the room limit has no effect until a test
    // lowers it.
    f.room_max_hrr = 1e12;
    return f;
}

double hall_hrr(const FireInputs& f, double t, double layer_temperature = 293.0) {
    // A fresh state for each call keeps one instant from influencing the next, so results at
    // different times can be compared directly.
    EngineState state;
    state.layer_temperature = layer_temperature;
    fire_in_hall_step(f, t, state);
    return state.fire_hrr;
}

TEST(HallFire, GrowsWithTheSquareOfTimeUpToTheHallSize) {
    const FireInputs f = growing_fire();
    EXPECT_DOUBLE_EQ(hall_hrr(f, 150.0), 1e6);
    // 2 x (749 / 150)^2 m2 x 0.5 MW/m2 = 561001 / 22500 MW, just below the 25 MW of the hall.
    EXPECT_NEAR(hall_hrr(f, 749.0), 24933377.777778, 1e-6);
    // The growth law reaches the hall size exactly here: 2 x (750 / 150)^2 = 50 m2.
    EXPECT_DOUBLE_EQ(hall_hrr(f, 750.0), 25e6);
    EXPECT_DOUBLE_EQ(hall_hrr(f, 1800.0), 25e6);
    EngineState state;
    fire_in_hall_step(f, 1800.0, state);
    EXPECT_DOUBLE_EQ(state.fire_area, 50.0);
    // A circle of 50 m2: 6.283185308 x sqrt(50 / 3.141592654), worked out to 15 digits.
    EXPECT_NEAR(state.fire_perimeter, 25.0662827479465, 1e-12);
}

TEST(HallFire, GrowthStopInstantFreezesTheArea) {
    FireInputs f = growing_fire();
    f.growth_stop_time = 600.0;
    // At 600 s the fire covers 32 m2 and gives 16 MW, below the 25 MW of the hall, so the equality
    // comes from the time stop.
    EXPECT_DOUBLE_EQ(hall_hrr(f, 900.0), hall_hrr(f, 600.0));
    EXPECT_LT(hall_hrr(f, 599.0), hall_hrr(f, 600.0));
    f.growth_stop_time = 1.0; // 1 s or less: no time stop
    EXPECT_DOUBLE_EQ(hall_hrr(f, 300.0), 4.0 * 1e6);
}

TEST(HallFire, GrowthStopInMegawattCapsOnlyWithoutSprinklers) {
    FireInputs f = growing_fire();
    // This stop is in MW, while the other heat release fields are in W.
    f.growth_stop_hrr = 5.0;
    f.growth_stop_time = 0.1;
    EXPECT_DOUBLE_EQ(hall_hrr(f, 600.0), 5e6);
    f.sprinkler_present = true; // no usable RTI: held at 9 m2, the MW value is ignored
    EngineState state;
    fire_in_hall_step(f, 600.0, state);
    // The heat release is that of 4.5 m2, 2.25 MW, although the area is held at 9 m2.
    EXPECT_DOUBLE_EQ(state.fire_hrr, 4.5 * 500000.0);
    EXPECT_DOUBLE_EQ(state.fire_area, 9.0);
    EXPECT_TRUE(state.sprinkler_controlled);
}

TEST(HallFire, SprinklersWithATimeStopLetTheFireGrowPastNineSquareMetres) {
    FireInputs f = growing_fire();
    f.sprinkler_present = true;
    f.growth_stop_time = 400.0; // e.g. the activation instant of the link model
    EngineState state;
    fire_in_hall_step(f, 500.0, state);
    // Without the time stop the fire would have been held at 9 m2, which it reaches after about
    // 318 s.
    EXPECT_DOUBLE_EQ(state.fire_area, 128.0 / 9.0); // 2 x (8 / 3)^2 m2, frozen at 400 s
    EXPECT_FALSE(state.sprinkler_controlled);
}

TEST(HallFire, HotLayerGivesTheMaximumAtOnce) {
    FireInputs f = growing_fire();
    f.sprinkler_present = true;
    EXPECT_DOUBLE_EQ(hall_hrr(f, 10.0, 873.0), hall_hrr(f, 10.0));
    // The switch lies strictly above 873 K and overrides the sprinklers: from about 4.4 kW at 10 s
    // straight to the hall maximum.
    EXPECT_DOUBLE_EQ(hall_hrr(f, 10.0, 873.5), 25e6);
}

TEST(RoomFire, LimitedByRoomAndGrowthStopWithoutSprinklers) {
    FireInputs f = growing_fire();
    f.room_max_hrr = 3e6;
    EngineState state;
    room_fire_growth(f, 600.0, state);
    EXPECT_DOUBLE_EQ(state.fire_hrr, 3e6);
    // The area follows the limited heat release: 3 MW / 0.5 MW/m2 = 6 m2, not the 32 m2 of free
    // growth.
    EXPECT_DOUBLE_EQ(state.fire_area, 6.0);
    f.growth_stop_hrr = 2.0;
    room_fire_growth(f, 600.0, state);
    EXPECT_DOUBLE_EQ(state.fire_hrr, 2e6);
}

TEST(RoomFire, SprinklersIgnoreTheRoomLimit) {
    FireInputs f = growing_fire();
    f.room_max_hrr = 1e6;
    f.sprinkler_present = true;
    EngineState state;
    room_fire_growth(f, 300.0, state); // 8 m2: below the sprinkler limit
    EXPECT_DOUBLE_EQ(state.fire_hrr, 4e6);
    EXPECT_FALSE(state.sprinkler_controlled);
    room_fire_growth(f, 400.0, state);
    // Heat release drops when control sets in: 4 MW at 8 m2, then 2.25 MW once free growth (14.2
    // m2) has passed 9 m2.
    EXPECT_DOUBLE_EQ(state.fire_hrr, 4.5 * 500000.0);
    EXPECT_TRUE(state.sprinkler_controlled);
}

} // namespace
} // namespace quarvelix::engine
