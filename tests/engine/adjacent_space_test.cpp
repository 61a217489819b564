#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/adjacent_space.hpp"
#include "engine/fire.hpp"
#include "engine/spill_plume.hpp"
#include "test_scenarios.hpp"

namespace quarvelix::engine {
namespace {

struct GlassBreakCase {
    const char* type;
    bool fill_time_wanted;
    double expected; // < 0: the filling time, checked separately
};

class GlassBreak : public ::testing::TestWithParam<GlassBreakCase> {};

TEST_P(GlassBreak, DependsOnTheTypeOfSpace) {
    const GlassBreakCase c = GetParam();
    AdjacentSpace space = test::room(c.type);
    space.fill_time_wanted = c.fill_time_wanted;
    EXPECT_NEAR(t_glass_break(space, 150.0, 500000.0, SprinklerData{}), c.expected, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Types, GlassBreak,
                         ::testing::Values(GlassBreakCase{"RUIMTE BEGLAASD", false, 146.7},
                                           GlassBreakCase{"RUIMTE BEGLAASD", true, 146.7},
                                           GlassBreakCase{"TUSSENVLOER", true, 0.0},
                                           GlassBreakCase{"RUIMTE NIET-BEGLAASD", false, 0.0}));

TEST(GlassBreak, WorkedExampleOfAGlazedRoom) {
    const AdjacentSpace space = test::room("RUIMTE BEGLAASD");
    EXPECT_NEAR(glass_break_estimate(space, 150.0, 500000.0), 146.7291974, 1e-7); // 3159000^(1/3)
}

TEST(RoomFilling, UnglazedRoomFillsDownToTheOpeningTop) {
    AdjacentSpace space = test::room("RUIMTE NIET-BEGLAASD");
    space.fill_time_wanted = true;
    const double filled = t_glass_break(space, 150.0, 500000.0, SprinklerData{});
    EXPECT_GT(filled, 0.0);
    EXPECT_LT(filled, 146.7); // fills long before the energy rule of glass breakage
    EXPECT_DOUBLE_EQ(std::round(filled * 100.0) / 100.0, filled); // a whole fine step
    // A fire held by sprinklers from 30 s on fills the room later, if at all.
    const double held = room_filling_time(space, 150.0, 500000.0, 30.0, 40.0);
    EXPECT_TRUE(held == 0.0 || held > filled) << held;
    // An opening up to the ceiling: the smoke spills over from the first fine step.
    space.sill_level = 1.0;
    space.opening_height = 2.0;
    EXPECT_EQ(t_glass_break(space, 150.0, 500000.0, SprinklerData{}), 0.01);
    // A vast space does not fill within 1000 s: the smoke enters the hall from the start.
    space = test::room("RUIMTE NIET-BEGLAASD");
    space.fill_time_wanted = true;
    space.floor_area = 1e8;
    EXPECT_EQ(t_glass_break(space, 150.0, 500000.0, SprinklerData{}), 0.0);
}

RoomFireInputs room_inputs(const AdjacentSpace& space, double glass_break, bool sprinklers) {
    RoomFireInputs room;
    room.opening = room_opening(space);
    room.room_max_hrr = 500000.0 * space.floor_area / 2.0;
    room.max_hrr = 1e9;
    room.sprinkler_present = sprinklers;
    room.t_glass_break = glass_break;
    return room;
}

TEST(RoomFire, FlashoverOnceAtTheFirstStepWithoutOpening) {
    AdjacentSpace space = test::room("RUIMTE BEGLAASD");
    space.opening_area = 0.0;
    EventTimes events;
    EngineState state;
    state.fire_hrr = 1000.0;
    state.fire_perimeter = 1.0;
    room_fire_step(room_inputs(space, 0.0, false), 0.05, events, state);
    EXPECT_EQ(events.t_flashover, 0.05);
    EXPECT_EQ(state.fire_hrr, 0.0);
    EXPECT_EQ(state.room_outflow, 0.0);
    room_fire_step(room_inputs(space, 0.0, false), 0.10, events, state);
    EXPECT_EQ(events.t_flashover, 0.05);
}

TEST(RoomFire, FlashoverBurnsAtTheRoomLimitWhenThatIsLower) {
    const AdjacentSpace space = test::room("RUIMTE BEGLAASD");
    const RoomFireInputs room = room_inputs(space, 0.0, false);
    EventTimes events;
    EngineState state;
    state.fire_hrr = room.opening.flashover_hrr; // Q >= Qfo
    state.fire_perimeter = 10.0;
    room_fire_step(room, 300.0, events, state);
    EXPECT_EQ(events.t_flashover, 300.0);
    EXPECT_DOUBLE_EQ(state.fire_hrr, std::min(3.0 * room.opening.flashover_hrr, 25e6));
    EXPECT_DOUBLE_EQ(state.room_outflow, room.opening.vent_limited_flow);
}

TEST(RoomFire, SprinklersPreventFlashoverAndNothingLeavesBeforeGlassBreak) {
    AdjacentSpace space = test::room("RUIMTE BEGLAASD");
    space.opening_area = 0.0;
    EventTimes events;
    EngineState state;
    state.fire_hrr = 5e6;
    state.fire_perimeter = 8.0;
    room_fire_step(room_inputs(space, 100.0, true), 50.0, events, state);
    EXPECT_EQ(events.t_flashover, kNotOccurred);
    EXPECT_EQ(state.fire_hrr, 5e6);
    EXPECT_EQ(state.room_outflow, 0.0);
    EXPECT_EQ(state.smoke_production_rate, 0.0);
    room_fire_step(room_inputs(space, 100.0, true), 100.0, events, state);
    EXPECT_NEAR(state.room_outflow, 6.324555320, 1e-9); // 0.2 x 8 m x 2.5^1.5 m^1.5 kg/s
}

TEST(SpillPlume, NoOutflowGivesUnitLengthScale) {
    EngineState state;
    state.fire_hrr = 1e6;
    state.room_outflow = 0.0;
    spill_edge(test::room("TUSSENVLOER"), state);
    EXPECT_EQ(state.spill_edge_flow, 0.0);
    EXPECT_EQ(state.spill_length_scale, 1.0);
    state.clear_height = 5.0;
    spill_plume(state);
    EXPECT_EQ(state.plume_mass_flow, 0.0);
}

TEST(SpillPlume, EdgeFlowAndEntrainment) {
    AdjacentSpace space = test::room("TUSSENVLOER");
    space.balcony_rise = 0.5;
    space.balcony_depth = 1.0;
    EngineState state;
    state.fire_hrr = 2e6;
    state.room_outflow = 4.0;
    spill_edge(space, state);
    // 1.5 x 4 = 6 kg/s leave the room at 2 MW / 6 kJ/K + 293 = 626.33 K; over the edge
    // 6 x (1 + 0.8 x 626.33 / 293) = 16.26075085 kg/s at 415.9955503 K; length scale
    // (sqrt(415.99555) x 16.26075 / (3 x 6 m))^(1/3) = 2.641217368 m; 6 m higher
    // 16.26075 x (6 / 2.641217 + 1)^1.5 = 96.22696178 kg/s. (Worked out by hand, to 10 digits.)
    EXPECT_NEAR(state.spill_edge_flow, 16.26075085, 1e-8);
    EXPECT_NEAR(state.spill_length_scale, 2.641217368, 1e-9);
    state.clear_height = 6.0;
    spill_plume(state);
    EXPECT_NEAR(state.plume_mass_flow, 96.22696178, 1e-8);
}

} // namespace
} // namespace quarvelix::engine
