#include "charts/escape_timeline.hpp"

#include "charts/variant_chart.hpp"

#include <QLocale>
#include <algorithm>
#include <qcustomplot.h>

namespace quarvelix {

namespace {

// Per part: the colour of a bar that passes and of one that fails.
const std::array<QColor, 4> passing_colours{QColor(150, 150, 150), QColor(240, 190, 60),
                                            QColor(120, 160, 220), QColor(60, 140, 80)};
const std::array<QColor, 4> failing_colours{QColor(250, 200, 200), QColor(240, 140, 140),
                                            QColor(220, 80, 80), QColor(170, 0, 0)};

QLocale numbers_with(QChar separator) {
    QLocale locale = separator == QLatin1Char(',') ? QLocale(QLocale::Dutch, QLocale::Netherlands)
                                                   : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// A stack of the four parts for the bars that pass or for those that fail; a bar of the other
// kind has nothing in it.
void add_stack(QCustomPlot& plot, const std::vector<TimelineBar>& bars, bool passing) {
    QCPBars* below = nullptr;
    for (std::size_t part = 0; part < 4; ++part) {
        QVector<double> keys;
        QVector<double> values;
        for (std::size_t i = 0; i < bars.size(); ++i) {
            keys.append(static_cast<double>(i + 1));
            values.append(bars[i].passes == passing ? bars[i].parts[part] : 0.0);
        }
        // Lying bars: the variants' names read along the left axis.
        auto* stack = new QCPBars(plot.yAxis, plot.xAxis);
        stack->setData(keys, values, true);
        stack->setWidth(0.6);
        const QColor colour = passing ? passing_colours[part] : failing_colours[part];
        stack->setBrush(colour);
        stack->setPen(QPen(colour.darker(130)));
        stack->setName(passing ? timeline_part_names()[part] : QStringLiteral("Voldoet niet"));
        if (below)
            stack->moveAbove(below);
        below = stack;
        const bool any = std::any_of(bars.begin(), bars.end(), [passing](const TimelineBar& bar) {
            return bar.passes == passing;
        });
        // One legend entry says what red means; the parts are named by the passing colours.
        const bool named = passing ? any : any && part == 3;
        if (!named)
            plot.legend->removeItem(plot.legend->itemWithPlottable(stack));
    }
}

// The text sizes of the variant charts, so that the pictures of a report print alike.
void lay_out_for_paper(QCustomPlot& plot) {
    for (QCPAxis* axis : {plot.xAxis, plot.yAxis}) {
        axis->setTickLabelFont(sized_font(plot.font(), 10));
        axis->setLabelFont(sized_font(plot.font(), 10, true));
    }
    plot.legend->setFont(sized_font(plot.font(), 10));
}

// On paper nothing may hide a bar or its mark: the legend goes below the chart, the passing
// parts on one row and the failing ones on the next.
void move_legend_below(QCustomPlot& plot) {
    QCPLegend* legend = plot.legend;
    if (legend->layout() != plot.plotLayout()) {
        plot.plotLayout()->addElement(1, 0, legend); // takes it out of the inset
        plot.plotLayout()->setRowStretchFactor(1, 0.001);
    }
    // The items are there already: the new fill order lays them out again at the new wrap.
    legend->setWrap(4);
    legend->setFillOrder(QCPLegend::foColumnsFirst, true);
    legend->setBorderPen(Qt::NoPen);
}

} // namespace

const std::array<QString, 4>& timeline_part_names() {
    static const std::array<QString, 4> names{
        QStringLiteral("Detectie"), QStringLiteral("Alarmering"), QStringLiteral("Reactie"),
        QStringLiteral("Vluchten")};
    return names;
}

std::vector<TimelineBar> escape_timeline(const std::vector<EscapeRow>& rows,
                                         const evacuation::EscapeInputs& inputs) {
    std::vector<TimelineBar> bars;
    for (const EscapeRow& row : rows) {
        if (!row.times || !row.escape || !row.escape->rset_s || !row.times->detection_s)
            continue;
        const evacuation::Movement& moved = row.escape->movement;
        const double pre_movement = moved.governing == evacuation::Governing::wachtrij
                                        ? inputs.pre_movement_p1_s
                                        : inputs.pre_movement_p99_s;
        TimelineBar bar;
        bar.name = row.name;
        bar.parts = {static_cast<double>(*row.times->detection_s), inputs.alarm_delay_s,
                     pre_movement, moved.decisive_s() - pre_movement};
        if (row.times->aset_s)
            bar.route_blocked_s = static_cast<double>(*row.times->detection_s + *row.times->aset_s);
        bar.passes = row.escape->passes;
        bars.push_back(bar);
    }
    return bars;
}

// The legend in rows under the bars, where it covers none of them.
void put_legend_below(QCustomPlot& plot) {
    if (plot.legend->layout() == plot.plotLayout())
        return;
    plot.plotLayout()->addElement(1, 0, plot.legend);
    plot.plotLayout()->setRowStretchFactor(1, 0.001);
    plot.legend->setFillOrder(QCPLegend::foColumnsFirst);
    plot.legend->setWrap(3);
}

void draw_escape_timeline(QCustomPlot& plot, const std::vector<TimelineBar>& bars,
                          QChar separator) {
    put_legend_below(plot);
    plot.clearPlottables();
    plot.clearItems();
    plot.setLocale(numbers_with(separator));
    // Without bars nothing is drawn, not even the axes of the bars before.
    plot.legend->setVisible(!bars.empty());
    plot.xAxis->setVisible(!bars.empty());
    plot.yAxis->setVisible(!bars.empty());
    if (bars.empty()) {
        plot.replot();
        return;
    }
    add_stack(plot, bars, true);
    add_stack(plot, bars, false);

    QVector<double> aset_keys;
    QVector<double> aset_values;
    double top = 0;
    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double key = static_cast<double>(i + 1);
        ticker->addTick(key, bars[i].name);
        top = std::max(top, bars[i].rset_s());
        if (bars[i].route_blocked_s) {
            aset_keys.append(key);
            aset_values.append(*bars[i].route_blocked_s);
            top = std::max(top, *bars[i].route_blocked_s);
        }
    }
    QCPGraph* aset = plot.addGraph(plot.yAxis, plot.xAxis);
    aset->setLineStyle(QCPGraph::lsNone);
    aset->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssDiamond, QPen(Qt::black, 1.5), QBrush(Qt::black), 9));
    aset->setData(aset_keys, aset_values, true);
    aset->setName(QStringLiteral("Einde ASET (detectie + ASET)"));

    plot.yAxis->setTicker(ticker);
    plot.yAxis->setRange(0.4, static_cast<double>(bars.size()) + 0.6);
    plot.yAxis->setRangeReversed(true); // the first variant on top, as in the table
    plot.xAxis->setRange(0, top * 1.1 + 1);
    plot.xAxis->setLabel(QStringLiteral("Tijd (s)"));
    plot.replot();
}

void paint_timeline_picture(const TimelinePicture& picture, QPainter& painter,
                            const QRectF& target) {
    if (picture.pixels.isEmpty() || target.isEmpty())
        return;
    QCustomPlot plot;
    plot.resize(picture.pixels);
    lay_out_for_paper(plot);
    draw_escape_timeline(plot, picture.bars, picture.separator);
    move_legend_below(plot);
    paint_plot(plot, picture.pixels, painter, target);
}

} // namespace quarvelix
