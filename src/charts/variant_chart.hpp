#pragma once

#include "charts/chart_logic.hpp"

#include <QChar>
#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>
#include <qcustomplot.h>

class QPainter;

// A chart plan drawn by QCustomPlot. The chart page shows one; report pages and figure files
// paint one of their own from a plan, without any page, so what they print is what the page
// would show for the same plan.
namespace quarvelix {

class VariantChart {
public:
    // Furnishes `plot`: title row, legend below the chart, axis fonts and ticks whose labels
    // carry `separator` (read at every draw, so it must outlive the plot).
    VariantChart(QCustomPlot& plot, const QChar& separator);

    // Lines, legend entries, axis titles and the title of `plan`; the plan's axis ranges unless
    // `keep_ranges` (a zoomed chart keeps what the zoom set).
    void draw(const ChartPlan& plan, bool keep_ranges = false);
    void set_title(const QString& text);
    // No lines, empty titles: the chart before anything is drawn.
    void clear();
    // Margins and legend for the chart laid out at `size` pixels.
    void fit(QSize size);

    const ChartPlan& plan() const { return plan_; }
    QCustomPlot& plot() const { return plot_; }

private:
    void fit_legend(QSize size);
    void size_margins(QSize size);

    QCustomPlot& plot_;
    QCPTextElement* title_ = nullptr;
    ChartPlan plan_;
};

// A chart as a page of paper gets it: the plan, laid out at `pixels`, its axis numbers with
// `separator`.
struct ChartPicture {
    ChartPlan plan;
    QSize pixels;
    QChar separator = QLatin1Char(',');
};

// Draws the picture on a chart of its own and paints it as vectors, scaled into `target`.
void paint_chart_picture(const ChartPicture& picture, QPainter& painter, const QRectF& target);

// `font` at `points`, bold or not: the charts' texts.
QFont sized_font(QFont font, int points, bool bold = false);

// Paints `plot` laid out at `size` pixels, as vectors, scaled into `target` (painter units).
void paint_plot(QCustomPlot& plot, QSize size, QPainter& painter, const QRectF& target);

} // namespace quarvelix
