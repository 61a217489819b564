// The study pages (search, design map, uncertainty) drawn into a PDF and read back with Poppler
// as a reader sees them on A4: texts at the page's own sizes, inside the page, apart from each
// other and free of lines and colours.
#include "charts/design_map_chart.hpp"
#include "reports/report_assembly.hpp"
#include "reports/report_support.hpp"
#include "reports/uncertainty_pages.hpp"
#include "studies/uncertainty/uncertainty.hpp"

#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace quarvelix {
namespace {

using testing::page_text;
using testing::pdf_words;
using testing::PdfWord;
using testing::report_header;

const Requirement blockage_900{StudyQuantity::blokkade, true, 900};

StudyResult times(std::optional<int> blockage) {
    StudyResult result;
    result.valid = true;
    result.times[StudyQuantity::ontdekken] = EventTime::at(165);
    if (blockage) {
        result.times[StudyQuantity::blokkade] = EventTime::at(*blockage);
        result.times[StudyQuantity::aset] = EventTime::at(*blockage - 165);
    }
    return result;
}

StudyFile study_of(StudyKind kind) {
    StudyFile study;
    study.project = QStringLiteral("/data/hal.vul");
    study.variant = QStringLiteral("RWA 24 m2");
    study.soort = kind;
    return study;
}

// The rows a crowded study names, each on a line of its own above the picture.
std::vector<ScaledRow> every_other_row(int except) {
    std::vector<ScaledRow> rows;
    for (const int row : study_rows())
        if (row != except)
            rows.push_back({StudyTarget::of_row(row), 1.5});
    return rows;
}

StudyFile search_study(bool crowded) {
    StudyFile study = study_of(StudyKind::zoeken);
    SearchStudy search{
        StudyTarget::of_row(12),   0,           200, 0.5, {{StudyTarget::of_row(13), 1.5}},
        SearchDirection::kleinste, blockage_900};
    if (crowded) {
        search.meeschalen = every_other_row(12);
        search.richting = SearchDirection::grootste;
    }
    study.zoeken = search;
    return study;
}

// 33 values over the range, then a refinement near the answer 4.5, whose blockage (904 s) lies
// just above the requirement line: the mark and its name sit right on it.
SearchOutcome search_outcome() {
    std::vector<double> values;
    for (int k = 0; k <= 32; ++k)
        values.push_back(6.25 * k);
    for (double v = 0.5; v < 6.25; v += 0.5)
        values.push_back(v);
    SearchOutcome outcome;
    for (const double v : values) {
        const StudyResult result = times(static_cast<int>(std::min(850 + 12 * v, 1400.0)));
        outcome.evaluated.push_back({v, result, result.meets(blockage_900)});
    }
    outcome.answer = 4.5;
    return outcome;
}

MapStudy map_study() {
    return {{StudyTarget::of_row(12), 10, 50, 10},
            {StudyTarget::of_row(23), 200, 500, 100},
            {{StudyTarget::of_row(13), 1.5}},
            SearchDirection::kleinste,
            blockage_900};
}

// Blockage grows with x and falls with y; one point without a blockage, one invalid.
MapOutcome map_outcome() {
    const MapStudy map = map_study();
    MapOutcome outcome;
    outcome.xs = {10, 20, 30, 40, 50};
    outcome.ys = {200, 300, 400, 500};
    for (const double x : outcome.xs)
        for (const double y : outcome.ys) {
            StudyResult result = times(static_cast<int>(700 + 12 * x - 0.5 * y));
            if (x == 50 && y == 200)
                result = times(std::nullopt);
            if (x == 10 && y == 500) {
                result = StudyResult{};
                result.problem = QStringLiteral("te groot");
            }
            outcome.points.push_back({x, y, result, result.meets(map.eis)});
        }
    return outcome;
}

StudyFile map_file() {
    StudyFile study = study_of(StudyKind::kaart);
    study.kaart = map_study();
    return study;
}

StudyFile uncertainty_study(bool crowded) {
    StudyFile study = study_of(StudyKind::onzekerheid);
    UncertaintyStudy uncertain{200, 6068, {}, blockage_900};
    uncertain.invoer = {triangular_input(22, 75, 150, 300), uniform_input(23, 250, 500),
                        normal_input(12, 24, 3, 12.0)};
    if (crowded)
        for (const int row : study_rows())
            if (row != 22 && row != 23 && row != 12)
                uncertain.invoer.push_back(uniform_input(row, 1, 2));
    study.onzekerheid = uncertain;
    return study;
}

// A stand-in for the engine: blockage from growth time and vent area, none above 450 kW/m2;
// a layer coming down and warming for half an hour.
uncertainty::SampleOutcome fake_run(const std::vector<double>& values) {
    uncertainty::SampleOutcome outcome;
    outcome.valid = true;
    outcome.times[StudyQuantity::ontdekken] = EventTime::at(static_cast<int>(values[0]));
    const int blockage = static_cast<int>(std::lround(4 * values[0] + 20 * values[2]));
    if (values[1] <= 450)
        outcome.times[StudyQuantity::blokkade] = EventTime::at(blockage);
    outcome.times[StudyQuantity::aset] =
        EventTime::at(std::min(blockage, 1200) - static_cast<int>(values[0]));
    for (int t = 0; t <= 1800; t += 10) {
        outcome.smoke_free_height_m.push_back(std::max(0.5, 12 - t * values[1] / 90000.0));
        outcome.layer_temperature_c.push_back(20 + t * values[0] / 1000.0);
    }
    return outcome;
}

QByteArray uncertainty_pdf(bool crowded, QChar separator) {
    const StudyFile study = uncertainty_study(crowded);
    const uncertainty::UncertaintyResults results =
        uncertainty::run_uncertainty({*study.onzekerheid, "hal.vul\nRWA 24 m2\n"}, fake_run, 1);
    return uncertainty_report(report_header(), study, results, separator);
}

struct StudyReport {
    const char* what;
    QByteArray pdf;
    int pages;
    QChar separator;
};

// Each kind of study page, with the decimal comma and crowded enough to move a picture to a
// page of its own.
const std::vector<StudyReport>& study_reports() {
    static const std::vector<StudyReport> reports = [] {
        const QChar point = QLatin1Char('.');
        const QChar comma = QLatin1Char(',');
        return std::vector<StudyReport>{
            {"search", search_report(report_header(), search_study(false), search_outcome(), point),
             3, point},
            {"search, comma",
             search_report(report_header(), search_study(false), search_outcome(), comma), 3,
             comma},
            {"search, crowded",
             search_report(report_header(), search_study(true), search_outcome(), point), 4, point},
            {"map", map_report(report_header(), map_file(), map_outcome(), point), 2, point},
            {"map, comma", map_report(report_header(), map_file(), map_outcome(), comma), 2, comma},
            {"uncertainty", uncertainty_pdf(false, comma), 3, comma},
            {"uncertainty, crowded", uncertainty_pdf(true, point), 4, point},
        };
    }();
    return reports;
}

// The size of a word in points, measured across its line against the header's 8 pt.
double points(const PdfWord& word, double eight_point_height) {
    const double across = word.text.size() == 1 ? std::max(word.box.width(), word.box.height())
                          : word.vertical       ? word.box.width()
                                                : word.box.height();
    return 8 * across / eight_point_height;
}

TEST(StudyPages, EveryTextIsSetAtThePagesSizesInsideThePage) {
    const QRegularExpression decimal(QStringLiteral("^-?\\d+[.,]\\d+$"));
    for (const StudyReport& report : study_reports()) {
        ASSERT_EQ(testing::page_count(report.pdf), report.pages) << report.what;
        for (int page = 0; page < report.pages; ++page) {
            const std::vector<PdfWord> words = pdf_words(report.pdf, page);
            const auto version = testing::find_word(words, QStringLiteral("Quarvelix:"), 10);
            ASSERT_TRUE(version) << report.what << " page " << page;
            EXPECT_TRUE(page_text(report.pdf, page)
                            .contains(QStringLiteral("Pag: %1/%2").arg(page + 1).arg(report.pages)))
                << report.what << " page " << page;
            for (const PdfWord& word : words) {
                const std::string where = std::string(report.what) + " page " +
                                          std::to_string(page) + " '" + word.text.toStdString() +
                                          "'";
                // From the chart texts (7.5 pt) to the title (12 pt), nothing drawn in pixels of
                // another device.
                EXPECT_GE(points(word, version->box.height()), 7) << where;
                EXPECT_LE(points(word, version->box.height()), 12.5) << where;
                EXPECT_TRUE(QRectF(9.5, 5, 278, 203).contains(word.box))
                    << where << " at " << word.box.left() << "," << word.box.top() << " "
                    << word.box.width() << "x" << word.box.height();
                if (decimal.match(word.text).hasMatch()) {
                    EXPECT_TRUE(word.text.contains(report.separator)) << where;
                }
            }
        }
    }
}

TEST(StudyPages, NoTwoTextsOverlap) {
    for (const StudyReport& report : study_reports())
        for (int page = 0; page < report.pages; ++page) {
            const std::vector<PdfWord> words = pdf_words(report.pdf, page);
            for (std::size_t i = 0; i < words.size(); ++i)
                for (std::size_t j = i + 1; j < words.size(); ++j) {
                    const QRectF a = words[i].box.adjusted(0.05, 0.05, -0.05, -0.05);
                    const QRectF b = words[j].box.adjusted(0.05, 0.05, -0.05, -0.05);
                    EXPECT_FALSE(a.intersects(b))
                        << report.what << " page " << page << ": '" << words[i].text.toStdString()
                        << "' and '" << words[j].text.toStdString() << "' at " << a.left() << ","
                        << a.top();
                }
        }
}

// Every text is printed in black: a coloured pixel inside a word is a line, a bar or a map cell
// running through it.
TEST(StudyPages, NoLineOrColourRunsThroughAText) {
    constexpr double dpi = 200;
    constexpr double px_per_mm = dpi / 25.4;
    for (const StudyReport& report : study_reports())
        for (int page = 0; page < report.pages; ++page) {
            const QImage image = render_pdf_page(report.pdf, page, dpi);
            ASSERT_FALSE(image.isNull());
            for (const PdfWord& word : pdf_words(report.pdf, page)) {
                const QRectF inner = word.box.adjusted(0.15, 0.15, -0.15, -0.15);
                int coloured = 0;
                for (int y = int(inner.top() * px_per_mm); y < int(inner.bottom() * px_per_mm); ++y)
                    for (int x = int(inner.left() * px_per_mm); x < int(inner.right() * px_per_mm);
                         ++x)
                        coloured += image.pixelColor(x, y).hsvSaturation() > 100 ? 1 : 0;
                EXPECT_EQ(coloured, 0)
                    << report.what << " page " << page << ": '" << word.text.toStdString() << "'";
            }
        }
}

TEST(SearchPage, TheLegendNamesTheRequirementAndTheAnswer) {
    const QString chart = page_text(study_reports().front().pdf, 0);
    EXPECT_TRUE(chart.contains(QStringLiteral("eis 900 s"))) << chart.toStdString();
    EXPECT_TRUE(chart.contains(QStringLiteral("minimaal 4.5"))) << chart.toStdString();
    EXPECT_TRUE(chart.contains(QStringLiteral("Kleinste waarde die de eis haalt: 4.5")));
    EXPECT_TRUE(chart.contains(QStringLiteral("rij 12 Oppervlakte rookluiken [m2]")));
    // Crowded: the chart moves to the second page, with its legend; a search for the largest
    // value names its answer so.
    const StudyReport& crowded = study_reports()[2];
    EXPECT_TRUE(page_text(crowded.pdf, 0)
                    .contains(QStringLiteral("Grootste waarde die de eis haalt: 4.5")));
    EXPECT_FALSE(page_text(crowded.pdf, 0).contains(QStringLiteral("maximaal 4.5")));
    EXPECT_TRUE(page_text(crowded.pdf, 1).contains(QStringLiteral("maximaal 4.5")));
}

TEST(SearchPage, NumbersStandUnderTheirHeaders) {
    const std::vector<PdfWord> words = pdf_words(study_reports().front().pdf, 1);
    std::vector<double> header_ends; // of "Ontdekken (s)" to "Vlamoverslag aangrenzend (s)"
    for (const PdfWord& word : words)
        if (word.text == QStringLiteral("(s)"))
            header_ends.push_back(word.box.right());
    ASSERT_EQ(header_ends.size(), 5U);
    std::sort(header_ends.begin(), header_ends.end());
    const auto value = testing::find_word(words, QStringLiteral("4.5"));
    ASSERT_TRUE(value);
    // The row of 4.5: detection 165, blockage 904 and ASET 739 end where their headers end.
    const double baseline = value->box.bottom();
    const std::vector<std::pair<QString, std::size_t>> cells = {
        {QStringLiteral("165"), 0}, {QStringLiteral("904"), 1}, {QStringLiteral("739"), 2}};
    for (const auto& [text, column] : cells) {
        const auto cell = testing::find_word(words, text, baseline - 1);
        ASSERT_TRUE(cell) << text.toStdString();
        EXPECT_NEAR(cell->box.right(), header_ends[column], 0.3) << text.toStdString();
    }
}

TEST(MapPage, AxesCarryTheirValuesAndTheLegendItsTimesWithTheirUnit) {
    const QByteArray pdf = study_reports()[3].pdf;
    const std::vector<PdfWord> words = pdf_words(pdf, 0);
    // The study's lines end with the boundary, or with the note on the fire type it drops.
    auto last_line = testing::find_word(words, QStringLiteral("gelden."));
    if (!last_line)
        last_line = testing::find_word(words, QStringLiteral("Grens:"));
    ASSERT_TRUE(last_line);
    std::vector<PdfWord> below_lines;
    for (const PdfWord& word : words)
        if (word.box.top() > last_line->box.bottom())
            below_lines.push_back(word);
    const auto word = [&](const QString& text) { return testing::find_word(below_lines, text); };

    // Under the cells from left to right on one line; beside them from the bottom up, ending
    // at one edge.
    std::optional<PdfWord> before;
    for (const QString& x : QStringList{"10", "20", "30", "40", "50"}) {
        const auto tick = word(x);
        ASSERT_TRUE(tick) << x.toStdString();
        if (before) {
            EXPECT_GT(tick->box.left(), before->box.right()) << x.toStdString();
            EXPECT_NEAR(tick->box.bottom(), before->box.bottom(), 0.1) << x.toStdString();
        }
        before = tick;
    }
    before.reset();
    for (const QString& y : QStringList{"200", "300", "400", "500"}) {
        const auto tick = word(y);
        ASSERT_TRUE(tick) << y.toStdString();
        if (before) {
            EXPECT_LT(tick->box.bottom(), before->box.top()) << y.toStdString();
            EXPECT_NEAR(tick->box.right(), before->box.right(), 0.1) << y.toStdString();
        }
        before = tick;
    }
    const auto x_caption = word(QStringLiteral("rookluiken"));
    ASSERT_TRUE(x_caption);
    EXPECT_FALSE(x_caption->vertical);
    const auto y_caption = word(QStringLiteral("Vermogensdichtheid"));
    ASSERT_TRUE(y_caption);
    EXPECT_TRUE(y_caption->vertical);

    // The legend right of the cells: every band with its times, the unit, the other entries.
    const QString text = page_text(pdf, 0);
    const MapPicture picture =
        map_picture(map_outcome(), map_study(), StudyQuantity::blokkade, QLatin1Char('.'));
    ASSERT_GE(picture.legend.size(), 3U);
    for (const MapLegendEntry& entry : picture.legend)
        EXPECT_TRUE(text.contains(entry.label)) << entry.label.toStdString();
    for (const char* entry : {"Tijd (min:s)", "niet bereikt", "ongeldig", "grens van de eis"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(entry))) << entry;
    const auto unit = word(QStringLiteral("(min:s)"));
    ASSERT_TRUE(unit);
    EXPECT_GT(unit->box.left(), word(QStringLiteral("50"))->box.right());
    EXPECT_TRUE(word(QStringLiteral("Blokkade"))) << "the quantity over the map";
}

} // namespace
} // namespace quarvelix
