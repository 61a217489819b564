#pragma once

#include "engine/engine.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace quarvelix {

struct Project;

// The time series of the calculated variants, read by the charts and the report. A run is
// named by a key in its column's hidden result rows, so its series goes wherever those rows
// go (column commands, paste, undo and redo) and is gone once the results are cleared. It is
// given out only while the column's results belong to its inputs: a curve never stays behind
// at a column that now holds another variant or changed input.
class SeriesStore {
public:
    using Extremes = std::array<double, engine::kSlots>;

    // Takes the samples of a run of `column` and names it in the column's result rows;
    // samples_per_variant becomes `stored`. The running extremes of slots 1 to 13 over
    // samples i >= 1 carry over from the run the column still shows.
    void store(Project& project, int column, std::vector<engine::Sample> samples, int stored);

    const std::vector<engine::Sample>& series(const Project& project, int column) const;
    int samples_per_variant(const Project& project, int column) const;
    const Extremes& series_max(const Project& project, int column) const;
    const Extremes& series_min(const Project& project, int column) const;

    // Forgets the runs that no column of the project names any more.
    void release_unnamed(const Project& project);
    std::size_t run_count() const { return runs_.size(); }

private:
    struct Run {
        std::vector<engine::Sample> samples;
        int stored = 0;
        Extremes max{};
        Extremes min{};
    };
    const Run* named_run(const Project& project, int column) const;
    const Run* run_of(const Project& project, int column) const;

    std::map<std::uint64_t, Run> runs_;
    std::uint64_t next_key_ = 1;
};

} // namespace quarvelix
