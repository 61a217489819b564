#include "charts/variant_chart.hpp"

#include <QPainter>
#include <QPicture>
#include <algorithm>
#include <cmath>

namespace quarvelix {

namespace {

// The value axis divides each label step into 5 parts (4 minor ticks), the time axis into 6.
// Labels carry the program's decimal separator, as the grid and the read-out do.
class FixedSubTicks final : public QCPAxisTicker {
public:
    FixedSubTicks(int minor_ticks, const QChar& separator)
        : minor_ticks_(minor_ticks), separator_(separator) {}

protected:
    int getSubTickCount(double) override { return minor_ticks_; }
    QString getTickLabel(double tick, const QLocale&, QChar format, int precision) override {
        return axis_tick_label(tick, format, precision, separator_);
    }

private:
    int minor_ticks_;
    const QChar& separator_;
};

// A triangle pointing right or left, in the 6-unit box that custom scatter paths use.
QPainterPath sideways_triangle(bool right) {
    const double tip = right ? 3 : -3;
    QPainterPath path;
    path.moveTo(-tip, -3);
    path.lineTo(tip, 0);
    path.lineTo(-tip, 3);
    path.closeSubpath();
    return path;
}

QCPScatterStyle scatter_style(const SeriesStyle& style) {
    const QColor colour = QColor::fromRgb(static_cast<QRgb>(style.colour));
    const QBrush fill(style.white_markers ? QColor(Qt::white) : colour);
    const QPen outline(Qt::black, 0);
    // A marker size counts from the centre: 4 x 4 is 9 pixels across.
    const double size = 2.0 * style.marker_size + 1;
    switch (style.shape) {
    case MarkerShape::square:
        return {QCPScatterStyle::ssSquare, outline, fill, size};
    case MarkerShape::circle:
        return {QCPScatterStyle::ssCircle, outline, fill, size};
    case MarkerShape::triangle_up:
        return {QCPScatterStyle::ssTriangle, outline, fill, size};
    case MarkerShape::triangle_down:
        return {QCPScatterStyle::ssTriangleInverted, outline, fill, size};
    case MarkerShape::diagonal_cross:
        return {QCPScatterStyle::ssCross, QPen(colour, 0), fill, size};
    case MarkerShape::triangle_right:
        return {sideways_triangle(true), outline, fill, size};
    case MarkerShape::triangle_left:
        return {sideways_triangle(false), outline, fill, size};
    }
    return {};
}

} // namespace

QFont sized_font(QFont font, int points, bool bold) {
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

VariantChart::VariantChart(QCustomPlot& plot, const QChar& separator) : plot_(plot) {
    plot_.setBackground(Qt::white);
    // Up to 149 lines with markers: drawn without smoothing, as fast polylines, so a redraw
    // stays quick. Pictures for PDF are vectors and keep their sharpness.
    plot_.setNotAntialiasedElements(QCP::aePlottables | QCP::aeScatters);
    plot_.setPlottingHint(QCP::phFastPolylines, true);

    title_ = new QCPTextElement(&plot_, QString(), sized_font(plot_.font(), 11, true));
    title_->setTextColor(Qt::black);
    plot_.plotLayout()->insertRow(0);
    plot_.plotLayout()->addElement(0, 0, title_);

    // Legend below the chart, its entries in rows.
    QCPLegend* legend = plot_.legend;
    legend->setVisible(true);
    plot_.axisRect()->insetLayout()->take(legend);
    plot_.plotLayout()->addElement(2, 0, legend);
    plot_.plotLayout()->setRowStretchFactor(2, 0.001);
    legend->setFillOrder(QCPLegend::foColumnsFirst);
    legend->setFont(sized_font(plot_.font(), 12));
    legend->setIconSize(30, 12);
    legend->setBorderPen(Qt::NoPen);

    QCPAxis* value_axis = plot_.yAxis;
    QCPAxis* time_axis = plot_.xAxis;
    value_axis->setTicker(QSharedPointer<QCPAxisTicker>(new FixedSubTicks(4, separator)));
    time_axis->setTicker(QSharedPointer<QCPAxisTicker>(new FixedSubTicks(5, separator)));
    for (QCPAxis* axis : {value_axis, time_axis}) {
        axis->setTickLength(0, 4);
        axis->setSubTickLength(0, 2);
        axis->setTickLabelFont(sized_font(plot_.font(), 10));
        axis->setLabelFont(sized_font(plot_.font(), 10, true));
    }
    plot_.axisRect()->setMinimumMargins(QMargins(40, 0, 0, 35));
}

void VariantChart::clear() {
    plot_.clearGraphs();
    title_->setText(QString());
    plot_.xAxis->setLabel(QString());
    plot_.yAxis->setLabel(QString());
    plan_ = {};
}

void VariantChart::set_title(const QString& text) {
    plan_.title = text;
    title_->setText(text);
}

void VariantChart::draw(const ChartPlan& plan, bool keep_ranges) {
    plan_ = plan;
    title_->setText(plan_.title);
    plot_.xAxis->setLabel(time_axis_title);
    plot_.yAxis->setLabel(plan_.value_axis_title);

    while (plot_.graphCount() < series_pool_size) {
        QCPGraph* graph = plot_.addGraph();
        graph->setPen(QPen(Qt::red, 1));
        graph->setScatterStyle(
            QCPScatterStyle(QCPScatterStyle::ssTriangle, QPen(Qt::black, 0), QBrush(Qt::red), 9));
        graph->setSelectable(QCP::stNone);
    }
    for (int k = 0; k < plot_.graphCount(); ++k) {
        QCPGraph* graph = plot_.graph(k);
        graph->data()->clear();
        graph->setVisible(false);
    }
    for (const DrawnSeries& line : plan_.lines) {
        QCPGraph* graph = plot_.graph(line.series);
        const QColor colour = QColor::fromRgb(static_cast<QRgb>(line.style.colour));
        graph->setPen(QPen(colour, line.style.line_width, Qt::SolidLine));
        graph->setScatterStyle(scatter_style(line.style));
        graph->setData(line.points.x, line.points.y, true);
        graph->setName(line.title);
        graph->setVisible(true);
    }
    fit_legend(plot_.viewport().size());

    if (keep_ranges)
        return;
    plot_.yAxis->setRange(plan_.value_range.lower, plan_.value_range.upper);
    // Without a span of times the time axis stays where it was.
    if (plan_.time_range)
        plot_.xAxis->setRange(plan_.time_range->lower, plan_.time_range->upper);
}

void VariantChart::fit(QSize size) {
    size_margins(size);
    fit_legend(size);
}

void VariantChart::fit_legend(QSize size) {
    // As many entries as fit in rows across the chart, within a quarter of its height; the
    // lines themselves must keep their room.
    QCPLegend* legend = plot_.legend;
    const QFontMetrics metrics(legend->font());
    int widest = 0;
    for (const DrawnSeries& line : plan_.lines)
        widest = std::max(widest, metrics.horizontalAdvance(line.title));
    const int entry_width = widest + legend->iconSize().width() + legend->iconTextPadding() + 24;
    const int row_height = metrics.height() + 4;
    const int columns = std::max(1, size.width() / std::max(1, entry_width));
    const int rows = std::max(1, size.height() / 4 / row_height);
    const int shown = std::min(static_cast<int>(plan_.lines.size()), columns * rows);
    legend->clearItems();
    legend->setWrap(columns);
    for (int i = 0; i < shown; ++i)
        plot_.graph(plan_.lines[static_cast<std::size_t>(i)].series)->addToLegend();
}

void VariantChart::size_margins(QSize size) {
    // Margins in per cent of the chart: left 2, right 1, top 2, bottom 0.
    const QMargins margins(static_cast<int>(std::lround(0.02 * size.width())),
                           static_cast<int>(std::lround(0.02 * size.height())),
                           static_cast<int>(std::lround(0.01 * size.width())), 0);
    if (plot_.plotLayout()->margins() != margins)
        plot_.plotLayout()->setMargins(margins);
}

void paint_chart_picture(const ChartPicture& picture, QPainter& painter, const QRectF& target) {
    if (picture.pixels.isEmpty() || target.isEmpty())
        return;
    // The ticks read the separator while the plot paints: it outlives the plot.
    const QChar separator = picture.separator;
    QCustomPlot plot;
    plot.resize(picture.pixels);
    VariantChart chart(plot, separator);
    chart.draw(picture.plan);
    chart.fit(picture.pixels);
    paint_plot(plot, picture.pixels, painter, target);
}

void paint_plot(QCustomPlot& plot, QSize size, QPainter& painter, const QRectF& target) {
    // Recorded as drawing commands, so a PDF painter receives vectors.
    QPicture picture;
    {
        QCPPainter recorder(&picture);
        plot.toPainter(&recorder, size.width(), size.height());
    }
    // The component keeps the layout of the picture until it draws itself again.
    plot.replot(QCustomPlot::rpQueuedReplot);
    // Replaying a picture scales it by the resolution of the device against its own.
    const QPaintDevice* device = painter.device();
    const double dpi_x =
        device != nullptr ? double(picture.logicalDpiX()) / device->logicalDpiX() : 1;
    const double dpi_y =
        device != nullptr ? double(picture.logicalDpiY()) / device->logicalDpiY() : 1;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(dpi_x * target.width() / size.width(), dpi_y * target.height() / size.height());
    painter.drawPicture(0, 0, picture);
    painter.restore();
}

} // namespace quarvelix
