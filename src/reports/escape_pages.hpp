#pragma once

// The report's page "Ontvluchting": the evacuation data, the method in words, the escape time of
// every variant and its timeline, drawn from the project alone. It follows the overview pages
// when the project has evacuation data, and continues on a further page where it does not fit.

#include "charts/escape_timeline.hpp"
#include "input/project.hpp"
#include "reports/report_document.hpp"

#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

namespace quarvelix {

// What the pages say, as texts with the project's decimal separator.
struct EscapeSheet {
    std::vector<QStringList> inputs; // label and value, one row per input
    std::vector<QStringList> exits;  // header row, then one row per exit
    QStringList capacity_lines;      // the capacity that counts and the shared bounds; usable data
    QStringList method_paragraphs;   // the method with its source and the formulas, in words
    QStringList problems;            // what the calculation cannot use; then no escape table
    std::vector<QStringList> escape_table; // header row, then one row per named variant
    QStringList escape_notes;
    std::vector<TimelineBar> bars; // the variants with an RSET
};

// The sheet of a project that has evacuation data.
EscapeSheet escape_sheet(const Project& project);

// The pages drawn for the project: 0 without evacuation data.
int escape_page_count(const Project& project);

// The pages, each headed "Ontvluchting"; nothing without evacuation data.
void draw_escape_pages(ReportDocument& document, const Project& project);

} // namespace quarvelix
