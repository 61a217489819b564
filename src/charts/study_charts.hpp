#pragma once

// What the study charts show, worked out without drawing: the dialogs and the report pages
// draw the same data.

#include "studies/design_search.hpp"
#include "studies/study_model.hpp"
#include "studies/uncertainty_samples.hpp"

#include <QString>
#include <optional>
#include <vector>

class QCustomPlot;

namespace quarvelix {

// Equal-width bins from the smallest to the largest instant (one bin of width 1 when all are
// equal), and the samples without the event as a count of their own.
struct TimeHistogram {
    double start = 0.0;
    double width = 1.0;
    std::vector<int> counts;
    int not_reached = 0;
    int tallest() const; // the largest count, the "niet bereikt" bar included
};
TimeHistogram time_histogram(const std::vector<EventTime>& times, int bins);

// The limit line a histogram of `shown` carries: only a requirement on that quantity.
std::optional<double> requirement_line(const Requirement& requirement, StudyQuantity shown);

// Rank correlations as bars, the largest influence last (on top); inputs without a
// correlation are left out.
struct TornadoBars {
    std::vector<QString> labels;
    std::vector<double> values;
};
TornadoBars tornado_bars(const std::vector<std::optional<double>>& correlations,
                         const std::vector<QString>& labels);

// A search's chart: the results of the valid values in ascending order, the values where the
// event did not happen apart, the requirement line when it is on the shown quantity, and the
// answer.
struct SearchChart {
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> not_reached_x;
    std::optional<double> limit;
    std::optional<std::pair<double, double>> answer; // (value, result); result of a reached event
    SearchDirection direction = SearchDirection::kleinste;
    double y_low = 0.0;
    double y_high = 1.0;
};
SearchChart search_chart(const SearchOutcome& outcome, const Requirement& requirement,
                         SearchDirection direction, StudyQuantity shown);

// Drawing on a QCustomPlot (the dialogs show it, the report paints it); tick values carry
// `separator`.
void draw_time_histogram(QCustomPlot& plot, const TimeHistogram& histogram,
                         std::optional<double> limit, const QString& caption, QChar separator);
void draw_band(QCustomPlot& plot, const BandLines& lines, bool smoke_free_height, QChar separator);
void draw_tornado(QCustomPlot& plot, const TornadoBars& bars, const QString& caption,
                  QChar separator);
void draw_search(QCustomPlot& plot, const SearchChart& chart, const QString& x_caption,
                 const QString& y_caption, double van, double tot, QChar separator);

} // namespace quarvelix
