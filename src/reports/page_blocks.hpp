#pragma once

// The building blocks of the reports' text pages: a titled page, lines of text and tables whose
// columns are as wide as their widest cell.

#include "reports/report_document.hpp"

#include <QString>
#include <QStringList>
#include <vector>

namespace quarvelix {

// The lowest a text or picture reaches on a page, and the least height a picture is drawn at
// below text: with less room left it gets a page of its own.
constexpr double page_bottom = 198;
constexpr double least_picture_height = 70;
// Where the text below a page's title starts, and the pitch of its lines.
constexpr double first_line_y = 36;
constexpr double line_pitch = 4.5;
constexpr double table_text_points = 8;

bool fits_below(double top);

// A new page with the page header, the project block, `title` in bold and the page number.
void begin_titled_page(ReportDocument& document, const QString& title);

// The lines from baseline y down, 9 pt; returns the baseline below the last one.
double draw_lines(ReportDocument& document, const QStringList& lines, double y);

// Where each column of a table ends: the first starts at the margin, every column is as wide as
// its widest cell (the header in bold) and a gap from the one before, so that no two texts meet.
std::vector<double> column_ends(ReportDocument& document, const std::vector<QStringList>& table);

// Per column: text from the column's start or up to its end. Without a list the first column is
// left-aligned and the numbers after it right-aligned.
using ColumnAligns = std::vector<Align>;

// One row of a table laid out by column_ends, at baseline y.
void draw_table_row(ReportDocument& document, const QStringList& row, double y,
                    const std::vector<double>& ends, bool bold, const ColumnAligns& aligns = {});

// A header row (bold) and its rows.
void draw_table(ReportDocument& document, const std::vector<QStringList>& rows, double top,
                const std::vector<double>& ends, const ColumnAligns& aligns = {});

} // namespace quarvelix
