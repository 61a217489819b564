/*
 * Summarises study results: moments and percentiles of plain values, the same for event times that
 * may be missing, a confidence interval for a proportion and a rank correlation. Percentiles go
 * through percentile_at on ascending data, so the summaries sort a copy first. A missing time
 * counts as larger than every known one, which still allows the lower percentiles to be
 * determined.
 */
#include "studies/uncertainty/statistics.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quarvelix::uncertainty {

namespace {

// The normal 97.5 % quantile.
constexpr double kZ95 = 1.959963984540054;

// Divides by the number of values, so callers must exclude an empty vector.
double mean_of(const std::vector<double>& values) {
    double sum = 0.0;
    for (const double v : values)
        sum += v;
    return sum / static_cast<double>(values.size());
}

} // namespace

double percentile(const std::vector<double>& sorted, int percent) {
    return percentile_at(sorted.size(), percent, [&](std::size_t k) { return sorted[k]; });
}

// No values give a summary of zeros with n = 0. A single value keeps sd 0 and is itself every
// percentile.
Summary summarize(const std::vector<double>& values) {
    Summary summary;
    summary.n = values.size();
    if (values.empty())
        return summary;
    summary.mean = mean_of(values);
    if (values.size() >= 2) {
        double squares = 0.0;
        for (const double v : values)
            squares += (v - summary.mean) * (v - summary.mean);
        summary.sd = std::sqrt(squares / static_cast<double>(values.size() - 1));
    }
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    summary.p5 = percentile(sorted, 5);
    summary.p50 = percentile(sorted, 50);
    summary.p95 = percentile(sorted, 95);
    summary.min = sorted.front();
    summary.max = sorted.back();
    return summary;
}

std::optional<double> censored_percentile(const std::vector<double>& known, std::size_t n,
                                          int percent) {
    // Tested first because n - 1 would wrap round for n = 0.
    if (n == 0)
        return std::nullopt;
    const auto scaled = static_cast<std::uint64_t>(percent) * (n - 1);
    // The highest order statistic the interpolation reads. The median of 10 values lies at
    // position 4.5 and needs elements 4 and 5, so with only 5 known values there is no answer; at
    // a whole position the element above is not needed.
    const std::size_t highest = scaled / 100 + (scaled % 100 == 0 ? 0 : 1);
    if (highest >= known.size())
        return std::nullopt;
    return percentile_at(n, percent, [&](std::size_t k) { return known[k]; });
}

TimeSummary summarize_times(const std::vector<EventTime>& times) {
    TimeSummary summary;
    summary.n = times.size();
    std::vector<double> reached;
    for (const EventTime time : times) {
        if (time.reached())
            reached.push_back(time.value());
    }
    summary.not_reached = times.size() - reached.size();
    if (reached.empty())
        return summary;
    // Mean, sd and maximum depend on every time, so one missing event leaves them empty. This runs
    // before the sort because summarize adds in the order it is given.
    if (summary.not_reached == 0) {
        const Summary whole = summarize(reached);
        summary.mean = whole.mean;
        if (whole.n >= 2)
            summary.sd = whole.sd;
        summary.max = whole.max;
    }
    std::sort(reached.begin(), reached.end());
    summary.p5 = censored_percentile(reached, summary.n, 5);
    summary.p50 = censored_percentile(reached, summary.n, 50);
    summary.p95 = censored_percentile(reached, summary.n, 95);
    // Holds even when events are missing, as those count as later than this one.
    summary.min = reached.front();
    return summary;
}

// Stays informative at the extremes: 0 successes out of 10 give 0 to about 0.28 rather than an
// interval of zero width. The limits to 0 and 1 absorb rounding.
Interval wilson_interval(std::size_t successes, std::size_t n) {
    const auto count = static_cast<double>(n);
    const double p = static_cast<double>(successes) / count;
    const double z2 = kZ95 * kZ95;
    const double denominator = 1.0 + z2 / count;
    const double centre = (p + z2 / (2.0 * count)) / denominator;
    const double half =
        kZ95 / denominator * std::sqrt(p * (1.0 - p) / count + z2 / (4.0 * count * count));
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// Sorts indices instead of values, so that each rank can be written back to its original position.
// The values 3, 1, 3 get ranks 2.5, 1 and 2.5.
std::vector<double> average_ranks(const std::vector<double>& values) {
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<double> ranks(values.size());
    for (std::size_t first = 0; first < order.size();) {
        std::size_t last = first;
        while (last + 1 < order.size() && values[order[last + 1]] == values[order[first]])
            ++last;
        // Ranks first+1 .. last+1 share their mean.
        const double rank = (static_cast<double>(first + last) + 2.0) / 2.0;
        for (std::size_t k = first; k <= last; ++k)
            ranks[order[k]] = rank;
        first = last + 1;
    }
    return ranks;
}

double spearman(const std::vector<double>& x, const std::vector<double>& y) {
    if (x.size() < 2 || x.size() != y.size())
        return 0.0;
    const std::vector<double> rx = average_ranks(x);
    const std::vector<double> ry = average_ranks(y);
    const double mx = mean_of(rx);
    const double my = mean_of(ry);
    double sxy = 0.0;
    double sxx = 0.0;
    double syy = 0.0;
    for (std::size_t k = 0; k < rx.size(); ++k) {
        sxy += (rx[k] - mx) * (ry[k] - my);
        sxx += (rx[k] - mx) * (rx[k] - mx);
        syy += (ry[k] - my) * (ry[k] - my);
    }
    // If all values of a side are tied, each rank equals the mean and the sum is 0, which would
    // make the quotient 0 / 0.
    if (sxx == 0.0 || syy == 0.0)
        return 0.0;
    // Rounding can carry a perfect correlation slightly past 1 or -1.
    return std::clamp(sxy / std::sqrt(sxx * syy), -1.0, 1.0);
}

} // namespace quarvelix::uncertainty
