/*
 * Checks the charts of a study in two steps: first the plain numbers worked out for a histogram, a
 * tornado or a search, then what ends up on a QCustomPlot when they are drawn. The numbers are
 * tested without a plot, so a wrong bin or order shows up apart from a drawing mistake. An event
 * that was not reached runs through both steps as a value of its own, counted or listed separately
 * and never placed at a time. The drawing tests read back the plottables and the legend instead of
 * pixels.
 */
#include "charts/study_charts.hpp"

#include <gtest/gtest.h>
#include <qcustomplot.h>

namespace quarvelix {
namespace {

// Builds the event times of a row of samples; an empty optional stands for a sample in which the
// event was not reached.
std::vector<EventTime> times(std::initializer_list<std::optional<int>> seconds) {
    std::vector<EventTime> all;
    for (const auto& s : seconds)
        all.push_back(s ? EventTime::at(*s) : EventTime::not_reached());
    return all;
}

TEST(StudyCharts, HistogramKeepsEventsThatDidNotHappenApart) {
    struct Case {
        std::vector<EventTime> values;
        double start;
        double width;
        std::vector<int> counts;
        int not_reached;
    };
    // With at most three bins, the times 1 to 10 give a width of (10 - 1) / 3 = 3. The bins start
    // at 1, 4 and 7, and 10 falls exactly on the end of the last one. Equal times span nothing, so
    // the width falls back to 1; without any reached time there are no bins at all.
    const Case cases[] = {
        {times({1, 2, 2, 3, 10}), 1, 3, {4, 0, 1}, 0}, // the largest lands in the last bin
        {times({5, 5}), 5, 1, {2}, 0},                 // all equal: one bin
        {times({}), 0, 1, {}, 0},
        // Never a bar at a sentinel time: the samples without the event are counted apart.
        {times({100, std::nullopt, 400, std::nullopt}), 100, 100, {1, 0, 1}, 2},
        {times({std::nullopt}), 0, 1, {}, 1},
    };
    for (const Case& c : cases) {
        const TimeHistogram h = time_histogram(c.values, 3);
        EXPECT_EQ(h.start, c.start);
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.counts, c.counts);
        EXPECT_EQ(h.not_reached, c.not_reached);
    }
    // The height of the chart must also fit the bar of missing events: one reached time against
    // three missing ones gives 3, not 1.
    EXPECT_EQ(time_histogram(times({1, std::nullopt, std::nullopt, std::nullopt}), 3).tallest(), 3);
}

TEST(StudyCharts, TheRequirementLineBelongsToItsOwnQuantity) {
    // The limit of 900 s concerns the blockage only. Drawn in a chart of another quantity, it
    // would suggest a requirement nobody set.
    const Requirement on_blockage{StudyQuantity::blokkade, true, 900};
    EXPECT_EQ(requirement_line(on_blockage, StudyQuantity::blokkade), 900.0);
    EXPECT_EQ(requirement_line(on_blockage, StudyQuantity::ontdekken), std::nullopt);
    EXPECT_EQ(requirement_line(on_blockage, StudyQuantity::aset), std::nullopt);
}

TEST(StudyCharts, TornadoPutsTheLargestInfluenceOnTopAndLeavesOutUnknowns) {
    // The bars are ordered by size without their sign, 0.2, 0.5, 0.9, and the last one ends up on
    // top; the value itself keeps its sign. The unknown second entry disappears together with its
    // label, so labels and values stay in step.
    const TornadoBars bars =
        tornado_bars({0.2, std::nullopt, -0.9, 0.5}, {QStringLiteral("a"), QStringLiteral("b"),
                                                      QStringLiteral("c"), QStringLiteral("d")});
    EXPECT_EQ(bars.labels, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("d"),
                                                 QStringLiteral("c")}));
    EXPECT_EQ(bars.values, (std::vector<double>{0.2, 0.5, -0.9}));
}

TEST(StudyCharts, SearchChartSortsTheValuesAndSetsAsideWhatDidNotHappen) {
    const auto point = [](double value, std::optional<int> blockage, bool valid = true) {
        SearchPoint p;
        p.value = value;
        p.result.valid = valid;
        p.result.times[StudyQuantity::blokkade] =
            blockage ? EventTime::at(*blockage) : EventTime::not_reached();
        return p;
    };
    SearchOutcome outcome;
    // The values arrive in the order in which a search might try them, not sorted. The point at 15
    // is invalid and may appear in neither list, although it carries a blockage time of 0.
    outcome.evaluated = {point(30, std::nullopt), point(10, 600), point(20, 950),
                         point(15, 0, false)};
    outcome.answer = 20;
    const Requirement requirement{StudyQuantity::blokkade, true, 900};
    const SearchChart chart =
        search_chart(outcome, requirement, SearchDirection::kleinste, StudyQuantity::blokkade);
    EXPECT_EQ(chart.x, (std::vector<double>{10, 20}));
    EXPECT_EQ(chart.y, (std::vector<double>{600, 950}));
    EXPECT_EQ(chart.not_reached_x, (std::vector<double>{30}));
    EXPECT_EQ(chart.limit, 900.0);
    ASSERT_TRUE(chart.answer);
    // The answer is a pair: the value found and the time that belongs to it, here 950 s at the
    // value 20.
    EXPECT_EQ(chart.answer->second, 950.0);
    // The vertical range leaves room below 600 and above 950, so the outer points do not lie on
    // the edge.
    EXPECT_LT(chart.y_low, 600);
    EXPECT_GT(chart.y_high, 950);
    EXPECT_EQ(
        search_chart(outcome, requirement, SearchDirection::kleinste, StudyQuantity::ontdekken)
            .limit,
        std::nullopt);
}

// Collects the names in legend order. Entries that do not belong to a plottable are skipped by the
// cast.
QStringList legend_names(const QCustomPlot& plot) {
    QStringList names;
    for (int i = 0; i < plot.legend->itemCount(); ++i)
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(plot.legend->item(i)))
            names.append(item->plottable()->name());
    return names;
}

TEST(StudyCharts, HistogramDrawsTheMissingEventsAsABarOfTheirOwn) {
    QCustomPlot plot;
    draw_time_histogram(plot, time_histogram(times({100, 200, std::nullopt}), 5), 150.0,
                        QStringLiteral("Blokkade vluchtweg (s)"), QLatin1Char(','));
    // The order matters for the line below, which fetches the bar of missing events by index 1.
    ASSERT_EQ(plot.plottableCount(), 3) << "the bins, the missing events, the requirement";
    const auto* apart = qobject_cast<QCPBars*>(plot.plottable(1));
    ASSERT_NE(apart, nullptr);
    EXPECT_EQ(apart->data()->at(0)->value, 1.0);
    // That bar stands to the right of the latest reached time, 200 s, yet close enough to keep the
    // bins readable.
    EXPECT_GT(apart->data()->at(0)->key, 200.0);
    // Never at the engine's far-away instant.
    EXPECT_LT(apart->data()->at(0)->key, 1000.0);
    // Named below the plot with their values and units, where no bar or line runs through them.
    EXPECT_EQ(legend_names(plot),
              (QStringList{QStringLiteral("klassen van 20 s"), QStringLiteral("niet bereikt: 1"),
                           QStringLiteral("eis 150 s")}));
    EXPECT_TRUE(plot.legend->visible());
    // The inset layout lies inside the axis rectangle; a legend in another layout cannot cover the
    // bars.
    EXPECT_NE(plot.legend->layout(), plot.axisRect()->insetLayout());
}

TEST(StudyCharts, SearchChartNamesTheRequirementAndTheAnswerBelowThePlot) {
    SearchOutcome outcome;
    for (const double value : {0.0, 4.0, 4.5, 8.0}) {
        SearchPoint point;
        point.value = value;
        point.result.valid = true;
        // The times become 850, 898, 904 and 946 s, so the limit of 900 s is first met at 4.5, the
        // answer set below.
        point.result.times[StudyQuantity::blokkade] =
            EventTime::at(static_cast<int>(850 + 12 * value));
        outcome.evaluated.push_back(point);
    }
    outcome.answer = 4.5;
    const Requirement requirement{StudyQuantity::blokkade, true, 900};
    struct Case {
        SearchDirection direction;
        QChar separator;
        QString answer;
    };
    const Case cases[] = {
        {SearchDirection::kleinste, QLatin1Char('.'), QStringLiteral("minimaal 4.5")},
        {SearchDirection::kleinste, QLatin1Char(','), QStringLiteral("minimaal 4,5")},
        {SearchDirection::grootste, QLatin1Char('.'), QStringLiteral("maximaal 4.5")},
    };
    // One plot serves all the cases, so anything left over from an earlier drawing shows up as an
    // extra name, item or layout element.
    QCustomPlot plot;
    for (const Case& c : cases) {
        // Drawn again on the same plot, as a dialog does.
        draw_search(plot, search_chart(outcome, requirement, c.direction, StudyQuantity::blokkade),
                    QStringLiteral("rij 12"), QStringLiteral("Blokkade vluchtweg (s)"), 0, 8,
                    c.separator);
        EXPECT_EQ(legend_names(plot), (QStringList{QStringLiteral("doorgerekende waarden"),
                                                   QStringLiteral("eis 900 s"), c.answer}));
        EXPECT_EQ(plot.itemCount(), 0) << "no text inside the plot for a line to run through";
        EXPECT_NE(plot.legend->layout(), plot.axisRect()->insetLayout());
        EXPECT_EQ(plot.plotLayout()->elementCount(), 2) << "the plot and its legend, once";
    }
}

} // namespace
} // namespace quarvelix
