#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace quarvelix::uncertainty {

// Counts of values rounded to whole bins (bin = nearest whole multiple of the width). Only
// pages of 256 bins that hold a value take memory, so a histogram costs what its spread costs,
// not what the number of samples costs. Histograms merge exactly: counts add.
class BinnedCounts {
public:
    void add(std::int64_t bin, std::uint32_t count = 1);
    void merge(const BinnedCounts& other);
    std::uint64_t total() const { return total_; }
    // The bin of the k-th smallest value (0-based, k < total()).
    std::int64_t bin_at_rank(std::uint64_t k) const;
    // Every bin holding a value, ascending.
    void
    for_each_bin(const std::function<void(std::int64_t bin, std::uint32_t count)>& visit) const;
    std::size_t page_count() const { return pages_.size(); }
    bool operator==(const BinnedCounts& other) const;

private:
    static constexpr int kPageBits = 8;
    static constexpr std::int64_t kPageSize = std::int64_t{1} << kPageBits;
    struct Page {
        std::int64_t index = 0;
        std::uint64_t total = 0;
        std::array<std::uint32_t, kPageSize> counts{};
    };
    Page& page_for(std::int64_t index);

    std::vector<Page> pages_; // ascending by index
    std::uint64_t total_ = 0;
};

// Percentile bands of the smoke-free height (1 cm bins) and the layer temperature (0.1 degC
// bins) per stored sample time. A percentile is the one of the summary table (linear
// interpolation at position p x (n - 1)) taken over the bin values, i.e. over every value
// rounded to its nearest bin, so it is within half a bin of the exact one.
// One sample's series for the bands; index k = stored sample k.
struct BandSeries {
    std::vector<double> smoke_free_height_m;
    std::vector<double> layer_temperature_c;
};

class BandHistograms {
public:
    static constexpr int kHeightBinsPerMetre = 100;
    static constexpr int kTemperatureBinsPerDegree = 10;

    // Adds one sample's series (index k = stored sample k); values that are not finite are
    // left out.
    void add(const std::vector<double>& smoke_free_height_m,
             const std::vector<double>& layer_temperature_c);
    // The same for many samples, time by time, so each time's histogram is fetched into the
    // cache once per batch rather than once per sample.
    void add(const std::vector<BandSeries>& batch);
    // One series that `count` samples share, as if it were added `count` times.
    void add(const BandSeries& sample, std::uint32_t count);
    void merge(const BandHistograms& other);
    std::size_t times() const { return height_.size(); }
    const BinnedCounts& height(std::size_t k) const { return height_[k]; }
    const BinnedCounts& temperature(std::size_t k) const { return temperature_[k]; }
    BinnedCounts& height(std::size_t k) { return height_[k]; }
    BinnedCounts& temperature(std::size_t k) { return temperature_[k]; }
    void resize(std::size_t times);
    bool operator==(const BandHistograms& other) const = default;

private:
    std::vector<BinnedCounts> height_;
    std::vector<BinnedCounts> temperature_;
};

// The bin nearest to value x bins_per_unit (far values are held at +-2^52 bins).
std::optional<std::int64_t> bin_of(double value, int bins_per_unit);

// Percentile of a histogram in the unit of its values; none when it is empty.
std::optional<double> band_percentile(const BinnedCounts& counts, int percent, int bins_per_unit);

} // namespace quarvelix::uncertainty
