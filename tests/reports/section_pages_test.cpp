// The report's section pages: one right after each calculated variant's page, the hall at the
// moments that matter, each labelled, the layer drawn at the calculated height.
#include "charts/section_logic.hpp"
#include "input/catalogue.hpp"
#include "model/calculate.hpp"
#include "reports/report_assembly.hpp"
#include "reports/report_support.hpp"

namespace quarvelix {
namespace {

using testing::page_count;
using testing::page_text;

// Shared by the page rendering and section_view, so a row of the image and a height from the view
// are in the same pixels: 300 / 25.4, about 11.8 per millimetre.
constexpr double render_dpi = 300;
// The first section of a page, in millimetres.
const QRectF first_section(10, 32, 277, 50);

// Holds a project with variants in columns 1 to 3, of which only 1 and 3 keep their results, so a
// test sees a variant without results between two calculated ones.
class SectionPages : public ::testing::Test {
protected:
    void SetUp() override {
        testing::set_variant(project, 1, QStringLiteral("Zonder RWA"),
                             {{row::escape_level, QStringLiteral("1")}});
        testing::set_variant(project, 2, QStringLiteral("Niet berekend"));
        testing::set_variant(project, 3, QStringLiteral("Sprinkler"),
                             {{row::sprinkler, QStringLiteral("ja")},
                              {row::rti, QStringLiteral("50")},
                              {row::activation_temp, QStringLiteral("68")}});
        // Clearing has to follow the calculation, which would otherwise fill column 2 again.
        calculate_all_variants(project, store, messages);
        project.clear_results(2);
    }

    // A default SectionSource, as in report({}), carries no series and gives the report without
    // section pages.
    QByteArray report(const SectionSource& sections) {
        const ReportHeader header{
            QStringLiteral("/data/hal.vul"), {}, QStringLiteral("R27c"), {}, {}, {}, false};
        const ReportParts parts{{true, true, false}, {}, nullptr, {}};
        return build_report(project, header, parts, messages, sections);
    }

    // The scene is dereferenced unchecked, so `column` must be one that has a scene: the tests
    // pass 1 and 3.
    SectionScene scene_of(int column) const { return *section_scene(project, store, column).scene; }

    Project project;
    SeriesStore store;
    RecordingMessages messages;
};

TEST_F(SectionPages, FollowEveryCalculatedVariantPage) {
    // One overview, three variant pages and two section pages make 6; without the sections 4
    // remain.
    const QByteArray bytes = report({&store, QLatin1Char(',')});
    // Overview, then each variant's page, a calculated one followed by its sections.
    ASSERT_EQ(page_count(bytes), 6);
    // Page indexes count from 0 and the printed numbers from 1, so index 2 reads "Pag: 3/6".
    EXPECT_TRUE(page_text(bytes, 2).contains(QStringLiteral("Doorsnede van de hal: Zonder RWA")));
    EXPECT_TRUE(page_text(bytes, 2).contains(QStringLiteral("Pag: 3/6")));
    EXPECT_TRUE(page_text(bytes, 3).contains(QStringLiteral("Niet berekend")));
    EXPECT_FALSE(page_text(bytes, 4).contains(QStringLiteral("Doorsnede")));
    EXPECT_TRUE(page_text(bytes, 5).contains(QStringLiteral("Doorsnede van de hal: Sprinkler")));
    EXPECT_TRUE(page_text(bytes, 5).contains(QStringLiteral("Pag: 6/6")));

    // Without the series the report stays as it was.
    EXPECT_EQ(page_count(report({})), 4);
}

TEST_F(SectionPages, EachMomentIsLabelledWithTheSeriesAtThatTime) {
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        const QByteArray bytes = report({&store, separator});
        // Pairs a variant's column with the index of its section page; column 2 has none, so
        // column 3 lands on 5.
        for (const auto& [column, page] : {std::pair{1, 2}, std::pair{3, 5}}) {
            const SectionScene scene = scene_of(column);
            const std::vector<SectionMoment> moments = report_moments(scene);
            ASSERT_GE(moments.size(), 2u);
            const QString text = page_text(bytes, page);
            for (const SectionMoment& moment : moments) {
                // page_text joins words with single blanks, so the label's own spacing is
                // simplified before the two are compared.
                const QString label = section_label(section_frame(scene, moment.sample), separator);
                EXPECT_TRUE(text.contains(label.simplified())) << label.toStdString();
                EXPECT_TRUE(text.contains(moment.title)) << moment.title.toStdString();
            }
        }
    }
    // The detection moment is the one of the result rows.
    const SectionScene scene = scene_of(1);
    // Element 1 of the sample at the first moment must print the same text as the detection cell
    // of the result rows.
    EXPECT_EQ(
        QString::number(
            scene_of(1).samples[static_cast<std::size_t>(report_moments(scene).front().sample)][1]),
        project.result_cell(1, row::detection_seconds));
    // A sprinklered hall shows the activation as its second moment.
    EXPECT_EQ(report_moments(scene_of(3))[1].title, QStringLiteral("Sprinkler activatie"));
}

TEST_F(SectionPages, LayerStandsAtTheCalculatedHeight) {
    const QByteArray bytes = report({&store, QLatin1Char(',')});
    const QImage page = render_pdf_page(bytes, 2, render_dpi);
    ASSERT_FALSE(page.isNull());
    const double pixels_per_mm = render_dpi / 25.4;
    // The box in pixels: its left edge at 10 mm falls near x = 118, its top at 32 mm near y = 378.
    const QRectF target(first_section.x() * pixels_per_mm, first_section.y() * pixels_per_mm,
                        first_section.width() * pixels_per_mm,
                        first_section.height() * pixels_per_mm);
    const SectionScene scene = scene_of(1);
    const SectionView view = section_view(scene.hall, target, render_dpi);
    const double clear = section_frame(scene, report_moments(scene).front().sample).clear_height;
    // Leaves a band of layer at least 0.5 deep under the ridge for the scan below to cross.
    ASSERT_LT(clear, scene.hall.ridge - 0.5);
    const int x = static_cast<int>(view.point(scene.hall.width * 0.1, 0).x());
    // From just under the roof down to the first white pixel.
    int y = static_cast<int>(view.y_of(scene.hall.ridge) + view.text_size * 0.3);
    const auto white = [&](int row) {
        const QRgb pixel = page.pixel(x, row);
        return qRed(pixel) > 245 && qGreen(pixel) > 245 && qBlue(pixel) > 245;
    };
    // A white start would end the scan at once and measure the starting row instead of the layer's
    // edge.
    ASSERT_FALSE(white(y));
    // The floor bounds the scan if no white pixel turns up.
    while (y < view.floor_y && !white(y))
        ++y;
    // y is the first white row, so the edge is taken half a pixel higher: a stop at 700 gives
    // 699.5, and view.y_of(clear) may differ by one pixel, under 0.1 mm on paper.
    EXPECT_NEAR(y - 0.5, view.y_of(clear), 1.0);
}

} // namespace
} // namespace quarvelix
