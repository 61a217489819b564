#pragma once

#include "engine/engine.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace quarvelix {

struct Project;

using Samples = std::vector<engine::Sample>;
// Shared so that a chart or a file being written keeps its samples while the store lets them go.
using SharedSamples = std::shared_ptr<const Samples>;

// What the engine read for a run: enough to make its samples again.
struct RunInputs {
    engine::Scenario scenario;
    engine::SprinklerData sprinkler;
    engine::AdjacentSpace space;
};

using Extremes = std::array<double, engine::kSlots>;

// A finished run as the store takes it. It is made on the thread that ran the engine, so that
// samples nothing will read are let go there and then, before the next run fills memory.
struct FinishedRun {
    std::shared_ptr<const RunInputs> inputs; // null: samples from elsewhere, always kept
    int stored = 0;
    // Over samples 1 .. stored-1 of slots 1 to 13, starting from 0.
    Extremes max{};
    Extremes min{};
    SharedSamples samples; // null when not kept
};

FinishedRun finish_run(RunInputs inputs, Samples samples, int stored, bool keep_samples);
// Samples that were not calculated here (read from a file, made up by a test): kept for good.
FinishedRun given_run(Samples samples, int stored);

// The time series of the calculated variants, read by the charts, the report and the output
// files. A run is named by a key in its column's hidden result rows, so its series goes
// wherever those rows go (column commands, paste, undo and redo) and is gone once the results
// are cleared. It is given out only while the column's results belong to its inputs: a curve
// never stays behind at a column that now holds another variant or changed input.
//
// A series takes 200 kB and a project may hold thousands: only the series of the last runs
// calculated are kept, and those of the runs read last; the others are calculated again from
// their inputs when read. The engine gives the same samples for the same inputs, so a series
// read back is the one calculated.
class SeriesStore {
public:
    static constexpr std::size_t default_kept_series = 320; // 64 MB
    // Series made again when read, as many as a chart draws: a chart redrawn does not run its
    // engines again, and reading every variant in turn does not push out the series kept from
    // the calculation.
    static constexpr std::size_t kept_reread_series = 160;

    explicit SeriesStore(std::size_t kept_series = default_kept_series);
    // A copy shares the samples kept: they never change.
    SeriesStore(const SeriesStore& other);
    SeriesStore& operator=(const SeriesStore& other);
    ~SeriesStore() = default;

    // Names `run` in the result rows of `column`. The running extremes carry over from the run
    // the column still shows.
    void store(Project& project, int column, FinishedRun run);

    // Never null; empty when the column shows no run. May run the engine: safe to call from
    // several threads at once, as long as nothing stores or releases meanwhile.
    SharedSamples series(const Project& project, int column) const;
    int samples_per_variant(const Project& project, int column) const;
    const Extremes& series_max(const Project& project, int column) const;
    const Extremes& series_min(const Project& project, int column) const;

    // Forgets the runs that no column of the project names any more.
    void release_unnamed(const Project& project);
    // Forgets every run, as for another project. Keys are not given out again.
    void forget_all();
    std::size_t run_count() const { return runs_.size(); }
    std::size_t kept_series() const { return calculated_.limit; }
    // The series held in memory now.
    std::size_t kept_count() const;

private:
    struct Run {
        std::shared_ptr<const RunInputs> inputs;
        SharedSamples given; // the samples of a run without inputs
        int stored = 0;
        Extremes max{};
        Extremes min{};
    };
    // Series in the order of their last use, the oldest let go first.
    struct Recent {
        std::size_t limit = 0;
        std::vector<std::pair<std::uint64_t, SharedSamples>> entries;
        SharedSamples use(std::uint64_t key);
        void add(std::uint64_t key, SharedSamples samples);
    };
    const Run* named_run(const Project& project, int column) const;
    const Run* run_of(const Project& project, int column) const;
    SharedSamples kept(std::uint64_t key) const;

    std::map<std::uint64_t, Run> runs_;
    std::uint64_t next_key_ = 1;
    mutable std::mutex kept_lock_;
    Recent calculated_;
    mutable Recent reread_;
};

} // namespace quarvelix
