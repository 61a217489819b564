/*
 * Checks how determine_criteria turns event times into a detection time, a blockage time and the
 * margin between them, aset. Each test starts from inputs in which nothing has happened, sets the
 * few times it needs and compares labels and times. Several tests go on changing the same inputs,
 * so a later expectation also rests on values set earlier. The last two switch between the layer
 * set and the well-mixed set of events.
 */
#include <gtest/gtest.h>

#include "engine/criteria.hpp"

namespace quarvelix::engine {
namespace {

CriteriaInputs no_events() {
    return {};
}

TEST(Criteria, WithoutAnyEventDetectionAt13Minutes) {
    const Criteria c = determine_criteria(no_events());
    EXPECT_EQ(c.detection_time, 780.0);
    EXPECT_EQ(c.detection_label, "13 min na aanvang");
    EXPECT_EQ(c.blockage_time, 5970.0);
    EXPECT_EQ(c.blockage_label, "");
    // With no blocking event aset is 420 s, not the 5970 - 780 = 5190 s between the two times.
    EXPECT_EQ(c.aset, 420.0);
}

TEST(Criteria, EarliestCandidateDecidesAndTiesKeepTheFirst) {
    CriteriaInputs in = no_events();
    in.events.t_smoke_at_head_height = 200.0;
    in.events.t_rd_layer = 200.0;
    in.events.t_T200 = 400.0;
    in.events.t_smokefree_low = 400.0;
    const Criteria c = determine_criteria(in);
    EXPECT_EQ(c.detection_label, "Rook geroken");
    // The literal is split because a hex escape takes in every hex digit that follows, so the C
    // would become part of \xBA.
    EXPECT_EQ(c.blockage_label, "Trook > 200 \xC2\xBA"
                                "C");
    // Blockage falls 30 s after the deciding event: 400 + 30 = 430 s, which leaves 430 - 200 = 230
    // s.
    EXPECT_EQ(c.blockage_time, 430.0);
    EXPECT_EQ(c.aset, 230.0);
}

TEST(Criteria, BlockageBeforeDetectionGivesNegativeAset) {
    CriteriaInputs in = no_events();
    in.events.t_smokefree_low = 100.0;
    const Criteria c = determine_criteria(in);
    EXPECT_EQ(c.blockage_label, "Rookvrij <2.5m <30m");
    // The margin is not cut off at zero; here it is -650 s.
    EXPECT_EQ(c.aset, 130.0 - 780.0);
}

TEST(Criteria, GlassBreakOfAGlazedRoomOnly) {
    CriteriaInputs in = no_events();
    in.t_glass_break = 146.7;
    in.space_type = "RUIMTE BEGLAASD";
    EXPECT_EQ(determine_criteria(in).detection_label, "Glasbreuk");
    in.space_type = "RUIMTE NIET-BEGLAASD";
    EXPECT_EQ(determine_criteria(in).detection_label, "13 min na aanvang");
    in.space_type = "RUIMTE BEGLAASD";
    in.events.t_exhaust_room = 60.0;
    EXPECT_EQ(determine_criteria(in).detection_label, "Detectie aangr.");
}

TEST(Criteria, SprinklerActivationCountsAboveOneSecond) {
    CriteriaInputs in = no_events();
    in.t_sprinkler_act = 636.4;
    in.events.t_sprinkler_ctl = 637.0;
    const Criteria c = determine_criteria(in);
    EXPECT_EQ(c.detection_label, "Sprinkler act. fys");
    EXPECT_EQ(c.detection_time, 636.4);
    // Exactly 1 s does not count, so the 637 s set above decides, still ahead of the 780 s
    // fallback.
    in.t_sprinkler_act = 1.0;
    EXPECT_EQ(determine_criteria(in).detection_label, "Sprinkler activering");
}

TEST(Criteria, WellMixedSetOnlyWhenTheLayerIsUncertainAndShorter) {
    CriteriaInputs in = no_events();
    in.events.t_vis30_hom = 300.0;
    in.events.t_exhaust_hom = 200.0;
    in.events.t_T200 = 900.0;
    EXPECT_EQ(determine_criteria(in).blockage_label, "Trook > 200 \xC2\xBA"
                                                     "C");
    in.layer_uncertain = true;
    const Criteria c = determine_criteria(in);
    EXPECT_EQ(c.detection_label, "Detectie (hom)");
    EXPECT_EQ(c.blockage_label, "Zicht < 30 m (hom)");
    // Well-mixed margin 300 + 30 - 200 = 130 s, against 900 + 30 - 780 = 150 s for the layer.
    EXPECT_EQ(c.aset, 130.0);
    // Equal margins keep the layer set.
    in.events.t_vis30_hom = 900.0;
    // Later than the 780 s fallback, so both sets detect at 780 s and block at 930 s: 150 s each.
    in.events.t_exhaust_hom = 5940.0;
    EXPECT_EQ(determine_criteria(in).blockage_label, "Trook > 200 \xC2\xBA"
                                                     "C");
}

TEST(Criteria, HallDetectionComesBeforeSprinklersInTheWellMixedOrder) {
    CriteriaInputs in = no_events();
    in.layer_uncertain = true;
    in.events.t_exhaust_det = 300.0;
    in.events.t_sprinkler_ctl = 300.0;
    // Gives the well-mixed set a margin of 130 - 300 = -170 s, short enough to be chosen; the tie
    // at 300 s then shows its order.
    in.events.t_vis30_hom = 100.0;
    EXPECT_EQ(determine_criteria(in).detection_label, "Detectie hal");
    in.layer_uncertain = false;
    EXPECT_EQ(determine_criteria(in).detection_label, "Sprinkler activering");
}

} // namespace
} // namespace quarvelix::engine
