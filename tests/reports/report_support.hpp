#pragma once

#include "charts/variant_chart.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"
#include "model/project_fixture.hpp"
#include "reports/report_document.hpp"

#include <QByteArray>
#include <QDateTime>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <poppler-qt6.h>
#include <vector>

namespace quarvelix {

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace testing {

// The header of a report of "/data/hal.vul", printed 7 March 2026 09:05:30.
inline ReportHeader report_header() {
    return {QStringLiteral("/data/hal.vul"),
            QDateTime(QDate(2026, 3, 7), QTime(9, 5, 30)),
            QStringLiteral("R27c"),
            QStringLiteral("Distributiecentrum"),
            QStringLiteral("Brandcompartiment 2"),
            QDateTime(QDate(2026, 3, 9), QTime(14, 30)),
            false};
}

// A chart without lines under the title `title`, laid out at `pixels`.
inline ChartPicture titled_chart(const QString& title, QSize pixels = {1200, 686}) {
    ChartPicture picture;
    picture.plan.title = title;
    picture.plan.value_axis_title = QStringLiteral("Rookvrije laag [m] ==>");
    picture.plan.value_range = {0, 10};
    picture.plan.time_range = AxisRange{0, 20};
    picture.pixels = pixels;
    return picture;
}

// A word of a rendered page with its box in millimetres from the top-left corner.
struct PdfWord {
    QString text;
    QRectF box;
    bool vertical = false; // runs up or down the page, as an axis title may
};

inline std::unique_ptr<Poppler::Document> pdf_document(const QByteArray& bytes) {
    auto document = Poppler::Document::loadFromData(bytes);
    EXPECT_TRUE(document != nullptr);
    return document;
}

inline std::vector<PdfWord> pdf_words(const QByteArray& bytes, int page) {
    std::vector<PdfWord> words;
    const auto document = pdf_document(bytes);
    if (!document || page >= document->numPages())
        return words;
    constexpr double mm_per_point = 25.4 / 72;
    for (const auto& box : document->page(page)->textList()) {
        const QRectF b = box->boundingBox();
        const QPointF run =
            box->charBoundingBox(static_cast<int>(box->text().size()) - 1).center() -
            box->charBoundingBox(0).center();
        words.push_back({box->text(),
                         QRectF(b.x() * mm_per_point, b.y() * mm_per_point,
                                b.width() * mm_per_point, b.height() * mm_per_point),
                         std::abs(run.y()) > std::abs(run.x())});
    }
    return words;
}

// The words of the page in reading order, joined with blanks.
inline QString page_text(const QByteArray& bytes, int page) {
    QStringList texts;
    for (const PdfWord& word : pdf_words(bytes, page))
        texts.append(word.text);
    return texts.join(QLatin1Char(' '));
}

// The words of the page as printed lines: words whose boxes share a middle (within a millimetre)
// are one line, left to right, the lines from top to bottom and joined with newlines. Unlike the
// reading order, a table's row stays one line.
inline QString page_lines(const QByteArray& bytes, int page) {
    std::vector<PdfWord> words = pdf_words(bytes, page);
    std::stable_sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
        return a.box.center().y() < b.box.center().y();
    });
    std::vector<std::vector<PdfWord>> lines;
    for (const PdfWord& word : words) {
        if (lines.empty() || word.box.center().y() - lines.back().front().box.center().y() > 1)
            lines.emplace_back();
        lines.back().push_back(word);
    }
    QStringList texts;
    for (std::vector<PdfWord>& line : lines) {
        std::stable_sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) {
            return a.box.left() < b.box.left();
        });
        QStringList parts;
        for (const PdfWord& word : line)
            parts.append(word.text);
        texts.append(parts.join(QLatin1Char(' ')));
    }
    return texts.join(QLatin1Char('\n'));
}

// The first word `text` whose box holds the baseline y (within half a millimetre).
inline std::optional<PdfWord> find_word(const std::vector<PdfWord>& words, const QString& text,
                                        double y = -1) {
    for (const PdfWord& word : words)
        if (word.text == text &&
            (y < 0 || (word.box.top() - 0.5 < y && y < word.box.bottom() + 0.5)))
            return word;
    return std::nullopt;
}

inline int page_count(const QByteArray& bytes) {
    const auto document = pdf_document(bytes);
    return document ? document->numPages() : 0;
}

} // namespace testing
} // namespace quarvelix
