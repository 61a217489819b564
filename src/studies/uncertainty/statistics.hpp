#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarvelix::uncertainty {

// Linear interpolation between order statistics at position percent/100 x (n - 1); the
// position is taken in whole hundredths so p5 of 1000 values is x[49] + 0.95 (x[50] - x[49])
// with no rounding noise in the fraction. `at(k)` gives the k-th smallest value (0-based).
template <typename OrderStatistic>
double percentile_at(std::size_t n, int percent, const OrderStatistic& at) {
    const auto scaled = static_cast<std::uint64_t>(percent) * (n - 1);
    const std::size_t lower = scaled / 100;
    const std::uint64_t hundredths = scaled % 100;
    const double low = at(lower);
    if (hundredths == 0)
        return low;
    return low + (static_cast<double>(hundredths) / 100.0) * (at(lower + 1) - low);
}

// Percentile of values sorted ascending (n >= 1).
double percentile(const std::vector<double>& sorted, int percent);

struct Summary {
    std::size_t n = 0;
    double mean = 0.0;
    double sd = 0.0; // with n - 1; only meaningful when n >= 2
    double p5 = 0.0;
    double p50 = 0.0;
    double p95 = 0.0;
    double min = 0.0;
    double max = 0.0;
};

// Summary of the values in the order given (the sums run in that order).
Summary summarize(const std::vector<double>& values);

struct Interval {
    double lower = 0.0;
    double upper = 0.0;
};

// Wilson's 95 % score interval of `successes` out of `n` (n >= 1).
Interval wilson_interval(std::size_t successes, std::size_t n);

// Ranks 1..n, tied values sharing their average rank.
std::vector<double> average_ranks(const std::vector<double>& values);

// Spearman's rank correlation: the Pearson correlation of the average ranks; 0 when either
// side is constant or there are fewer than two pairs.
double spearman(const std::vector<double>& x, const std::vector<double>& y);

} // namespace quarvelix::uncertainty
