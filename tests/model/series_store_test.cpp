/*
 * Checks that a series store gives the same answers whether it kept a variant's samples or has to
 * calculate them again when they are read. Five differing halls are calculated into stores with
 * different limits, and a store with the default limit supplies the expected series. Reads go
 * through the project, because its results name the run a series belongs to; once they are
 * cleared, the store can let that run go. Further tests cover the limit on series read again,
 * reading from several threads, and samples still held after their run is gone.
 */
#include "model/series_store.hpp"

#include "input/catalogue.hpp"
#include "model/calculate.hpp"
#include "model/parallel.hpp"
#include "project_fixture.hpp"

#include <gtest/gtest.h>

namespace quarvelix {
namespace {

using testing::set_variant;

// Must stay above the 2 series kept in the first test, or nothing would be made again, and within
// kept_reread_series for the second.
constexpr int variants = 5;

// Halls that differ in fire, exhaust and sprinklers, so that no two series are alike.
Project varied_halls() {
    Project project;
    // Growth times run from 75 s to 375 s. Only columns 2 and 4 get vents, inlets and exhaust
    // points; the others get empty cells.
    for (int c = 1; c <= variants; ++c)
        set_variant(project, c, QStringLiteral("V%1").arg(c),
                    {{row::growth_time, QString::number(75 * c)},
                     {row::vent_area, c % 2 == 0 ? QStringLiteral("20") : QString()},
                     {row::inlet_area, c % 2 == 0 ? QStringLiteral("30") : QString()},
                     {row::exhaust_points, c % 2 == 0 ? QStringLiteral("4") : QString()}});
    return project;
}

struct Calculated {
    Project project = varied_halls();
    SeriesStore store;
    RecordingMessages messages;

    explicit Calculated(std::size_t kept) : store(kept) {
        // Twice, so that the extremes carried over from the run before are compared too.
        for (int round = 0; round < 2; ++round) {
            // Without this the second round would find results that still belong and calculate
            // nothing.
            mark_all_for_recalculation(project);
            calculate_all_variants(project, store, messages);
        }
    }
};

void expect_same_series(const Calculated& kept, const Calculated& remade, int column) {
    SCOPED_TRACE(column);
    const SharedSamples expected = kept.store.series(kept.project, column);
    // Keeps two empty series from passing as equal.
    ASSERT_EQ(expected->size(), 1801u);
    // Compares the samples themselves, since the two stores hold separate copies.
    EXPECT_EQ(*remade.store.series(remade.project, column), *expected);
    EXPECT_EQ(remade.store.samples_per_variant(remade.project, column),
              kept.store.samples_per_variant(kept.project, column));
    EXPECT_EQ(remade.store.series_max(remade.project, column),
              kept.store.series_max(kept.project, column));
    EXPECT_EQ(remade.store.series_min(remade.project, column),
              kept.store.series_min(kept.project, column));
}

// Whether a series was kept or is calculated again when read must not show in any output.
TEST(SeriesStore, SeriesMadeAgainAreTheSeriesCalculated) {
    const Calculated all(SeriesStore::default_kept_series);
    for (const std::size_t kept : {std::size_t{0}, std::size_t{2}}) {
        SCOPED_TRACE(kept);
        const Calculated some(kept);
        // Counted before the first read, because series made again while reading are kept and
        // counted too.
        EXPECT_EQ(some.store.kept_count(), kept) << "only the last runs keep their samples";
        for (int c = 1; c <= variants; ++c)
            expect_same_series(all, some, c);
        // Ten calculations leave five runs: a run stays known after its samples are dropped, and
        // the second round adds none.
        EXPECT_EQ(some.store.run_count(), static_cast<std::size_t>(variants));
    }
}

TEST(SeriesStore, SeriesReadAgainAreKeptWithinTheirLimit) {
    const Calculated none(0);
    const SharedSamples first = none.store.series(none.project, 1);
    // Not dereferenced: an equal copy would not do, it has to be the very samples of the first
    // read.
    EXPECT_EQ(none.store.series(none.project, 1), first) << "read again: the same samples";
    for (int round = 0; round < 3; ++round)
        for (int c = 1; c <= variants; ++c)
            none.store.series(none.project, c);
    EXPECT_EQ(none.store.kept_count(), static_cast<std::size_t>(variants));
    EXPECT_LE(none.store.kept_count(), SeriesStore::kept_reread_series);
}

// The output files are formatted on all cores, each reading its own variants.
TEST(SeriesStore, ReadersOnSeveralThreadsGetTheSeriesCalculated) {
    const Calculated all(SeriesStore::default_kept_series);
    const Calculated none(0);
    // Two slots for each variant: i = 0 and i = 5 both read column 1. Each task writes only its
    // own slot, so the vector needs no lock.
    std::vector<SharedSamples> read(2 * variants);
    parallel_for(read.size(), 2, [&](std::size_t i) {
        read[i] = none.store.series(none.project, 1 + static_cast<int>(i) % variants);
    });
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(*read[i], *all.store.series(all.project, 1 + static_cast<int>(i) % variants));
}

TEST(SeriesStore, SamplesHeldByAReaderOutliveTheRunsLetGo) {
    Calculated calculated(1);
    const SharedSamples held = calculated.store.series(calculated.project, variants);
    // Copied before the release, to have something to compare the held samples with afterwards.
    const Samples copy = *held;
    for (int c = 1; c <= variants; ++c)
        calculated.project.clear_results(c);
    // No result names a run any more, so all five go, with the samples the store kept.
    calculated.store.release_unnamed(calculated.project);
    EXPECT_EQ(calculated.store.run_count(), 0u);
    EXPECT_EQ(calculated.store.kept_count(), 0u);
    EXPECT_EQ(*held, copy);
    // A variant without results gives an empty series that can still be dereferenced.
    EXPECT_TRUE(calculated.store.series(calculated.project, variants)->empty());
}

} // namespace
} // namespace quarvelix
