/*
 * Collects series values into one histogram per stored time and reads percentiles back from them.
 * A value passes through bin_of to become a whole bin, BinnedCounts files it under a page and a
 * slot, and band_percentile turns ranks back into bins and then into the value's unit. Pages stay
 * sorted by index, which lets ranks be found by walking them in order. The page totals and the
 * overall total must change together with the counts, because the rank search relies on them.
 */
#include "studies/uncertainty/bands.hpp"

#include "studies/uncertainty/statistics.hpp"

#include <algorithm>
#include <cmath>
#include <span>

namespace quarvelix::uncertainty {

namespace {

// Floor division, so negative bins land on the page below zero.
std::int64_t page_index(std::int64_t bin, int bits) {
    // The shift pairs with the mask in BinnedCounts::add: bin -3 with 8 bits gives page -1 and
    // slot 253, and -1 x 256 + 253 is -3 again.
    return bin >> bits;
}

void add_series(std::vector<BinnedCounts>& counts, std::span<const BandSeries> batch,
                std::vector<double> BandSeries::*series, int bins_per_unit,
                std::uint32_t count = 1) {
    for (std::size_t k = 0; k < counts.size(); ++k) {
        for (const BandSeries& sample : batch) {
            const std::vector<double>& values = sample.*series;
            // Series may differ in length; a short one adds nothing to the later times, so totals
            // can differ from time to time.
            if (k >= values.size())
                continue;
            if (const auto bin = bin_of(values[k], bins_per_unit))
                counts[k].add(*bin, count);
        }
    }
}

} // namespace

// Finds the page by binary search or inserts an empty one at its sorted place. An insertion can
// move the other pages, so the returned reference holds only until the next call.
BinnedCounts::Page& BinnedCounts::page_for(std::int64_t index) {
    auto found = std::lower_bound(pages_.begin(), pages_.end(), index,
                                  [](const Page& page, std::int64_t i) { return page.index < i; });
    if (found == pages_.end() || found->index != index) {
        found = pages_.insert(found, Page{});
        found->index = index;
    }
    return *found;
}

void BinnedCounts::add(std::int64_t bin, std::uint32_t count) {
    // Leaving before page_for keeps a zero count from creating a page without values.
    if (count == 0)
        return;
    Page& page = page_for(page_index(bin, kPageBits));
    page.counts[static_cast<std::size_t>(bin & (kPageSize - 1))] += count;
    page.total += count;
    total_ += count;
}

void BinnedCounts::merge(const BinnedCounts& other) {
    for (const Page& theirs : other.pages_) {
        Page& mine = page_for(theirs.index);
        for (std::size_t b = 0; b < mine.counts.size(); ++b)
            mine.counts[b] += theirs.counts[b];
        mine.total += theirs.total;
    }
    total_ += other.total_;
}

// Skips whole pages by their totals, then single bins. With page totals 3 and 5, k = 4 becomes 1
// in the second page.
std::int64_t BinnedCounts::bin_at_rank(std::uint64_t k) const {
    for (const Page& page : pages_) {
        if (k >= page.total) {
            k -= page.total;
            continue;
        }
        for (std::size_t b = 0; b < page.counts.size(); ++b) {
            if (k < page.counts[b])
                return page.index * kPageSize + static_cast<std::int64_t>(b);
            k -= page.counts[b];
        }
    }
    // Reached only when k is not below the total: gives 0 without pages, else the last slot of the
    // last page.
    return pages_.empty() ? 0 : pages_.back().index * kPageSize + kPageSize - 1;
}

void BinnedCounts::for_each_bin(
    const std::function<void(std::int64_t bin, std::uint32_t count)>& visit) const {
    for (const Page& page : pages_) {
        for (std::size_t b = 0; b < page.counts.size(); ++b) {
            if (page.counts[b] != 0)
                visit(page.index * kPageSize + static_cast<std::int64_t>(b), page.counts[b]);
        }
    }
}

bool BinnedCounts::operator==(const BinnedCounts& other) const {
    std::vector<std::pair<std::int64_t, std::uint32_t>> mine;
    std::vector<std::pair<std::int64_t, std::uint32_t>> theirs;
    for_each_bin([&](std::int64_t bin, std::uint32_t count) { mine.emplace_back(bin, count); });
    other.for_each_bin(
        [&](std::int64_t bin, std::uint32_t count) { theirs.emplace_back(bin, count); });
    return mine == theirs;
}

void BandHistograms::resize(std::size_t times) {
    // Only grows, and grows both vectors alike, so times() holds for heights and temperatures.
    if (times > height_.size()) {
        height_.resize(times);
        temperature_.resize(times);
    }
}

void BandHistograms::add(const std::vector<double>& smoke_free_height_m,
                         const std::vector<double>& layer_temperature_c) {
    add(std::vector<BandSeries>{{smoke_free_height_m, layer_temperature_c}});
}

void BandHistograms::add(const std::vector<BandSeries>& batch) {
    // The histograms must exist first, since add_series walks only the times already there.
    for (const BandSeries& sample : batch)
        resize(std::max(sample.smoke_free_height_m.size(), sample.layer_temperature_c.size()));
    add_series(height_, batch, &BandSeries::smoke_free_height_m, kHeightBinsPerMetre);
    add_series(temperature_, batch, &BandSeries::layer_temperature_c, kTemperatureBinsPerDegree);
}

void BandHistograms::add(const BandSeries& sample, std::uint32_t count) {
    resize(std::max(sample.smoke_free_height_m.size(), sample.layer_temperature_c.size()));
    const std::span<const BandSeries> one(&sample, 1);
    add_series(height_, one, &BandSeries::smoke_free_height_m, kHeightBinsPerMetre, count);
    add_series(temperature_, one, &BandSeries::layer_temperature_c, kTemperatureBinsPerDegree,
               count);
}

void BandHistograms::merge(const BandHistograms& other) {
    resize(other.times());
    for (std::size_t k = 0; k < other.times(); ++k) {
        height_[k].merge(other.height_[k]);
        temperature_[k].merge(other.temperature_[k]);
    }
}

std::optional<std::int64_t> bin_of(double value, int bins_per_unit) {
    const double scaled = value * bins_per_unit;
    // Testing the product also leaves out a finite value whose multiplication overflows.
    if (!std::isfinite(scaled))
        return std::nullopt;
    constexpr double limit = 0x1p52;
    // The clamp keeps llround within its integer range. A height of 1.234 m at 100 bins per metre
    // scales to 123.4 and lands in bin 123.
    return std::llround(std::clamp(scaled, -limit, limit));
}

std::optional<double> band_percentile(const BinnedCounts& counts, int percent, int bins_per_unit) {
    if (counts.total() == 0)
        return std::nullopt;
    // Works in bins and divides once at the end: a result of 123.5 bins at 100 per metre is 1.235
    // m.
    const double bins = percentile_at(counts.total(), percent, [&](std::uint64_t k) {
        return static_cast<double>(counts.bin_at_rank(k));
    });
    return bins / bins_per_unit;
}

} // namespace quarvelix::uncertainty
