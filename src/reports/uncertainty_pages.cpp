#include "reports/uncertainty_pages.hpp"

#include "charts/chart_page.hpp"
#include "charts/chart_surface.hpp"
#include "charts/design_map_chart.hpp"
#include "charts/study_charts.hpp"
#include "input/catalogue.hpp"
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

// A picture on a report page: drawn at a fixed size so every report looks alike, and with
// nothing to check, zoom or select.
class StillPicture : public ChartSurface {
public:
    ChartSelection selection() const override { return {}; }
    void restore(const ChartSelection&) override {}
    int variant_count() const override { return 0; }
    void set_checked(int, bool) override {}
    void uncheck_all() override {}
    void select_quantity(int) override {}
    void undo_zoom() override {}
    void redraw() override {}
    void detach(QSize) override {}
    void reattach() override {}
    void set_title(const QString&) override {}
    QSize chart_size() const override { return {810, 600}; }
};

// A chart of the report.
class PlotPicture final : public StillPicture {
public:
    PlotPicture() : plot_(std::make_unique<QCustomPlot>()) { plot_->resize(chart_size()); }
    QCustomPlot& plot() { return *plot_; }
    void paint(QPainter& painter, const QRectF& target) override {
        paint_plot(*plot_, chart_size(), painter, target);
    }

private:
    std::unique_ptr<QCustomPlot> plot_;
};

// The design map on a page.
class MapSurface final : public StillPicture {
public:
    explicit MapSurface(MapPicture picture) : picture_(std::move(picture)) {}
    void paint(QPainter& painter, const QRectF& target) override {
        draw_map(painter, target, picture_);
    }

private:
    MapPicture picture_;
};

struct Chart {
    QString caption;
    std::unique_ptr<PlotPicture> picture = std::make_unique<PlotPicture>();
};

QString number(double value, QChar separator) {
    return value_text(value, separator);
}

QString row_caption(int row) {
    return QStringLiteral("%1  %2").arg(row).arg(variant_message_name(row));
}

QString input_line(const UncertainInput& input, QChar separator) {
    QString line =
        row_caption(input.row) + QStringLiteral(": ") + distribution_key(input.verdeling);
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

void begin(ReportDocument& document, const QString& title) {
    document.begin_page();
    document.page_header();
    document.project_block();
    document.set_bold(true);
    document.set_text_size(12);
    document.text(10, 28, title);
    document.set_bold(false);
    document.page_number();
}

void draw_chart(ReportDocument& document, Chart& chart, const QRectF& area) {
    document.set_text_size(9);
    document.set_bold(true);
    document.text(area.x(), area.y() - 2, chart.caption);
    document.set_bold(false);
    document.picture(*chart.picture, area);
}

double draw_lines(ReportDocument& document, const QStringList& lines, double y) {
    document.set_text_size(9);
    for (const QString& line : lines) {
        document.text(10, y, line);
        y += 4.5;
    }
    return y;
}

// Columns of a table: the caption wide, the numbers narrow and right-aligned.
void draw_table(ReportDocument& document, const std::vector<QStringList>& rows, double top,
                double first_width, double width) {
    document.set_text_size(8);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double y = top + 4.5 * static_cast<double>(r);
        document.set_bold(r == 0);
        for (int c = 0; c < rows[r].size(); ++c) {
            if (c == 0)
                document.text(10, y, rows[r][c]);
            else
                document.text(10 + first_width + width * c, y, rows[r][c], Align::right);
        }
    }
    document.set_bold(false);
}

QString optional_number(const std::optional<double>& value, QChar separator) {
    return value ? number(*value, separator) : QString();
}

} // namespace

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

std::vector<QStringList> percentile_table(const uncertainty::UncertaintyResults& results,
                                          QChar separator) {
    std::vector<QStringList> table{{QString(), QStringLiteral("n"), QStringLiteral("niet bereikt"),
                                    QStringLiteral("gemiddelde"), QStringLiteral("sd"),
                                    QStringLiteral("p5"), QStringLiteral("p50"),
                                    QStringLiteral("p95"), QStringLiteral("min"),
                                    QStringLiteral("max")}};
    const auto rounded = [](const std::optional<double>& value) -> std::optional<double> {
        return value ? std::optional(std::round(*value * 10) / 10) : std::nullopt;
    };
    for (const StudyQuantity quantity : study_quantities) {
        const uncertainty::TimeSummary s =
            uncertainty::summarize_times(valid_times(results, quantity));
        QStringList row{quantity_caption(quantity), QString::number(s.n),
                        QString::number(s.not_reached)};
        for (const auto& value : {rounded(s.mean), rounded(s.sd), s.p5, s.p50, s.p95, s.min, s.max})
            row.append(optional_number(value, separator));
        table.push_back(row);
    }
    return table;
}

QByteArray uncertainty_report(const ReportHeader& header, const StudyFile& study,
                              const uncertainty::UncertaintyResults& results, QChar separator) {
    const Requirement requirement = study.onzekerheid ? study.onzekerheid->eis : Requirement{};
    const StudyQuantity shown = requirement.quantity;
    std::vector<Chart> charts(4);
    charts[0].caption = QStringLiteral("Histogram van ") + quantity_caption(shown);
    draw_time_histogram(charts[0].picture->plot(), time_histogram(valid_times(results, shown), 30),
                        requirement_line(requirement, shown), quantity_caption(shown), separator);
    charts[1].caption = QStringLiteral("Rookvrije hoogte: 5-95 % en mediaan");
    draw_band(charts[1].picture->plot(), band_lines(results.bands, true), true);
    charts[2].caption = QStringLiteral("Rooklaagtemperatuur: 5-95 % en mediaan");
    draw_band(charts[2].picture->plot(), band_lines(results.bands, false), false);
    charts[3].caption =
        QStringLiteral("Gevoeligheid (rangcorrelatie) voor ") + quantity_caption(shown);
    std::vector<QString> labels;
    for (const int row : results.rows)
        labels.push_back(row_caption(row));
    draw_tornado(charts[3].picture->plot(), tornado_bars(rank_correlations(results, shown), labels),
                 quantity_caption(shown));

    const QString title = QStringLiteral("Onzekerheidsanalyse: ") + study.variant;
    ReportDocument document(header);
    document.page_total = 3;
    begin(document, title);
    double y = draw_lines(document, uncertainty_study_lines(study, separator), 36) + 2;
    const RequirementOdds odds = requirement_odds(results);
    QString odds_text = odds_sentence(odds, separator) + QLatin1Char('.');
    if (const QString invalid = invalid_samples_sentence(odds); !invalid.isEmpty())
        odds_text += QLatin1Char(' ') + invalid + QLatin1Char('.');
    document.set_bold(true);
    document.text(10, y, odds_text);
    document.set_bold(false);
    const std::vector<QStringList> table = percentile_table(results, separator);
    draw_table(document, table, y + 8, 50, 20);
    const double chart_top = y + 14 + 4.5 * static_cast<double>(table.size());
    draw_chart(document, charts[0],
               QRectF(10, chart_top, std::min(277.0, (198 - chart_top) * 1.6), 198 - chart_top));
    for (std::size_t i = 1; i < charts.size(); i += 2) {
        begin(document, title);
        draw_chart(document, charts[i], QRectF(10, 40, 135, 100));
        if (i + 1 < charts.size())
            draw_chart(document, charts[i + 1], QRectF(152, 40, 135, 100));
    }
    return document.finish();
}

QByteArray search_report(const ReportHeader& header, const StudyFile& study,
                         const SearchOutcome& outcome, QChar separator) {
    const SearchStudy search = study.zoeken.value_or(SearchStudy{});
    QStringList lines{base_line(study),
                      QStringLiteral("Gezocht: %1 van %2 tot en met %3, nauwkeurigheid %4")
                          .arg(row_caption(search.row), number(search.van, separator),
                               number(search.tot, separator),
                               number(search.nauwkeurigheid, separator))};
    for (const ScaledRow& scaled : search.meeschalen)
        lines.append(QStringLiteral("Schaalt mee: %1 met factor %2")
                         .arg(row_caption(scaled.row), number(scaled.factor, separator)));
    lines.append(requirement_line_text(search.eis, separator));
    if (search.richting == SearchDirection::grootste)
        lines.append(QStringLiteral("Gezocht wordt de grootste waarde die de eis haalt"));
    lines.append(dropped_choice_notes(rows_written(study)));
    QString answer;
    if (!outcome.steady)
        answer = unsteady_message(outcome);
    else if (outcome.answer)
        answer = answer_caption(search.richting) + number(*outcome.answer, separator);
    else
        answer = not_reached_message(search);

    Chart chart;
    chart.caption = quantity_caption(search.eis.quantity);
    draw_search(chart.picture->plot(), search_chart(outcome, search.eis, search.eis.quantity),
                row_caption(search.row), quantity_caption(search.eis.quantity), search.van,
                search.tot, separator);

    std::vector<SearchPoint> points = outcome.evaluated;
    std::stable_sort(points.begin(), points.end(),
                     [](const SearchPoint& a, const SearchPoint& b) { return a.value < b.value; });
    std::vector<QStringList> table{{QStringLiteral("waarde")}};
    for (const StudyQuantity quantity : study_quantities)
        table.front().append(quantity_caption(quantity));
    table.front().append(QStringLiteral("voldoet"));
    for (const SearchPoint& point : points) {
        QStringList row{number(point.value, separator)};
        for (const StudyQuantity quantity : study_quantities)
            row.append(!point.result.valid ? QString()
                       : point.result.time(quantity).reached()
                           ? time_field(point.result.time(quantity))
                           : QStringLiteral("niet bereikt"));
        row.append(verdict_text(point));
        table.push_back(row);
    }
    constexpr std::size_t rows_per_page = 30;
    const std::size_t table_pages = (table.size() - 1 + rows_per_page - 1) / rows_per_page;

    const QString title = QStringLiteral("Ontwerp zoeken: ") + study.variant;
    ReportDocument document(header);
    document.page_total = 1 + static_cast<int>(table_pages);
    begin(document, title);
    double y = draw_lines(document, lines, 36) + 2;
    document.set_bold(true);
    document.text(10, y, answer);
    document.set_bold(false);
    draw_chart(document, chart, QRectF(10, y + 10, 200, 198 - (y + 10)));
    for (std::size_t page = 0; page < table_pages; ++page) {
        begin(document, title);
        std::vector<QStringList> rows{table.front()};
        for (std::size_t r = 1 + page * rows_per_page;
             r < table.size() && r < 1 + (page + 1) * rows_per_page; ++r)
            rows.push_back(table[r]);
        draw_table(document, rows, 38, 20, 38);
    }
    return document.finish();
}

QByteArray map_report(const ReportHeader& header, const StudyFile& study, const MapOutcome& outcome,
                      QChar separator) {
    const MapStudy map = study.kaart.value_or(MapStudy{});
    const auto axis_line = [&](const char* name, const MapAxis& axis) {
        return QStringLiteral("%1: %2 van %3 tot en met %4, stap %5")
            .arg(QLatin1String(name), row_caption(axis.row), number(axis.van, separator),
                 number(axis.tot, separator), number(axis.stap, separator));
    };
    QStringList lines{base_line(study), axis_line("x", map.x), axis_line("y", map.y)};
    for (const ScaledRow& scaled : map.meeschalen)
        lines.append(QStringLiteral("Schaalt mee met x: %1 met factor %2")
                         .arg(row_caption(scaled.row), number(scaled.factor, separator)));
    lines.append(requirement_line_text(map.eis, separator));
    lines.append(map.richting == SearchDirection::grootste
                     ? QStringLiteral("Grens: de grootste x die de eis haalt, per y")
                     : QStringLiteral("Grens: de kleinste x die de eis haalt, per y"));
    lines.append(dropped_choice_notes(rows_written(study)));

    MapSurface surface(map_picture(outcome, map, map.eis.quantity));
    std::vector<QStringList> table{{QStringLiteral("y"), QStringLiteral("grens x")}};
    for (const BoundaryPoint& point : map_boundary(outcome, map.richting))
        table.push_back({number(point.y, separator),
                         point.x ? number(*point.x, separator) : QStringLiteral("geen")});
    constexpr std::size_t rows_per_page = 30;
    const std::size_t table_pages = (table.size() - 1 + rows_per_page - 1) / rows_per_page;

    const QString title = QStringLiteral("Ontwerpkaart: ") + study.variant;
    ReportDocument document(header);
    document.page_total = 1 + static_cast<int>(table_pages);
    begin(document, title);
    const double y = draw_lines(document, lines, 36) + 4;
    document.picture(surface, QRectF(10, y, std::min(277.0, (198 - y) * 1.35), 198 - y));
    for (std::size_t page = 0; page < table_pages; ++page) {
        begin(document, title);
        std::vector<QStringList> rows{table.front()};
        const auto first = table.begin() + 1 + static_cast<std::ptrdiff_t>(page * rows_per_page);
        const auto last =
            table.begin() + 1 +
            static_cast<std::ptrdiff_t>(std::min(table.size() - 1, (page + 1) * rows_per_page));
        rows.insert(rows.end(), first, last);
        draw_table(document, rows, 40, 20, 30);
    }
    return document.finish();
}

} // namespace quarvelix
