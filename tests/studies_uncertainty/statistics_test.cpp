/*
 * Checks percentiles, summaries, Wilson intervals, ranks and rank correlation against numbers that
 * can be worked out by hand. Percentiles interpolate linearly over positions 0 to n - 1, and
 * Spearman's coefficient is the correlation of ranks in which ties share their average. The tests
 * share no state and can run in any order.
 */
#include "studies/uncertainty/statistics.hpp"

#include <gtest/gtest.h>

namespace quarvelix::uncertainty {
namespace {

TEST(Statistics, PercentilesInterpolateBetweenOrderStatistics) {
    const std::vector<double> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Position p x 9: 0.45, 4.5, 8.55.
    EXPECT_DOUBLE_EQ(percentile(ten, 5), 1.45);
    EXPECT_DOUBLE_EQ(percentile(ten, 50), 5.5);
    EXPECT_DOUBLE_EQ(percentile(ten, 95), 9.55);
    EXPECT_DOUBLE_EQ(percentile(ten, 0), 1.0);
    EXPECT_DOUBLE_EQ(percentile(ten, 100), 10.0);
    // Position 0.05 x 1 between 300 and 500 gives 300 + 0.05 x 200 = 310. A single value has no
    // neighbour to interpolate towards and is returned as it is.
    const std::vector<double> two{300, 500};
    EXPECT_DOUBLE_EQ(percentile(two, 5), 310.0);
    EXPECT_DOUBLE_EQ(percentile(std::vector<double>{42}, 95), 42.0);
}

TEST(Statistics, SummaryOfAHandWorkedSample) {
    // Unsorted on purpose; sd = sqrt(82.5 / 9).
    const Summary s = summarize({7, 3, 10, 1, 5, 9, 2, 8, 4, 6});
    EXPECT_EQ(s.n, 10u);
    EXPECT_DOUBLE_EQ(s.mean, 5.5);
    EXPECT_DOUBLE_EQ(s.sd, 3.0276503540974917);
    EXPECT_DOUBLE_EQ(s.p5, 1.45);
    EXPECT_DOUBLE_EQ(s.p50, 5.5);
    EXPECT_DOUBLE_EQ(s.p95, 9.55);
    EXPECT_DOUBLE_EQ(s.min, 1.0);
    EXPECT_DOUBLE_EQ(s.max, 10.0);
    // An empty sample is accepted and reports a count of zero.
    EXPECT_EQ(summarize({}).n, 0u);
}

TEST(Statistics, WilsonIntervalAgainstWorkedValues) {
    // At k = 0 the lower bound is 0 and the upper is z^2 / (n + z^2) = 3.8415 / 13.8415; at k = n
    // the upper bound is 1.
    const struct {
        std::size_t k, n;
        double lower, upper;
    } cases[] = {{973, 1000, 0.9610012692469598, 0.981378617225705},
                 {0, 10, 0.0, 0.2775327998628892},
                 {7, 7, 0.6456695649333126, 1.0}};
    for (const auto& c : cases) {
        const Interval interval = wilson_interval(c.k, c.n);
        EXPECT_NEAR(interval.lower, c.lower, 1e-15) << c.k << "/" << c.n;
        EXPECT_NEAR(interval.upper, c.upper, 1e-15) << c.k << "/" << c.n;
    }
}

TEST(Statistics, AverageRanksShareTies) {
    // The two values of 30 hold places 4 and 5 and both get 4.5. Ranks start at 1 and are returned
    // in input order.
    EXPECT_EQ(average_ranks({10, 30, 20, 30, 5}), (std::vector<double>{2, 4.5, 3, 4.5, 1}));
    EXPECT_EQ(average_ranks({7, 7, 7}), (std::vector<double>{2, 2, 2}));
}

TEST(Statistics, SpearmanAgainstWorkedValues) {
    // A side without spread would make the formula 0 / 0; the expected result is then 0.
    const struct {
        std::vector<double> x, y;
        double rho;
    } cases[] = {
        // Ranks of y: 1, 2, 3.5, 5, 3.5; sum of products 8, squares 10 and 9.5.
        {{1, 2, 3, 4, 5}, {5, 6, 7, 8, 7}, 0.8207826816681233},
        {{1, 2, 3, 4}, {40, 30, 20, 10}, -1.0},
        {{1, 2, 3, 4}, {1, 8, 27, 64}, 1.0}, // monotone, not linear
        {{1, 2, 3}, {5, 5, 5}, 0.0},         // constant side
        {{4, 4}, {1, 2}, 0.0},
        {{1}, {2}, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(spearman(c.x, c.y), c.rho, 1e-15);
}

} // namespace
} // namespace quarvelix::uncertainty
