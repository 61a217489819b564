// The per-variant pages with their charts drawn from the series, read back as a fire authority
// reads them on A4: square charts with their quantity as title and labels of at least 7 pt.
#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "model/result_identity.hpp"
#include "reports/report_assembly.hpp"
#include "reports/report_support.hpp"

#include <QRegularExpression>

namespace quarvelix {
namespace {

using testing::pdf_words;
using testing::PdfWord;

// Smoke-free height from 1.5 m down to 0.3 m and a layer warming from 20 to 140 °C, so both
// value axes need decimals or large numbers.
std::vector<engine::Sample> falling_layer() {
    std::vector<engine::Sample> samples(1801);
    for (int i = 0; i < 1801; ++i) {
        engine::Sample& sample = samples[static_cast<std::size_t>(i)];
        sample[1] = i;
        sample[2] = i / 60.0;
        sample[4] = 1.5 - 1.2 * i / 1800.0;
        sample[5] = 20 + 120.0 * i / 1800.0;
    }
    return samples;
}

class VariantCharts : public ::testing::Test {
protected:
    void SetUp() override {
        for (const int c : {1, 2}) {
            testing::set_variant(project, c, QStringLiteral("Variant%1").arg(c));
            store.store(project, c, given_run(falling_layer(), 1801));
            seal_results(project, c, input_fingerprint(project, c)); // as a calculation does
        }
    }

    QByteArray report() {
        RecordingMessages messages;
        const ReportHeader header{
            QStringLiteral("/data/hal.vul"), {}, QStringLiteral("R27c"), {}, {}, {}, false};
        return build_report(project, header, {{false, true, false}, {}, &store, {}}, messages);
    }

    // Words inside the chart box whose left edge lies at x mm.
    static std::vector<PdfWord> in_box(const std::vector<PdfWord>& words, double x) {
        std::vector<PdfWord> inside;
        const QRectF box(x, 20, 100, 100);
        for (const PdfWord& word : words)
            if (box.contains(word.box.center()))
                inside.push_back(word);
        return inside;
    }

    Project project;
    SeriesStore store;
};

TEST_F(VariantCharts, EachChartHasItsQuantityAsTitleAndLabelsOfAtLeastSevenPoints) {
    const QByteArray pdf = report();
    ASSERT_EQ(testing::page_count(pdf), 2);
    const std::vector<PdfWord> words = pdf_words(pdf, 0);
    // Text sizes measured against the header, which is set in 8 pt.
    const auto header_word = testing::find_word(words, QStringLiteral("/data/hal.vul"), 10);
    ASSERT_TRUE(header_word);
    const auto points = [&](const PdfWord& word) {
        return 8 * word.box.height() / header_word->box.height();
    };
    const QRegularExpression number(QStringLiteral("^-?\\d+([.,]\\d+)?$"));
    struct Chart {
        double x;
        QString title_word;
    };
    for (const Chart& chart :
         {Chart{10, QStringLiteral("Rookvrije")}, Chart{150, QStringLiteral("temperatuur")}}) {
        const std::vector<PdfWord> inside = in_box(words, chart.x);
        bool titled = false;
        int labels = 0;
        for (const PdfWord& word : inside) {
            // The title runs across the top of the box; the axis title runs up its side.
            if (word.text == chart.title_word && word.box.width() > word.box.height() &&
                word.box.top() < 32)
                titled = true;
            if (number.match(word.text).hasMatch()) {
                ++labels;
                EXPECT_GE(points(word), 7)
                    << word.text.toStdString() << " at x " << word.box.left();
            }
        }
        EXPECT_TRUE(titled) << "no title over the chart at x " << chart.x;
        EXPECT_GE(labels, 8) << "tick labels of both axes at x " << chart.x;
    }
}

TEST_F(VariantCharts, AxisNumbersCarryTheProgramsDecimalSeparator) {
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        project.state.decimal_separator = separator;
        const std::vector<PdfWord> words = in_box(pdf_words(report(), 0), 10);
        const QChar other = separator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        const QRegularExpression decimal(QStringLiteral("^\\d+[.,]\\d+$"));
        int decimals = 0;
        for (const PdfWord& word : words)
            if (decimal.match(word.text).hasMatch()) {
                ++decimals;
                EXPECT_FALSE(word.text.contains(other)) << word.text.toStdString();
            }
        EXPECT_GT(decimals, 0) << "the height axis of 0 to 1.5 m has decimal ticks";
    }
}

TEST_F(VariantCharts, EachPageChartsItsOwnVariantInBothBoxes) {
    const QByteArray pdf = report();
    for (int page = 0; page < 2; ++page) {
        const std::vector<PdfWord> words = pdf_words(pdf, page);
        for (const double x : {10.0, 150.0}) {
            QStringList legend;
            for (const PdfWord& word : in_box(words, x))
                if (word.text.startsWith(QStringLiteral("Variant")))
                    legend.append(word.text);
            EXPECT_EQ(legend, QStringList{QStringLiteral("Variant%1").arg(page + 1)})
                << "page " << page << " box at x " << x;
        }
    }
}

} // namespace
} // namespace quarvelix
