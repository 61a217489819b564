#include "reports/uncertainty_pages.hpp"

#include "charts/chart_surface.hpp"

#include <algorithm>

namespace quarvelix {

namespace {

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

void chart(ReportDocument& document, const std::pair<QString, ChartSurface*>& entry,
           const QRectF& area) {
    document.set_text_size(9);
    document.set_bold(true);
    document.text(area.x(), area.y() - 2, entry.first);
    document.set_bold(false);
    if (entry.second != nullptr)
        document.picture(*entry.second, area);
}

// Columns of the table: the caption wide, the numbers narrow and right-aligned.
void table(ReportDocument& document, const std::vector<QStringList>& rows, double top) {
    document.set_text_size(8);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double y = top + 4.5 * static_cast<double>(r);
        document.set_bold(r == 0);
        for (int c = 0; c < rows[r].size(); ++c) {
            if (c == 0)
                document.text(10, y, rows[r][c]);
            else
                document.text(70 + 22.0 * c, y, rows[r][c], Align::right);
        }
    }
    document.set_bold(false);
}

} // namespace

int uncertainty_page_count(const UncertaintyPages& pages) {
    const int rest = std::max(0, static_cast<int>(pages.charts.size()) - 1);
    return 1 + (rest + 1) / 2;
}

QByteArray uncertainty_report(const ReportHeader& header, const UncertaintyPages& pages) {
    ReportDocument document(header);
    document.page_total = uncertainty_page_count(pages);
    begin(document, pages.title);
    document.set_text_size(9);
    double y = 36;
    for (const QString& line : pages.study_lines) {
        document.text(10, y, line);
        y += 4.5;
    }
    y += 2;
    document.set_bold(true);
    document.text(10, y, pages.odds);
    document.set_bold(false);
    table(document, pages.table, y + 8);
    const double chart_top = y + 12 + 4.5 * static_cast<double>(pages.table.size());
    if (!pages.charts.empty())
        chart(document, pages.charts.front(),
              QRectF(10, chart_top, std::min(277.0, (198 - chart_top) * 1.6), 198 - chart_top));
    for (std::size_t i = 1; i < pages.charts.size(); i += 2) {
        begin(document, pages.title);
        chart(document, pages.charts[i], QRectF(10, 40, 135, 100));
        if (i + 1 < pages.charts.size())
            chart(document, pages.charts[i + 1], QRectF(152, 40, 135, 100));
    }
    return document.finish();
}

} // namespace quarvelix
