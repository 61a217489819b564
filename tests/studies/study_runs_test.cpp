/*
 * Checks the studies that vary cells of one base column: series, searches, maps and the value
 * checks and starting ranges around them. The main yardstick is the ordinary calculation: the same
 * texts are typed into a column, calculated there, and compared with what VariantRunner gives
 * without touching the grid. Searches are held against a plain walk over their whole value grid,
 * which is slow but simple. hall builds the project, a runner is made on its column 1, and
 * design_search and design_map then draw their results from that runner. The decimal separator
 * travels along as an argument because values reach the cells as text.
 */
#include "studies/design_map.hpp"
#include "studies/design_search.hpp"
#include "studies/study_checks.hpp"
#include "studies/study_runner.hpp"
#include "studies/uncertainty/sampling.hpp"
#include "studies/variant_series.hpp"

#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "model/calculate.hpp"
#include "model/project_fixture.hpp"
#include "studies/typed_column.hpp"

#include <gtest/gtest.h>

namespace quarvelix {
namespace {

using testing::Cells;
using testing::set_variant;

// Halls whose answer comes from different installations.
const Cells natural_vents = {{row::vent_area, QStringLiteral("12")},
                             {row::inlet_area, QStringLiteral("18")},
                             {row::exhaust_points, QStringLiteral("6")}};
// These cells, like those of the other two halls, are whole numbers, so the same table can be used
// in a project with a comma and in one with a point.
const Cells mechanical_exhaust = {{row::mech_exhaust, QStringLiteral("20")},
                                  {row::inlet_area, QStringLiteral("20")},
                                  {row::exhaust_points, QStringLiteral("4")}};
const Cells sprinklers = {
    {row::sprinkler, QStringLiteral("ja")},       {row::rti, QStringLiteral("50")},
    {row::activation_temp, QStringLiteral("68")}, {row::vent_area, QStringLiteral("8")},
    {row::inlet_area, QStringLiteral("8")},       {row::exhaust_points, QStringLiteral("4")}};

// Puts the cells in column 1, the column the runners below are made on. Cells that the caller
// leaves out keep what the fixture gives them, such as the hall area of 2000 that the series test
// expects. Tests that write values with a point pass that separator here.
Project hall(const QString& name, Cells cells, QChar separator = QLatin1Char(',')) {
    Project project(separator);
    set_variant(project, 1, name, cells);
    return project;
}

TEST(ValueGrid, StepsLandOnTheDecimalsAndOnTot) {
    // Walks the grid by index from 0 up to count(), so the count and the values are tested
    // together.
    const auto values = [](double van, double tot, double stap) {
        const ValueGrid grid(van, tot, stap);
        std::vector<double> all;
        for (std::int64_t k = 0; k < grid.count(); ++k)
            all.push_back(grid.value(k));
        return all;
    };
    // Adding 0.1 three times in doubles gives 0.30000000000000004, and 3 * 0.1 does too. The exact
    // comparison passes only if the grid returns the double nearest to the decimal 0.3.
    EXPECT_EQ(values(0, 0.3, 0.1), (std::vector<double>{0, 0.1, 0.2, 0.3}));
    EXPECT_EQ(values(12, 48, 12), (std::vector<double>{12, 24, 36, 48}));
    // With a step that misses tot the grid stops below it: 0.9 is the last value and 1 is not
    // added. SearchGrid differs on this point and does take tot along.
    EXPECT_EQ(values(0, 1, 0.3), (std::vector<double>{0, 0.3, 0.6, 0.9}));
    // Equal ends are a valid range with a single value, not an empty one.
    EXPECT_EQ(values(5, 5, 1), (std::vector<double>{5}));
    // value_text writes as many digits as are needed to read the same double back, so 0.1 + 0.2
    // keeps its tail where 12.5 stays short. Negative zero loses its sign, as "-0" would be an odd
    // text in a cell or a name.
    EXPECT_EQ(value_text(0.1 + 0.2, QLatin1Char(',')), QStringLiteral("0,30000000000000004"));
    EXPECT_EQ(value_text(12.5, QLatin1Char(',')), QStringLiteral("12,5"));
    EXPECT_EQ(value_text(-0.0, QLatin1Char('.')), QStringLiteral("0"));
}

TEST(VariantSeries, NewColumnsFollowTheLastUsedColumnWithUniqueNames) {
    Project project = hall(QStringLiteral("Hal"), natural_vents);
    // Column 2 already has the name that the first new column would get, which forces the " (2)"
    // behind it.
    set_variant(project, 2, QStringLiteral("Hal (rij 12: 12,5)"));
    project.rekengrid.set_col_count(8);
    // A column without a name but with a description still counts as used. The new columns
    // therefore start at 5 instead of 3, and with 8 columns the three values just fill 5, 6 and 7.
    project.rekengrid.set_cell(4, row::description, QStringLiteral("kolom zonder naam"));
    // An old result in the base column must not travel with the copy, or a new column would show
    // an outcome that belongs to other input.
    project.rekengrid.set_cell(1, row::detection_result, QStringLiteral("oud resultaat"));

    const AddedColumns added =
        add_series(project, 1, row::vent_area, {12.5, 25, 0.1 + 0.2}, QLatin1Char(','));

    EXPECT_TRUE(added.refused.isEmpty());
    EXPECT_EQ(added.columns, (std::vector<int>{5, 6, 7}));
    const StringGrid& g = project.rekengrid;
    // Each name says which row took which value.
    EXPECT_EQ(g.cell(5, row::variant_name), QStringLiteral("Hal (rij 12: 12,5) (2)"));
    // The value in the name uses the same text as the cell, so the name with 0,30000000000000004
    // tells exactly what was filled in.
    EXPECT_EQ(g.cell(6, row::variant_name), QStringLiteral("Hal (rij 12: 25)"));
    EXPECT_EQ(g.cell(7, row::variant_name), QStringLiteral("Hal (rij 12: 0,30000000000000004)"));
    EXPECT_EQ(g.cell(5, row::vent_area), QStringLiteral("12,5"));
    EXPECT_EQ(g.cell(7, row::vent_area), QStringLiteral("0,30000000000000004"));
    // Cells other than the varied row are copied from the base, while the result stays empty and
    // the calculated flag is 0. Together these mark the new columns as still to be calculated.
    for (const int c : added.columns) {
        EXPECT_EQ(g.cell(c, row::inlet_area), QStringLiteral("18"));
        EXPECT_EQ(g.cell(c, row::hall_area), QStringLiteral("2000"));
        EXPECT_TRUE(g.cell(c, row::detection_result).isEmpty());
        EXPECT_EQ(project.variant_calculated[static_cast<std::size_t>(c)], 0);
    }
    EXPECT_TRUE(project.state.project_modified);
}

// The last used column is max_grid_columns - 2, which leaves room for one column while two values
// are asked for. The series must then be refused as a whole, not filled in as far as it fits.
TEST(VariantSeries, GridThatWouldGrowTooFarIsLeftAlone) {
    Project project = hall(QStringLiteral("Hal"), natural_vents);
    project.rekengrid.set_col_count(max_grid_columns);
    project.rekengrid.set_cell(max_grid_columns - 2, row::variant_name, QStringLiteral("Laatste"));
    // A full copy taken beforehand lets the test compare the grid cell by cell afterwards, so a
    // half-written column would be seen.
    const Project before = project;
    const AddedColumns added = add_series(project, 1, row::vent_area, {1, 2}, QLatin1Char('.'));
    EXPECT_TRUE(added.columns.empty());
    EXPECT_FALSE(added.refused.isEmpty());
    EXPECT_EQ(project.rekengrid, before.rekengrid);
    EXPECT_FALSE(project.state.project_modified);
}

// The result rows of the same texts typed into a column and calculated with "Alle varianten"
// (one project each: an input error in one column would stop the others).
using ResultCells = std::array<QString, quantity_count>;
// Returns one set of result cells per variation, in the order given, so callers can match them by
// index. The base is copied for each variation and stays as it was.
std::vector<ResultCells> typed_and_calculated(const Project& base,
                                              const std::vector<Variation>& variations) {
    std::vector<ResultCells> results;
    for (const Variation& variation : variations) {
        Project project = base;
        SeriesStore store;
        const int c = testing::typed_and_calculated_column(project, variation, store);
        // Callers look up a cell with index_of(quantity), so the five rows below must stay in that
        // same order.
        results.push_back({project.result_cell(c, row::detection_seconds),
                           project.result_cell(c, row::blockage_seconds),
                           project.result_cell(c, row::aset_seconds),
                           project.result_cell(c, row::sprinkler_seconds),
                           project.result_cell(c, row::flashover_seconds)});
    }
    return results;
}

// The grid writes the engine's far-away instant where the study has no time; a sprinkler that
// activates after the calculated half hour does not activate (row 44 shows "-").
// Row 45 holds its seconds as "2' 05"(= 125 s)".
bool same_time(StudyQuantity quantity, EventTime time, const QString& cell) {
    // The sprinkler limit of 1801 is the first whole second after the half hour of 1800 s. The
    // other quantities count as not reached from 5940 s.
    const double never = quantity == StudyQuantity::sprinkler ? 1801 : 5940;
    // Takes the seconds out of a cell with minutes: from 2' 05"(= 125 s) the first section leaves
    // "125 s)" and the second cuts at the space, giving "125". Other cells are used as they are.
    const QString seconds =
        cell.contains(QStringLiteral("(= "))
            ? cell.section(QStringLiteral("(= "), 1).section(QLatin1Char(' '), 0, 0)
            : cell;
    // A reached time is compared as text, in the default notation of QString::number. For a time
    // that is not reached the cell must hold a large number; an empty cell converts to 0 and so
    // does not pass for "never".
    return time.reached() ? QString::number(time.seconds()) == seconds
                          : seconds.toDouble() >= never;
}

// Runs each hall through both routes with its own variations and a common set. The halls differ in
// what drives the answer, so a cell that the runner ignored would show up in at least the hall
// that depends on it.
TEST(VariantRunner, VariedVariantGivesWhatTheTypedColumnGives) {
    // Changes the inlet area along with the vent area at 1.5 times its size, so 17.25 goes with
    // 25.875. It also tests that one variation can set more than one cell.
    const auto vents = [](double v) {
        return Variation{{row::vent_area, value_text(v, QLatin1Char(','))},
                         {row::inlet_area, value_text(1.5 * v, QLatin1Char(','))}};
    };
    // The refused area has to stay last in this list: the list is appended behind the hall's own
    // variations, and the final check of the loop expects varied.back() to be invalid.
    const std::vector<Variation> common = {
        {{row::growth_time, QStringLiteral("150")}},
        {{row::hall_height, QStringLiteral("7,25")}},
        {{row::power_density, QStringLiteral("333,3")}},
        {{row::hall_area, QStringLiteral("60000")}}, // fails its field check in both
    };
    struct Case {
        Cells cells;
        std::vector<Variation> variations;
    };
    const Case cases[] = {
        {natural_vents, {vents(0.1), vents(3.5), vents(17.25), vents(40)}},
        {mechanical_exhaust,
         {{{row::mech_exhaust, QStringLiteral("0")}},
          {{row::mech_exhaust, QStringLiteral("35,5")}},
          {{row::mech_exhaust, QStringLiteral("12")}, {row::exhaust_points, QStringLiteral("9")}}}},
        {sprinklers, {vents(0.25), vents(0.5), {{row::rti, QStringLiteral("120")}}}},
    };
    for (const Case& c : cases) {
        const Project project = hall(QStringLiteral("Basis"), c.cells);
        std::vector<Variation> variations = c.variations;
        variations.insert(variations.end(), common.begin(), common.end());
        // One runner serves the whole list, so a value left behind by one variation would spoil a
        // later one and break the comparison.
        const VariantRunner runner(project, 1);
        const std::vector<StudyResult> varied =
            runner.run_all({variations.begin(), variations.end()}, {});
        const std::vector<ResultCells> typed = typed_and_calculated(project, variations);
        // Must hold before the loop, which uses one index for both vectors.
        ASSERT_EQ(varied.size(), typed.size());
        for (std::size_t i = 0; i < varied.size(); ++i) {
            // When the input check stops a typed column, its detection cell stays empty. That
            // emptiness is the sign that the ordinary route refused the variation, and the runner
            // must refuse the same ones.
            EXPECT_EQ(varied[i].valid, !typed[i][0].isEmpty())
                << i << " " << varied[i].problem.toStdString();
            if (!varied[i].valid)
                continue;
            // Results of a refused variation have no meaning, so the times are compared just for
            // the valid ones.
            for (const StudyQuantity q : study_quantities)
                EXPECT_TRUE(same_time(q, varied[i].time(q), typed[i][index_of(q)]))
                    << i << " " << typed[i][index_of(q)].toStdString();
        }
        EXPECT_FALSE(varied.back().valid);
    }
}

TEST(VariantRunner, SprinklerAndFlashoverAreRowsFortyFiveAndFiftyThreeOrNotReached) {
    Project project = hall(QStringLiteral("Basis"), sprinklers);
    // The shop gives the fire a second place to start. Its name must equal the text that the last
    // case puts in fire_location.
    testing::set_shop(project, 1, QStringLiteral("Winkel"), QStringLiteral("100"));
    struct Case {
        const char* what;
        Variation variation;
        bool sprinkler_reached;
        bool flashover_reached;
    };
    // The empty variation in the first case runs the base column as it stands. The third case
    // still has a sprinkler but combines a growth time of 600 with an activation temperature of
    // 200, so it activates too late to count as reached.
    const Case cases[] = {
        {"sprinkler activates, fire in the hall", {}, true, false},
        {"no sprinkler: never 1e9", {{row::sprinkler, QStringLiteral("nee")}}, false, false},
        {"activation after the calculated half hour",
         {{row::growth_time, QStringLiteral("600")}, {row::activation_temp, QStringLiteral("200")}},
         false,
         false},
        {"fire in the adjacent room",
         {{row::fire_location, QStringLiteral("Winkel")}, {row::sprinkler, QStringLiteral("nee")}},
         false,
         true},
    };
    const VariantRunner runner(project, 1);
    for (const Case& c : cases) {
        const StudyResult result = runner.run(c.variation);
        ASSERT_TRUE(result.valid) << c.what << " " << result.problem.toStdString();
        const ResultCells typed = typed_and_calculated(project, {c.variation}).front();
        EXPECT_EQ(result.time(StudyQuantity::sprinkler).reached(), c.sprinkler_reached) << c.what;
        EXPECT_EQ(result.time(StudyQuantity::vlamoverslag).reached(), c.flashover_reached)
            << c.what;
        // The two booleans in the table fix whether an event happens; this loop fixes that its
        // time matches the typed column as well.
        for (const StudyQuantity q : {StudyQuantity::sprinkler, StudyQuantity::vlamoverslag})
            EXPECT_TRUE(same_time(q, result.time(q), typed[index_of(q)]))
                << c.what << " " << typed[index_of(q)].toStdString();
        // A sprinkler that does not activate passes "at least" and fails "at most" any time.
        if (!c.sprinkler_reached) {
            EXPECT_TRUE(result.meets({StudyQuantity::sprinkler, true, 1e6})) << c.what;
            EXPECT_FALSE(result.meets({StudyQuantity::sprinkler, false, 1e6})) << c.what;
        }
    }
}

TEST(VariantRunner, VariationThatFailsAFieldCheckHasNoResults) {
    // The project is a temporary that is gone after this line, so the runner must hold what it
    // needs itself rather than refer to the caller's project.
    const VariantRunner runner(hall(QStringLiteral("Basis"), natural_vents), 1);
    const StudyResult result = runner.run(Variation{{row::vent_area, QStringLiteral("60000")}});
    EXPECT_FALSE(result.valid);
    EXPECT_TRUE(result.problem.contains(QStringLiteral("te groot")))
        << result.problem.toStdString();
    // An upper limit of 1e9 s would accept nearly any time. A refused variation must fail even
    // this requirement, because it has no time to judge.
    EXPECT_FALSE(result.meets({StudyQuantity::aset, false, 1e9}));
}

// The faulty variant stands in column 3 with column 2 unused, so a check that reported the first
// column or a running number would be caught. Column 1 passes although its neighbour is wrong.
TEST(VariantRunner, BaseCheckNamesTheBaseColumn) {
    Project project = hall(QStringLiteral("Goed"), natural_vents);
    set_variant(project, 3, QStringLiteral("Fout"), {{row::hall_area, QStringLiteral("abc")}});
    EXPECT_TRUE(check_base_variant(project, 1).passed());
    const BaseCheck check = check_base_variant(project, 3);
    EXPECT_FALSE(check.passed());
    ASSERT_EQ(check.errors.count(), 1);
    EXPECT_EQ(check.errors.lines[0].column, 3);
    EXPECT_EQ(check.errors.lines[0].row, row::hall_area);
    // Spaces around the name are ignored in the lookup. 0 means that no variant has the name, so
    // callers must test for it before using the result as a column.
    EXPECT_EQ(find_variant(project.rekengrid, QStringLiteral("  Fout ")), 3);
    EXPECT_EQ(find_variant(project.rekengrid, QStringLiteral("Onbekend")), 0);
}

// Leaves richting at the default of SearchStudy; largest turns it round where a test needs the
// other direction.
SearchStudy search_on(int row, double van, double tot, double step, Requirement eis,
                      std::vector<ScaledRow> scaled = {}) {
    SearchStudy search;
    search.target.row = row;
    search.van = van;
    search.tot = tot;
    search.nauwkeurigheid = step;
    search.meeschalen = std::move(scaled);
    search.eis = eis;
    return search;
}

// Lets the inlet area follow the vent area at 1.5 times, so a vent area of 2.5 is run with an
// inlet of 3.75.
SearchStudy vent_search(double van, double tot, double step, Requirement eis) {
    return search_on(row::vent_area, van, tot, step, eis,
                     {{StudyTarget::of_row(row::inlet_area), 1.5}});
}

// Every boundary, by evaluating every value of the grid from the end the search starts at,
// ascending.
std::vector<double> brute_force_boundaries(const VariantRunner& runner, const SearchStudy& search) {
    const SearchGrid grid(search);
    const bool from_top = search.richting == SearchDirection::grootste;
    std::vector<double> boundaries;
    // Starting from "failed" makes the very first value a boundary when it already meets the
    // requirement.
    bool failed_before = true;
    for (std::int64_t k = 0; k < grid.count(); ++k) {
        // Going from the top mirrors the index: with 5 values, k = 0 takes index 4 and k = 4 takes
        // index 0.
        const double value = grid.value(from_top ? grid.count() - 1 - k : k);
        const bool met =
            runner.run(search_variation(search, value, QLatin1Char('.'))).meets(search.eis);
        // A boundary is a met value that comes straight after a missed one, seen in the direction
        // of the walk. The sequence missed, missed, met, met, missed, met gives the third and the
        // sixth value.
        if (met && failed_before)
            boundaries.push_back(value);
        // A refused value counts as missed here, since meets is false for an invalid result.
        // design_search treats such values differently, so the two agree only on ranges that the
        // field checks accept.
        failed_before = !met;
    }
    // A walk from the top collects the boundaries in falling order; sorting gives the callers one
    // order for both directions.
    std::sort(boundaries.begin(), boundaries.end());
    return boundaries;
}

// The answer by evaluating every value of the grid.
std::optional<double> brute_force(const VariantRunner& runner, const SearchStudy& search) {
    // Picks the boundary met first on the walk: the highest when searching from the top, the
    // lowest otherwise. No boundary means that no value of the range meets the requirement.
    const std::vector<double> boundaries = brute_force_boundaries(runner, search);
    if (boundaries.empty())
        return std::nullopt;
    return search.richting == SearchDirection::grootste ? boundaries.back() : boundaries.front();
}

// Works on its own copy, so the study passed in keeps its direction and can be used for both.
SearchStudy largest(SearchStudy search) {
    search.richting = SearchDirection::grootste;
    return search;
}

TEST(DesignSearch, AgreesWithEvaluatingEveryValue) {
    struct Case {
        Cells cells;
        SearchStudy search;
    };
    // The cases are chosen so that the requirement changes once within the range, which is what a
    // steady outcome needs. They cover both directions and both lower and upper limits.
    const Case cases[] = {
        {natural_vents, vent_search(0, 60, 0.5, {StudyQuantity::blokkade, true, 1300})},
        {natural_vents, vent_search(0, 60, 0.25, {StudyQuantity::aset, true, 1000})},
        {mechanical_exhaust,
         search_on(row::mech_exhaust, 0, 60, 0.5, {StudyQuantity::blokkade, true, 1000})},
        {sprinklers, vent_search(0, 3, 0.01, {StudyQuantity::blokkade, true, 1450})},
        {natural_vents, largest(search_on(row::power_density, 100, 1000, 10,
                                          {StudyQuantity::blokkade, true, 1500}))},
        {sprinklers,
         largest(search_on(row::rti, 20, 600, 5, {StudyQuantity::sprinkler, false, 500}))},
        {sprinklers,
         largest(search_on(row::growth_time, 60, 600, 5, {StudyQuantity::ontdekken, false, 200}))},
    };
    for (const Case& c : cases) {
        const VariantRunner runner(hall(QStringLiteral("Hal"), c.cells, QLatin1Char('.')), 1);
        const SearchStudy& search = c.search;
        const SearchOutcome outcome = design_search(runner, search, QLatin1Char('.'));
        const std::optional<double> expected = brute_force(runner, search);
        // Stops here if the walk finds nothing, because the next line dereferences the answer.
        ASSERT_TRUE(expected) << "the case should have an answer inside its range";
        EXPECT_GT(*expected, 0);
        EXPECT_EQ(outcome.answer, expected);
        EXPECT_TRUE(outcome.steady);
        // The first case has 60 / 0.5 + 1 = 121 values, so the search must stay under 60 runs.
        // Without this limit a search that simply tried each value would pass too.
        EXPECT_LT(outcome.evaluated.size(), SearchGrid(search).count() / 2)
            << "the search should not evaluate every value";
    }
}

TEST(DesignSearch, AnswerAtVanNoneAndUnsteady) {
    const VariantRunner runner(hall(QStringLiteral("Hal"), natural_vents, QLatin1Char('.')), 1);

    const SearchOutcome at_van =
        design_search(runner, vent_search(0, 50, 1, {StudyQuantity::ontdekken, false, 1200}), '.');
    // If van itself meets the requirement it is the answer, and the outcome is still steady
    // although no missed value lies before it.
    EXPECT_EQ(at_van.answer, 0.0);
    EXPECT_TRUE(at_van.steady);

    const SearchOutcome never =
        design_search(runner, vent_search(0, 50, 1, {StudyQuantity::blokkade, true, 5000}), '.');
    EXPECT_FALSE(never.answer);
    // Finding nothing takes 33 runs out of the 51 values of this grid. The last of them is tot, so
    // the end of the range has been looked at before the search reports no answer.
    EXPECT_EQ(never.evaluated.size(), 33U);
    EXPECT_EQ(never.evaluated.back().value, 50);

    // Met with little exhaust and missed with more: blockage "at most" a time.
    const SearchStudy late = vent_search(0, 60, 0.5, {StudyQuantity::blokkade, false, 900});
    const SearchOutcome unsteady = design_search(runner, late, '.');
    EXPECT_FALSE(unsteady.steady);
    EXPECT_FALSE(unsteady.answer);
}

TEST(DesignSearch, UnsteadyOutcomeListsEveryBoundaryAndAnswersNone) {
    const VariantRunner runner(hall(QStringLiteral("Hal"), natural_vents, QLatin1Char('.')), 1);
    // Blockage "at least": met at small fire loads and lost above ~450, so asked for the smallest
    // load the search finds van and a loss further on, while the largest is a steady answer.
    const SearchStudy load =
        search_on(row::power_density, 100, 1000, 10, {StudyQuantity::blokkade, true, 1500});
    // The same study gives a steady answer from the top and an unsteady one from the bottom, so
    // steadiness depends on the direction as well as on the data.
    const SearchOutcome steady = design_search(runner, largest(load), '.');
    EXPECT_TRUE(steady.steady);
    EXPECT_EQ(steady.answer, brute_force(runner, largest(load)));
    // A steady outcome lists one boundary, and that is the answer itself.
    EXPECT_EQ(steady.boundaries, std::vector<double>{*steady.answer});
    struct Case {
        const char* what;
        SearchStudy search;
    };
    const Case cases[] = {
        {"fire load, smallest", load},
        {"vent area at most, smallest",
         vent_search(0, 60, 0.5, {StudyQuantity::blokkade, false, 900})},
        {"vent area at least, largest",
         largest(vent_search(0, 60, 0.5, {StudyQuantity::blokkade, true, 1300}))},
    };
    for (const Case& c : cases) {
        const SearchOutcome outcome = design_search(runner, c.search, '.');
        // The outcome has its boundaries in the order of its table, the walk has them ascending.
        // The copy is sorted so that the original order remains for the message check below.
        std::vector<double> found = outcome.boundaries;
        std::sort(found.begin(), found.end());
        const std::vector<double> expected = brute_force_boundaries(runner, c.search);
        EXPECT_FALSE(outcome.steady) << c.what;
        EXPECT_FALSE(outcome.answer) << c.what;
        // Prevents the comparison after it from passing on two empty lists.
        EXPECT_GE(expected.size(), 1U) << c.what;
        EXPECT_EQ(found, expected) << c.what;
        // The message names them in the table's order.
        QStringList names;
        for (const double value : outcome.boundaries)
            names.append(value_text(value, QLatin1Char('.')));
        // Uses outcome.boundaries and not the sorted copy, because the message must follow the
        // order of the table.
        EXPECT_TRUE(unsteady_message(outcome).contains(names.join(QStringLiteral(", "))))
            << unsteady_message(outcome).toStdString();
    }
}

// Both axes have five values: x runs 2, 5, 8, 11, 14 and y runs 200, 350, 500, 650, 800. The inlet
// follows x at 1.5 times, from 3 up to 21.
MapStudy vent_and_load_map(SearchDirection direction) {
    MapStudy map;
    map.x = {StudyTarget::of_row(row::vent_area), 2, 14, 3};
    map.y = {StudyTarget::of_row(row::power_density), 200, 800, 150};
    map.meeschalen = {{StudyTarget::of_row(row::inlet_area), 1.5}};
    map.richting = direction;
    map.eis = {StudyQuantity::blokkade, true, 1200};
    return map;
}

TEST(DesignMap, EveryPointIsWhatItsTypedColumnGivesInXMajorOrder) {
    const Project project = hall(QStringLiteral("Hal"), natural_vents);
    const VariantRunner runner(project, 1);
    const MapStudy map = vent_and_load_map(SearchDirection::kleinste);
    const MapOutcome outcome = design_map(runner, map, QLatin1Char(','));
    ASSERT_EQ(outcome.xs, (std::vector<double>{2, 5, 8, 11, 14}));
    ASSERT_EQ(outcome.ys, (std::vector<double>{200, 350, 500, 650, 800}));
    ASSERT_EQ(outcome.points.size(), 25U);
    std::vector<Variation> variations;
    for (const MapPoint& point : outcome.points)
        variations.push_back(map_variation(map, point.x, point.y, QLatin1Char(',')).cells);
    // The second point still has x = 2 and already the next y, which shows that y runs fastest.
    // The comparison also fixes the order of the cells: x, its scaled row, then y.
    EXPECT_EQ(variations[1], (Variation{{row::vent_area, QStringLiteral("2")},
                                        {row::inlet_area, QStringLiteral("3")},
                                        {row::power_density, QStringLiteral("350")}}));
    const std::vector<ResultCells> typed = typed_and_calculated(project, variations);
    for (std::size_t i = 0; i < outcome.points.size(); ++i) {
        const MapPoint& point = outcome.points[i];
        // With five values of y, a point's index is ix * 5 + iy. Index 7 thus stands for x = xs[1]
        // = 5 and y = ys[2] = 500.
        EXPECT_EQ(point.x, outcome.xs[i / 5]);
        EXPECT_EQ(point.y, outcome.ys[i % 5]);
        ASSERT_TRUE(point.result.valid) << i;
        for (const StudyQuantity q : study_quantities)
            EXPECT_TRUE(same_time(q, point.result.time(q), typed[i][index_of(q)]))
                << i << " " << typed[i][index_of(q)].toStdString();
        EXPECT_EQ(point.meets, point.result.meets(map.eis));
    }

    // The boundary per y, from the points themselves, in both directions.
    for (const SearchDirection direction : {SearchDirection::kleinste, SearchDirection::grootste}) {
        const std::vector<BoundaryPoint> boundary = map_boundary(outcome, direction);
        ASSERT_EQ(boundary.size(), 5U);
        for (std::size_t iy = 0; iy < 5; ++iy) {
            std::optional<double> expected;
            // x rises through this loop, so for the smallest the first point that meets is kept,
            // and for the largest each later one replaces it. If none meets, expected stays empty
            // and the boundary must have no x for that y.
            for (std::size_t ix = 0; ix < 5; ++ix)
                if (outcome.at(ix, iy).meets &&
                    (!expected || direction == SearchDirection::grootste))
                    expected = outcome.xs[ix];
            EXPECT_EQ(boundary[iy].y, outcome.ys[iy]);
            EXPECT_EQ(boundary[iy].x, expected) << iy;
        }
    }
    const std::vector<BoundaryPoint> boundary = map_boundary(outcome, SearchDirection::kleinste);
    // If each boundary lay at the first x of 2, or were missing, the comparison above would say
    // little about finding one. At least one must lie further inside.
    EXPECT_TRUE(std::any_of(boundary.begin(), boundary.end(), [](const BoundaryPoint& b) {
        return b.x && *b.x > 2;
    })) << "the fixture should have a boundary inside the map";
    const QString grens = boundary_tsv(boundary);
    EXPECT_TRUE(grens.startsWith(QStringLiteral("y\tx_grens\n200\t")));
    // One heading and five values of y give six lines, each closed by a newline.
    EXPECT_EQ(grens.count(QLatin1Char('\n')), 6);
    const QString kaart = map_tsv(outcome);
    EXPECT_TRUE(kaart.startsWith(QStringLiteral(
        "x\ty\tontdekken_s\tblokkade_s\taset_s\tsprinkler_s\tvlamoverslag_s\tvoldoet\n2\t200\t")));
    // The second x must begin again at the lowest y, which confirms the order of the points in the
    // table as well.
    EXPECT_TRUE(kaart.contains(QStringLiteral("\n5\t200\t")));
}

// Points may be finished in any order when several threads work, so this compares the whole table
// as text for one thread, three threads and the default. The result may not depend on how the work
// was divided.
TEST(DesignMap, SameOutcomeOnAnyNumberOfThreadsAndNoneAfterACancel) {
    const VariantRunner runner(hall(QStringLiteral("Hal"), natural_vents), 1);
    const MapStudy map = vent_and_load_map(SearchDirection::grootste);
    RunControl one;
    one.threads = 1;
    RunControl three;
    three.threads = 3;
    const QString single = map_tsv(design_map(runner, map, '.', one));
    EXPECT_EQ(map_tsv(design_map(runner, map, '.', three)), single);
    EXPECT_EQ(map_tsv(design_map(runner, map, '.')), single);

    // The flag is set before the call, so the run is stopped from the start. RunControl holds only
    // its address, which means the atomic must live until design_map has returned.
    const std::atomic<bool> cancel{true};
    RunControl stopped;
    stopped.cancel = &cancel;
    const MapOutcome none = design_map(runner, map, '.', stopped);
    EXPECT_TRUE(none.cancelled);
    EXPECT_TRUE(none.points.empty());
    // map_boundary must cope with an outcome without points and give an empty list instead of
    // indexing into it.
    EXPECT_TRUE(map_boundary(none, SearchDirection::kleinste).empty());
}

TEST(DesignSearch, TotOffTheGridIsEvaluatedAndCancelStops) {
    SearchStudy search = vent_search(0, 10.3, 1, {StudyQuantity::blokkade, true, 1});
    const SearchGrid grid(search);
    // The steps give 0 up to 10, which is 11 values, and tot at 10.3 is added as the twelfth. The
    // last interval is therefore shorter than nauwkeurigheid, here 0.3 instead of 1.
    EXPECT_EQ(grid.count(), 12);
    EXPECT_EQ(grid.value(10), 10);
    EXPECT_EQ(grid.value(11), 10.3);
    EXPECT_EQ(search_variation(search, 2.5, QLatin1Char(',')).cells,
              (Variation{{row::vent_area, QStringLiteral("2,5")},
                         {row::inlet_area, QStringLiteral("3,75")}}));

    const VariantRunner runner(hall(QStringLiteral("Hal"), natural_vents), 1);
    const std::atomic<bool> cancel{true};
    RunControl control;
    control.cancel = &cancel;
    const SearchOutcome outcome = design_search(runner, search, '.', control);
    EXPECT_TRUE(outcome.cancelled);
    // A cancelled search must not present a provisional answer, so callers have to look at
    // cancelled before they read a missing answer as "no value meets this".
    EXPECT_FALSE(outcome.answer);
}

} // namespace
} // namespace quarvelix

namespace quarvelix {
namespace {

// Sets soort and the section together, since a study whose soort names another section would not
// be checked on this series.
StudyFile series_study(SeriesStudy series) {
    StudyFile study;
    study.soort = StudyKind::reeks;
    study.reeks = std::move(series);
    return study;
}

TEST(StudyValues, WhatTheGridRefusesIsRefusedWhenTheStudyIsMade) {
    Project project = hall(QStringLiteral("Basis"), natural_vents);
    // Captures the project by reference, so the fire type filled in further down is seen by the
    // later calls. An empty text means that the study is accepted.
    const auto problem = [&](const StudyFile& study) {
        return study_value_problem(study, project.rekengrid, project.ruimtegrid, 1,
                                   QLatin1Char(','))
            .toStdString();
    };
    SearchStudy search;
    search.target.row = row::vent_area;
    search.van = 1;
    search.tot = 100;
    search.nauwkeurigheid = 1;
    search.meeschalen = {{StudyTarget::of_row(row::inlet_area), 1.5}};
    StudyFile searching;
    searching.soort = StudyKind::zoeken;
    searching.zoeken = search;
    EXPECT_EQ(problem(searching), "");
    EXPECT_EQ(problem(series_study({StudyTarget::of_row(row::exhaust_points), 2, 10, 2, {}})), "");

    struct Case {
        StudyFile study;
        const char* expected;
    };
    StudyFile negative_area = series_study({StudyTarget::of_row(row::hall_area), -12, 12, 12, {}});
    // The listed values 2 and 2.5 are what is checked, not the range of 0 to 0 before them: the
    // message complains about 2,5 on a row that takes whole numbers.
    StudyFile fraction =
        series_study({StudyTarget::of_row(row::exhaust_points), 0, 0, 1, {2, 2.5}});
    // The range would reach 2.5 at its second value, yet the message is about the step, which is
    // the number the user has to change.
    StudyFile fractional_step =
        series_study({StudyTarget::of_row(row::exhaust_points), 2, 10, 0.5, {}});
    // The vent area stays within its own limits, but its top value of 100 times 1000 makes 100000
    // for the inlet. The message must name row 13, the row that goes wrong, and not the searched
    // row 12.
    StudyFile scaled_too_far = searching;
    scaled_too_far.zoeken->meeschalen = {{StudyTarget::of_row(row::inlet_area), 1000}};
    StudyFile uncertain;
    uncertain.soort = StudyKind::onzekerheid;
    uncertain.onzekerheid = UncertaintyStudy{10, 1, {uniform_input(row::growth_time, 2, 300)}, {}};
    const Case cases[] = {
        {negative_area, "Rij 3, waarde -12:"},
        {fraction, "Rij 14, waarde 2,5:"},
        {fractional_step,
         "Rij 14 neemt alleen gehele getallen: de stap moet een geheel getal zijn"},
        {scaled_too_far, "Rij 13, waarde 1e+05: 1e+05 is te groot"},
        {uncertain, "Rij 22, waarde 2:"},
    };
    // rfind with position 0 can match only at the start, so this tests that the problem begins
    // with the expected text; the rest of the message is free.
    for (const Case& c : cases)
        EXPECT_EQ(problem(c.study).rfind(c.expected, 0), 0u) << problem(c.study);

    // A fire type fills rows 22 and 23 of its variant; every study varies them all the same.
    project.rekengrid.set_cell(1, row::fire_type, QStringLiteral("Winkel"));
    EXPECT_EQ(problem(series_study({StudyTarget::of_row(row::growth_time), 0, 0, 1, {75}})), "");
    // The lower bound goes from 2, which was refused above, to 75. What is left to test is that
    // the filled-in fire type does not itself make the study refuse the row.
    uncertain.onzekerheid->invoer = {uniform_input(row::growth_time, 75, 300)};
    EXPECT_EQ(problem(uncertain), "");
}

// A uniform draw between 1 and 9 is practically always fractional, so 50 values that equal their
// own rounding show that the row's whole-number rule is applied to the samples.
TEST(StudyValues, SamplesOnAWholeNumberRowAreWholeNumbers) {
    const std::vector<double> values =
        uncertainty::sample_values(3, 50, {uniform_input(row::exhaust_points, 1, 9)});
    for (const double value : values)
        EXPECT_EQ(value, std::round(value));
}

} // namespace
} // namespace quarvelix

namespace quarvelix {
namespace {

TEST(DesignSearch, ValuesTheChecksRefuseAreNoFailures) {
    const VariantRunner runner(hall(QStringLiteral("Basis"), natural_vents), 1);
    SearchStudy search;
    search.target.row = row::vent_area;
    // The range from 0 to 64000 in steps of 2000 has 33 values, of which the seven from 52000 up
    // are refused.
    search.van = 0;
    search.tot = 64000; // above 50000 m2 the field check refuses the vent area
    search.nauwkeurigheid = 2000;
    // A lower limit of 0 s is met by a valid result whatever its time, so the refused values are
    // the only ones that could make this search look unsteady.
    search.eis = {StudyQuantity::aset, true, 0};
    const SearchOutcome outcome = design_search(runner, search, QLatin1Char(','));
    ASSERT_TRUE(outcome.answer);
    const auto invalid = std::count_if(outcome.evaluated.begin(), outcome.evaluated.end(),
                                       [](const SearchPoint& p) { return !p.result.valid; });
    // Makes sure that the search really came across refused values; otherwise the steady outcome
    // after it would prove nothing.
    EXPECT_GT(invalid, 0);
    EXPECT_TRUE(outcome.steady) << "a refused value says nothing about the result";
    const QString table = search_tsv(outcome);
    // The row for 64000 has five empty cells, one for each quantity, and then "ongeldig" where the
    // verdict stands. A refused value thus stays visible in the table without looking like a miss.
    EXPECT_TRUE(table.contains(QStringLiteral("\n64000\t\t\t\t\t\tongeldig\n")))
        << table.toStdString();
}

} // namespace
} // namespace quarvelix

namespace quarvelix {
namespace {

TEST(DesignSearch, StartsFromHalfToTwiceTheBaseValueOnARoundStep) {
    struct Case {
        std::optional<double> value;
        int row;
        double van, tot, step;
    };
    // The ends are half and twice the base value, brought onto the step and inside the field
    // check. 7.3 gives 3.65, which becomes 3.6 on a step of 0.2, and 14.6. For 15 the lower end
    // 7.5 is raised to 10, and for 40000 the upper end 80000 is cut to 50000. Zero cannot be
    // halved or doubled into a range, so it gets the same 0 to 200 as a missing value.
    const Case cases[] = {
        {24, row::vent_area, 12, 48, 0.5},
        {300, row::growth_time, 150, 600, 5},
        {7.3, row::hall_height, 3.6, 14.6, 0.2},
        {6, row::exhaust_points, 3, 12, 1},              // whole numbers only
        {15, row::growth_time, 10, 30, 0.5},             // not below the row's field check
        {40000, row::power_density, 20000, 50000, 1000}, // nor above it
        {std::nullopt, row::vent_area, 0, 200, 0.5},     // no number in the base
        {0, row::vent_area, 0, 200, 0.5},
        {0, row::exhaust_points, 0, 200, 1},
    };
    for (const Case& c : cases) {
        const StartingRange range = starting_range(c.value, c.row);
        // The -1 appears just in the failure text, to mark the case without a base value.
        EXPECT_EQ(range.van, c.van) << c.value.value_or(-1) << " rij " << c.row;
        EXPECT_EQ(range.tot, c.tot) << c.value.value_or(-1) << " rij " << c.row;
        EXPECT_EQ(range.nauwkeurigheid, c.step) << c.value.value_or(-1) << " rij " << c.row;
    }
}

} // namespace
} // namespace quarvelix
