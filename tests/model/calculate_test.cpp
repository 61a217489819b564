/*
 * Runs calculate_all_variants on small projects and checks which columns are calculated, what ends
 * a run early and when results stop belonging to their input. A run changes the project in place,
 * from result cells and flags to error list and status, and puts the curves in the series store.
 * The store finds a curve through the project's result rows, so its calls need both objects. Tests
 * about skipping run a first calculation, change something and then call calculate_all_variants
 * directly, because the helper here marks everything for recalculation. The store tests do without
 * a calculation and seal samples of their own.
 */
#include "model/calculate.hpp"

#include "input/catalogue.hpp"
#include "model/result_identity.hpp"
#include "project_fixture.hpp"

#include <gtest/gtest.h>

namespace quarvelix {
namespace {

using testing::set_shop;
using testing::set_variant;

// Project, store and messages live as long as the object, so a second calculation meets the
// results of the first.
struct Calculation {
    Project project;
    SeriesStore store;
    RecordingMessages messages;

    // Marks everything first, so variants with current results are redone as well. A test about
    // skipping has to call calculate_all_variants itself.
    CalculateOutcome calculate(unsigned threads = 0) {
        mark_all_for_recalculation(project);
        CalculateOptions options;
        options.threads = threads;
        return calculate_all_variants(project, store, messages, options);
    }
};

TEST(Calculate, WritesResultRowsSeriesAndFlagsOfEveryNamedVariant) {
    Calculation run;
    set_variant(run.project, 1, QStringLiteral("A"));
    set_variant(run.project, 3, QStringLiteral("C"), {{row::detection, QStringLiteral("nee")}});
    // An old text in the unnamed column 2 shows whether the run touches cells it has no variant
    // for.
    run.project.rekengrid.set_cell(2, row::detection_result, QStringLiteral("oud"));

    const CalculateOutcome outcome = run.calculate();

    EXPECT_EQ(outcome.end, CalculateEnd::finished);
    // These are grid columns, not positions among the named variants: column 2 is passed over and
    // 3 stays 3.
    EXPECT_EQ(outcome.calculated_columns, (std::vector<int>{1, 3}));
    EXPECT_EQ(run.project.state.status, QStringLiteral("Berekening gereed"));
    EXPECT_TRUE(run.messages.shown.isEmpty());
    EXPECT_EQ(run.project.rekengrid.cell(1, row::layer_marker), QStringLiteral("Rooklaag"));
    EXPECT_EQ(run.project.rekengrid.cell(2, row::detection_result), QStringLiteral("oud"))
        << "a column without a name keeps its cells";
    EXPECT_EQ(run.project.variant_calculated[1], 1);
    EXPECT_EQ(run.project.variant_calculated[2], 0);
    // Both ends count: samples 0 to 1800 make 1801.
    EXPECT_EQ(run.store.samples_per_variant(run.project, 3), 1801);
    EXPECT_DOUBLE_EQ((*run.store.series(run.project, 3))[1800][1], 1800.0);
    // Column 3 has detection set to "nee", and still this row is filled.
    EXPECT_FALSE(run.project.result_cell(3, row::detection_seconds).isEmpty());
}

TEST(Calculate, ParallelRunsGiveTheSameCellsAndSeriesAsOneThread) {
    Calculation serial;
    Calculation parallel;
    // Both projects get the same four inputs, which differ among themselves in vents, sprinklers
    // and a hall height of 1, so that the comparison covers several kinds of variant.
    for (Calculation* run : {&serial, &parallel}) {
        set_variant(run->project, 1, QStringLiteral("V1"));
        set_variant(run->project, 2, QStringLiteral("V2"),
                    {{row::vent_area, QStringLiteral("20")},
                     {row::inlet_area, QStringLiteral("30")},
                     {row::exhaust_points, QStringLiteral("4")}});
        set_variant(run->project, 3, QStringLiteral("V3"),
                    {{row::sprinkler, QStringLiteral("ja")},
                     {row::rti, QStringLiteral("50")},
                     {row::activation_temp, QStringLiteral("68")}});
        set_variant(run->project, 4, QStringLiteral("V4"),
                    {{row::hall_height, QStringLiteral("1")}});
    }
    serial.calculate(1);
    parallel.calculate(2);
    // The comparison is exact, without a tolerance: a result may not depend on the number of
    // threads.
    for (int c = 1; c <= 4; ++c) {
        for (int r = 31; r <= 53; ++r)
            EXPECT_EQ(serial.project.result_cell(c, r), parallel.project.result_cell(c, r));
        EXPECT_EQ(*serial.store.series(serial.project, c),
                  *parallel.store.series(parallel.project, c));
    }
    // The order of the lines is compared too, so errors must not be listed in whatever order the
    // threads finish.
    EXPECT_EQ(serial.project.errors.lines, parallel.project.errors.lines);
}

TEST(Calculate, ReportsProgressWhileTheRunsGoOnWithTheSameResults) {
    Calculation plain;
    Calculation watched;
    // Growth times run from 100 to 600, one for each column, so results that land in the wrong
    // column can show up as a difference.
    for (Calculation* run : {&plain, &watched})
        for (int c = 1; c <= 6; ++c)
            set_variant(run->project, c, QStringLiteral("V%1").arg(c),
                        {{row::growth_time, QString::number(100 * c)}});
    plain.calculate(1);
    int last_done = -1;
    int calls = 0;
    CalculateOptions options;
    // Captures by reference, so the two counters must outlive the run that calls this.
    options.progress = [&](int done, int total) {
        EXPECT_LE(done, total);
        last_done = done;
        ++calls;
    };
    // The helper has no way to pass a progress function, so the marking it does is repeated here.
    mark_all_for_recalculation(watched.project);
    calculate_all_variants(watched.project, watched.store, watched.messages, options);
    // How often progress is reported is left open; what is fixed is that it is reported and that
    // the last report says 6 done.
    EXPECT_GT(calls, 0);
    EXPECT_EQ(last_done, 6);
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(plain.project.result_cell(c, row::aset_result),
                  watched.project.result_cell(c, row::aset_result));
        EXPECT_EQ(*plain.store.series(plain.project, c), *watched.store.series(watched.project, c));
    }
}

// A run is named by a new key each time, so an unchanged key means the variant was skipped.
TEST(Calculate, ColumnsWithCurrentResultsAreSkippedUntilTheMenuIsOpened) {
    Calculation run;
    set_variant(run.project, 1, QStringLiteral("A"));
    run.calculate();
    const QString first_run = run.project.run_key(1);
    const QString detection = run.project.rekengrid.cell(1, row::detection_result);
    // Called without marking, so the results of column 1 still count as current.
    calculate_all_variants(run.project, run.store, run.messages);
    EXPECT_EQ(run.project.run_key(1), first_run);

    // A result row changed by anything but a calculation no longer belongs: done again.
    run.project.rekengrid.set_cell(1, row::detection_result, QStringLiteral("bewaard"));
    calculate_all_variants(run.project, run.store, run.messages);
    // The calculation puts its own text back over "bewaard". The cell then looks as it did after
    // the first run, which is why the key is needed to tell the runs apart.
    EXPECT_EQ(run.project.rekengrid.cell(1, row::detection_result), detection);
    const QString second_run = run.project.run_key(1);
    EXPECT_NE(second_run, first_run);

    run.calculate();
    EXPECT_NE(run.project.run_key(1), second_run) << "the opened menu redoes every variant";
}

TEST(Calculate, InputErrorsStopBeforeAnyVariant) {
    Calculation run;
    // A hall area of "abc" is caught by the input check, before any variant is read. Compare the
    // hall height "1x" further on, which gets past that check.
    set_variant(run.project, 1, QStringLiteral("A"), {{row::hall_area, QStringLiteral("abc")}});
    const CalculateOutcome outcome = run.calculate();
    EXPECT_EQ(outcome.end, CalculateEnd::input_errors);
    EXPECT_TRUE(show_error_list_after(run.project, outcome));
    EXPECT_EQ(run.project.errors.count(), 1);
    EXPECT_TRUE(run.project.rekengrid.cell(1, row::layer_marker).isEmpty());
}

// However many columns: a grid of more than 1000 once went unchecked.
TEST(Calculate, InputIsCheckedWhateverTheNumberOfColumns) {
    for (const int columns : {4, 1200}) {
        Calculation run;
        set_variant(run.project, 1, QStringLiteral("A"));
        // The last column, as columns count from 0: 3 of 4 and 1199 of 1200. It repeats the name
        // in column 1, so the check has to reach the far end to find the error.
        set_variant(run.project, columns - 1, QStringLiteral("A"));
        run.project.hidden_results.set_col_count(columns);
        const CalculateOutcome outcome = run.calculate();
        EXPECT_EQ(outcome.end, CalculateEnd::input_errors) << columns;
        // The double name gives one error line, not one for each column. The assertion also guards
        // the access to the first line below.
        ASSERT_EQ(run.project.errors.count(), 1) << columns;
        EXPECT_TRUE(run.project.errors.lines[0].message.contains(QStringLiteral("niet uniek")))
            << columns;
        EXPECT_FALSE(run.project.has_results(1)) << columns;
    }
}

TEST(Calculate, InconsistentVariantIsSkippedAndTheRunGoesOn) {
    Calculation run;
    // This level passes the check of the whole input and fails only when the variant itself is
    // examined, so it costs that variant and not the run.
    set_variant(run.project, 1, QStringLiteral("A"), {{row::escape_level, QStringLiteral("9")}});
    set_variant(run.project, 2, QStringLiteral("B"));
    run.project.rekengrid.set_cell(1, row::detection_result, QStringLiteral("oud"));

    const CalculateOutcome outcome = run.calculate();

    // An error in one variant still ends as finished; the status text and the error list are what
    // tell of it.
    EXPECT_EQ(outcome.end, CalculateEnd::finished);
    EXPECT_EQ(outcome.calculated_columns, std::vector<int>{2});
    EXPECT_EQ(run.project.errors.count(), 1);
    EXPECT_EQ(run.project.errors.lines[0].row, 26);
    // Old results of a skipped variant are removed, since they would otherwise seem to belong to
    // the new input. A column without a name, by contrast, keeps its cells.
    EXPECT_TRUE(run.project.rekengrid.cell(1, row::detection_result).isEmpty());
    EXPECT_EQ(run.project.variant_calculated[1], 0);
    EXPECT_EQ(run.project.state.status,
              QStringLiteral("Er zijn fouten in de berekening opgetreden"));
    EXPECT_TRUE(show_error_list_after(run.project, outcome));
}

// A refused hall stops the whole run, unlike an inconsistent variant: column 1 keeps its results,
// and column 3 is never reached.
TEST(Calculate, RefusedLargeHallEndsTheRunWithoutFinalStatus) {
    Calculation run;
    set_variant(run.project, 1, QStringLiteral("A"));
    set_variant(run.project, 2, QStringLiteral("Groot"),
                {{row::hall_area, QStringLiteral("16000")}});
    set_variant(run.project, 3, QStringLiteral("C"));

    const CalculateOutcome outcome = run.calculate();

    EXPECT_EQ(outcome.end, CalculateEnd::refused);
    EXPECT_EQ(outcome.calculated_columns, std::vector<int>{1});
    ASSERT_EQ(run.messages.shown.size(), 1);
    EXPECT_EQ(run.messages.shown[0],
              QStringLiteral("Variant Groot: Oppervlakte hal is groter dan 15000, dat is niet "
                             "toegestaan als er geen sprinklerinstallatie aanwezig is"));
    // The refused column has its flag at 1 though it is not among the calculated columns, so this
    // flag alone does not prove that a variant has results.
    EXPECT_EQ(run.project.variant_calculated[2], 1);
    EXPECT_EQ(run.project.variant_calculated[3], 0);
    EXPECT_TRUE(run.project.rekengrid.cell(3, row::layer_marker).isEmpty());
    EXPECT_NE(run.project.state.status, QStringLiteral("Berekening gereed"));
}

TEST(Calculate, TextThatIsNoNumberInAnUncheckedRowEndsTheRunWithAMessage) {
    Calculation run;
    set_variant(run.project, 1, QStringLiteral("A"), {{row::hall_height, QStringLiteral("1x")}});
    const CalculateOutcome outcome = run.calculate();
    // The conversion error does not leave the run as an exception: it becomes an outcome and a
    // shown message, with the offending text quoted.
    EXPECT_EQ(outcome.end, CalculateEnd::conversion_error);
    ASSERT_EQ(run.messages.shown.size(), 1);
    EXPECT_EQ(run.messages.shown[0], QStringLiteral("'1x' is geen geldige getalwaarde"));
}

TEST(Calculate, NonFiniteResultAbortsOnlyThatVariant) {
    Calculation run;
    // An empty hall area gets past the input check and fails in the calculation itself. The
    // variant is dropped with an error line, and the run goes on to column 2.
    set_variant(run.project, 1, QStringLiteral("Leeg"), {{row::hall_area, QString()}});
    set_variant(run.project, 2, QStringLiteral("B"));
    run.project.rekengrid.set_cell(1, row::detection_result, QStringLiteral("oud"));

    const CalculateOutcome outcome = run.calculate();

    EXPECT_EQ(outcome.calculated_columns, std::vector<int>{2});
    ASSERT_EQ(run.project.errors.count(), 1);
    EXPECT_EQ(run.project.errors.lines[0].message,
              QStringLiteral("Berekening afgebroken: de invoer geeft een ongeldige rekenuitkomst "
                             "in variant : Leeg"));
    // The line points at row 1 of the grid, as the result does not tell which input cell was at
    // fault.
    EXPECT_EQ(run.project.errors.lines[0].row, 1);
    EXPECT_EQ(run.project.errors.lines[0].grid, GridKind::rekengrid);
    EXPECT_TRUE(run.project.rekengrid.cell(1, row::layer_marker).isEmpty());
    EXPECT_TRUE(run.project.rekengrid.cell(1, row::detection_result).isEmpty());
    EXPECT_EQ(run.project.variant_calculated[1], 0);
}

TEST(Calculate, ChangedRoomInvalidatesExactlyTheVariantsThatNameIt) {
    Calculation run;
    set_shop(run.project, 1, QStringLiteral("Winkel"), QStringLiteral("100"));
    set_variant(run.project, 1, QStringLiteral("In winkel"),
                {{row::fire_location, QStringLiteral("Winkel")}});
    set_variant(run.project, 2, QStringLiteral("In hal"));
    run.calculate();
    ASSERT_EQ(run.project.errors.count(), 0);
    // The run itself sets the room's flag, so a later 0 means that the room has to be looked at
    // again.
    EXPECT_EQ(run.project.space_checked[1], 1);

    // Only the flag is reset and no cell changes, so a recalculation can come from nothing but the
    // room. Column 1 names it as its fire location; column 2 burns in the hall and is left alone.
    run.project.space_checked[1] = 0;
    const CalculateOutcome again = calculate_all_variants(run.project, run.store, run.messages);
    EXPECT_EQ(again.calculated_columns, std::vector<int>{1}) << "only the variant in the room";
    EXPECT_EQ(run.project.variant_calculated[1], 1);
    EXPECT_EQ(run.project.variant_calculated[2], 1);
    EXPECT_EQ(run.project.state.status, QStringLiteral("Berekening gereed"));
}

// Stores a run as the calculate command does: the results then belong to their inputs.
void store_run(Project& project, SeriesStore& store, int column,
               std::vector<engine::Sample> samples, int stored) {
    // Stored before sealing, so that the seal covers results that are already in place.
    store.store(project, column, given_run(std::move(samples), stored));
    // Ties the results to the input as it is now. A later change of an input cell gives another
    // fingerprint, and the results then no longer belong.
    seal_results(project, column, input_fingerprint(project, column));
}

// The maximum of 5 and the minimum of -2 come from the first run and outlast the second, whose own
// maximum is 1. The sample count does not accumulate: it is 2, that of the latest run.
TEST(SeriesStore, ExtremesAreKeptAcrossCalculationsOfTheSameResults) {
    Project project;
    SeriesStore store;
    std::vector<engine::Sample> first(3, engine::Sample{});
    first[1][3] = 5.0;
    first[2][5] = -2.0;
    first[0][3] = 100.0; // sample 0 does not count
    store_run(project, store, 7, first, 3);
    std::vector<engine::Sample> second(2, engine::Sample{});
    second[1][3] = 1.0;
    store_run(project, store, 7, second, 2);
    EXPECT_EQ(store.series_max(project, 7)[3], 5.0);
    EXPECT_EQ(store.series_min(project, 7)[5], -2.0);
    EXPECT_EQ(store.samples_per_variant(project, 7), 2);
    // A column that was never stored gives zeros rather than an error.
    EXPECT_EQ(store.series_max(project, 8)[3], 0.0);

    // Clearing the results is what ends the shared extremes: the same second run now gives 1
    // instead of 5.
    project.clear_results(7);
    store_run(project, store, 7, second, 2);
    EXPECT_EQ(store.series_max(project, 7)[3], 1.0) << "changed input starts afresh";
}

// A series belongs to the results of its column: cleared results take the curve along, and
// whatever moves the hidden result rows moves the curve.
TEST(SeriesStore, SeriesFollowTheResultRowsOfTheirColumn) {
    Project project;
    SeriesStore store;
    // The lengths, 4 and 2, serve to tell the two curves apart after the move.
    store_run(project, store, 1, std::vector<engine::Sample>(4, engine::Sample{}), 4);
    store_run(project, store, 2, std::vector<engine::Sample>(2, engine::Sample{}), 2);

    // Only the hidden rows are moved and the store is not told, yet the curves change places,
    // because it looks them up through those rows.
    project.hidden_results.move_column(1, 2);
    EXPECT_EQ(store.samples_per_variant(project, 1), 2);
    EXPECT_EQ(store.samples_per_variant(project, 2), 4);

    project.clear_results(2);
    EXPECT_EQ(store.samples_per_variant(project, 2), 0);
    // A column without results yields an empty series and not a null pointer, so callers can
    // dereference it.
    EXPECT_TRUE(store.series(project, 2)->empty());
    // Clearing a column does not free its run; the samples stay in memory until release_unnamed is
    // called.
    EXPECT_EQ(store.run_count(), 2u);
    store.release_unnamed(project);
    EXPECT_EQ(store.run_count(), 1u) << "a run no column shows is let go";
    EXPECT_EQ(store.samples_per_variant(project, 1), 2);
}

TEST(Project, ClearingResultsAlsoClearsTheCalculatedFlag) {
    Project project;
    set_variant(project, 2, QStringLiteral("A"));
    // Flag and result cells are set by hand, so the test does not depend on a calculation.
    project.variant_calculated[2] = 1;
    project.set_result_cell(2, row::aset_result, QStringLiteral("600"));
    project.set_result_cell(2, row::detection_seconds, QStringLiteral("60"));
    // Makes sure that there is something to clear; otherwise the checks below would hold from the
    // start.
    ASSERT_TRUE(project.has_results(2));

    project.clear_results(2);
    EXPECT_EQ(project.variant_calculated[2], 0);
    EXPECT_FALSE(project.has_results(2));
    EXPECT_TRUE(project.result_cell(2, row::detection_seconds).isEmpty());
}

TEST(Calculate, AnEditedVariantAfterInputErrorsHasNoCurveNorResult) {
    Calculation run;
    set_variant(run.project, 1, QStringLiteral("A"));
    set_variant(run.project, 2, QStringLiteral("B"));
    run.calculate();
    // Both curves must exist first, or the empty series further down would prove nothing.
    ASSERT_EQ(run.store.samples_per_variant(run.project, 1), 1801);
    ASSERT_EQ(run.store.samples_per_variant(run.project, 2), 1801);

    // The engineer edits B, and a new variant C gets an input error: the next run stops
    // before any variant. No handler cleared B's results; they no longer belong all the same.
    run.project.rekengrid.set_cell(2, row::hall_height, QStringLiteral("12"));
    set_variant(run.project, 3, QStringLiteral("C"), {{row::hall_area, QStringLiteral("abc")}});
    // Called without marking, so that the edit alone decides which results still belong.
    const CalculateOutcome outcome = calculate_all_variants(run.project, run.store, run.messages);
    ASSERT_EQ(outcome.end, CalculateEnd::input_errors);
    // The curve is withheld as soon as the input differs, even though this run calculated nothing
    // and cleared no cell of B by way of a handler.
    EXPECT_TRUE(run.store.series(run.project, 2)->empty());
    EXPECT_FALSE(results_belong(run.project, 2));
    EXPECT_EQ(run.store.samples_per_variant(run.project, 1), 1801)
        << "an unchanged variant keeps its curve";
}

} // namespace
} // namespace quarvelix
