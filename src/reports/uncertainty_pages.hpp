#pragma once

#include "reports/report_document.hpp"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace quarvelix {

class ChartSurface;

// The report pages of an uncertainty study: a first page with the study, the odds, the
// percentile table and the first chart, then two charts per page.
struct UncertaintyPages {
    QString title;
    QStringList study_lines;        // inputs, samples and seed, requirement
    QString odds;                   // the probability of meeting the requirement
    std::vector<QStringList> table; // header row first; the first column is the row caption
    std::vector<std::pair<QString, ChartSurface*>> charts; // caption and chart
};

int uncertainty_page_count(const UncertaintyPages& pages);

// The pages as a PDF (A4 landscape, the report's header, fonts and vector charts).
QByteArray uncertainty_report(const ReportHeader& header, const UncertaintyPages& pages);

} // namespace quarvelix
