/*
 * Checks when a sprinkler head opens, from the ceiling jet that heats it up to the choice of
 * method for a scenario. ceiling_jet gives gas velocity and temperature at a distance from the
 * fire axis. sprinkler_activation uses a link model when it has both an activation temperature and
 * an RTI, and otherwise a rule based on a 9 m2 fire. Heat release is in kW here, and 1e9 s stands
 * for a head that does not open.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/sprinkler.hpp"
#include "test_scenarios.hpp"

namespace quarvelix::engine {
namespace {

TEST(CeilingJet, NearFieldAtTheBoundaryRatios) {
    // 1 MW under a ceiling 1 m up: Q^(1/3) = 10, Q^(2/3) = 100. Near the axis 0.96 x 10 m/s
    // and 16.9 x 100 + 20 degC; further out 1.95 / 0.18^(5/6) = 8.140308371 m/s and
    // 538 / 0.19^(2/3) + 20 = 1647.845594 degC. (Worked out by hand, to 10 digits.)
    const CeilingJet at015 = ceiling_jet(1000.0, 1.0, 0.15);
    EXPECT_NEAR(at015.velocity, 9.6, 1e-12);
    EXPECT_NEAR(at015.temperature, 1710.0, 1e-9);
    const CeilingJet at018 = ceiling_jet(1000.0, 1.0, 0.18);
    EXPECT_NEAR(at018.velocity, 8.140308371, 1e-9);
    EXPECT_NEAR(at018.temperature, 1710.0, 1e-9);
    const CeilingJet far = ceiling_jet(1000.0, 1.0, 0.19);
    EXPECT_NEAR(far.temperature, 1647.845594, 1e-6);
}

TEST(CeilingJet, SmallFires) {
    EXPECT_EQ(ceiling_jet(0.999, 5.0, 1.75).velocity, 0.0);
    EXPECT_GT(ceiling_jet(0.999, 5.0, 1.75).temperature, 20.0);
    // Exactly 20 degC: for so small a fire the rise is left out, not merely tiny.
    EXPECT_EQ(ceiling_jet(1e-8, 5.0, 1.75).temperature, 20.0);
}

TEST(SprinklerActivation, NineSquareMetreRuleWhenDataAreMissing) {
    for (const auto& [temp, rti] : {std::pair{0.0, 50.0}, std::pair{68.0, 0.0}}) {
        const SprinklerActivation a = sprinkler_activation(250.0, 300.0, temp, rti, 1.75, 8.0);
        EXPECT_NEAR(a.t_sprinkler_act, 636.3961031, 1e-7); // 9 m2 = 2 (t / 300 s)^2
        // 1125 kW, half of what 9 m2 at 250 kW/m2 would give.
        EXPECT_DOUBLE_EQ(a.hrr_at_activation, 4.5 * 250.0);
    }
}

TEST(SprinklerActivation, LinkModelOpensLaterForASluggishHeadOrAHighCeiling) {
    const SprinklerActivation fast = sprinkler_activation(500.0, 150.0, 68.0, 50.0, 1.75, 5.0);
    const SprinklerActivation slow = sprinkler_activation(500.0, 150.0, 68.0, 200.0, 1.75, 5.0);
    const SprinklerActivation high = sprinkler_activation(500.0, 150.0, 68.0, 50.0, 1.75, 15.0);
    EXPECT_GT(fast.t_sprinkler_act, 10.0);
    EXPECT_LT(fast.t_sprinkler_act, slow.t_sprinkler_act);
    EXPECT_LT(fast.t_sprinkler_act, high.t_sprinkler_act);
    const double ratio = fast.t_sprinkler_act / 150.0;
    // The link model reports the full growth curve, 1000 kW at the growth time of 150 s, without
    // the halving of the 9 m2 rule.
    EXPECT_DOUBLE_EQ(fast.hrr_at_activation, 500.0 / 500.0 * 1000.0 * (ratio * ratio));
    // A whole number of 0.01 s link steps.
    EXPECT_NEAR(fast.t_sprinkler_act * 100.0, std::round(fast.t_sprinkler_act * 100.0), 1e-6);
}

TEST(SprinklerActivation, NeverWhenTheJetCannotReachTheLinkTemperature) {
    const SprinklerActivation a = sprinkler_activation(1.0, 1e6, 300.0, 50.0, 1.75, 30.0);
    EXPECT_EQ(a.t_sprinkler_act, 1e9);
}

TEST(SprinklerActivation, VariantWithoutInstallationNeverActivates) {
    Scenario s = test::hall_fire();
    SprinklerData sprinkler;
    sprinkler.rti = 50.0;
    sprinkler.t_activation_temp = 68.0;
    // The head data are complete, so the missing installation alone decides.
    EXPECT_EQ(sprinkler_activation_for(s, sprinkler, {}).t_sprinkler_act, 1e9);
    s.sprinkler_present = true;
    s.fire_floor_level = 7.0; // ceiling 5 m above the fire
    const SprinklerActivation hall = sprinkler_activation_for(s, sprinkler, {});
    // 250 kW/m2, 300 s and 1.75 m are not set in this test; changing those defaults breaks the
    // equality.
    EXPECT_EQ(hall.t_sprinkler_act,
              sprinkler_activation(250.0, 300.0, 68.0, 50.0, 1.75, 5.0).t_sprinkler_act);
    // RTI comes before temperature here, the reverse of sprinkler_activation; both are doubles, so
    // a swap still compiles.
    EXPECT_TRUE(uses_link_model(50.0, 68.0, true));
    // A link temperature of 30 degC is too low for the link model, even with a usable RTI.
    EXPECT_FALSE(uses_link_model(50.0, 30.0, true));
    EXPECT_FALSE(uses_link_model(50.0, 68.0, false));
}

} // namespace
} // namespace quarvelix::engine
