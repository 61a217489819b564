/*
 * Follows a sample from seed to input value. A seed gives random draws, the Latin hypercube
 * spreads them over equal strata per input, and quantile() turns each probability into a value of
 * that input's distribution. A Probability carries both p and its complement q, so that both tails
 * keep their precision. The last test ties the steps together by comparing sample_values() with
 * the plan and the quantiles taken separately.
 */
#include "studies/uncertainty/sampling.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace quarvelix::uncertainty {
namespace {

UncertainInput normal(double mean, double sd, std::optional<double> min = {},
                      std::optional<double> max = {}) {
    return normal_input(12, mean, sd, min, max);
}

UncertainInput triangle(double min, double mode, double max) {
    return triangular_input(22, min, mode, max);
}

UncertainInput uniform(double min, double max) {
    return uniform_input(23, min, max);
}

// Forms q by subtraction, which is good enough except far in the upper tail, where a test passes
// the pair itself.
Probability at(double p) {
    return {p, 1.0 - p};
}

TEST(Prng, SplitMixMatchesTheReferenceSequence) {
    SplitMix64 generator(1234567);
    EXPECT_EQ(generator.next(), 6457827717110365317ull);
    EXPECT_EQ(generator.next(), 3203168211198807973ull);
    EXPECT_EQ(generator.next(), 9817491932198370423ull);
}

// Zero and one must not occur, because an unbounded normal distribution has no finite quantile
// there.
TEST(Prng, BoundedDrawsStayBelowTheBoundAndOpenDrawsInsideTheUnitInterval) {
    Xoshiro256 generator(42);
    for (int k = 0; k < 10000; ++k) {
        EXPECT_LT(generator.below(7), 7u);
        const double v = generator.unit_open();
        ASSERT_GT(v, 0.0);
        ASSERT_LT(v, 1.0);
    }
}

TEST(LatinHypercube, EveryInputHitsEveryStratumExactlyOnce) {
    for (const std::size_t samples : {2u, 7u, 1000u}) {
        const std::vector<Probability> plan = latin_hypercube(6068, samples, 3);
        for (std::size_t j = 0; j < 3; ++j) {
            std::set<std::size_t> strata;
            for (std::size_t i = 0; i < samples; ++i) {
                // The plan is stored sample by sample, with the inputs of one sample next to each
                // other.
                const Probability u = plan[i * 3 + j];
                EXPECT_NEAR(u.p + u.q, 1.0, 1e-15);
                // The stratum is the whole part of p times the number of samples: 0.30 with 7
                // samples gives 2. As many different strata as samples means that none is hit
                // twice.
                strata.insert(static_cast<std::size_t>(std::floor(u.p * samples)));
            }
            EXPECT_EQ(strata.size(), samples) << "samples " << samples << " input " << j;
        }
    }
}

TEST(LatinHypercube, InputsAreShuffledIndependentlyAndTheSeedMatters) {
    const std::vector<Probability> plan = latin_hypercube(1, 100, 2);
    const std::vector<Probability> other = latin_hypercube(2, 100, 2);
    int same_stratum = 0;
    int same_as_other_seed = 0;
    for (std::size_t i = 0; i < 100; ++i) {
        same_stratum += std::floor(plan[2 * i].p * 100) == std::floor(plan[2 * i + 1].p * 100);
        same_as_other_seed += plan[2 * i].p == other[2 * i].p;
    }
    // Independent shuffles share about 1 stratum in 100 on average; identical ones would share all
    // 100.
    EXPECT_LT(same_stratum, 10);
    EXPECT_EQ(same_as_other_seed, 0);
    // Adding an input leaves the draws of the earlier ones alone.
    const std::vector<Probability> wider = latin_hypercube(1, 100, 3);
    for (std::size_t i = 0; i < 100; ++i)
        EXPECT_EQ(wider[3 * i + 1].p, plan[2 * i + 1].p);
}

TEST(Quantiles, NormalQuantileMatchesKnownValues) {
    const struct {
        double p;
        double z;
    } cases[] = {{0.975, 1.959963984540054},  {0.95, 1.6448536269514727},
                 {0.999, 3.0902323061678135}, {0.3, -0.5244005127080408},
                 {1e-10, -6.361340902404056}, {0.5, 0.0}};
    for (const auto& c : cases) {
        // The tolerance is relative for |z| above 1 and absolute below it, so the expected 0 at p
        // = 0.5 can be met.
        EXPECT_NEAR(normal_quantile(c.p), c.z, 1e-13 * std::max(1.0, std::fabs(c.z))) << c.p;
        EXPECT_NEAR(quantile(normal(0.0, 1.0), at(c.p)), c.z, 1e-9) << c.p;
    }
    EXPECT_NEAR(quantile(normal(24.0, 2.0), at(0.975)), 24.0 + 2.0 * 1.959963984540054, 1e-12);
}

// Doubles just below 1 lie about 1.1e-16 apart, so 1 - 1e-12 keeps only some four digits of q.
// Here p is passed as exactly 1, so only q can give the answer.
TEST(Quantiles, UpperTailUsesTheComplementWithoutLosingPrecision) {
    // q = 1e-12 cannot be held as p = 1 - 1e-12 to full precision.
    EXPECT_NEAR(quantile(normal(0.0, 1.0), {1.0, 1e-12}), 7.034483825301132, 1e-9);
}

TEST(Quantiles, UniformAndTriangularByHand) {
    EXPECT_DOUBLE_EQ(quantile(uniform(250, 500), at(0.25)), 312.5);
    // Mode at a third of the range: below it min + sqrt(p w (c - a)), above max - sqrt(q w (b -
    // c)).
    EXPECT_DOUBLE_EQ(quantile(triangle(75, 150, 300), at(0.25)), 139.9519052838329);
    // Above the mode: 300 - sqrt(0.5 * 225 * 150) = 300 - 129.90 = 170.10.
    EXPECT_DOUBLE_EQ(quantile(triangle(75, 150, 300), at(0.5)), 170.0961894323342);
    // Exactly at the mode both branches meet: 75 + sqrt(75 * 75) = 150.
    EXPECT_DOUBLE_EQ(quantile(triangle(75, 150, 300), at(1.0 / 3.0)), 150.0);
    // A range without width must give its single value and not divide by zero.
    EXPECT_DOUBLE_EQ(quantile(triangle(5, 5, 5), at(0.7)), 5.0);
    // With the mode at the minimum only the upper branch is left: 1 - sqrt(0.25) = 0.5.
    EXPECT_DOUBLE_EQ(quantile(triangle(0, 0, 1), at(0.75)), 0.5);
}

TEST(Quantiles, TruncationMapsIntoTheKeptRangeOfTheDistributionFunction) {
    // Median of N(0, 1) between 1 and 2: the quantile of (Phi(1) + Phi(2)) / 2.
    EXPECT_NEAR(quantile(normal(0, 1, 1.0, 2.0), at(0.5)), 1.336440347745247, 1e-12);
    // Far in the tail, where Phi(10) rounds to 1: median of N(0, 1) above 10.
    EXPECT_NEAR(quantile(normal(0, 1, 10.0), at(0.5)), 10.068411836180497, 1e-9);
    // Mirror image of the case above 10, now in the lower tail.
    EXPECT_NEAR(quantile(normal(0, 1, {}, -10.0), at(0.5)), -10.068411836180497, 1e-9);
    EXPECT_NEAR(truncated_mass(normal(24, 2, 24.0)), 0.5, 1e-15);
    // The mass beyond 40 standard deviations is smaller than the smallest double, so it comes out
    // as 0.
    EXPECT_DOUBLE_EQ(truncated_mass(normal(0, 1, 40.0, 41.0)), 0.0);

    const UncertainInput kept = normal(24, 2, 23.0, 25.5);
    // The ends 1e-300 and 1.0 test that rounding does not push a value outside the limits.
    for (const double p : {1e-300, 0.001, 0.5, 0.999, 1.0}) {
        const double x = quantile(kept, at(p));
        EXPECT_GE(x, 23.0);
        EXPECT_LE(x, 25.5);
    }
    EXPECT_NEAR(quantile(kept, at(1e-12)), 23.0, 1e-9);
}

TEST(SampleValues, FollowThePlanThroughEachInputsOwnDistribution) {
    const std::vector<UncertainInput> inputs{uniform(0, 10), normal(24, 2, 0.0)};
    const std::vector<Probability> plan = latin_hypercube(9, 50, 2);
    const std::vector<double> values = sample_values(9, 50, inputs);
    ASSERT_EQ(values.size(), 100u);
    for (std::size_t i = 0; i < 50; ++i) {
        // Compared exactly: the same seed, sample count and number of inputs must lead to the same
        // plan inside sample_values().
        EXPECT_EQ(values[2 * i], quantile(inputs[0], plan[2 * i]));
        EXPECT_EQ(values[2 * i + 1], quantile(inputs[1], plan[2 * i + 1]));
    }
}

} // namespace
} // namespace quarvelix::uncertainty
