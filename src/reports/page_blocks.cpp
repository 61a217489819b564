/*
 * Lays out titled text pages, lines and tables on a ReportDocument, with positions in millimetres
 * and text placed by its baseline. Tables take two passes: column_ends measures every cell, and
 * the row functions then draw against the right edges it returned, so rows may be drawn one by one
 * with the same ends. The functions that draw text leave their text size set but switch off the
 * bold they used.
 */
#include "reports/page_blocks.hpp"

#include <algorithm>

namespace quarvelix {

namespace {

constexpr double left_margin = 10;
constexpr double column_gap = 5;

// A list shorter than the row is allowed: columns past its end fall back to the default.
Align align_of(const ColumnAligns& aligns, std::size_t column) {
    if (column < aligns.size())
        return aligns[column];
    return column == 0 ? Align::left : Align::right;
}

} // namespace

// With the limits 198 and 70, a top of 128 still fits and 128.5 does not.
bool fits_below(double top) {
    return page_bottom - top >= least_picture_height;
}

void begin_titled_page(ReportDocument& document, const QString& title) {
    document.begin_page();
    document.page_header();
    document.project_block();
    document.set_bold(true);
    document.set_text_size(12);
    document.text(left_margin, 28, title);
    document.set_bold(false);
    document.page_number();
}

double draw_lines(ReportDocument& document, const QStringList& lines, double y) {
    document.set_text_size(9);
    for (const QString& line : lines) {
        document.text(left_margin, y, line);
        y += line_pitch;
    }
    return y;
}

std::vector<double> column_ends(ReportDocument& document, const std::vector<QStringList>& table) {
    document.set_text_size(table_text_points);
    std::vector<double> widths;
    // Rows may differ in length; the widest row sets the number of columns. Row 0 is measured in
    // bold because draw_table draws it so, and bold text is wider.
    for (std::size_t r = 0; r < table.size(); ++r) {
        document.set_bold(r == 0);
        for (int c = 0; c < table[r].size(); ++c) {
            const auto column = static_cast<std::size_t>(c);
            if (widths.size() <= column)
                widths.resize(column + 1, 0.0);
            widths[column] = std::max(widths[column], document.text_width(table[r][c]));
        }
    }
    document.set_bold(false);
    std::vector<double> ends;
    // Starting one gap left of the margin cancels the gap added for the first column: widths 20
    // and 15 give ends 30 and 50.
    double end = left_margin - column_gap;
    for (const double width : widths) {
        end += column_gap + width;
        ends.push_back(end);
    }
    return ends;
}

void draw_table_row(ReportDocument& document, const QStringList& row, double y,
                    const std::vector<double>& ends, bool bold, const ColumnAligns& aligns) {
    document.set_text_size(table_text_points);
    document.set_bold(bold);
    // The ends need an entry for each cell of the row. With ends 30 and 50, a left-aligned second
    // column starts at 35.
    for (int c = 0; c < row.size(); ++c) {
        const auto column = static_cast<std::size_t>(c);
        if (align_of(aligns, column) == Align::right)
            document.text(ends[column], y, row[c], Align::right);
        else
            document.text(column == 0 ? left_margin : ends[column - 1] + column_gap, y, row[c]);
    }
    document.set_bold(false);
}

void draw_table(ReportDocument& document, const std::vector<QStringList>& rows, double top,
                const std::vector<double>& ends, const ColumnAligns& aligns) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        draw_table_row(document, rows[r], top + line_pitch * static_cast<double>(r), ends, r == 0,
                       aligns);
}

} // namespace quarvelix
