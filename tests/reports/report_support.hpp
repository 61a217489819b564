#pragma once

#include "charts/chart_surface.hpp"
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

// Stands in for the chart page: records what it is asked and paints a frame, a diagonal and
// a text naming the checked entry and the quantity, so the picture shows up as vector text.
class StandInChart final : public ChartSurface {
public:
    explicit StandInChart(int variants) : variants_(variants) {
        kept.checked.assign(static_cast<std::size_t>(variants), false);
    }

    ChartSelection selection() const override { return kept; }
    void restore(const ChartSelection& selection) override {
        calls.append(QStringLiteral("restore"));
        kept = selection;
    }
    int variant_count() const override { return variants_; }
    void set_checked(int entry, bool checked) override {
        calls.append(QStringLiteral("check %1 %2").arg(entry).arg(checked));
        if (checked)
            checked_ = entry;
    }
    void uncheck_all() override {
        calls.append(QStringLiteral("uncheck_all"));
        checked_ = -1;
    }
    void select_quantity(int index) override {
        calls.append(QStringLiteral("quantity %1").arg(index));
        quantity_ = index;
    }
    void set_title(const QString& text) override { calls.append(QStringLiteral("title ") + text); }
    void undo_zoom() override { calls.append(QStringLiteral("undo_zoom")); }
    void redraw() override { calls.append(QStringLiteral("redraw")); }
    void detach(QSize size) override {
        calls.append(QStringLiteral("detach %1x%2").arg(size.width()).arg(size.height()));
        size_ = size;
    }
    void reattach() override {
        calls.append(QStringLiteral("reattach"));
        size_ = laid_out;
    }
    QSize chart_size() const override { return size_; }
    void paint(QPainter& painter, const QRectF& target) override {
        painted.push_back(target);
        painter.save();
        painter.setPen(QPen(Qt::red, target.width() / 200));
        painter.drawRect(target);
        painter.drawLine(target.topLeft(), target.bottomRight());
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(10);
        painter.setFont(font);
        painter.drawText(target.center(),
                         QStringLiteral("Grafiek%1v%2").arg(quantity_).arg(checked_ + 1));
        painter.restore();
    }

    QSize laid_out{1200, 686};
    ChartSelection kept; // the user's marks and quantity
    QStringList calls;
    std::vector<QRectF> painted;

private:
    int variants_;
    int checked_ = -1;
    int quantity_ = 0;
    QSize size_ = laid_out;
};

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
