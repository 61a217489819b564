// The escape timeline: the parts of a bar add up to RSET, variants without an RSET have no bar,
// and the failing ones are drawn in their own (red) stack with ASET marked beside each bar.
#include "charts/escape_timeline.hpp"

#include <gtest/gtest.h>
#include <qcustomplot.h>

namespace quarvelix {
namespace {

// The 120 s of the walk is 90 s of pre-movement (p99) plus 30 s of walking, which is why the bars
// below have parts of 90 and 30.
evacuation::EscapeInputs inputs() {
    evacuation::EscapeInputs inputs;
    inputs.occupants = 100;
    inputs.alarm_delay_s = 15;
    inputs.pre_movement_p1_s = 10;
    inputs.pre_movement_p99_s = 90;
    inputs.distance_long_m = 30;
    inputs.margin_s = 30;
    inputs.available_capacity = 2; // queue 60 s, walk of the last 120 s: the walk decides
    return inputs;
}

// Without a detection time a row has times but no RSET; without an ASET it still has one. The
// inputs must be the same as those given to escape_timeline, or the bar and the RSET would not
// agree.
EscapeRow row(const char* name, std::optional<int> detection, std::optional<int> aset) {
    EscapeRow row;
    row.name = QString::fromUtf8(name);
    row.times = evacuation::VariantTimes{detection, aset};
    row.escape = evacuation::escape_time(inputs(), *row.times);
    return row;
}

TEST(EscapeTimeline, BarsAddUpToRsetAndOnlyVariantsWithOneHaveABar) {
    EscapeRow uncalculated;
    uncalculated.name = QStringLiteral("Niet berekend");
    // Of the five rows two drop out: the one with neither times nor escape, and the one without a
    // detection time. The others keep their order.
    const std::vector<TimelineBar> bars =
        escape_timeline({row("Ruim", 60, 400), uncalculated, row("Nooit gedetecteerd", {}, 300),
                         row("Krap", 100, 150), row("Geen ASET", 100, {})},
                        inputs());
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0].name, QStringLiteral("Ruim"));
    EXPECT_EQ(bars[0].parts, (std::array<double, 4>{60, 15, 90, 30}));
    // 60 + 15 + 90 + 30 = 195 s, compared with what escape_time works out for the same row.
    EXPECT_DOUBLE_EQ(bars[0].rset_s(), *row("Ruim", 60, 400).escape->rset_s);
    EXPECT_TRUE(bars[0].passes);
    EXPECT_EQ(bars[0].route_blocked_s, 460.0)
        << "ASET counts from detection, the bar from ignition";
    EXPECT_EQ(bars[1].name, QStringLiteral("Krap"));
    EXPECT_FALSE(bars[1].passes) << "blocked at 250 s, 15 s after RSET 235 s: less than 30 s";
    // Without an ASET there is no moment of blockage, and the bar counts as passing.
    EXPECT_EQ(bars[2].route_blocked_s, std::nullopt);
    EXPECT_TRUE(bars[2].passes);
}

TEST(EscapeTimeline, FailingBarsAreRedAndAsetIsMarked) {
    QCustomPlot plot;
    const std::vector<TimelineBar> bars =
        escape_timeline({row("Ruim", 60, 400), row("Krap", 100, 150)}, inputs());
    draw_escape_timeline(plot, bars, QLatin1Char(','));
    ASSERT_EQ(plot.plottableCount(), 9) << "four parts passing, four failing, ASET";
    // Plottables are numbered in the order they were added: 0 to 3 the passing parts, 4 to 7 the
    // failing ones, 8 the ASET marks. So 3 and 7 are both the last part, the 30 s of walking.
    const auto* passing_top = qobject_cast<QCPBars*>(plot.plottable(3));
    const auto* failing_top = qobject_cast<QCPBars*>(plot.plottable(7));
    ASSERT_NE(passing_top, nullptr);
    ASSERT_NE(failing_top, nullptr);
    EXPECT_EQ(passing_top->data()->at(0)->value, 30.0);
    EXPECT_EQ(passing_top->data()->at(1)->value, 0.0) << "the failing bar is not in this stack";
    EXPECT_EQ(failing_top->data()->at(1)->value, 30.0);
    EXPECT_GT(failing_top->brush().color().red(), 2 * failing_top->brush().color().green());
    const auto* aset = qobject_cast<QCPGraph*>(plot.plottable(8));
    ASSERT_NE(aset, nullptr);
    ASSERT_EQ(aset->data()->size(), 2);
    EXPECT_EQ(aset->data()->at(1)->value, 250.0) << "the mark stands where the route is blocked";
    // The latest time is the ASET mark of Ruim at 60 + 400 = 460 s, well past its RSET of 195 s,
    // so the axis has to be scaled to the marks and not just to the bars.
    EXPECT_GE(plot.xAxis->range().upper, 460.0) << "time runs along the bars";
    std::vector<QString> shown;
    // Nine plottables give six entries, as the four failing parts share one.
    for (int i = 0; i < plot.legend->itemCount(); ++i)
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(plot.legend->item(i)))
            shown.push_back(item->plottable()->name());
    EXPECT_EQ(shown, (std::vector<QString>{"Detectie", "Alarmering", "Reactie", "Vluchten",
                                           "Voldoet niet", "Einde ASET (detectie + ASET)"}))
        << "red is named once";

    draw_escape_timeline(plot, {}, QLatin1Char(','));
    EXPECT_EQ(plot.plottableCount(), 0) << "nothing left of the bars before";
}

} // namespace
} // namespace quarvelix
