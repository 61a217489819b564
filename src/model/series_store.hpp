#pragma once

#include "engine/engine.hpp"

#include <array>
#include <vector>

namespace quarvelix {

// The time series of the calculated variants, read by the charts and the report. Every
// variant column keeps its own series.
class SeriesStore {
public:
    using Extremes = std::array<double, engine::kSlots>;

    SeriesStore();

    // Takes the samples of a run; samples_per_variant becomes `stored`. The running extremes
    // of slots 1 to 13 over samples i >= 1 are kept across calculations.
    void store(int column, std::vector<engine::Sample> samples, int stored);

    const std::vector<engine::Sample>& series(int column) const;
    int samples_per_variant(int column) const;
    const Extremes& series_max(int column) const;
    const Extremes& series_min(int column) const;

private:
    std::vector<std::vector<engine::Sample>> series_;
    std::vector<int> samples_per_variant_;
    std::vector<Extremes> max_;
    std::vector<Extremes> min_;
};

} // namespace quarvelix
