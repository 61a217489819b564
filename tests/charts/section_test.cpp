// The hall in section: geometry, exhaust state, events and label from a variant's inputs and
// series, and the picture checked at its pixels.
#include "charts/section_logic.hpp"
#include "charts/section_painter.hpp"

#include "../model/project_fixture.hpp"
#include "chart_fixture.hpp"
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "model/calculate.hpp"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace quarvelix {
namespace {

using testing::samples;
using testing::set_room;
using testing::set_variant;

// One size serves both view_of and render, because a point worked out by the first is looked up as
// a pixel in the picture made by the second.
constexpr QSize picture_size{1000, 500};

// The pixels of the picture's parts, as the painter lays them out on a picture of this size.
SectionView view_of(const HallSection& hall) {
    // Nothing is painted on the probe; it only lends its vertical dpi, which equals that of the
    // image in render, so both lay out their text at the same size.
    const QImage probe(picture_size, QImage::Format_RGB32);
    return section_view(hall, QRectF(QPointF(0, 0), QSizeF(picture_size)), probe.logicalDpiY());
}

// Paints one sample of the scene over the whole image. A QImage of a given size starts with
// undefined pixels, so the checks for white rely on paint_section covering the background too.
QImage render(const SectionScene& scene, int sample) {
    QImage image(picture_size, QImage::Format_RGB32);
    QPainter painter(&image);
    paint_section(painter, QRectF(QPointF(0, 0), QSizeF(picture_size)), scene, sample,
                  QLatin1Char(','));
    return image;
}

// All three channels must lie above 245, which leaves room for slight blending at edges but not
// for the tint of a smoke layer.
bool white(QRgb pixel) {
    return qRed(pixel) > 245 && qGreen(pixel) > 245 && qBlue(pixel) > 245;
}

// The grey of walls, floor and roof; the coloured level lines are not.
bool dark(QRgb pixel) {
    // Brightness alone does not tell grey from colour: a red of (100, 20, 20) stays under 120, but
    // its channels lie 80 apart, so the limit of 25 on the spread turns it down.
    const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    return high < 120 && high - low < 25;
}

// Rounds to the nearest pixel instead of cutting off, so a point at 12.6 reads column 13. The
// point has to lie inside the image.
QRgb pixel_at(const QImage& image, QPointF point) {
    return image.pixel(static_cast<int>(std::lround(point.x())),
                       static_cast<int>(std::lround(point.y())));
}

// The middle row of the first run of dark pixels in column x, from row `from` downwards.
double dark_band(const QImage& image, int x, int from) {
    // Two scans share this row counter: the first skips what is not dark, the second runs through
    // the band. Both stop at the bottom edge, so a column without a dark pixel gives height - 0.5,
    // row 499.5 here, and the caller's comparison fails.
    int y = from;
    while (y < image.height() && !dark(image.pixel(x, y)))
        ++y;
    const int top = y;
    while (y < image.height() && dark(image.pixel(x, y)))
        ++y;
    // After the second scan y is one past the last dark row. For a band on rows 40 to 43, top is
    // 40 and y is 44, which gives 41.5, the middle of the four rows.
    return (top + y - 1) / 2.0;
}

// A synthetic run: every sample holds the same smoke-free height, temperature and power.
SectionScene scene_of(const HallSection& hall, double clear, double celsius, double mw) {
    SectionScene scene;
    scene.hall = hall;
    // The samples run from 0 to 30, so 30 is the last moment a test on this scene can ask for.
    // Slots 3, 4 and 5 carry the power, the smoke-free height and the temperature; the other slots
    // stay 0.
    scene.samples = samples(31, [&](int, int slot) {
        switch (slot) {
        case 3:
            return mw;
        case 4:
            return clear;
        case 5:
            return celsius;
        default:
            return 0.0;
        }
    });
    return scene;
}

// Eaves and ridge at the same level make the roof flat. The width of 40 m puts the middle of the
// hall at x = 20, and the tests below take their points from these numbers after changing the
// eaves, a room or the vents.
HallSection flat_hall() {
    HallSection hall;
    hall.width = 40;
    hall.eaves = 10;
    hall.ridge = 10;
    hall.escape_level = 0;
    hall.power_density = 500000;
    return hall;
}

// ---- The hall read from its inputs -------------------------------------------------------

TEST(SectionGeometry, WidthIsTheShorterSideOfTheHallRectangle) {
    struct Case {
        double area;
        double perimeter;
        double width;
    };
    // The sides add up to half the perimeter and multiply to the area: for 4800 m2 and 280 m they
    // are 60 and 80, so the width is 60. With 2500 m2 and 100 m the sides would have to add up to
    // 50 while even a square needs 100, hence the fallback to the root of the area. An area of 0
    // gives width 0 and no failure.
    for (const Case& c : {Case{4800, 280, 60}, Case{2000, 180, 40}, Case{100, 40, 10},
                          // No rectangle has both: a square of the area.
                          Case{2500, 100, 50}, Case{2500, 10, 50}, Case{0, 100, 0}})
        EXPECT_NEAR(section_width(c.area, c.perimeter), c.width, 1e-9)
            << c.area << " m2, " << c.perimeter << " m";
}

// The rectangle of 2000 m2 and 180 m is 40 m wide, so the ridge stands at x = 20. Halfway up the
// slope, at x = 10, the roof is at 6 + 4 * 10 / 20 = 8 m, and it mirrors on the other side.
TEST(SectionGeometry, SlopingRoofRisesFromItsStartingHeightToTheRidge) {
    engine::Scenario scenario;
    scenario.hall_area = 2000;
    scenario.hall_perimeter = 180;
    scenario.hall_height = 10;
    scenario.slope_from = 6;
    const HallSection hall = hall_section(scenario, {});
    EXPECT_DOUBLE_EQ(hall.eaves, 6);
    EXPECT_DOUBLE_EQ(hall.ridge, 10);
    EXPECT_DOUBLE_EQ(roof_level(hall, 0), 6);
    EXPECT_DOUBLE_EQ(roof_level(hall, 10), 8);
    EXPECT_DOUBLE_EQ(roof_level(hall, 20), 10);
    EXPECT_DOUBLE_EQ(roof_level(hall, 40), 6);
    // The layer reaching only into the roof is the triangle under the ridge.
    const std::vector<QPointF> high = layer_outline(hall, 8);
    ASSERT_EQ(high.size(), 3u);
    EXPECT_DOUBLE_EQ(high.front().x(), 10);
    EXPECT_DOUBLE_EQ(high.back().x(), 30);
    // A layer boundary below the eaves adds both eaves and both ends of the boundary to the ridge
    // point, five in all. A boundary at the ridge itself leaves no layer, so the outline is empty.
    EXPECT_EQ(layer_outline(hall, 4).size(), 5u);
    EXPECT_TRUE(layer_outline(hall, 10).empty());

    scenario.slope_from = 999; // no sloping roof
    EXPECT_DOUBLE_EQ(hall_section(scenario, {}).eaves, 10);
    // Under a flat roof the ridge is no corner of its own, and the outline of the layer is a plain
    // rectangle.
    EXPECT_EQ(layer_outline(hall_section(scenario, {}), 4).size(), 4u);
}

TEST(SectionGeometry, FireInAnAdjacentSpaceBringsTheRoomAndItsOpening) {
    engine::Scenario scenario;
    scenario.hall_area = 2000;
    scenario.hall_perimeter = 180;
    scenario.hall_height = 10;
    scenario.slope_from = 999;
    scenario.fire_in_hall = false;
    scenario.fire_floor_level = 2;
    engine::AdjacentSpace space;
    space.floor_area = 100;
    space.height = 4;
    space.sill_level = 0.5;
    space.opening_height = 2.5;
    space.balcony_rise = 1;
    space.balcony_depth = 3;
    // Levels in the section count from the hall floor, while the sill is given from the floor of
    // the room: 2 + 0.5 = 2.5 for the bottom of the opening, 2.5 + 2.5 = 5 for its top and 5 + 1 =
    // 6 for the balcony. The depth of 10 is the side of a square of 100 m2.
    const HallSection hall = hall_section(scenario, space);
    ASSERT_TRUE(hall.space.has_value());
    EXPECT_DOUBLE_EQ(hall.space->depth, 10);
    EXPECT_DOUBLE_EQ(hall.space->floor_level, 2);
    EXPECT_DOUBLE_EQ(hall.space->opening_bottom, 2.5);
    EXPECT_DOUBLE_EQ(hall.space->opening_top, 5);
    EXPECT_DOUBLE_EQ(hall.space->balcony_level, 6);
    EXPECT_DOUBLE_EQ(hall.space->balcony_depth, 3);

    // The same room is passed again, so only the place of the fire decides whether the section
    // shows it.
    scenario.fire_in_hall = true;
    EXPECT_FALSE(hall_section(scenario, space).space.has_value());
}

// ---- Exhaust and events ------------------------------------------------------------------

TEST(SectionExhaust, WorksAsItsControlSaysAtEachMoment) {
    // The layer gets dense enough for the detectors at 100 s.
    const std::vector<engine::Sample> series =
        samples(301, [](int i, int slot) { return slot == 10 && i >= 100 ? 0.06 : 0.01; });
    struct Case {
        const char* control;
        bool hall_detection;
        bool room_detection;
        // A negative moment means that there is no time at which the exhaust must still be closed;
        // the loop then skips that check. An empty works_at skips the other one in the same way.
        double closed_at;
        std::optional<double> works_at;
    };
    // Detection in the hall at 100 s lets the exhaust work after 160 s, and the moment 160 itself
    // still counts as closed. Without a hall detector the dense layer starts nothing, even at 300
    // s. Detection in the room counts from the start of the fire, so there the limit is 60 s.
    const Case cases[] = {
        {"altijd", false, false, -1, 0},
        {"o.b.v. detectie", true, false, 160, 160.5},
        {"o.b.v. detectie", false, false, 300, std::nullopt},
        {"o.b.v. detectie", false, true, 60, 61},
    };
    for (const Case& c : cases) {
        engine::Scenario scenario;
        scenario.exhaust_control = c.control;
        scenario.detection_present = c.hall_detection;
        // A case with detection in the room also puts the fire there, so that the detector of the
        // room is the one that counts.
        scenario.fire_in_hall = !c.room_detection;
        engine::AdjacentSpace space;
        space.detection = c.room_detection;
        const ExhaustControl control = exhaust_control(scenario, space, series, 301);
        if (c.closed_at >= 0) {
            EXPECT_FALSE(exhaust_works_at(control, c.closed_at)) << c.control;
        }
        if (c.works_at) {
            EXPECT_TRUE(exhaust_works_at(control, *c.works_at)) << c.control;
        }
    }
}

TEST(SectionEvents, ReadFromTheResultRowsWithinTheCalculatedTime) {
    Project project;
    set_variant(project, 1, QStringLiteral("v"));
    // The cell holds the time twice, as minutes with seconds and as plain seconds; both say 150,
    // the number the event must have.
    project.set_result_cell(1, row::sprinkler_seconds, QStringLiteral("02' 30\"(= 150 s)"));
    project.set_result_cell(1, row::detection_seconds, QStringLiteral("143"));
    project.set_result_cell(1, row::blockage_seconds, QStringLiteral("515"));
    project.set_result_cell(1, row::aset_seconds, QStringLiteral("372"));
    SectionEvents events = section_events(project, 1, 1800);
    EXPECT_EQ(events.detection, 143);
    EXPECT_EQ(events.sprinkler, 150);
    EXPECT_EQ(events.blockage, 515);
    // The ASET cell holds a length of time, not a moment. It starts at detection, so its end is
    // 143 + 372 = 515 s, while the text further down still shows the length of 372 s.
    EXPECT_EQ(events.aset_end, 515);
    EXPECT_EQ(events_text(events),
              QStringLiteral("ontdekken 143 s   sprinkler 150 s   blokkade 515 s   ASET 372 s"));

    // No activation and a blockage that did not happen within the run.
    project.set_result_cell(1, row::sprinkler_seconds,
                            QStringLiteral("16666666' 40\"(= 1000000000 s)"));
    project.set_result_cell(1, row::blockage_seconds, QStringLiteral("5970"));
    // Both times lie beyond the 1800 s of the run, 1000000000 as well as 5970, and so count as
    // events that did not happen. Detection must survive that unchanged.
    events = section_events(project, 1, 1800);
    EXPECT_FALSE(events.sprinkler.has_value());
    EXPECT_FALSE(events.blockage.has_value());
    EXPECT_EQ(events.detection, 143);
    EXPECT_EQ(slider_marks(events).size(), 2u); // detection and its escape-time span
}

TEST(SectionEvents, ReportShowsDetectionSprinklerAndBlockageOrTheEnd) {
    SectionScene scene = scene_of(flat_hall(), 5, 50, 1);
    scene.events.detection = 12;
    scene.events.blockage = 25;
    std::vector<SectionMoment> moments = report_moments(scene);
    // The count is asserted first because the lines after it index the list, which would be out of
    // bounds if a moment were missing.
    ASSERT_EQ(moments.size(), 2u);
    EXPECT_EQ(moments[0].title, QStringLiteral("Ontdekken"));
    EXPECT_EQ(moments[0].sample, 12);
    EXPECT_EQ(moments[1].title, QStringLiteral("Blokkade vluchtweg"));
    EXPECT_EQ(moments[1].sample, 25);

    scene.events.sprinkler = 17;
    // Without a blockage the report still needs a closing picture, so the last sample, 30, takes
    // its place. The sprinkler at 17 comes between detection and that end.
    scene.events.blockage.reset();
    moments = report_moments(scene);
    ASSERT_EQ(moments.size(), 3u);
    EXPECT_EQ(moments[1].title, QStringLiteral("Sprinkler activatie"));
    EXPECT_EQ(moments[1].sample, 17);
    EXPECT_EQ(moments[2].title, QStringLiteral("Einde berekening"));
    EXPECT_EQ(moments[2].sample, 30);
}

// ---- A calculated variant ----------------------------------------------------------------

class CalculatedSection : public ::testing::Test {
protected:
    // Runs the real calculation on one variant, so the tests compare the picture and label with
    // computed series and not with made-up numbers. The failed assertion for a missing scene keeps
    // the test body from running on an empty one.
    void SetUp() override {
        set_variant(project, 1, QStringLiteral("Hal"), {{row::escape_level, QStringLiteral("1")}});
        calculate_all_variants(project, store, messages);
        SceneOrReason made = section_scene(project, store, 1);
        ASSERT_TRUE(made.scene.has_value()) << made.reason.toStdString();
        scene = std::move(*made.scene);
    }

    // The first sample at which the layer has come down under `level`.
    int sample_under(double level) const {
        // Slot 4 is the smoke-free height. The comparison is strict, and a layer that never gets
        // below the level gives the last sample, so the result can still be used as an index.
        for (std::size_t i = 0; i < scene.samples.size(); ++i)
            if (scene.samples[i][4] < level)
                return static_cast<int>(i);
        return static_cast<int>(scene.samples.size()) - 1;
    }

    Project project;
    SeriesStore store;
    RecordingMessages messages;
    SectionScene scene;
};

TEST_F(CalculatedSection, LayerBoundaryIsDrawnAtTheCalculatedHeight) {
    for (const int sample : {sample_under(9), sample_under(7.77), sample_under(6)}) {
        const double clear = scene.samples[static_cast<std::size_t>(sample)][4];
        // A boundary this far from the floor and from the roof cannot merge with their dark lines,
        // which the scan below has to keep apart from the smoke.
        ASSERT_GT(clear, 0.5);
        ASSERT_LT(clear, 9.5);
        const QImage image = render(scene, sample);
        const SectionView view = view_of(scene.hall);
        // The column at a tenth of the width stays clear of the wall and of the middle of the
        // hall.
        const int x = static_cast<int>(view.point(scene.hall.width * 0.1, 0).x());
        // The picture's own roof and floor stand where the scale puts the ridge and the floor,
        // and the layer runs from under the roof to the first white pixel.
        const double roof = dark_band(image, x, static_cast<int>(view.label_box.bottom()));
        // Starting eight rows further down gets past the roof line; otherwise the search would
        // find the roof a second time and take it for the floor.
        const double floor = dark_band(image, x, static_cast<int>(roof) + 8);
        EXPECT_NEAR(roof, view.y_of(scene.hall.ridge), 1.0);
        EXPECT_NEAR(floor, view.y_of(0), 1.0);
        // Four rows down from the middle of the roof line, the scan starts in the smoke. The floor
        // bounds it, so a picture without any white still ends the loop.
        int y = static_cast<int>(roof) + 4;
        while (y < floor && !white(image.pixel(x, y)))
            ++y;
        // The edge lies between the last smoky row and the first white one: with white starting at
        // row 200 it is at 199.5, which may differ by one pixel from the scale.
        EXPECT_NEAR(y - 0.5, view.y_of(clear), 1.0) << "sample " << sample << ", " << clear << " m";
    }
}

TEST_F(CalculatedSection, LabelNumbersAreTheSeriesAtThatTime) {
    // The pattern is anchored at both ends and asks for two decimals exactly, so extra text or a
    // missing digit fails. The separator is captured apart from the digits to compare it with the
    // one asked for.
    const QRegularExpression label(
        QStringLiteral("^t = (\\d+) s  rookvrije hoogte (-?\\d+)([.,])(\\d\\d) m  rooklaag "
                       "(-?\\d+) \u00b0C$"));
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')})
        for (const int sample : {0, sample_under(6), 1800}) {
            const engine::Sample& values = scene.samples[static_cast<std::size_t>(sample)];
            const QString text = section_label(section_frame(scene, sample), separator);
            const QRegularExpressionMatch match = label.match(text);
            ASSERT_TRUE(match.hasMatch()) << text.toStdString();
            EXPECT_EQ(match.captured(1).toInt(), sample);
            EXPECT_EQ(match.captured(3), QString(separator));
            const double height =
                (match.captured(2) + QLatin1Char('.') + match.captured(4)).toDouble();
            // Rounding to two decimals may shift the height by at most 0.005, and rounding to
            // whole degrees the temperature by 0.5. The extra 1e-12 absorbs floating-point error
            // at exactly half a step.
            EXPECT_NEAR(height, values[4], 0.005 + 1e-12) << text.toStdString();
            EXPECT_NEAR(match.captured(5).toDouble(), values[5], 0.5 + 1e-12);
        }
}

TEST_F(CalculatedSection, NoSectionWithoutACurrentRun) {
    // The results are cleared before the store is told to release, since that call goes by the
    // project as it then stands. The outcome must be a missing scene with a reason that can be
    // shown.
    project.clear_results(1);
    store.release_unnamed(project);
    const SceneOrReason made = section_scene(project, store, 1);
    EXPECT_FALSE(made.scene.has_value());
    EXPECT_FALSE(made.reason.isEmpty());
}

// ---- Pictures at a few pixels ------------------------------------------------------------

TEST(SectionPicture, SlopingRoofAndTheSmokeUnderIt) {
    HallSection hall = flat_hall();
    // Lower eaves under the same ridge turn the flat roof into slopes from 6 m at the walls to 10
    // m at x = 20.
    hall.eaves = 6;
    // The layer reaches down to 8 m: only the part under the ridge holds smoke.
    const SectionScene scene = scene_of(hall, 8, 150, 0);
    const QImage image = render(scene, 10);
    const SectionView view = view_of(hall);
    // The roof at the ridge and at the eaves; nothing above the eaves at the wall.
    EXPECT_TRUE(dark(pixel_at(image, view.point(20, 10))));
    // At x = 0.2 the roof stands at 6.04 m, so this point is on its line. At x = 1 it stands at
    // 6.2 m, which puts the next point, at 9 m, outdoors.
    EXPECT_TRUE(dark(pixel_at(image, view.point(0.2, 6.05))));
    EXPECT_TRUE(white(pixel_at(image, view.point(1, 9))));
    // Smoke under the ridge, clear air under the low part of the roof at the same level.
    EXPECT_EQ(pixel_at(image, view.point(20, 9)), layer_colour(150).rgb());
    // The roof at x = 3 is at 6.6 m, so this point is inside the hall but below the layer, which
    // ends at 8 m.
    EXPECT_TRUE(white(pixel_at(image, view.point(3, 6.2))));
    EXPECT_TRUE(white(pixel_at(image, view.point(20, 7.5))));
}

TEST(SectionPicture, FireInAnAdjacentSpaceWithItsOpening) {
    HallSection hall = flat_hall();
    SectionSpace room;
    // The room is drawn to the left of the hall, at negative x: its far wall is at -10, its middle
    // at -5, and the hall wall it shares is at 0. The opening reaches from 0 to 3 m, so 1.5 m lies
    // in it and 4 m in the wall above.
    room.depth = 10;
    room.floor_level = 0;
    room.height = 5;
    room.opening_bottom = 0;
    room.opening_top = 3;
    hall.space = room;
    const SectionScene scene = scene_of(hall, 7, 60, 2);
    const QImage image = render(scene, 5);
    const SectionView view = view_of(hall);
    // The room's far wall and ceiling, the opening in the hall wall and the wall above it.
    EXPECT_TRUE(dark(pixel_at(image, view.point(-10, 2))));
    EXPECT_TRUE(dark(pixel_at(image, view.point(-5, 5))));
    EXPECT_FALSE(dark(pixel_at(image, view.point(0, 1.5))));
    EXPECT_TRUE(dark(pixel_at(image, view.point(0, 4))));
    // The fire burns in the room, not in the hall.
    const QRgb fire = pixel_at(image, view.point(-5, 0.3));
    // Much red and little blue make a flame colour; green is left free, so a change from orange to
    // yellow does not break the test.
    EXPECT_GT(qRed(fire), 200);
    EXPECT_LT(qBlue(fire), 80);
    EXPECT_TRUE(white(pixel_at(image, view.point(20, 0.3))));
}

TEST(SectionPicture, VentsOpenOnlyWhileTheExhaustWorks) {
    HallSection hall = flat_hall();
    hall.natural_vents = true;
    SectionScene scene = scene_of(hall, 9, 40, 1);
    // Samples 10 and 20 lie on either side of this moment. The scene is otherwise the same for
    // both pictures, so a difference at the flap comes from the exhaust alone.
    scene.exhaust.works_after = 15;
    const SectionView view = view_of(hall);
    // An open flap stands up from its hinge above the roof.
    const QPointF above_hinge =
        view.point(10, 10) + QPointF(view.text_size * 0.3, -view.text_size * 0.5);
    const QRgb closed = pixel_at(render(scene, 10), above_hinge);
    const QRgb open = pixel_at(render(scene, 20), above_hinge);
    EXPECT_TRUE(white(closed));
    EXPECT_GT(qGreen(open), qRed(open) + 60);
}

TEST(SectionPicture, ExportedInTheChosenFormat) {
    const SectionScene scene = scene_of(flat_hall(), 5, 80, 1);
    struct Case {
        const char* path;
        QByteArray start;
    };
    // The extension is read without regard to case, and a path without one gives a PNG. Each
    // format is recognised by its first bytes, not by the name.
    for (const Case& c : {Case{"a.png", QByteArray("\x89PNG")}, Case{"a.SVG", QByteArray("<?xml")},
                          Case{"a.pdf", QByteArray("%PDF")}, Case{"a", QByteArray("\x89PNG")}}) {
        const QByteArray bytes =
            section_picture(scene, 3, QLatin1Char(','),
                            picture_format_of(QString::fromLatin1(c.path)), QSize(800, 400));
        EXPECT_TRUE(bytes.startsWith(c.start)) << c.path;
    }
    const QByteArray svg =
        section_picture(scene, 3, QLatin1Char(','), PictureFormat::svg, QSize(800, 400));
    EXPECT_TRUE(svg.contains("rookvrije hoogte 5,00 m")) << "the label stays text";
}

// A picture that leaves the program says which variant and moment it shows.
TEST(SectionPicture, AnExportNamesItsVariantAndMoment) {
    SectionScene scene = scene_of(flat_hall(), 5, 80, 1);
    // Outer spaces, a slash and a colon test both uses of the name: the picture shows slash and
    // colon as they are, while the file name is trimmed and has an underscore for each of them.
    scene.variant_name = QStringLiteral(" Hal A/B: open ");
    const QByteArray svg =
        section_picture(scene, 3, QLatin1Char(','), PictureFormat::svg, QSize(800, 400));
    EXPECT_TRUE(svg.contains("Hal A/B: open")) << "the variant";
    EXPECT_TRUE(svg.contains("t = 3 s")) << "the moment";
    EXPECT_EQ(section_file_name(scene, 3), QStringLiteral("doorsnede Hal A_B_ open t=3s"));
}

} // namespace
} // namespace quarvelix
