#pragma once

#include "input/messages.hpp"
#include "input/project.hpp"
#include "model/series_store.hpp"
#include "reports/report_document.hpp"
#include "reports/section_pages.hpp"

#include "charts/variant_chart.hpp"

#include <QString>
#include <functional>
#include <vector>

namespace quarvelix {

using StatusLine = std::function<void(const QString&)>;

// 20 + 3.5 × row millimetres, rounded to whole millimetres with halves to even, so the line
// pitch alternates between 3 and 4 mm.
double overview_row_y(int row);
// x of the i-th variant (1 to 9) on an overview page: 39, 68, ..., 271 mm.
double overview_column_x(int i);
// Columns on the overview pages: the name cell is not empty (blanks count as a name).
std::vector<int> overview_columns(const Project& project);
// Columns with a page of their own: the name is not empty after trimming.
std::vector<int> variant_page_columns(const Project& project);
int overview_page_count(const Project& project);
// Values that differ from the grid column to the left are printed blue.
bool changed_value(const StringGrid& grid, int col, int row);

// From the first page on (or the last page when one is drawn): the variants nine to a page
// beside the row labels, the room data of each variant's fire below them.
void draw_overview_pages(ReportDocument& document, const Project& project);

struct TableCell {
    double x = 0;
    double y = 0;
    QString text;
    bool bold = false;
};

// The ruimtegrid column of the variant's fire location; 0 for "Grote ruimte" or a name that
// no room has.
int room_column_of(const Project& project, int column);
// The summary table of a per-variant page, every label and value with its position.
std::vector<TableCell> summary_table(const Project& project, int column);

// What a per-variant page says in place of its charts when the variant has no results.
QString not_calculated_text();

// The pixels each chart of a per-variant page is laid out at: square, for its square box.
QSize variant_chart_pixels();
// The chart of the variant at `entry` of the variant list, as its page prints it.
ChartPicture variant_page_chart(const Project& project, const SeriesStore& series, int entry,
                                QuantityId quantity);

// One page per variant: two charts (smoke-free height and layer temperature) drawn from
// `series`, and the summary table. Without series (nullptr) the pages get no figures and the
// report says so once; a variant without results gets not_calculated_text() instead. A variant
// with a calculated series gets its page of sections right after its own.
void draw_variant_pages(ReportDocument& document, const Project& project, const SeriesStore* series,
                        Messages& messages, const StatusLine& status,
                        const SectionSource& sections = {});

} // namespace quarvelix
