/*
 * Checks how values are counted in bins and how percentiles are read back from those counts. A
 * value is multiplied by a number of bins per unit and rounded, and a percentile is divided by the
 * same number again, so both calls must use the same scale. Histograms keep one count per moment
 * and quantity, and merging them must equal adding every series to one.
 */
#include "studies/uncertainty/bands.hpp"

#include "studies/uncertainty/statistics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarvelix::uncertainty {
namespace {

TEST(Bands, ValuesRoundToTheNearestBin) {
    // 0.29 * 100 is just under 29 in floating point, so cutting off the decimals would give 28.
    EXPECT_EQ(bin_of(0.29, 100), 29);
    EXPECT_EQ(bin_of(12.344, 100), 1234);
    EXPECT_EQ(bin_of(12.346, 100), 1235);
    // -2.6 rounds to -3, whereas cutting off would give -2.
    EXPECT_EQ(bin_of(-0.26, 10), -3);
    EXPECT_EQ(bin_of(0.0, 10), 0);
    EXPECT_EQ(bin_of(std::numeric_limits<double>::quiet_NaN(), 10), std::nullopt);
    EXPECT_EQ(bin_of(std::numeric_limits<double>::infinity(), 10), std::nullopt);
    // Huge finite values are held at 2^52 instead of overflowing the integer.
    EXPECT_EQ(bin_of(1e300, 10), std::int64_t{1} << 52);
}

TEST(Bands, PercentileIsTheSummaryPercentileOfTheBinnedValues) {
    BinnedCounts counts;
    std::vector<double> binned;
    // Spread over several pages, negative bins included, with repeats.
    for (int k = 0; k < 997; ++k) {
        // Values run from -3 to below 37, so at most 401 bins take the 997 values.
        const double value = -3.0 + std::fmod(k * 7.31, 40.0);
        const std::int64_t bin = *bin_of(value, 10);
        counts.add(bin);
        binned.push_back(static_cast<double>(bin));
    }
    // The percentile of the plain list is taken from sorted values; the counts were filled
    // unsorted.
    std::sort(binned.begin(), binned.end());
    EXPECT_EQ(counts.total(), 997u);
    EXPECT_GT(counts.page_count(), 1u);
    for (const int percent : {0, 5, 50, 95, 100})
        EXPECT_DOUBLE_EQ(*band_percentile(counts, percent, 10), percentile(binned, percent) / 10)
            << percent;
    EXPECT_EQ(band_percentile(BinnedCounts{}, 50, 10), std::nullopt);
}

TEST(Bands, HistogramsMergeByAddingCounts) {
    const std::vector<double> a_height{10.0, 9.5, 8.01};
    const std::vector<double> a_temp{20.0, 35.04, 60.0};
    const std::vector<double> b_height{10.0, 9.0};
    const std::vector<double> b_temp{20.0, std::numeric_limits<double>::quiet_NaN()};

    BandHistograms together;
    together.add(a_height, a_temp);
    together.add(b_height, b_temp);
    BandHistograms first;
    first.add(b_height, b_temp);
    BandHistograms second;
    second.add(a_height, a_temp);
    // `first` knows two moments and `second` three, so merging also has to extend the shorter one.
    first.merge(second);
    EXPECT_EQ(first, together);

    ASSERT_EQ(together.times(), 3u);
    EXPECT_EQ(together.height(0).total(), 2u);
    EXPECT_EQ(together.temperature(1).total(), 1u); // not-a-number left out
    EXPECT_EQ(together.height(2).total(), 1u);
    // Bins 950 and 900 have their median halfway at 925, which is 9.25 at 100 bins per unit.
    EXPECT_DOUBLE_EQ(*band_percentile(together.height(1), 50, 100), 9.25);
    // 35.04 falls in bin 350, so the percentile gives 35.0 and not the original value.
    EXPECT_DOUBLE_EQ(*band_percentile(together.temperature(1), 50, 10), 35.0);
}

} // namespace
} // namespace quarvelix::uncertainty
