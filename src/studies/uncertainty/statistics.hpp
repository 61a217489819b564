#pragma once

#include "studies/study_model.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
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

// The summary of event times over the valid samples, an event that did not happen counting as
// censored above every instant: what cannot be known from the instants alone stays empty.
struct TimeSummary {
    std::size_t n = 0;           // valid samples
    std::size_t not_reached = 0; // of which without the event
    std::optional<double> mean;  // empty when an event did not happen
    std::optional<double> sd;    // with n - 1; needs two instants and every event
    std::optional<double> p5;    // empty when its interpolation touches a sample without it
    std::optional<double> p50;
    std::optional<double> p95;
    std::optional<double> min; // empty only when no sample has the event
    std::optional<double> max; // empty when an event did not happen
};
TimeSummary summarize_times(const std::vector<EventTime>& times);

// The percentile at `percent` of n values of which the first `known` (ascending) are known and
// the rest lie above them; none when the interpolation needs one of the rest.
std::optional<double> censored_percentile(const std::vector<double>& known, std::size_t n,
                                          int percent);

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
