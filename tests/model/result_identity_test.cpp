#include "model/result_identity.hpp"

#include "input/catalogue.hpp"
#include "model/calculate.hpp"
#include "model/stored_results_check.hpp"
#include "project_fixture.hpp"

#include "../input/qstring_printer.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace quarvelix {
namespace {

using testing::set_shop;
using testing::set_variant;

constexpr int in_room = 1; // burns in room "Winkel 12"
constexpr int in_hall = 2;

// A variant in a shop and one in the hall, calculated once for all the cases below.
struct Shops {
    Project project;
    SeriesStore store;
    RecordingMessages messages;

    Shops() {
        set_shop(project, 1, QStringLiteral("Winkel 12"));
        set_variant(project, in_room, QStringLiteral("In winkel"),
                    {{row::fire_location, QStringLiteral("Winkel 12")}});
        set_variant(project, in_hall, QStringLiteral("In hal"));
        calculate();
    }
    CalculateOutcome calculate() { return calculate_all_variants(project, store, messages); }
};

const Shops& calculated_shops() {
    static const Shops shops;
    return shops;
}

// What a calculation of a project holding only the current inputs gives.
QStringList fresh_result_rows(const Project& project, int column) {
    Project fresh;
    fresh.rekengrid = project.rekengrid;
    fresh.ruimtegrid = project.ruimtegrid;
    for (int c = 1; c < fresh.rekengrid.col_count(); ++c)
        fresh.clear_results(c);
    SeriesStore store;
    RecordingMessages messages;
    calculate_all_variants(fresh, store, messages);
    QStringList rows;
    for (int r = row::layer_marker; r < fresh.rekengrid.row_count(); ++r)
        rows.append(fresh.result_cell(column, r));
    for (const int r : hidden_result_rows)
        rows.append(fresh.result_cell(column, r));
    return rows;
}

QStringList result_rows(const Project& project, int column) {
    QStringList rows;
    for (int r = row::layer_marker; r < project.rekengrid.row_count(); ++r)
        rows.append(project.result_cell(column, r));
    for (const int r : hidden_result_rows)
        rows.append(project.result_cell(column, r));
    return rows;
}

struct InputChange {
    const char* what;
    std::function<void(Project&)> change;
    bool room_variant_belongs;
    bool hall_variant_belongs;
};

// Every way of changing what a variant is calculated from makes its results stop belonging,
// without any handler clearing them; every other change leaves them.
TEST(ResultIdentity, ResultsBelongExactlyWhileTheirInputsStayAsTheyWere) {
    const InputChange changes[] = {
        {"nothing", [](Project&) {}, true, true},
        {"the room's floor area",
         [](Project& p) { p.ruimtegrid.set_cell(1, room_row::floor_area, QStringLiteral("240")); },
         false, true},
        {"the room's type",
         [](Project& p) {
             p.ruimtegrid.set_cell(1, room_row::type, QStringLiteral("Ruimte beglaasd"));
         },
         false, true},
        {"the room's name",
         [](Project& p) { p.ruimtegrid.set_cell(1, room_row::name, QStringLiteral("Winkel 13")); },
         false, true},
        {"an earlier room of the same name",
         [](Project& p) {
             p.ruimtegrid.set_col_count(3);
             p.ruimtegrid.move_column(1, 2);
             set_shop(p, 1, QStringLiteral("Winkel 12"));
             p.ruimtegrid.set_cell(1, room_row::height, QStringLiteral("6"));
         },
         false, true},
        {"another room", [](Project& p) { set_shop(p, 2, QStringLiteral("Winkel 14")); }, true,
         true},
        {"the variant's own hall height",
         [](Project& p) { p.rekengrid.set_cell(in_hall, row::hall_height, QStringLiteral("12")); },
         true, false},
        {"the variant's name",
         [](Project& p) { p.rekengrid.set_cell(in_hall, row::variant_name, QStringLiteral("X")); },
         true, false},
        {"a number that stops being one",
         [](Project& p) { p.rekengrid.set_cell(in_room, row::growth_time, QStringLiteral("3OO")); },
         false, true},
        {"a text made the same again",
         [](Project& p) {
             p.rekengrid.set_cell(in_hall, row::hall_height, QStringLiteral("12"));
             p.rekengrid.set_cell(in_hall, row::hall_height, QStringLiteral("10"));
         },
         true, true},
        {"the two variants swapped",
         [](Project& p) {
             p.rekengrid.move_column(in_room, in_hall);
             p.hidden_results.move_column(in_room, in_hall);
         },
         true, true},
        {"only the input columns swapped",
         [](Project& p) {
             for (int r = 1; r < row::layer_marker; ++r) {
                 const QString room_cell = p.rekengrid.cell(in_room, r);
                 p.rekengrid.set_cell(in_room, r, p.rekengrid.cell(in_hall, r));
                 p.rekengrid.set_cell(in_hall, r, room_cell);
             }
         },
         false, false},
        {"a result row pasted over",
         [](Project& p) { p.rekengrid.set_cell(in_hall, row::aset_result, QStringLiteral("1")); },
         true, false},
    };
    for (const InputChange& change : changes) {
        Project project = calculated_shops().project;
        ASSERT_TRUE(results_belong(project, in_room));
        ASSERT_TRUE(results_belong(project, in_hall));
        change.change(project);
        EXPECT_EQ(results_belong(project, in_room), change.room_variant_belongs) << change.what;
        EXPECT_EQ(results_belong(project, in_hall), change.hall_variant_belongs) << change.what;
    }
}

TEST(ResultIdentity, CalculationRedoesExactlyTheVariantsWhoseResultsNoLongerBelong) {
    Shops shops = calculated_shops();
    // No handler ran: the flags still say calculated.
    shops.project.ruimtegrid.set_cell(1, room_row::floor_area, QStringLiteral("240"));
    ASSERT_EQ(shops.project.variant_calculated[in_room], 1);
    ASSERT_FALSE(results_belong(shops.project, in_room));
    const CalculateOutcome outcome = shops.calculate();
    EXPECT_EQ(outcome.calculated_columns, std::vector<int>{in_room});
    EXPECT_TRUE(results_belong(shops.project, in_room));
    EXPECT_EQ(result_rows(shops.project, in_room), fresh_result_rows(shops.project, in_room));
    EXPECT_NE(shops.project.run_key(in_room), calculated_shops().project.run_key(in_room));
    EXPECT_EQ(shops.project.run_key(in_hall), calculated_shops().project.run_key(in_hall));
}

TEST(ResultIdentity, StaleCurvesAreNotGivenOutAndStaleResultsAreForgotten) {
    Shops shops = calculated_shops();
    Project& project = shops.project;
    ASSERT_FALSE(shops.store.series(project, in_room)->empty());
    project.ruimtegrid.set_cell(1, room_row::name, QStringLiteral("Winkel 13"));
    EXPECT_TRUE(shops.store.series(project, in_room)->empty());
    EXPECT_EQ(shops.store.samples_per_variant(project, in_room), 0);
    EXPECT_FALSE(shops.store.series(project, in_hall)->empty());

    EXPECT_EQ(forget_stale_results(project), std::vector<int>{in_room});
    EXPECT_FALSE(project.has_results(in_room));
    EXPECT_TRUE(project.has_results(in_hall));
    EXPECT_TRUE(forget_stale_results(project).empty());
}

// Typing during a run: the variant whose inputs changed before the run was handed over gets
// its outcome under the inputs it was read with, so it is not shown beside the new inputs but
// comes back with the old ones; the next command calculates it.
TEST(CalculationRun, AVariantEditedWhileTheEnginesRunKeepsItsOutcomeUnderTheInputsRead) {
    Project project;
    SeriesStore store;
    RecordingMessages messages;
    set_variant(project, 1, QStringLiteral("A"));
    set_variant(project, 2, QStringLiteral("B"));
    CalculationRun calculation(project, {});
    ASSERT_EQ(calculation.engine_runs(), 2);
    project.rekengrid.set_cell(1, row::hall_height, QStringLiteral("12"));
    calculation.run();
    const CalculateOutcome outcome = calculation.finish(project, store, messages);

    EXPECT_EQ(outcome.calculated_columns, std::vector<int>{2});
    EXPECT_FALSE(results_belong(project, 1));
    EXPECT_TRUE(store.series(project, 1)->empty());
    EXPECT_EQ(rekengrid_as_shown(project).cell(1, row::aset_result), QString());
    EXPECT_EQ(project.variant_calculated[1], 0);
    EXPECT_TRUE(results_belong(project, 2));

    project.rekengrid.set_cell(1, row::hall_height, QStringLiteral("10")); // as an undo would
    EXPECT_TRUE(results_belong(project, 1));
    EXPECT_EQ(result_rows(project, 1), fresh_result_rows(project, 1));
    EXPECT_FALSE(store.series(project, 1)->empty());

    project.rekengrid.set_cell(1, row::hall_height, QStringLiteral("12"));
    EXPECT_EQ(calculate_all_variants(project, store, messages).calculated_columns,
              std::vector<int>{1});
    EXPECT_EQ(result_rows(project, 1), fresh_result_rows(project, 1));
}

// Results that belong are never replaced by those of inputs a column no longer holds (here a
// column command moved another variant in while the engines ran).
TEST(CalculationRun, AnOutdatedOutcomeNeverReplacesResultsThatBelong) {
    Project project;
    SeriesStore store;
    RecordingMessages messages;
    set_variant(project, 1, QStringLiteral("A"));
    set_variant(project, 2, QStringLiteral("B"), {{row::hall_height, QStringLiteral("14")}});
    calculate_all_variants(project, store, messages);
    const QStringList b_rows = result_rows(project, 2);
    mark_all_for_recalculation(project);
    CalculationRun calculation(project, {});
    project.rekengrid.move_column(2, 1);
    project.hidden_results.move_column(2, 1);
    calculation.run();
    calculation.finish(project, store, messages);

    EXPECT_EQ(project.rekengrid.cell(1, row::variant_name), QStringLiteral("B"));
    EXPECT_TRUE(results_belong(project, 1));
    EXPECT_EQ(result_rows(project, 1), b_rows);
}

// Undo and redo restore grids that may be older than the results: the results calculated for
// exactly the inputs restored come back, from their own column or another one.
TEST(ResultIdentity, ResultsComeBackToTheInputsTheyWereCalculatedFrom) {
    Shops shops = calculated_shops();
    Project& project = shops.project;
    const QStringList room_rows = result_rows(project, in_room);
    const QStringList hall_rows = result_rows(project, in_hall);
    Project older = project; // a snapshot taken before the calculation
    for (const int c : {in_room, in_hall})
        older.clear_results(c);

    // Undo to the older grid: both come back.
    Project before = project;
    project.rekengrid = older.rekengrid;
    project.hidden_results = older.hidden_results;
    EXPECT_EQ(bring_back_results(project, before), (std::vector<int>{in_room, in_hall}));
    EXPECT_EQ(result_rows(project, in_room), room_rows);
    EXPECT_EQ(result_rows(project, in_hall), hall_rows);
    EXPECT_TRUE(results_belong(project, in_room));
    EXPECT_FALSE(shops.store.series(project, in_hall)->empty()) << "with their curves";

    // An edit, then an undo to a grid where the hall variant stands in another column.
    project.rekengrid.set_cell(in_hall, row::hall_height, QStringLiteral("12"));
    before = project;
    project.rekengrid.set_col_count(4);
    project.hidden_results.set_col_count(4);
    for (int r = 1; r < row::layer_marker; ++r)
        project.rekengrid.set_cell(3, r, older.rekengrid.cell(in_hall, r));
    EXPECT_EQ(bring_back_results(project, before), std::vector<int>{3});
    EXPECT_EQ(result_rows(project, 3), hall_rows);
    EXPECT_FALSE(results_belong(project, in_hall)) << "its inputs were never calculated";
}

// An edit at the moment of saving: the file leaves the results out, the project keeps them.
TEST(ResultIdentity, TheShownGridLeavesOutWhatNoLongerBelongsAndTheProjectKeepsIt) {
    Shops shops = calculated_shops();
    Project& project = shops.project;
    project.rekengrid.set_cell(in_room, row::hall_height, QStringLiteral("12"));
    const Project shown = project_as_shown(project);
    for (int r = row::layer_marker; r < project.rekengrid.row_count(); ++r) {
        EXPECT_TRUE(shown.rekengrid.cell(in_room, r).isEmpty()) << r;
        EXPECT_EQ(shown.rekengrid.cell(in_hall, r), project.rekengrid.cell(in_hall, r)) << r;
        EXPECT_FALSE(project.rekengrid.cell(in_room, r).isEmpty()) << r;
    }
}

// The screen asks for every cell it paints; the answer must follow every change all the same.
TEST(ResultIdentity, BelongingResultsFollowEveryChangeOfTheProject) {
    Shops shops = calculated_shops();
    Project& project = shops.project;
    const BelongingResults belonging(project);
    EXPECT_TRUE(belonging.belong(in_room));
    project.ruimtegrid.set_cell(1, room_row::floor_area, QStringLiteral("50"));
    EXPECT_FALSE(belonging.belong(in_room));
    EXPECT_TRUE(belonging.belong(in_hall));
    Project restored = calculated_shops().project;
    project.ruimtegrid = restored.ruimtegrid; // as an undo
    EXPECT_TRUE(belonging.belong(in_room));
    project.rekengrid.set_cell(in_hall, row::aset_result, QStringLiteral("1' 00\""));
    EXPECT_FALSE(belonging.belong(in_hall));
}

TEST(CalculationRun, StoppedRunLeavesTheVariantsNotRunUncalculated) {
    Project project;
    SeriesStore store;
    RecordingMessages messages;
    set_variant(project, 1, QStringLiteral("A"));
    set_variant(project, 2, QStringLiteral("B"));
    CalculationRun calculation(project, {});
    const std::atomic<bool> stop{true};
    calculation.run(&stop);
    const CalculateOutcome outcome = calculation.finish(project, store, messages);

    EXPECT_EQ(outcome.end, CalculateEnd::stopped);
    EXPECT_TRUE(outcome.calculated_columns.empty());
    EXPECT_EQ(project.state.status,
              QStringLiteral("Berekening gestopt: 0 van 2 varianten berekend"));
    for (const int c : {1, 2}) {
        EXPECT_FALSE(project.has_results(c)) << c;
        EXPECT_EQ(project.variant_calculated[static_cast<std::size_t>(c)], 0) << c;
    }
}

// What an open leaves: rows 31 to 35 only, every flag down.
void as_just_opened(Project& project) {
    project.hidden_results = StringGrid(project.rekengrid.col_count(), Project::hidden_row_count);
    project.variant_calculated.assign(column_flag_entries, 0);
    project.space_checked.assign(column_flag_entries, 0);
}

// Opened again from its file: the results it held are noted for the check.
StoredResults noted_as_opened(Project& project) {
    as_just_opened(project);
    adopt_stored_results(project);
    StoredResults stored;
    stored.note(project);
    return stored;
}

struct StoredCheck {
    QStringList differing;
    QString status;
    int error_lines = 0;
};

// As the window does after an open: stored results are taken as they are, then checked.
StoredCheck check_as_opened(Project& project, SeriesStore& store) {
    StoredResults stored = noted_as_opened(project);
    StoredResultsCheck check(project, stored);
    check.calculation().run();
    check.finish(project, store);
    return {stored.settle(project), project.state.status, project.errors.count()};
}

TEST(StoredResults, DoctoredResultsArePutRightAndNamedOnce) {
    Shops shops = calculated_shops();
    Project& project = shops.project;
    // As a file written stale, or by hand: one shown row no longer fits the inputs.
    project.rekengrid.set_cell(in_room, row::aset_result, QStringLiteral("99' 99\""));
    as_just_opened(project);
    project.state.set_status(QStringLiteral("geopend"));
    ASSERT_FALSE(results_belong(project, in_room));

    const StoredCheck check = check_as_opened(project, shops.store);
    EXPECT_EQ(check.differing, QStringList{QStringLiteral("In winkel")});
    EXPECT_EQ(result_rows(project, in_room), fresh_result_rows(project, in_room));
    EXPECT_TRUE(results_belong(project, in_room));
    EXPECT_FALSE(shops.store.series(project, in_room)->empty()) << "its curve comes along";
    EXPECT_EQ(check.status, QStringLiteral("geopend")) << "the check says nothing itself";
    EXPECT_EQ(check.error_lines, 0);
    EXPECT_EQ(stored_results_message(check.differing),
              QStringLiteral("De opgeslagen uitkomsten van In winkel horen niet bij de invoer "
                             "en zijn opnieuw berekend"));
}

TEST(StoredResults, ResultsThatBelongChangeNothingAndAVariantEditedMeanwhileIsLeftOut) {
    Shops shops = calculated_shops();
    Project& project = shops.project;
    const QStringList hall_rows = result_rows(project, in_hall);
    StoredResults stored = noted_as_opened(project);
    StoredResultsCheck check(project, stored);
    // Typed while the check runs: not compared, and its stored rows are not shown any more;
    // what the check calculated is kept under the inputs it read.
    project.rekengrid.set_cell(in_room, row::hall_height, QStringLiteral("12"));
    check.calculation().run();
    check.finish(project, shops.store);

    EXPECT_TRUE(stored.settle(project).isEmpty());
    EXPECT_EQ(result_rows(project, in_hall), hall_rows);
    EXPECT_FALSE(results_belong(project, in_room));
    EXPECT_FALSE(stored.holds(in_hall));
    EXPECT_TRUE(stored.empty());

    project.rekengrid.set_cell(in_room, row::hall_height, QStringLiteral("10")); // undone
    EXPECT_TRUE(results_belong(project, in_room));
    EXPECT_EQ(result_rows(project, in_room), fresh_result_rows(project, in_room));
}

// F9 right after an open stops the check of the stored results; the variants it did not get
// to keep their results (a room variant's once went, and was then named as wrong).
TEST(StoredResults, ACheckStoppedBeforeItsRunsTakesNothingAwayAndNamesNothing) {
    Shops shops = calculated_shops();
    Project& project = shops.project;
    const QStringList room_rows = result_rows(project, in_room);
    StoredResults stored = noted_as_opened(project);
    StoredResultsCheck check(project, stored);
    const std::atomic<bool> stop{true};
    check.calculation().run(&stop);
    check.finish(project, shops.store);

    EXPECT_TRUE(stored.settle(project).isEmpty());
    EXPECT_EQ(result_rows(project, in_room).mid(0, 5), room_rows.mid(0, 5));
    EXPECT_TRUE(results_belong(project, in_room));

    // The user's own calculation takes over and finds them right.
    mark_all_for_recalculation(project);
    calculate_all_variants(project, shops.store, shops.messages);
    EXPECT_TRUE(stored.settle(project).isEmpty());
    EXPECT_TRUE(stored.empty());
}

TEST(StoredResults, TheMessageNamesAtMostTenVariants) {
    QStringList names;
    for (int i = 1; i <= 12; ++i)
        names.append(QStringLiteral("V%1").arg(i));
    EXPECT_EQ(stored_results_message(names),
              QStringLiteral("De opgeslagen uitkomsten van V1, V2, V3, V4, V5, V6, V7, V8, V9, "
                             "V10 en 2 andere horen niet bij de invoer en zijn opnieuw berekend"));
    EXPECT_EQ(stored_results_message(names.mid(0, 10)),
              QStringLiteral("De opgeslagen uitkomsten van V1, V2, V3, V4, V5, V6, V7, V8, V9, "
                             "V10 horen niet bij de invoer en zijn opnieuw berekend"));
}

} // namespace
} // namespace quarvelix
