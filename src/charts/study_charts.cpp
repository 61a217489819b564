/*
 * Prepares and draws the charts of a study: a histogram of event times, a percentile band over
 * time, a tornado of rank correlations and the course of a search. For the histogram, the tornado
 * and the search a function without any plotting first reduces the results to plain numbers, and a
 * draw function then puts those on a QCustomPlot; the band comes ready as lines. Each draw
 * function begins by clearing the plot, so one plot can be drawn again with new data, and ends
 * with a replot. The graphs must be added before style_axes is called, since it sets the font of
 * existing legend entries, and the legend may be shown only after it, since it hides the legend.
 */
#include "charts/study_charts.hpp"

#include "studies/variant_series.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <qcustomplot.h>

namespace quarvelix {

namespace {

const QColor line_blue(0, 70, 160);
const QColor fill_blue(120, 160, 220);
const QColor limit_red(200, 0, 0);
const QColor not_reached_grey(150, 150, 150);

// Texts in points, as the chart page has them: on screen as any dialog text, on a report page
// (laid out at 0.2 mm a pixel) at 7.5 pt.
constexpr int text_points = 10;

QFont chart_font(const QCustomPlot& plot, bool bold = false) {
    QFont font = plot.font();
    font.setPointSize(text_points);
    font.setBold(bold);
    return font;
}

// Tick values with the program's decimal separator and without digit groups.
QLocale numbers_with(QChar separator) {
    // A comma selects Dutch number writing and any other separator the C locale with its point.
    // Omitting the groups gives 1200 where Dutch would write 1.200.
    QLocale locale = separator == QLatin1Char(',') ? QLocale(QLocale::Dutch, QLocale::Netherlands)
                                                   : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

void style_axes(QCustomPlot& plot, const QString& x, const QString& y, QChar separator) {
    plot.setLocale(numbers_with(separator));
    for (QCPAxis* axis : {plot.xAxis, plot.yAxis}) {
        axis->setTickLabelFont(chart_font(plot));
        axis->setLabelFont(chart_font(plot, true));
    }
    plot.xAxis->setLabel(x);
    plot.yAxis->setLabel(y);
    // Entries take the legend's font when they are made, so those made before get it too;
    // cells of a wrapped legend may be empty.
    plot.legend->setFont(chart_font(plot));
    for (int i = 0; i < plot.legend->itemCount(); ++i)
        if (QCPAbstractLegendItem* item = plot.legend->item(i))
            item->setFont(chart_font(plot));
    // Hidden by default: a chart that wants its legend turns it on after this call, and the
    // tornado goes without.
    plot.legend->setVisible(false);
}

// The legend below the plot, two entries to a row: it names the marks of the chart without
// covering a curve or running into a line.
void legend_below(QCustomPlot& plot) {
    QCPLegend* legend = plot.legend;
    // True only the first time: after the move the legend sits in the plot's grid, and a redraw
    // merely shows it again.
    if (legend->layout() == plot.axisRect()->insetLayout()) {
        // An element can sit in one layout at a time, so it is taken out of the inset before the
        // grid gets it.
        plot.axisRect()->insetLayout()->take(legend);
        plot.plotLayout()->addElement(1, 0, legend);
        // A stretch near zero leaves the legend's row at the height it needs and gives the rest to
        // the plot.
        plot.plotLayout()->setRowStretchFactor(1, 0.001);
        legend->setWrap(2);
        legend->setFillOrder(QCPLegend::foColumnsFirst);
        legend->setBorderPen(Qt::NoPen);
    }
    legend->setVisible(true);
}

// What the answer's mark says before its value.
QString answer_label(SearchDirection direction) {
    return direction == SearchDirection::grootste ? QStringLiteral("maximaal ")
                                                  : QStringLiteral("minimaal ");
}

// Takes the curves and bars away together with their legend entries. Ranges, tickers and the
// legend's place stay, so each chart sets the ranges it needs itself.
void clear(QCustomPlot& plot) {
    plot.clearPlottables();
    plot.clearItems();
}

} // namespace

// Counts the bar of samples without the event too, so the vertical axis has room for it.
int TimeHistogram::tallest() const {
    const int bars = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    return std::max(bars, not_reached);
}

TimeHistogram time_histogram(const std::vector<EventTime>& times, int bins) {
    TimeHistogram histogram;
    std::vector<double> values;
    for (const EventTime time : times) {
        if (time.reached())
            values.push_back(time.seconds());
        else
            ++histogram.not_reached;
    }
    // With no event reached there are no bins, but not_reached already holds its count and can
    // still be drawn.
    if (values.empty() || bins < 1)
        return histogram;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    histogram.start = *low;
    // When all times are equal the range is zero; one bin a second wide then avoids dividing by
    // zero.
    const bool flat = !(*high > *low);
    histogram.width = flat ? 1.0 : (*high - *low) / bins;
    histogram.counts.assign(flat ? 1 : static_cast<std::size_t>(bins), 0);
    for (const double v : values) {
        // Times from 100 to 200 s in 5 bins give a width of 20, so 145 s falls at 2.25 and goes
        // into bin 2.
        const auto bin = static_cast<std::size_t>((v - histogram.start) / histogram.width);
        // The highest time lands just past the end, at 5 in that example, and is counted in the
        // last bin.
        ++histogram.counts[std::min(bin, histogram.counts.size() - 1)];
    }
    return histogram;
}

// A limit on one quantity says nothing about another, so the line is left out unless the chart
// shows the quantity it was set for.
std::optional<double> requirement_line(const Requirement& requirement, StudyQuantity shown) {
    if (requirement.quantity != shown)
        return std::nullopt;
    return requirement.limit_s;
}

TornadoBars tornado_bars(const std::vector<std::optional<double>>& correlations,
                         const std::vector<QString>& labels) {
    std::vector<std::size_t> order;
    // Inputs without a correlation are left out, and the shorter of the two lists sets where the
    // loop ends.
    for (std::size_t i = 0; i < correlations.size() && i < labels.size(); ++i)
        if (correlations[i])
            order.push_back(i);
    // Weakest first by size, whatever the sign: 0.2, -0.9, 0.5 becomes 0.2, 0.5, -0.9.
    // draw_tornado stacks upward from the bottom, so the strongest ends on top; ties keep their
    // order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::abs(*correlations[a]) < std::abs(*correlations[b]);
    });
    TornadoBars bars;
    for (const std::size_t i : order) {
        bars.labels.push_back(labels[i]);
        bars.values.push_back(*correlations[i]);
    }
    return bars;
}

SearchChart search_chart(const SearchOutcome& outcome, const Requirement& requirement,
                         SearchDirection direction, StudyQuantity shown) {
    std::vector<SearchPoint> points = outcome.evaluated;
    // Ascending values are needed because draw_search tells the plot that its data is already
    // sorted; otherwise the curve would also run back and forth.
    std::stable_sort(points.begin(), points.end(),
                     [](const SearchPoint& a, const SearchPoint& b) { return a.value < b.value; });
    SearchChart chart;
    chart.direction = direction;
    chart.limit = requirement_line(requirement, shown);
    for (const SearchPoint& point : points) {
        if (!point.result.valid)
            continue;
        const EventTime time = point.result.time(shown);
        if (!time.reached()) {
            // Has a value but no time, so it is kept out of the curve and out of the range of y.
            chart.not_reached_x.push_back(point.value);
            continue;
        }
        chart.x.push_back(point.value);
        chart.y.push_back(time.seconds());
        // An exact comparison: the answer is marked only if it equals an evaluated value whose
        // event was reached.
        if (outcome.answer && point.value == *outcome.answer)
            chart.answer = std::pair{point.value, static_cast<double>(time.seconds())};
    }
    // Begins at the limit when there is one, so the range always takes in its line; otherwise at
    // the first time, or at 0 when there is none.
    double low = chart.limit.value_or(chart.y.empty() ? 0.0 : chart.y.front());
    double high = low;
    for (const double v : chart.y) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // Eight percent of the range, at least 10 s. Times from 300 to 500 s give an axis from 284 to
    // 516, and a single time of 400 s gives 390 to 410.
    const double margin = std::max(10.0, (high - low) * 0.08);
    chart.y_low = low - margin;
    chart.y_high = high + margin;
    return chart;
}

void draw_time_histogram(QCustomPlot& plot, const TimeHistogram& histogram,
                         std::optional<double> limit, const QString& caption, QChar separator) {
    clear(plot);
    auto* bars = new QCPBars(plot.xAxis, plot.yAxis);
    QVector<double> x;
    QVector<double> y;
    for (std::size_t i = 0; i < histogram.counts.size(); ++i) {
        // A bar is placed by its centre: with a start of 100 and a width of 20 the first two stand
        // at 110 and 130.
        x.append(histogram.start + (static_cast<double>(i) + 0.5) * histogram.width);
        y.append(histogram.counts[i]);
    }
    bars->setData(x, y, true);
    // The width is in units of the time axis, so neighbouring bars touch.
    bars->setWidth(histogram.width);
    bars->setPen(QPen(line_blue));
    bars->setBrush(fill_blue);
    bars->setName(QStringLiteral("klassen van %1 s")
                      .arg(value_text(std::round(histogram.width * 10) / 10, separator)));
    // At least 1, so a histogram without samples still gets a usable axis.
    const double top = std::max(1, histogram.tallest());
    const double value_top = top * 1.15 + 1;
    double low = histogram.start;
    double high = histogram.start + histogram.width * static_cast<double>(histogram.counts.size());
    if (limit) {
        // Widens the range to hold the limit, which may lie far outside the times found.
        low = std::min(low, *limit);
        high = std::max(high, *limit);
    }
    const double margin = std::max(1.0, (high - low) * 0.05);
    // The samples without the event stand apart, right of every instant: never at a time.
    if (histogram.not_reached > 0) {
        // One bar width past the margin. With the range ending at 200, a margin of 5 and a width
        // of 20 the bar is centred on 225 and covers 215 to 235, leaving a gap of 15.
        const double at = high + margin + histogram.width;
        auto* apart = new QCPBars(plot.xAxis, plot.yAxis);
        apart->setData({at}, {static_cast<double>(histogram.not_reached)});
        apart->setWidth(histogram.width);
        apart->setPen(QPen(not_reached_grey.darker(130)));
        apart->setBrush(not_reached_grey);
        apart->setName(QStringLiteral("niet bereikt: %1").arg(histogram.not_reached));
        high = at + histogram.width;
    }
    if (limit) {
        QCPGraph* line = plot.addGraph();
        // A vertical line made as a graph of two points at the same time, which gives it an entry
        // in the legend.
        line->setData({*limit, *limit}, {0, value_top}, true);
        line->setPen(QPen(limit_red, 1.5, Qt::DashLine));
        line->setName(QStringLiteral("eis %1 s").arg(value_text(*limit, separator)));
    }
    plot.xAxis->setRange(low - margin, high + margin);
    plot.yAxis->setRange(0, value_top);
    // Counts are whole numbers: no tick between two of them.
    auto counts = QSharedPointer<QCPAxisTickerFixed>::create();
    counts->setTickStep(1);
    // Allows whole multiples of the step when counts are high, so labels do not crowd, and never a
    // fraction of it.
    counts->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    plot.yAxis->setTicker(counts);
    style_axes(plot, caption, QStringLiteral("Aantal monsters"), separator);
    legend_below(plot);
    plot.replot();
}

void draw_band(QCustomPlot& plot, const BandLines& lines, bool smoke_free_height, QChar separator) {
    clear(plot);
    QVector<double> t;
    for (const double seconds : lines.time_s)
        t.append(seconds / 60.0);
    QCPGraph* high = plot.addGraph();
    high->setData(t, QVector<double>(lines.p95.begin(), lines.p95.end()), true);
    high->setPen(QPen(line_blue.lighter(160)));
    high->setName(QStringLiteral("5-95 %"));
    QCPGraph* low = plot.addGraph();
    low->setData(t, QVector<double>(lines.p5.begin(), lines.p5.end()), true);
    low->setPen(QPen(line_blue.lighter(160)));
    high->setBrush(QColor(120, 160, 220, 110));
    // Limits the fill to the space between the 95 and 5 percent curves; without it the brush would
    // fill down to zero.
    high->setChannelFillGraph(low);
    QCPGraph* median = plot.addGraph();
    median->setData(t, QVector<double>(lines.p50.begin(), lines.p50.end()), true);
    median->setPen(QPen(line_blue, 2));
    median->setName(QStringLiteral("mediaan"));
    plot.rescaleAxes();
    const QCPRange range = plot.yAxis->range();
    // Zero is always in view, with 5 percent free above: data from 2 to 8 gives an axis from 0 to
    // 8.3.
    plot.yAxis->setRange(std::min(0.0, range.lower), range.upper + 0.05 * range.size());
    style_axes(plot, QStringLiteral("Tijd (min)"),
               smoke_free_height ? QStringLiteral("Rookvrije hoogte (m)")
                                 : QStringLiteral("Rooklaagtemperatuur (°C)"),
               separator);
    plot.legend->setVisible(true);
    // The entry of the upper curve already stands for the whole band.
    plot.legend->removeItem(plot.legend->itemWithPlottable(low));
    // Index 0 is the legend, provided it still sits in the inset and legend_below has not moved
    // it. Smoke-free height tends to fall and temperature to rise, which leaves these corners
    // clear.
    plot.axisRect()->insetLayout()->setInsetAlignment(
        0, smoke_free_height ? Qt::AlignTop | Qt::AlignRight : Qt::AlignTop | Qt::AlignLeft);
    plot.replot();
}

void draw_tornado(QCustomPlot& plot, const TornadoBars& tornado, const QString& caption,
                  QChar separator) {
    clear(plot);
    // The vertical axis is given as the key axis, which lays the bars on their side.
    auto* bars = new QCPBars(plot.yAxis, plot.xAxis);
    QVector<double> position;
    QVector<QString> labels;
    for (std::size_t k = 0; k < tornado.values.size(); ++k) {
        // Counts from 1 at the bottom, and the label gets the same position through the ticker
        // below.
        position.append(static_cast<double>(k + 1));
        labels.append(tornado.labels[k]);
    }
    bars->setData(position, QVector<double>(tornado.values.begin(), tornado.values.end()), true);
    bars->setWidth(0.6);
    bars->setPen(QPen(line_blue));
    bars->setBrush(fill_blue);
    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    ticker->addTicks(position, labels);
    plot.yAxis->setTicker(ticker);
    // Bars are 0.6 thick, so the first covers 0.7 to 1.3 and an equal 0.3 stays free at either
    // end; five bars give 0.4 to 5.6.
    plot.yAxis->setRange(0.4, static_cast<double>(tornado.values.size()) + 0.6);
    // The full range of a correlation, whatever the data, so that bars can be compared between
    // charts.
    plot.xAxis->setRange(-1, 1);
    style_axes(plot, QStringLiteral("Rangcorrelatie (Spearman) met ") + caption, QString(),
               separator);
    plot.replot();
}

void draw_search(QCustomPlot& plot, const SearchChart& chart, const QString& x_caption,
                 const QString& y_caption, double van, double tot, QChar separator) {
    clear(plot);
    QCPGraph* graph = plot.addGraph();
    graph->setData(QVector<double>(chart.x.begin(), chart.x.end()),
                   QVector<double>(chart.y.begin(), chart.y.end()), true);
    graph->setPen(QPen(line_blue, 1.5));
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 5));
    graph->setName(QStringLiteral("doorgerekende waarden"));
    if (!chart.not_reached_x.empty()) {
        // Values where the event did not happen sit on the top edge, marked apart.
        QCPGraph* apart = plot.addGraph();
        apart->setData(
            QVector<double>(chart.not_reached_x.begin(), chart.not_reached_x.end()),
            QVector<double>(static_cast<qsizetype>(chart.not_reached_x.size()), chart.y_high),
            true);
        apart->setLineStyle(QCPGraph::lsNone);
        apart->setScatterStyle(
            QCPScatterStyle(QCPScatterStyle::ssTriangle, not_reached_grey, not_reached_grey, 8));
        apart->setName(QStringLiteral("niet bereikt"));
    }
    if (chart.limit) {
        QCPGraph* limit = plot.addGraph();
        // Runs across the whole searched range, also where nothing was evaluated.
        limit->setData({van, tot}, {*chart.limit, *chart.limit}, true);
        limit->setPen(QPen(limit_red, 1.2, Qt::DashLine));
        limit->setName(QStringLiteral("eis %1 s").arg(value_text(*chart.limit, separator)));
    }
    if (chart.answer) {
        const auto [value, result] = *chart.answer;
        QCPGraph* mark = plot.addGraph();
        mark->setData({value}, {result});
        mark->setLineStyle(QCPGraph::lsNone);
        mark->setScatterStyle(
            QCPScatterStyle(QCPScatterStyle::ssDiamond, QColor(0, 140, 0), QColor(0, 140, 0), 11));
        mark->setName(answer_label(chart.direction) + value_text(value, separator));
    }
    // Keeps the axis from having no width when van and tot are equal.
    plot.xAxis->setRange(van, std::max(tot, van + 1e-9));
    plot.yAxis->setRange(chart.y_low, chart.y_high);
    style_axes(plot, x_caption, y_caption, separator);
    legend_below(plot);
    plot.replot();
}

} // namespace quarvelix
