/*
 * Checks the chart logic as plain functions on values, without a chart widget. The simpler groups
 * feed hand-made input to one function and compare the result with a table of cases. The plan
 * tests run the longer chain: names go into the grid, series go into the store and are sealed for
 * their column, a variant list says what is ticked, and plan_chart turns these into lines, ranges
 * and axis titles. List positions count from 0 and skip unnamed columns, while grid columns count
 * from 1, so the tests keep position, line number and column apart.
 */
#include "charts/chart_logic.hpp"

#include "chart_fixture.hpp"
#include "editing/column_state.hpp"
#include "editing/grid_commands.hpp"
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "input/numbers.hpp"

#include <gtest/gtest.h>

namespace quarvelix {
namespace {

using testing::constant_samples;
using testing::name_columns;
using testing::samples;
using testing::store_full;

// `checked` may be shorter than `names`: an entry past its end is unticked, so leaving it out
// gives a list without any ticks. The names are taken as they are, blanks included.
VariantList entries(const QStringList& names, const std::vector<bool>& checked = {}) {
    VariantList list;
    for (int i = 0; i < names.size(); ++i)
        list.push_back({names[i], i < static_cast<int>(checked.size()) && checked[i]});
    return list;
}

// Drops the texts, so that one expectation compares the ticks of a whole list, its length
// included.
std::vector<bool> marks(const VariantList& list) {
    std::vector<bool> result;
    for (const VariantEntry& entry : list)
        result.push_back(entry.checked);
    return result;
}

// ---- Quantity table -----------------------------------------------------------------------

TEST(QuantityTable, ElevenQuantitiesWithTheirSlotUnitsAndFloor) {
    using enum QuantityId;
    // Expected rows in table order. The order counts, because row i is compared with entry i of
    // the table.
    struct Case {
        QuantityId id;
        const char* caption;
        int slot;
        const char* unit;
        const char* suffix;
        double floor;
    };
    const Case cases[] = {
        {smoke_free_height, "Rookvrije laag", 4, "m", " [m] ==>", 0},
        {layer_temperature, "Rooklaag temperatuur", 5, "\u00b0C", " [\"C] ==>", 20},
        {fire_power, "Brandvermogen", 3, "MW", " [MW] ==>", 0},
        {smoke_mass_flow, "Rookmassa debiet", 6, "kg/s", " [kg/s] ==>", 0},
        {rd, "Rd", 10, "m-1", " [m-1] ==>", 0},
        {rd_times_layer_depth, "Rd*Drooklaag", 11, "-", "", 0},
        {safe_distance, "Veilige afstand", 12, "m", " [m] ==>", 0},
        {zeros, "==", 0, "", "", 0},
        {visibility_homogeneous, "Zichtlengte (homogeen)", 8, "m", " [m] ==>", 0},
        {smoke_temperature_homogeneous, "Rooktemp (homogeen)", 7, "\u00b0C", " [\"C] ==>", 20},
        {plume_temperature, "Pluim temperatuur", 13, "\u00b0C", " [\"C] ==>", 0},
    };
    // Must stop the test on a difference: the loop indexes quantity_table() with the row number of
    // `cases` and would read past the end of a shorter table.
    ASSERT_EQ(quantity_table().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Quantity& q = quantity_table()[i];
        SCOPED_TRACE(cases[i].caption);
        EXPECT_EQ(q.id, cases[i].id);
        // Compares addresses, not contents: quantity_of has to hand out the table entry itself and
        // not an equal copy.
        EXPECT_EQ(&quantity_of(cases[i].id), &q);
        EXPECT_EQ(q.caption, QString::fromUtf8(cases[i].caption));
        EXPECT_EQ(q.slot, cases[i].slot);
        EXPECT_EQ(q.unit, QString::fromUtf8(cases[i].unit));
        EXPECT_EQ(q.axis_suffix, QString::fromUtf8(cases[i].suffix));
        EXPECT_EQ(q.floor, cases[i].floor);
    }
}

// Slot 7 is drawn minus 273, so 293 becomes 20. Slot 8 is cut off at 200, so 350 becomes 200 while
// 150 passes unchanged. Slot 4 is drawn as stored, and Conversion::none returns even slot 8 as it
// stands.
TEST(QuantityTable, ConversionsOfTheDrawnValue) {
    engine::Sample sample{};
    sample[7] = 293;
    sample[8] = 350;
    sample[4] = 6.5;
    const Quantity& visibility = quantity_of(QuantityId::visibility_homogeneous);
    EXPECT_DOUBLE_EQ(drawn_value(quantity_of(QuantityId::smoke_temperature_homogeneous), sample),
                     20);
    EXPECT_DOUBLE_EQ(drawn_value(visibility, sample), 200);
    sample[8] = 150;
    EXPECT_DOUBLE_EQ(drawn_value(visibility, sample), 150);
    EXPECT_DOUBLE_EQ(drawn_value(quantity_of(QuantityId::smoke_free_height), sample), 6.5);
    EXPECT_DOUBLE_EQ(slot_value(8, Conversion::none, sample), 150);
}

// ---- Thinning -----------------------------------------------------------------------------

TEST(Thinning, ConstantSeriesKeepsEveryTwentiethSampleUpTo1200Seconds) {
    // The series runs to 1800 s but the chart stops at 1200 s: samples 0, 20, ..., 1200 make 1200
    // / 20 + 1 = 61 points. The x values are minutes, so point n lies at n * 20 / 60. With a
    // constant value no slope breaks, and no sample is added between the grid points.
    const auto series = constant_samples(4.0);
    const ChartPoints points =
        thin_points(series, 1801, quantity_of(QuantityId::smoke_free_height), 4, 0);
    ASSERT_EQ(points.x.size(), 61);
    for (int n = 0; n < 61; ++n) {
        EXPECT_DOUBLE_EQ(points.x[n], n * 20 / 60.0);
        EXPECT_DOUBLE_EQ(points.y[n], 4.0);
    }
}

TEST(Thinning, KeepsTheSampleWhereTheSlopeBreaksAndNotTheStraightStretch) {
    // Rises by 1 per second up to 50 s, then level: only sample 50 joins the grid of 20.
    const auto series = samples(1801, [](int i, int) { return std::min(i, 50); });
    const ChartPoints points =
        thin_points(series, 1801, quantity_of(QuantityId::smoke_free_height), 50, 0);
    // The 61 grid points plus sample 50, which is no multiple of 20. Its neighbours 49 and 51 lie
    // on straight stretches and have to stay out, or the line would gain points that do not change
    // its shape.
    EXPECT_EQ(points.x.size(), 62);
    EXPECT_TRUE(points.x.contains(50 / 60.0));
    EXPECT_FALSE(points.x.contains(49 / 60.0));
    EXPECT_FALSE(points.x.contains(51 / 60.0));
}

TEST(Thinning, VisibilityThresholdUsesTheMaximumLimitedTo200) {
    // A 1 m step at 55 s; a stored 10000 m early on would make the threshold 20 m unlimited.
    auto series = samples(1801, [](int i, int) { return i < 55 ? 100.0 : 101.0; });
    // The maximum passed below is this 10000, not the 200 that is drawn. A threshold of 20 m for
    // 10000 m is 0.2 per cent, so limited to 200 m it becomes 0.4 m. The step of 1 m exceeds 0.4
    // but not 20, and therefore shows which maximum was used.
    series[3][8] = 10000;
    const Quantity& visibility = quantity_of(QuantityId::visibility_homogeneous);
    const ChartPoints points = thin_points(series, 1801, visibility, 10000, 0);
    // Both sides of the step have to survive. With 54 or 55 missing, the step would be drawn as a
    // slope towards a neighbouring grid point at 40 or 60 s.
    EXPECT_TRUE(points.x.contains(54 / 60.0));
    EXPECT_TRUE(points.x.contains(55 / 60.0));
    for (const double y : std::as_const(points.y))
        EXPECT_LE(y, 200.0);
}

TEST(Thinning, DrawsOnlyTheStoredSamples) {
    // The series holds 1801 samples but 100 are declared stored, so the grid ends at sample 80: 0,
    // 20, 40, 60 and 80 make five points. The next line covers an empty series with nothing
    // stored, which gives no points and must not read a first sample.
    EXPECT_EQ(thin_points(constant_samples(1.0), 100, quantity_table()[0], 1, 0).x.size(), 5);
    EXPECT_TRUE(thin_points({}, 0, quantity_table()[0], 0, 0).x.isEmpty());
}

// ---- Variant list -------------------------------------------------------------------------

TEST(VariantList, AllCalculatedLooksAtNamedColumnsOnly) {
    struct Case {
        QStringList names;
        std::vector<std::uint8_t> flags; // columns 1, 2, ...
        bool expected;
    };
    // A flag on an unnamed column changes nothing: in the second case column 2 is flagged, yet the
    // result is false because column 3, named B, is not. A name of blanks counts as no name.
    // Without any named column the answer is true, as nothing is left to calculate.
    const Case cases[] = {
        {{"A", "", "B", ""}, {1, 0, 1, 0}, true},
        {{"A", "", "B"}, {1, 1, 0}, false},
        {{"A", "  ", "B"}, {1, 0, 1}, true},
        {{"", ""}, {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join('|').toStdString());
        Project project;
        name_columns(project, c.names);
        // Flags are indexed by grid column, so the first one belongs to index 1 and index 0 is
        // left alone.
        for (std::size_t i = 0; i < c.flags.size(); ++i)
            project.variant_calculated[i + 1] = c.flags[i];
        EXPECT_EQ(all_variants_calculated(project), c.expected);
    }
}

TEST(VariantList, RebuildKeepsCheckMarksByPositionAndFollowsTheNames) {
    Project project;
    VariantList list = entries({"A", "B", "C"}, {true, false, true});
    // Column 2 has no name and gets no entry, so the list holds X, B and Y from columns 1, 3 and
    // 4. The ticks belong to positions 0 to 2 and stay there although the texts changed.
    // Surrounding blanks and tabs are trimmed off the names.
    name_columns(project, {"  X ", "", "B", "\tY"});
    rebuild_variant_list(list, project.rekengrid);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].text, QStringLiteral("X"));
    EXPECT_EQ(list[2].text, QStringLiteral("Y"));
    EXPECT_EQ(marks(list), (std::vector<bool>{true, false, true}));

    // name_columns also resizes the grid, so this leaves one variant column and the list shrinks
    // to its first entry, which keeps its tick.
    name_columns(project, {"P"});
    rebuild_variant_list(list, project.rekengrid);
    EXPECT_EQ(marks(list), (std::vector<bool>{true}));

    // Growing again adds unticked entries. Position 2 was ticked before the list shrank, but that
    // tick went with its entry and does not come back.
    name_columns(project, {"P", "Q", "R"});
    rebuild_variant_list(list, project.rekengrid);
    EXPECT_EQ(marks(list), (std::vector<bool>{true, false, false}));
}

TEST(VariantList, TickingStopsWhereTheChartStopsDrawing) {
    // With 200 entries and 149 lines in a chart, positions 0 to 148 are ticked and 200 - 149 = 51
    // are not. The result of tick_first is false when entries had to stay unticked, and true for
    // the short list below, where everything fits.
    VariantList many = entries(QStringList(200, QStringLiteral("v")));
    EXPECT_FALSE(tick_first(many)) << "51 variants stay unticked";
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(many[static_cast<std::size_t>(i)].checked, i < max_chart_lines) << i;
    EXPECT_EQ(checked_count(many), max_chart_lines);
    VariantList few = entries({"a", "b"});
    EXPECT_TRUE(tick_first(few));
    EXPECT_EQ(marks(few), (std::vector<bool>{true, true}));
    uncheck_all(few);
    EXPECT_EQ(checked_count(few), 0);
}

TEST(VariantFilter, TicksEntriesHoldingEveryWordInAnyCase) {
    struct Case {
        const char* filter;
        std::vector<bool> expected;
    };
    // The filter is split on blanks, and an entry matches when it contains each word, in whatever
    // case: "  HAL   zuid " gives two words and hits "hal zuid" alone. An empty filter has no
    // words to fail on and ticks the whole list.
    const Case cases[] = {
        {"hal", {true, true, false}},
        {"  HAL   zuid ", {false, true, false}},
        {"", {true, true, true}},
        {"kantoor noord", {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // The list starts with just "Kantoor" ticked, so the cases also show that the filter
        // replaces the old marks: "hal" has to clear that tick.
        VariantList list = entries({"Hal noord", "hal zuid", "Kantoor"}, {false, false, true});
        EXPECT_TRUE(apply_variant_filter(list, QString::fromUtf8(c.filter)));
        EXPECT_EQ(marks(list), c.expected);
    }
}

TEST(VariantFilter, OnlyAsManyMatchesAsTheChartDrawsAreTicked) {
    QStringList names;
    for (int i = 0; i < 160; ++i)
        names.append(i == 3 ? QStringLiteral("anders") : QStringLiteral("var %1").arg(i));
    // One mark on the entry that does not match and one on a match too far down the list. Both
    // have to disappear, each for its own reason.
    std::vector<bool> before(160, false);
    before[3] = true;
    before[155] = true;
    VariantList list = entries(names, before);

    EXPECT_FALSE(apply_variant_filter(list, QStringLiteral("var")));
    const std::vector<bool> after = marks(list);
    EXPECT_FALSE(after[3]) << "a non-match is unticked";
    // Positions 0 to 149 are 150 entries, of which position 3 does not match. That leaves exactly
    // 149 matches, so the limit is reached at position 149 and nothing after it is ticked.
    EXPECT_EQ(std::count(after.begin(), after.begin() + 150, true), max_chart_lines);
    EXPECT_EQ(checked_count(list), max_chart_lines) << "every ticked variant is drawn";
    EXPECT_FALSE(after[155]) << "a match beyond the drawn lines loses its mark";
}

// ---- Style and title ----------------------------------------------------------------------

TEST(SeriesStyle, ShapeByPositionModSevenColourModThirteenWideFrom92) {
    struct Case {
        int position;
        MarkerShape shape;
        int size;
        std::uint32_t colour;
        int width;
        bool white;
    };
    // Shape repeats after 7 positions and colour after 13, so the pair repeats after 91: position
    // 91 looks like 0 again. From 92 on, a line width of 3 and white markers set the second round
    // apart. Worked example: 148 mod 7 = 1 gives the circle, and 148 mod 13 = 5 gives 0xFFFF00.
    // The square, shape 0, has marker size 3 and the others 4.
    const Case cases[] = {
        {0, MarkerShape::square, 3, 0xFF0000, 1, false},
        {1, MarkerShape::circle, 4, 0x0000FF, 1, false},
        {2, MarkerShape::triangle_up, 4, 0x008000, 1, false},
        {3, MarkerShape::triangle_down, 4, 0xFF00FF, 1, false},
        {4, MarkerShape::diagonal_cross, 4, 0x808080, 1, false},
        {5, MarkerShape::triangle_right, 4, 0xFFFF00, 1, false},
        {6, MarkerShape::triangle_left, 4, 0x800000, 1, false},
        {12, MarkerShape::triangle_right, 4, 0x000000, 1, false},
        {13, MarkerShape::triangle_left, 4, 0xFF0000, 1, false},
        {91, MarkerShape::square, 3, 0xFF0000, 1, false},
        {92, MarkerShape::circle, 4, 0x0000FF, 3, true},
        {148, MarkerShape::circle, 4, 0xFFFF00, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const SeriesStyle style = series_style(c.position);
        EXPECT_EQ(style.shape, c.shape);
        EXPECT_EQ(style.marker_size, c.size);
        EXPECT_EQ(style.colour, c.colour);
        EXPECT_EQ(style.line_width, c.width);
        EXPECT_EQ(style.white_markers, c.white);
    }
}

TEST(AxisNumbers, CarryTheProgramsSeparatorWithoutDigitGroups) {
    struct Case {
        double tick;
        QChar separator;
        QString label;
    };
    // 12000 has five digits and fits the precision of 6, so format 'g' writes it without an
    // exponent. Its label must be the same for both separators, as a group separator could be
    // mistaken for a decimal one.
    const std::vector<Case> cases = {
        {2.5, QLatin1Char(','), QStringLiteral("2,5")},
        {2.5, QLatin1Char('.'), QStringLiteral("2.5")},
        {-0.25, QLatin1Char(','), QStringLiteral("-0,25")},
        {12000, QLatin1Char(','), QStringLiteral("12000")},
        {12000, QLatin1Char('.'), QStringLiteral("12000")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(axis_tick_label(c.tick, QLatin1Char('g'), 6, c.separator), c.label) << c.tick;
}

TEST(ChartTitle, SplitsOnTheFirstHashKeepingItsBlanks) {
    struct Case {
        const char* text;
        const char* line0;
        const char* line1;
    };
    // Blanks next to the hash belong to the lines and are not trimmed. A second hash is ordinary
    // text, so "a#b#c" gives "a" and "b#c". Without a hash the whole text is the first line and
    // the second is empty.
    const Case cases[] = {
        {"Hal A  #  variant B", "Hal A  ", "  variant B"},
        {"zonder regel twee", "zonder regel twee", ""},
        {"a#b#c", "a", "b#c"},
        {"#", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TitleLines lines = split_title(QString::fromUtf8(c.text));
        EXPECT_EQ(lines.line0, QString::fromUtf8(c.line0));
        EXPECT_EQ(lines.line1, QString::fromUtf8(c.line1));
    }
}

// ---- Plan of a redraw ---------------------------------------------------------------------

struct PlanFixture {
    Project project;
    SeriesStore store;
    VariantList list;

    // Plans from the members as they are at the time of the call, so a test can change the list,
    // grid or store and call it again to see the effect.
    ChartPlan plan(QuantityId quantity) const { return plan_chart(list, project, store, quantity); }
};

TEST(ChartPlan, ValueRangeStartsAtTheFloorOfTheQuantity) {
    using enum QuantityId;
    struct Case {
        QuantityId quantity;
        double stored;
        double lo;
        double hi;
    };
    // The range starts as floor to floor and is widened by the drawn values, after their
    // conversion. A stored -3 therefore gives -3 to 0, and a stored 500 of visibility counts as
    // 200. For `zeros` the stored 7 has no effect, because the quantity reads slot 0 and the
    // fixture fills slots from 3 on. The temperature 293 becomes 20, which equals the floor, so
    // both ends coincide.
    const Case cases[] = {
        {smoke_free_height, 7, 0, 7},
        {layer_temperature, 300, 20, 300},
        {plume_temperature, 300, 0, 300},
        {smoke_temperature_homogeneous, 293, 20, 20},
        {visibility_homogeneous, 500, 0, 200},
        {smoke_free_height, -3, -3, 0},
        {zeros, 7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(quantity_of(c.quantity).caption.toStdString());
        PlanFixture fixture;
        name_columns(fixture.project, {"A"});
        store_full(fixture.store, fixture.project, 1, constant_samples(c.stored));
        fixture.list = entries({"A"}, {true});
        const ChartPlan plan = fixture.plan(c.quantity);
        ASSERT_EQ(plan.lines.size(), 1u);
        EXPECT_EQ(plan.lo, c.lo);
        EXPECT_EQ(plan.hi, c.hi);
    }
}

TEST(ChartPlan, NothingCheckedDrawsNoLineAndTheRangeIsTheFloorOnly) {
    PlanFixture fixture;
    name_columns(fixture.project, {"A"});
    store_full(fixture.store, fixture.project, 1, constant_samples(300));
    fixture.list = entries({"A"});
    const ChartPlan plan = fixture.plan(QuantityId::layer_temperature);
    EXPECT_TRUE(plan.lines.empty());
    // The stored 300 has no influence, because an unticked variant does not widen the range. Both
    // ends stay at the floor of 20.
    EXPECT_EQ(plan.lo, 20);
    EXPECT_EQ(plan.hi, 20);
    EXPECT_EQ(plan.value_axis_title, QStringLiteral("Rooklaag temperatuur [\"C] ==>"));
    // A quantity with an empty suffix gets its bare caption as the axis title, without a trailing
    // blank.
    EXPECT_EQ(fixture.plan(QuantityId::rd_times_layer_depth).value_axis_title,
              QStringLiteral("Rd*Drooklaag"));
}

TEST(ChartPlan, DrawsSlotSevenMinus273) {
    PlanFixture fixture;
    name_columns(fixture.project, {"A"});
    // Stored as 293 and drawn as 293 - 273 = 20. The conversion has to reach the points of the
    // line and not just the range.
    store_full(fixture.store, fixture.project, 1, constant_samples(293));
    fixture.list = entries({"A"}, {true});
    const ChartPlan plan = fixture.plan(QuantityId::smoke_temperature_homogeneous);
    ASSERT_EQ(plan.lines.size(), 1u);
    ASSERT_EQ(plan.lines[0].points.y.size(), 61);
    for (const double y : std::as_const(plan.lines[0].points.y))
        EXPECT_DOUBLE_EQ(y, 20.0);
}

TEST(ChartPlan, AtMost149CheckedVariantsStyledByListPosition) {
    PlanFixture fixture;
    QStringList names;
    for (int i = 0; i < 160; ++i)
        names.append(QStringLiteral("v%1").arg(i));
    name_columns(fixture.project, names);
    fixture.list = entries(names, std::vector<bool>(160, true));
    // Unticks the first entry, which leaves 159 ticked. The limit counts ticked entries and not
    // positions, so the lines run from position 1 up to and including 149.
    fixture.list[0].checked = false;
    const ChartPlan plan = fixture.plan(QuantityId::smoke_free_height);
    ASSERT_EQ(plan.lines.size(), 149u);
    // Line numbers start at 1 and list positions at 0. They agree here because position 0 is
    // skipped without using up a line number. No series was stored: a ticked variant without
    // results still gets its line, just without points.
    EXPECT_EQ(plan.lines.front().series, 1);
    EXPECT_EQ(plan.lines.front().position, 1);
    EXPECT_EQ(plan.lines.front().style.shape, MarkerShape::circle);
    EXPECT_EQ(plan.lines.back().series, 149);
    EXPECT_EQ(plan.lines.back().position, 149);
    // A line title is the variant name followed by two blanks.
    EXPECT_EQ(plan.lines.back().title, QStringLiteral("v149  "));
}

TEST(ChartPlan, EveryVariantIsDrawnFromItsOwnColumn) {
    PlanFixture fixture;
    // Columns 151 and 152 keep their own series; a repeated name draws its own column too.
    QStringList names(152, QString());
    names[0] = QStringLiteral("A");
    // Trimmed, this is the same name as in column 1. Looking a column up by name would draw column
    // 1 twice.
    names[1] = QStringLiteral("A ");
    names[150] = QStringLiteral("hoog 1");
    names[151] = QStringLiteral("hoog 2");
    name_columns(fixture.project, names);
    store_full(fixture.store, fixture.project, 1, constant_samples(1));
    store_full(fixture.store, fixture.project, 2, constant_samples(2));
    store_full(fixture.store, fixture.project, 151, constant_samples(151));
    store_full(fixture.store, fixture.project, 152, constant_samples(152));
    rebuild_variant_list(fixture.list, fixture.project.rekengrid);
    tick_first(fixture.list);
    const ChartPlan plan = fixture.plan(QuantityId::smoke_free_height);
    ASSERT_EQ(plan.lines.size(), 4u);
    const int columns[] = {1, 2, 151, 152};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(plan.lines[i].column, columns[i]);
        // The stored constant is the column number, so the first y value tells which column the
        // points really came from.
        EXPECT_DOUBLE_EQ(plan.lines[i].points.y.front(), columns[i]);
    }
}

// After a column command every curve is still drawn under its own variant's name, and a
// variant whose input changed since its run has none.
TEST(ChartPlan, CurvesStayWithTheirVariantsWhenColumnsMove) {
    PlanFixture fixture;
    Project& project = fixture.project;
    name_columns(project, {"A", "B", "C"});
    for (int c = 1; c <= 3; ++c)
        store_full(fixture.store, project, c, constant_samples(c));
    RecordingMessages messages;
    // Rebuilds and ticks the list as it follows from the current grid, then writes each planned
    // line as name=first value. A line without points shows as "-". As the constants are the
    // original column numbers, "B=2" stays the right text wherever column B moves to.
    const auto drawn = [&]() {
        rebuild_variant_list(fixture.list, project.rekengrid);
        tick_first(fixture.list);
        QStringList seen;
        for (const DrawnSeries& line : fixture.plan(QuantityId::smoke_free_height).lines)
            seen.append(line.title.trimmed() + QLatin1Char('=') +
                        (line.points.y.isEmpty() ? QStringLiteral("-")
                                                 : QString::number(line.points.y.front())));
        return seen;
    };

    // Opens an empty column before B, so B and C move to columns 3 and 4 with their results. The
    // empty column has no name and yields no line.
    ASSERT_TRUE(insert_columns(project, GridKind::rekengrid, {2, 1, 2, 1}, messages));
    EXPECT_EQ(drawn(), (QStringList{"A=1", "B=2", "C=3"}));
    // Removes columns 1 and 2, being A and the empty one. B is now column 1 and C column 2.
    delete_columns(project, GridKind::rekengrid, {1, 1, 2, 1});
    EXPECT_EQ(drawn(), (QStringList{"B=2", "C=3"}));

    // Column 1 is B by now. Its stored run no longer fits the changed input, so the line remains
    // in the plan but loses its points, while C is untouched.
    project.rekengrid.set_cell(1, row::hall_height, QStringLiteral("12"));
    mark_column_changed(project, GridKind::rekengrid, 1);
    EXPECT_EQ(drawn(), (QStringList{"B=-", "C=3"}));
}

TEST(ChartPlan, ValueAxisGetsOnePointFivePerCentEachSideAndACollapsedOneAUnit) {
    // The span is 200 and 1.5 per cent of it is 3, hence 17 to 223. An empty span gets no margin
    // from value_axis_range, so drawn_value_range widens it by 1 on each side, 20 becoming 19 to
    // 21, since an axis needs some length to be drawn.
    const AxisRange range = value_axis_range(20, 220);
    EXPECT_DOUBLE_EQ(range.lower, 17);
    EXPECT_DOUBLE_EQ(range.upper, 223);
    const AxisRange flat = value_axis_range(0, 0);
    EXPECT_EQ(flat.lower, 0);
    EXPECT_EQ(flat.upper, 0);
    const AxisRange drawn = drawn_value_range(20, 220);
    EXPECT_DOUBLE_EQ(drawn.lower, 17);
    EXPECT_DOUBLE_EQ(drawn.upper, 223);
    const AxisRange floor_only = drawn_value_range(20, 20);
    EXPECT_EQ(floor_only.lower, 19);
    EXPECT_EQ(floor_only.upper, 21);
}

TEST(ChartPlan, TheTimeAxisSpansTheDrawnPointsOfEveryLine) {
    PlanFixture fixture;
    name_columns(fixture.project, {"kort", "lang", "leeg"});
    // 301 samples end at 300 s and 901 samples at 900 s, so the longer line sets the upper end at
    // 15 minutes. The third variant has no results and must not disturb the span.
    store_full(fixture.store, fixture.project, 1, constant_samples(1, 301));
    store_full(fixture.store, fixture.project, 2, constant_samples(1, 901));
    fixture.list = entries({"kort", "lang", "leeg"}, {true, true, true});
    const ChartPlan plan = fixture.plan(QuantityId::smoke_free_height);
    ASSERT_TRUE(plan.time_range);
    EXPECT_DOUBLE_EQ(plan.time_range->lower, 0);
    EXPECT_DOUBLE_EQ(plan.time_range->upper, 900 / 60.0) << "the last sample of the longer line";
    EXPECT_EQ(plan.value_range.lower, value_axis_range(0, 1).lower);

    // Without points, or with one time only, there is no span to show.
    fixture.list = entries({"kort", "lang", "leeg"}, {false, false, true});
    EXPECT_FALSE(fixture.plan(QuantityId::smoke_free_height).time_range);
    // One sample gives one point at time 0. Start and end coincide, so the range stays unset, just
    // as it does without points.
    store_full(fixture.store, fixture.project, 3, constant_samples(1, 1));
    EXPECT_FALSE(fixture.plan(QuantityId::smoke_free_height).time_range);
}

// The chart of a report page: only its own variant, styled and placed as the page would draw
// it with that variant alone checked, and titled with the quantity.
TEST(ChartPlan, AVariantChartDrawsTheEntryOfItsColumnAlone) {
    PlanFixture fixture;
    name_columns(fixture.project, {"A", "", "B", "A"});
    for (const int c : {1, 3, 4})
        store_full(fixture.store, fixture.project, c, constant_samples(c));
    // The entry number 2 is a list position. Column 2 has no name, so the entries are columns 1, 3
    // and 4, and position 2 is column 4. The line number is 1, as it is the one line in the chart,
    // but the style follows position 2, so the variant keeps the colour it has on the page.
    const ChartPlan plan =
        plan_variant_chart(fixture.project, fixture.store, 2, QuantityId::layer_temperature);
    EXPECT_EQ(plan.quantity, QuantityId::layer_temperature);
    EXPECT_EQ(plan.title, QStringLiteral("Rooklaag temperatuur"));
    EXPECT_EQ(plan.value_axis_title, QStringLiteral("Rooklaag temperatuur [\"C] ==>"));
    ASSERT_EQ(plan.lines.size(), 1u);
    EXPECT_EQ(plan.lines[0].column, 4) << "the second 'A' is the fourth column";
    EXPECT_EQ(plan.lines[0].series, 1);
    EXPECT_EQ(plan.lines[0].position, 2);
    EXPECT_EQ(plan.lines[0].style.colour, series_style(2).colour);
    EXPECT_EQ(plan.lines[0].title, QStringLiteral("A  "));
    EXPECT_DOUBLE_EQ(plan.lines[0].points.y.front(), 4);

    // The same variant ticked alone in a full list must give the same points and range, which ties
    // the report chart to the chart of the page.
    fixture.list = entries({"A", "B", "A"}, {false, false, true});
    const ChartPlan same = fixture.plan(QuantityId::layer_temperature);
    EXPECT_EQ(same.lines[0].points.y, plan.lines[0].points.y);
    EXPECT_EQ(same.lo, plan.lo);
    EXPECT_EQ(same.hi, plan.hi);

    EXPECT_TRUE(
        plan_variant_chart(fixture.project, fixture.store, 3, QuantityId::fire_power).lines.empty())
        << "no such entry";
}

// ---- Hover read-out -----------------------------------------------------------------------

TEST(Readout, ThreeLinesForAKnownPoint) {
    // The cursor is in the left half, so the box starts 5 pixels to its right and ends one pixel
    // above it. The texts are stacked upwards from y = 180 in steps of 13, the first line being
    // the lowest. A time of 2.5 minutes is written as 2 minutes and 30 seconds.
    const Readout readout = make_readout(QPoint(100, 200), QSize(800, 500),
                                         QStringLiteral("Hal A  "), 2.5, 3.14159, QLatin1Char(','));
    // h = round(0.04 x 500) = 20
    EXPECT_EQ(readout.box, QRect(QPoint(105, 150), QPoint(149 + 100, 199)));
    ASSERT_EQ(readout.lines.size(), 3u);
    EXPECT_EQ(readout.lines[0].top_left, QPoint(110, 180));
    EXPECT_EQ(readout.lines[0].text, QStringLiteral("Variant  : Hal A     "));
    EXPECT_EQ(readout.lines[1].top_left, QPoint(110, 167));
    EXPECT_EQ(readout.lines[1].text, QStringLiteral("Tijd       : 02' 30\"  "));
    EXPECT_EQ(readout.lines[2].top_left, QPoint(110, 154));
    EXPECT_EQ(readout.lines[2].text, QStringLiteral("Waarde : 03,14    "));
}

TEST(Readout, OpensToTheLeftInTheRightHalfOfTheChart) {
    const QChar comma = QLatin1Char(',');
    // The middle of an 800 pixel chart still counts as left: 400 + 5 = 405. One pixel further the
    // box goes to the other side, at 401 - 145 = 256.
    EXPECT_EQ(make_readout(QPoint(400, 200), QSize(800, 500), {}, 0, 0, comma).box.left(), 405);
    EXPECT_EQ(make_readout(QPoint(401, 200), QSize(800, 500), {}, 0, 0, comma).box.left(), 256);
}

TEST(Readout, ValuePatternHasTwoIntegerDigitsAndTwoDecimals) {
    struct Case {
        double value;
        char separator;
        const char* text;
    };
    // The pattern sets a minimum of two integer digits, so 123.4 keeps its three. The minus sign
    // comes in front of the padding and does not count as a digit. A value that rounds to zero
    // loses its sign: -0.001 gives 00,00.
    const Case cases[] = {{3.14159, ',', "03,14"}, {12.345, ',', "12,35"}, {-5, ',', "-05,00"},
                          {123.4, ',', "123,40"},  {0, ',', "00,00"},      {-0.001, ',', "00,00"},
                          {3.14159, '.', "03.14"}, {-5, '.', "-05.00"}};
    for (const Case& c : cases)
        EXPECT_EQ(format_00_00(c.value, QLatin1Char(c.separator)), QString::fromUtf8(c.text))
            << c.value << ' ' << c.separator;
}

TEST(Readout, FirstPointWithinBothTolerances) {
    const ChartPoints points{{0, 1, 1, 2}, {5, 5, 5.05, 6}};
    // Points 1 and 2 both lie within the tolerances. Point 2 is nearer in y, 0.01 against 0.04,
    // but the first match wins.
    EXPECT_EQ(readout_point(points, 1.001, 5.04, 0.01, 0.1), 1);
    // Point 3 has the right x, but its y is 1 away with 0.1 allowed. In the next call x is 0.02
    // off with 0.01 allowed. Being close in one direction is not enough.
    EXPECT_EQ(readout_point(points, 2.0, 5.0, 0.01, 0.1), std::nullopt);
    EXPECT_EQ(readout_point(points, 1.02, 5.0, 0.01, 0.1), std::nullopt);
}

} // namespace
} // namespace quarvelix
