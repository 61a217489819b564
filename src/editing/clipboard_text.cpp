/*
 * Turns a block of grid cells into tab-separated text or an HTML table, and splits tab-separated
 * text back into rows of cells. Writing and reading follow one quoting rule, so a cell holding a
 * tab, a line end or a leading quote comes back as it was written. The HTML form is only written,
 * never read.
 */
#include "editing/clipboard_text.hpp"

namespace quarvelix {

namespace {

QString quoted_if_needed(const QString& text) {
    // A quote further on in the text needs no quoting, because the parser gives meaning only to
    // one that starts a cell: a"b goes out unchanged, while "a" becomes """a""".
    const bool needs_quotes = text.contains(QLatin1Char('\t')) ||
                              text.contains(QLatin1Char('\n')) ||
                              text.contains(QLatin1Char('\r')) || text.startsWith(QLatin1Char('"'));
    if (!needs_quotes)
        return text;
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

bool is_line_end(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

} // namespace

QString block_as_tab_text(const StringGrid& grid, const GridSelection& block) {
    QString text;
    for (int r = block.top; r <= block.bottom; ++r) {
        for (int c = block.left; c <= block.right; ++c) {
            if (c > block.left)
                text += QLatin1Char('\t');
            text += quoted_if_needed(grid.cell(c, r));
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QString block_as_html(const StringGrid& grid, const GridSelection& block) {
    QString html = QStringLiteral("<table>");
    for (int r = block.top; r <= block.bottom; ++r) {
        html += QStringLiteral("<tr>");
        for (int c = block.left; c <= block.right; ++c)
            html +=
                QStringLiteral("<td>") + grid.cell(c, r).toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

std::vector<QStringList> parse_tab_text(const QString& text) {
    std::vector<QStringList> rows;
    QStringList row;
    QString cell;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Still true after the loop when the text ends without a line end, so the last row is added
    // then; after a final line end no empty row follows.
    bool row_open = false;
    while (i < n) {
        row_open = true;
        // A quoted cell: a double quote at the very start of the cell.
        if (cell.isEmpty() && text[i] == QLatin1Char('"')) {
            qsizetype j = i + 1;
            QString inner;
            bool closed = false;
            while (j < n) {
                if (text[j] == QLatin1Char('"')) {
                    // Two quotes in a row stand for one inside the cell, so both are passed and
                    // one is kept.
                    if (j + 1 < n && text[j + 1] == QLatin1Char('"')) {
                        inner += QLatin1Char('"');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                inner += text[j];
                ++j;
            }
            // Only a quote closed right before a separator makes a quoted cell; otherwise the
            // quote is part of a plain text.
            if (closed && (j == n || text[j] == QLatin1Char('\t') || is_line_end(text[j]))) {
                cell = inner;
                i = j;
                if (i == n)
                    break;
                // the separator is handled below
            } else {
                // Storing the quote makes the cell non-empty, so the rest is read as plain text:
                // "a"b keeps both its quotes.
                cell += text[i];
                ++i;
                continue;
            }
        }
        const QChar c = text[i];
        if (c == QLatin1Char('\t')) {
            row.append(cell);
            cell.clear();
            ++i;
        } else if (is_line_end(c)) {
            row.append(cell);
            cell.clear();
            rows.push_back(row);
            row.clear();
            row_open = false;
            // CR LF is passed as one line end; taken separately it would add an empty row.
            i += (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ? 2 : 1;
        } else {
            cell += c;
            ++i;
        }
    }
    if (row_open) {
        row.append(cell);
        rows.push_back(row);
    }
    return rows;
}

} // namespace quarvelix
