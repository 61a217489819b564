/*
 * Turns a study and its results into a finished report, in three kinds: uncertainty, design search
 * and design map. Each report first gathers its text lines, charts and tables, then works out from
 * the number of lines where the chart would start on the first page. That decides whether the
 * chart gets a page of its own, and so the page total, which is set before the first page begins.
 * Drawing then follows in page order on one ReportDocument, whose finish() gives the bytes.
 * Positions are computed here and not read back from the document.
 */
#include "reports/uncertainty_pages.hpp"

#include "charts/design_map_chart.hpp"
#include "charts/study_charts.hpp"
#include "charts/variant_chart.hpp"
#include "input/catalogue.hpp"
#include "reports/page_blocks.hpp"
#include "studies/filled_rows.hpp"
#include "studies/study_file.hpp"
#include "studies/uncertainty/statistics.hpp"
#include "studies/uncertainty_samples.hpp"
#include "studies/variant_series.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <qcustomplot.h>

namespace quarvelix {

namespace {

// A chart of the report, laid out for the box it fills on the page so that its texts print at
// the size of the project pages' charts.
class PlotPicture final {
public:
    PlotPicture() : plot_(std::make_unique<QCustomPlot>()) {}
    QCustomPlot& plot() { return *plot_; }
    // Must run before paint(), which hands the plot's current size to paint_plot.
    void lay_out(const QSizeF& mm) { plot_->resize(chart_pixels(mm)); }
    void paint(QPainter& painter, const QRectF& target) {
        paint_plot(*plot_, plot_->size(), painter, target);
    }

private:
    std::unique_ptr<QCustomPlot> plot_;
};

// Owns its plot through a unique_ptr, so a chart can be moved but not copied, and a reference to
// the plot stays good when the chart moves.
struct Chart {
    QString caption;
    std::unique_ptr<PlotPicture> picture = std::make_unique<PlotPicture>();
};

QString number(double value, QChar separator) {
    return value_text(value, separator);
}

// For uniform and driehoek both min and max must be set, since they are read without a check.
QString input_line(const UncertainInput& input, QChar separator) {
    QString line = study_target_caption(input.target) + QStringLiteral(": ") +
                   distribution_key(input.verdeling);
    const auto add = [&](const char* name, double value) {
        line += QStringLiteral(", %1 %2").arg(QLatin1String(name), number(value, separator));
    };
    switch (input.verdeling) {
    case Distribution::uniform:
        add("min", *input.min);
        add("max", *input.max);
        break;
    case Distribution::driehoek:
        add("min", *input.min);
        add("modus", input.modus);
        add("max", *input.max);
        break;
    case Distribution::normaal:
        add("gemiddelde", input.gemiddelde);
        add("sd", input.sd);
        // The limits of a normal distribution are optional and independent of each other: with
        // only a max, the line goes straight from sd to max.
        if (input.min)
            add("min", *input.min);
        if (input.max)
            add("max", *input.max);
        break;
    }
    return line;
}

QString requirement_line_text(const Requirement& requirement, QChar separator) {
    return QStringLiteral("Eis: %1 %2 %3")
        .arg(quantity_caption(requirement.quantity),
             requirement.at_least ? QStringLiteral("ten minste") : QStringLiteral("ten hoogste"),
             time_text(requirement.limit_s, separator));
}

QString base_line(const StudyFile& study) {
    return QStringLiteral("Project %1, basisvariant \"%2\"").arg(study.project, study.variant);
}

// The caption sits 2 above the area, so the caller has to keep that strip free. The lambda holds a
// reference to the chart, which therefore has to live as long as the document may paint it; the
// callers keep their charts until after finish(). The text size is not put back from 9.
void draw_chart(ReportDocument& document, Chart& chart, const QRectF& area) {
    document.set_text_size(9);
    document.set_bold(true);
    document.text(area.x(), area.y() - 2, chart.caption);
    document.set_bold(false);
    chart.picture->lay_out(area.size());
    document.picture([&chart](QPainter& painter,
                              const QRectF& target) { chart.picture->paint(painter, target); },
                     area);
}

constexpr std::size_t rows_per_table_page = 30;

// Rounds up over the rows below the header: 45 rows give (45 + 29) / 30 = 2 pages, and a table
// with just its header gives 0. The reports add this to page_total and draw_table_pages loops over
// the same count, so the two agree.
std::size_t table_page_count(const std::vector<QStringList>& table) {
    return (table.size() - 1 + rows_per_table_page - 1) / rows_per_table_page;
}

// The rows below the header, a page's worth at a time, each page headed like the first.
void draw_table_pages(ReportDocument& document, const QString& title,
                      const std::vector<QStringList>& table) {
    // Measured once over the whole table, so the columns stand at the same place on each page and
    // not where that page's own rows would put them.
    const std::vector<double> ends = column_ends(document, table);
    for (std::size_t page = 0; page < table_page_count(table); ++page) {
        begin_titled_page(document, title);
        const auto first =
            table.begin() + 1 + static_cast<std::ptrdiff_t>(page * rows_per_table_page);
        // The last page stops at the end of the table: with 45 rows below the header, page 1 runs
        // from row 30 up to min(45, 60) = 45. The 1 added to begin() skips the header in both ends
        // of the range.
        const auto last = table.begin() + 1 +
                          static_cast<std::ptrdiff_t>(
                              std::min(table.size() - 1, (page + 1) * rows_per_table_page));
        std::vector<QStringList> rows{table.front()};
        rows.insert(rows.end(), first, last);
        draw_table(document, rows, 40, ends);
    }
}

QString optional_number(const std::optional<double>& value, QChar separator) {
    return value ? number(*value, separator) : QString();
}

} // namespace

// Without an uncertainty part the result is just the base line. uncertainty_report places what
// comes below by the number of lines, so a line added here moves the odds, the table and the
// histogram down and can push the histogram to a page of its own.
QStringList uncertainty_study_lines(const StudyFile& study, QChar separator) {
    QStringList lines{base_line(study)};
    if (!study.onzekerheid)
        return lines;
    const UncertaintyStudy& uncertain = *study.onzekerheid;
    for (const UncertainInput& input : uncertain.invoer)
        lines.append(input_line(input, separator));
    lines.append(QStringLiteral("%1 monsters (Latin hypercube), zaad %2")
                     .arg(uncertain.monsters)
                     .arg(uncertain.zaad));
    lines.append(requirement_line_text(uncertain.eis, separator));
    lines.append(dropped_choice_notes(rows_written(study)));
    return lines;
}

// Each row has the ten fields of the header in the same order: caption, n, not reached, then the
// seven statistics of the inner loop. uncertainty_report uses the number of rows, header included,
// for its layout.
std::vector<QStringList> percentile_table(const uncertainty::UncertaintyResults& results,
                                          QChar separator) {
    std::vector<QStringList> table{{QString(), QStringLiteral("n"), QStringLiteral("niet bereikt"),
                                    QStringLiteral("gemiddelde"), QStringLiteral("sd"),
                                    QStringLiteral("p5"), QStringLiteral("p50"),
                                    QStringLiteral("p95"), QStringLiteral("min"),
                                    QStringLiteral("max")}};
    // Brings a value to one decimal, 12.34 becoming round(123.4) / 10 = 12.3, and passes an absent
    // one through. It is applied to the mean and sd; the percentiles, min and max go into the
    // table as summarize_times gives them.
    const auto rounded = [](const std::optional<double>& value) -> std::optional<double> {
        return value ? std::optional(std::round(*value * 10) / 10) : std::nullopt;
    };
    for (const StudyQuantity quantity : study_quantities) {
        const uncertainty::TimeSummary s =
            uncertainty::summarize_times(valid_times(results, quantity));
        QStringList row{quantity_caption(quantity), QString::number(s.n),
                        QString::number(s.not_reached)};
        // The order has to follow the header. An absent statistic still adds an empty field, for
        // skipping it would shift the later ones under the wrong heading.
        for (const auto& value : {rounded(s.mean), rounded(s.sd), s.p5, s.p50, s.p95, s.min, s.max})
            row.append(optional_number(value, separator));
        table.push_back(row);
    }
    return table;
}

// The requirement picks the quantity of the histogram and the sensitivity chart; the two band
// charts do not depend on it. A study without an uncertainty part falls back to a default
// Requirement. The charts are filled before the first page begins and live until the function
// returns, past finish().
QByteArray uncertainty_report(const ReportHeader& header, const StudyFile& study,
                              const uncertainty::UncertaintyResults& results, QChar separator) {
    const Requirement requirement = study.onzekerheid ? study.onzekerheid->eis : Requirement{};
    const StudyQuantity shown = requirement.quantity;
    // Index 0 is the histogram, which is placed separately; 1 to 3 go two to a page in this order.
    // Another chart at the end would fill the free half of the last page, a further one would open
    // a page and change page_total.
    std::vector<Chart> charts(4);
    charts[0].caption = QStringLiteral("Histogram van ") + quantity_caption(shown);
    draw_time_histogram(charts[0].picture->plot(), time_histogram(valid_times(results, shown), 30),
                        requirement_line(requirement, shown), quantity_caption(shown), separator);
    charts[1].caption = QStringLiteral("Rookvrije hoogte: 5-95 % en mediaan");
    draw_band(charts[1].picture->plot(), band_lines(results.bands, true), true, separator);
    charts[2].caption = QStringLiteral("Rooklaagtemperatuur: 5-95 % en mediaan");
    draw_band(charts[2].picture->plot(), band_lines(results.bands, false), false, separator);
    charts[3].caption =
        QStringLiteral("Gevoeligheid (rangcorrelatie) voor ") + quantity_caption(shown);
    std::vector<QString> labels;
    for (const StudyTarget& target : results.targets)
        labels.push_back(study_target_caption(target));
    draw_tornado(charts[3].picture->plot(), tornado_bars(rank_correlations(results, shown), labels),
                 quantity_caption(shown), separator);

    const QStringList lines = uncertainty_study_lines(study, separator);
    const std::vector<QStringList> table = percentile_table(results, separator);
    // The lines start at 36 and take 4.5 each: 6 lines put the odds at 36 + 27 + 2 = 65 and the
    // table at 73. A table of 8 rows, header included, then puts the histogram at 73 + 6 + 36 =
    // 115. The 36 is also what draw_lines gets below, so the two have to change together.
    const double odds_y = 36 + 4.5 * static_cast<double>(lines.size()) + 2;
    const double table_top = odds_y + 8;
    const double histogram_top = table_top + 6 + 4.5 * static_cast<double>(table.size());
    const bool histogram_below = fits_below(histogram_top);

    const QString title = QStringLiteral("Onzekerheidsanalyse: ") + study.variant;
    ReportDocument document(header);
    // Has to equal the number of pages begun below: the first page, one more if the histogram does
    // not fit on it, and two for the other three charts.
    document.page_total = histogram_below ? 3 : 4;
    begin_titled_page(document, title);
    draw_lines(document, lines, 36);
    const RequirementOdds odds = requirement_odds(results);
    QString odds_text = odds_sentence(odds, separator) + QLatin1Char('.');
    // Added only when there is something to say about invalid samples; an empty sentence would
    // leave a stray space and full stop.
    if (const QString invalid = invalid_samples_sentence(odds); !invalid.isEmpty())
        odds_text += QLatin1Char(' ') + invalid + QLatin1Char('.');
    document.set_bold(true);
    document.text(10, odds_y, odds_text);
    document.set_bold(false);
    draw_table(document, table, table_top, column_ends(document, table));
    if (histogram_below) {
        // Takes the height that is left and 1.6 times that in width, up to 277: a height of 80
        // gives a width of 128, and above about 173 the cap applies.
        draw_chart(document, charts[0],
                   QRectF(10, histogram_top, std::min(277.0, (page_bottom - histogram_top) * 1.6),
                          page_bottom - histogram_top));
    } else {
        begin_titled_page(document, title);
        draw_chart(document, charts[0], QRectF(10, 40, 250, page_bottom - 40));
    }
    // Charts 1 and 2 share a page and 3 stands alone; the test on i + 1 keeps that last page from
    // reading past the vector. The first column ends at 145 and the second starts at 152.
    for (std::size_t i = 1; i < charts.size(); i += 2) {
        begin_titled_page(document, title);
        draw_chart(document, charts[i], QRectF(10, 40, 135, 100));
        if (i + 1 < charts.size())
            draw_chart(document, charts[i + 1], QRectF(152, 40, 135, 100));
    }
    return document.finish();
}

// Expects the outcome of a finished search. A study without a search part falls back to a default
// SearchStudy.
QByteArray search_report(const ReportHeader& header, const StudyFile& study,
                         const SearchOutcome& outcome, QChar separator) {
    const SearchStudy search = study.zoeken.value_or(SearchStudy{});
    QStringList lines{base_line(study),
                      QStringLiteral("Gezocht: %1 van %2 tot en met %3, nauwkeurigheid %4")
                          .arg(study_target_caption(search.target), number(search.van, separator),
                               number(search.tot, separator),
                               number(search.nauwkeurigheid, separator))};
    for (const ScaledRow& scaled : search.meeschalen)
        lines.append(
            QStringLiteral("Schaalt mee: %1 met factor %2")
                .arg(study_target_caption(scaled.target), number(scaled.factor, separator)));
    lines.append(requirement_line_text(search.eis, separator));
    if (search.richting == SearchDirection::grootste)
        lines.append(QStringLiteral("Gezocht wordt de grootste waarde die de eis haalt"));
    lines.append(dropped_choice_notes(rows_written(study)));
    // Steadiness is asked first, because an unsteady outcome has no single answer and its
    // boundaries are listed instead. In a finished search, steady without an answer means that no
    // evaluated value met the requirement.
    QString answer;
    if (!outcome.steady)
        answer = unsteady_message(outcome);
    else if (outcome.answer)
        answer = answer_caption(search.richting) + number(*outcome.answer, separator);
    else
        answer = not_reached_message(search);

    Chart chart;
    chart.caption = quantity_caption(search.eis.quantity);
    draw_search(chart.picture->plot(),
                search_chart(outcome, search.eis, search.richting, search.eis.quantity),
                study_target_caption(search.target), quantity_caption(search.eis.quantity),
                search.van, search.tot, separator);

    // The search evaluates a coarse scan first and the gaps later, so its points are not in order
    // of value. Sorting a copy gives a table that runs upwards and leaves the outcome as it was.
    std::vector<SearchPoint> points = outcome.evaluated;
    std::stable_sort(points.begin(), points.end(),
                     [](const SearchPoint& a, const SearchPoint& b) { return a.value < b.value; });
    std::vector<QStringList> table{{QStringLiteral("waarde")}};
    for (const StudyQuantity quantity : study_quantities)
        table.front().append(quantity_caption(quantity));
    table.front().append(QStringLiteral("voldoet"));
    for (const SearchPoint& point : points) {
        QStringList row{number(point.value, separator)};
        // Keeps two kinds of missing time apart: a refused value has empty fields, while a valid
        // run in which the event did not happen says "niet bereikt".
        for (const StudyQuantity quantity : study_quantities)
            row.append(!point.result.valid ? QString()
                       : point.result.time(quantity).reached()
                           ? time_field(point.result.time(quantity))
                           : QStringLiteral("niet bereikt"));
        row.append(verdict_text(point));
        table.push_back(row);
    }

    // With 5 lines the answer stands at 36 + 22.5 + 2 = 60.5 and the chart at 70.5. The 10 between
    // them also has to hold the chart's caption, which draw_chart puts above its area.
    const double answer_y = 36 + 4.5 * static_cast<double>(lines.size()) + 2;
    const double chart_top = answer_y + 10;
    const bool chart_below = fits_below(chart_top);
    const QString title = QStringLiteral("Ontwerp zoeken: ") + study.variant;
    ReportDocument document(header);
    // One page for the study, one more when the chart does not fit below the answer, then the
    // table: 63 values take 3 pages, so 4 or 5 in all.
    document.page_total = (chart_below ? 1 : 2) + static_cast<int>(table_page_count(table));
    begin_titled_page(document, title);
    draw_lines(document, lines, 36);
    document.set_bold(true);
    document.text(10, answer_y, answer);
    document.set_bold(false);
    // The answer stays on the first page with the study; only the chart moves on, and then starts
    // at 40.
    if (!chart_below)
        begin_titled_page(document, title);
    const double top = chart_below ? chart_top : 40;
    draw_chart(document, chart, QRectF(10, top, 200, page_bottom - top));
    draw_table_pages(document, title, table);
    return document.finish();
}

// The map is drawn by draw_map from a MapPicture and not from a QCustomPlot, so it does not go
// through draw_chart and has no caption line above it.
QByteArray map_report(const ReportHeader& header, const StudyFile& study, const MapOutcome& outcome,
                      QChar separator) {
    const MapStudy map = study.kaart.value_or(MapStudy{});
    const auto axis_line = [&](const char* name, const MapAxis& axis) {
        return QStringLiteral("%1: %2 van %3 tot en met %4, stap %5")
            .arg(QLatin1String(name), study_target_caption(axis.target),
                 number(axis.van, separator), number(axis.tot, separator),
                 number(axis.stap, separator));
    };
    QStringList lines{base_line(study), axis_line("x", map.x), axis_line("y", map.y)};
    for (const ScaledRow& scaled : map.meeschalen)
        lines.append(
            QStringLiteral("Schaalt mee met x: %1 met factor %2")
                .arg(study_target_caption(scaled.target), number(scaled.factor, separator)));
    lines.append(requirement_line_text(map.eis, separator));
    lines.append(map.richting == SearchDirection::grootste
                     ? QStringLiteral("Grens: de grootste x die de eis haalt, per y")
                     : QStringLiteral("Grens: de kleinste x die de eis haalt, per y"));
    lines.append(dropped_choice_notes(rows_written(study)));

    const MapPicture picture = map_picture(outcome, map, map.eis.quantity, separator);
    std::vector<QStringList> table{{QStringLiteral("y"), QStringLiteral("grens x")}};
    // A y for which no x meets the requirement keeps its row, marked "geen", so the table shows
    // the whole y axis.
    for (const BoundaryPoint& point : map_boundary(outcome, map.richting))
        table.push_back({number(point.y, separator),
                         point.x ? number(*point.x, separator) : QStringLiteral("geen")});

    const double map_top = 36 + 4.5 * static_cast<double>(lines.size()) + 2;
    const bool map_below = fits_below(map_top);
    const QString title = QStringLiteral("Ontwerpkaart: ") + study.variant;
    ReportDocument document(header);
    document.page_total = (map_below ? 1 : 2) + static_cast<int>(table_page_count(table));
    begin_titled_page(document, title);
    draw_lines(document, lines, 36);
    if (!map_below)
        begin_titled_page(document, title);
    const double top = map_below ? map_top : 40;
    // The map in the size of the page's table text.
    document.set_text_size(table_text_points);
    // The lambda refers to picture, a local that outlives finish(). Since the width follows from
    // the height, top alone decides the size of the map.
    document.picture(
        [&picture](QPainter& painter, const QRectF& target) { draw_map(painter, target, picture); },
        QRectF(10, top, std::min(277.0, (page_bottom - top) * 1.6), page_bottom - top));
    draw_table_pages(document, title, table);
    return document.finish();
}

} // namespace quarvelix
