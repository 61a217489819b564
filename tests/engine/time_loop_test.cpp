/*
 * Runs whole fire scenarios through run_variant and checks the stored samples, the final state and
 * the event times. The expected values come from hand calculation, from stepping the fire model
 * separately, or from comparing samples within one run. Scenarios start from the shared builders,
 * and a test that needs other inputs changes them before the run. With sprinklers, the activation
 * has to be worked out first and copied into the sprinkler data that the run receives.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.hpp"
#include "engine/fire.hpp"
#include "test_scenarios.hpp"

namespace quarvelix::engine {
namespace {

TEST(TimeLoop, FullRunStoresOneSamplePerSecond) {
    const Scenario s = test::hall_fire();
    const RunResult r = run_variant(s, {}, {});
    ASSERT_EQ(r.samples_per_variant, kFullSamples);
    ASSERT_EQ(r.samples.size(), static_cast<std::size_t>(kFullSamples));
    EXPECT_FALSE(r.nonfinite_sample);
    // Sample 0 carries time 0, but its heat release is already that of the first step of 0.05 s,
    // which is why it is not zero.
    const Sample& first = r.samples[0];
    EXPECT_EQ(first[1], 0.0);
    EXPECT_DOUBLE_EQ(first[3], 1.0 / 72e6); // 2 x (0.05 s / 300 s)^2 m2 x 0.25 MW/m2
    EXPECT_EQ(first[4], 12.0);
    EXPECT_EQ(first[5], 20.0);
    EXPECT_EQ(first[7], 293.0);
    EXPECT_EQ(first[8], 200.0);
    EXPECT_EQ(first[12], 0.0);
    EXPECT_EQ(first[13], 20.0);
    // The index of a sample equals its time in seconds; the other tests rely on this when they
    // look up samples[150] or samples[1800].
    for (int i = 1; i < kFullSamples; ++i) {
        ASSERT_EQ(r.samples[i][1], static_cast<double>(i));
    }
    const Sample& at150 = r.samples[150];
    EXPECT_DOUBLE_EQ(at150[3], 0.125);
    // Four radii of the 0.5 m2 fire: 4 x sqrt(0.5 / 3.141592654), worked out to 10 digits.
    EXPECT_NEAR(at150[12], 1.595769122, 1e-9);
    EXPECT_EQ(at150[9], 0.0);
}

// Heat balance over the run: what the fire releases must end up in the layer or in the walls. The
// released heat is summed here independently of the run, by stepping the same fire inputs.
TEST(TimeLoop, LayerHeatEqualsReleasedHeatMinusWallLoss) {
    const Scenario s = test::hall_fire(5000.0, 20.0);
    const RunResult r = run_variant(s, {}, {});
    // Precondition of this balance: the larger, higher hall keeps the layer below 873 at the end
    // of the run.
    ASSERT_LT(r.final_state.layer_temperature, 873.0);
    double released = 0.0;
    EngineState probe;
    const FireInputs fire = fire_inputs(s, s.growth_stop_time);
    // 36000 steps of 0.05 s make 1800 s. The fire is evaluated at the end of each step, so j
    // starts at 1; starting at 0 would shift the sum by one step.
    for (int j = 1; j <= 36000; ++j) {
        fire_in_hall_step(fire, j * kDt, probe);
        released += probe.fire_hrr * kDt;
    }
    const EngineState& e = r.final_state;
    // The tolerance is relative, one part in 10^9 of the released heat, because rounding adds up
    // over 36000 additions.
    EXPECT_NEAR(e.layer_energy + e.wall_heat_total - 2e-10, released, released * 1e-9);
    EXPECT_GT(e.wall_heat_total, 0.0);
}

TEST(TimeLoop, SmokeFreeHeightNeverGrowsWithoutExhaust) {
    for (const Scenario& s : {test::hall_fire(), test::hall_fire(5000.0, 20.0)}) {
        const RunResult r = run_variant(s, {}, {});
        for (int i = 1; i < r.samples_per_variant; ++i) {
            ASSERT_LE(r.samples[i][4], r.samples[i - 1][4]) << i;
        }
        EXPECT_GE(r.samples.back()[4], 0.0);
    }
}

TEST(TimeLoop, HallWithoutDetectionOrSprinklersAndNoEvents) {
    Scenario s = test::hall_fire(10000.0, 30.0);
    s.growth_time = 600.0;
    s.growth_stop_hrr = 1.0;
    s.growth_stop_time = 0.1;
    // The builder derived its fields from the old growth values, so they are derived again after
    // the changes.
    derive_scenario_fields(s, {});
    const RunResult r = run_variant(s, {}, {});
    // Without a detection event the run falls back on a fixed 13 min: 13 x 60 = 780 s.
    EXPECT_EQ(r.criteria.detection_time, 780.0);
    EXPECT_EQ(r.criteria.detection_label, "13 min na aanvang");
    EXPECT_EQ(r.criteria.blockage_time, 5940.0 + 30.0);
    EXPECT_EQ(r.criteria.blockage_label, "");
    // This is not blockage minus detection, which would be 5970 - 780 = 5190 s. Counted from
    // detection, 420 s ends at 780 + 420 = 1200 s.
    EXPECT_EQ(r.criteria.aset, 420.0);
    EXPECT_LE(r.samples.back()[3], 1.0);
}

TEST(TimeLoop, HallStaysUntouchedUntilGlassBreaks) {
    const AdjacentSpace space = test::room("RUIMTE BEGLAASD");
    const Scenario s = test::room_fire(space);
    const RunResult r = run_variant(s, {}, space);
    ASSERT_NEAR(r.t_glass_break, 146.7, 0.05);
    // The glass breaks at about 146.7 s, so sample 146 is the last one before it. Sample 147 lies
    // only 0.3 s after the break and is left unchecked; by 148 the layer must have grown.
    for (int i = 1; i <= 146; ++i) {
        EXPECT_EQ(r.samples[i][4], 12.0 - 1e-10) << i; // initial layer of 1e-10 m
        EXPECT_EQ(r.samples[i][6], 0.0) << i;
        EXPECT_EQ(r.samples[i][13], 20.0) << i; // no plume flow outside a hall fire
    }
    EXPECT_GT(r.samples[146][3], 0.0); // the fire itself develops
    EXPECT_LT(r.samples[148][4], 12.0 - 1e-10);
    EXPECT_EQ(r.criteria.detection_label, "Glasbreuk");
    // The breaking glass itself serves as the detection, so both times must be identical, not just
    // close.
    EXPECT_EQ(r.criteria.detection_time, r.t_glass_break);
    EXPECT_LT(r.events.t_flashover, 5940.0);
}

TEST(TimeLoop, LinkModelStopsTheGrowthAtActivation) {
    Scenario s = test::hall_fire();
    s.sprinkler_present = true;
    s.growth_stop_hrr = 0.5; // ignored with sprinklers
    s.growth_stop_time = 0.1;
    SprinklerData sprinkler;
    sprinkler.rti = 50.0;
    sprinkler.t_activation_temp = 68.0;
    sprinkler.use_link_model = uses_link_model(50.0, 68.0, true);
    // The activation is calculated before the run, and the run gets its time and heat release
    // through the sprinkler data.
    const SprinklerActivation act = sprinkler_activation_for(s, sprinkler, {});
    sprinkler.t_sprinkler_act = act.t_sprinkler_act;
    sprinkler.hrr_at_activation = act.hrr_at_activation;
    const RunResult r = run_variant(s, sprinkler, {});
    // The cast drops the fraction, so adding 2 gives a sample more than 1 s and at most 2 s after
    // activation: 210.4 s would give sample 212.
    const int after = static_cast<int>(act.t_sprinkler_act) + 2;
    ASSERT_LT(after, 1800);
    // Samples hold the heat release in MW and the activation holds it in kW, hence the factor
    // 1000.
    EXPECT_NEAR(r.samples[after][3] * 1000.0, act.hrr_at_activation, 1e-6 * act.hrr_at_activation);
    // Exact equality: once growth has stopped, the heat release stays constant and is not
    // recalculated to a slightly different value.
    EXPECT_EQ(r.samples[1800][3], r.samples[after][3]);
    EXPECT_EQ(r.events.t_sprinkler_ctl, kNotOccurred);
}

TEST(TimeLoop, StepLinesForStepOneAndEachSecondUpTo1200) {
    const Scenario s = test::hall_fire();
    RunOptions options;
    options.collect_step_lines = true;
    const RunResult r = run_variant(s, {}, {}, options);
    // One line for step one plus one for each second from 1 to 1200 gives 1201, so from index 1 on
    // the index is again the time in seconds. The first value of a line is in minutes: 1200 s
    // reads as 20.
    ASSERT_EQ(r.step_lines.size(), 1201u);
    EXPECT_DOUBLE_EQ(r.step_lines[0].values[0], 0.05 / 60.0);
    EXPECT_DOUBLE_EQ(r.step_lines[1200].values[0], 20.0);
    const StepLine& line = r.step_lines[600];
    const Sample& sample = r.samples[600];
    EXPECT_EQ(line.values[1], sample[3]);
    EXPECT_EQ(line.values[2], sample[4]);
    EXPECT_EQ(line.values[7], sample[12]);
    EXPECT_EQ(line.values[10], sample[6]);
    // Collecting lines must not influence the calculation: a run without them gives exactly the
    // same samples.
    EXPECT_EQ(run_variant(s, {}, {}).samples, r.samples);
}

TEST(TimeLoop, NonFiniteResultStopsTheRun) {
    // A hall without floor area drives the calculation to a value that is not finite.
    const Scenario s = test::hall_fire(0.0);
    const RunResult r = run_variant(s, {}, {});
    ASSERT_TRUE(r.nonfinite_sample);
    EXPECT_EQ(*r.nonfinite_sample, 1);
    // The sample in which the bad value appears is still stored, so a stop at sample 1 leaves two
    // samples, 0 and 1.
    EXPECT_EQ(r.samples_per_variant, 2);
    EXPECT_EQ(r.samples.size(), 2u);
}

} // namespace
} // namespace quarvelix::engine
