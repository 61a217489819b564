/*
 * Checks how the outcome of a study over two inputs becomes a coloured map: the picture with
 * legend and boundary, the text for one point, the layout, and the cell under a position. The
 * first two tests share one hand-made study of six points, so their expected values trace back to
 * the times in small_map. Data runs from MapStudy and MapOutcome to a MapPicture, from there to a
 * MapLayout measured with a font, and then to cell rectangles and painted pixels. The layout test
 * skips the study and feeds in synthetic pictures of several sizes.
 */
#include "charts/design_map_chart.hpp"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace quarvelix {
namespace {

// An empty time gives a valid result whose blockage is not reached, which the map keeps apart from
// an invalid result.
StudyResult blockage_at(std::optional<int> seconds) {
    StudyResult result;
    result.valid = true;
    result.times[StudyQuantity::blokkade] =
        seconds ? EventTime::at(*seconds) : EventTime::not_reached();
    return result;
}

// Two x by three y: times from 2:00 to 11:59, one point without a blockage, one invalid.
MapOutcome small_map(const MapStudy& map) {
    MapOutcome outcome;
    outcome.xs = {10, 20};
    outcome.ys = {100, 200, 300};
    // Points are stored x by x: index i belongs to xs[i / 3] and ys[i % 3], so the 400 at index 3
    // is the point (20, 100). The 0 at index 5 is not used, because that point gets a default
    // result with a problem text.
    const std::optional<int> times[] = {120, 300, 719, 400, std::nullopt, 0};
    for (std::size_t i = 0; i < 6; ++i) {
        StudyResult result = i == 5 ? StudyResult{} : blockage_at(times[i]);
        if (i == 5)
            result.problem = QStringLiteral("te groot");
        // The verdict follows the study's own requirement, so changing map.eis also moves the
        // boundary the tests expect.
        const bool meets = result.meets(map.eis);
        outcome.points.push_back({outcome.xs[i / 3], outcome.ys[i % 3], result, meets});
    }
    return outcome;
}

MapStudy blockage_map() {
    MapStudy map;
    // From, to and step have to yield the axes that small_map writes out: 10 and 20 for x, 100,
    // 200 and 300 for y.
    map.x = {StudyTarget::of_row(12), 10, 20, 10};
    map.y = {StudyTarget::of_row(23), 100, 300, 100};
    map.eis = {StudyQuantity::blokkade, true, 350};
    return map;
}

TEST(DesignMapChart, LegendInMinutesAndSecondsWithNotReachedAndInvalidApart) {
    const MapStudy map = blockage_map();
    const MapPicture picture =
        map_picture(small_map(map), map, StudyQuantity::blokkade, QLatin1Char('.'), 3);
    ASSERT_EQ(picture.colours.size(), 6U);
    ASSERT_EQ(picture.legend.size(), 5U);
    // 2:00 to 11:59 in three bands of 200 s.
    EXPECT_EQ(picture.legend[0].label, QStringLiteral("2:00 - 5:19"));
    // The span counts both ends: 120 to 719 is 600 whole seconds, so the second band runs from 320
    // to 519 s.
    EXPECT_EQ(picture.legend[1].label, QStringLiteral("5:20 - 8:39"));
    EXPECT_EQ(picture.legend[2].label, QStringLiteral("8:40 - 11:59"));
    EXPECT_EQ(picture.legend[3].label, QStringLiteral("niet bereikt"));
    EXPECT_EQ(picture.legend[4].label, QStringLiteral("ongeldig"));
    // Each point takes the colour of its band; the point without a blockage never a band's.
    EXPECT_EQ(picture.colours[0], picture.legend[0].colour);
    EXPECT_EQ(picture.colours[1], picture.legend[0].colour);
    EXPECT_EQ(picture.colours[2], picture.legend[2].colour);
    EXPECT_EQ(picture.colours[3], picture.legend[1].colour);
    EXPECT_EQ(picture.colours[4], picture.legend[3].colour);
    EXPECT_EQ(picture.colours[5], picture.legend[4].colour);
    for (std::size_t band = 0; band < 3; ++band)
        EXPECT_NE(picture.legend[band].colour, picture.legend[3].colour);
    // At least 350 s: y = 100 is met from x = 20, y = 200 and 300 from x = 10.
    ASSERT_EQ(picture.boundary.size(), 3U);
    // At x = 10 the first two rows have 120 s and 300 s, both short of 350, so their boundary lies
    // at x = 20, with 400 s and not reached. The third row already has 719 s at x = 10.
    EXPECT_EQ(picture.boundary[0].x, 20.0);
    EXPECT_EQ(picture.boundary[1].x, 20.0);
    EXPECT_EQ(picture.boundary[2].x, 10.0);
}

TEST(DesignMapChart, TooltipAndCellUnderTheMouse) {
    const MapStudy map = blockage_map();
    const MapOutcome outcome = small_map(map);
    // at(1, 1) is index 4, the point without a blockage; a route that is not blocked meets the
    // minimum of 350 s.
    const QString text = map_point_text(map, outcome.at(1, 1));
    EXPECT_TRUE(text.startsWith(QStringLiteral("rij 12 = 20, rij 23 = 200"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Blokkade vluchtweg (s): niet bereikt")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("voldoet: ja")));
    EXPECT_TRUE(
        map_point_text(map, outcome.at(1, 2)).contains(QStringLiteral("ongeldig: te groot")));

    const MapPicture picture = map_picture(outcome, map, StudyQuantity::blokkade, QLatin1Char('.'));
    QImage image(1000, 500, QImage::Format_RGB32);
    QPainter painter(&image);
    const QRectF area(0, 0, 1000, 500);
    // The metrics use the painter's own font and the image it paints on, so that the cell
    // positions agree with what draw_map paints further down.
    const MapLayout layout = map_layout(picture, area, QFontMetricsF(painter.font(), &image));
    // The cells: the bottom-left one is (0, 0), the top-right one (1, 2); the legend is no cell.
    const QRectF first = map_cell_rect(picture, layout, 0, 0);
    const QRectF last = map_cell_rect(picture, layout, 1, 2);
    EXPECT_EQ(first.bottomLeft(), layout.cells.bottomLeft());
    EXPECT_EQ(last.topRight(), layout.cells.topRight());
    EXPECT_EQ(map_cell_at(picture, layout, first.center()),
              (std::pair<std::size_t, std::size_t>{0, 0}));
    EXPECT_EQ(map_cell_at(picture, layout, last.center()),
              (std::pair<std::size_t, std::size_t>{1, 2}));
    // At the height of the bottom row but inside the legend, so the horizontal position alone must
    // rule it out.
    EXPECT_FALSE(map_cell_at(picture, layout, {layout.legend_left + 5, first.center().y()}));

    draw_map(painter, area, picture);
    painter.end();
    // An RGB32 image stores the opaque colour exactly, so the pixel can be compared without a
    // tolerance.
    EXPECT_EQ(image.pixel(first.center().toPoint()), picture.colours[0].rgb());
}

// A picture of nx by ny points with legend labels as wide as the map ever writes them.
MapPicture picture_of(std::size_t nx, std::size_t ny) {
    MapPicture picture;
    // Half steps give values with a decimal; with 100 columns the last is 1049.5, the text whose
    // width the layout test measures.
    for (std::size_t i = 0; i < nx; ++i)
        picture.xs.push_back(1000 + 0.5 * static_cast<double>(i));
    for (std::size_t i = 0; i < ny; ++i)
        picture.ys.push_back(200 + 100 * static_cast<double>(i));
    picture.colours.assign(nx * ny, Qt::red);
    picture.legend = {{Qt::blue, QStringLiteral("12:00 - 15:59")},
                      {Qt::gray, QStringLiteral("niet bereikt")}};
    picture.boundary = {{200, 1000.0}};
    picture.x_caption = QStringLiteral("rij 12 Oppervlakte rookluiken [m2]");
    picture.y_caption = QStringLiteral("rij 23 Vermogensdichtheid [kW/m2]");
    picture.title = QStringLiteral("Blokkade vluchtweg");
    picture.legend_title = QStringLiteral("Tijd (min:s)");
    picture.separator = QLatin1Char(',');
    return picture;
}

TEST(DesignMapChart, LayoutMakesRoomForEveryTextAndSpacesCrowdedValues) {
    struct Case {
        std::size_t nx;
        std::size_t ny;
        double points;
    };
    const Case cases[] = {{5, 4, 8}, {100, 100, 8}, {5, 4, 16}, {1, 1, 9}};
    QImage image(1000, 500, QImage::Format_RGB32);
    // The area starts away from the origin, so a layout that leaves out area.left() or area.top()
    // shows up.
    const QRectF area(20, 10, 960, 480);
    for (const Case& c : cases) {
        const MapPicture picture = picture_of(c.nx, c.ny);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(c.points);
        const QFontMetricsF metrics(font, &image);
        const MapLayout layout = map_layout(picture, area, metrics);
        const std::string what = std::to_string(c.nx) + "x" + std::to_string(c.ny) + " at " +
                                 std::to_string(c.points) + " pt";
        EXPECT_EQ(layout.line, metrics.height()) << what;
        // The cells leave room for the title above, the values and captions left and below.
        EXPECT_GE(layout.cells.top(), area.top() + layout.line) << what;
        // The width of five digits is asked of each case, also of those whose y values stop at 200
        // or 500.
        EXPECT_GE(layout.cells.left() - area.left(),
                  layout.line + metrics.horizontalAdvance(QStringLiteral("10200")))
            << what;
        EXPECT_GE(area.bottom() - layout.cells.bottom(), 2 * layout.line) << what;
        // The legend right of them, its widest label inside the area.
        EXPECT_GT(layout.legend_left, layout.cells.right()) << what;
        EXPECT_LE(layout.legend_left + layout.line +
                      metrics.horizontalAdvance(QStringLiteral("12:00 - 15:59")),
                  area.right())
            << what;
        // Written values never meet: every so many cells, as many as one value needs.
        const double cell_width = layout.cells.width() / static_cast<double>(c.nx);
        const double cell_height = layout.cells.height() / static_cast<double>(c.ny);
        // With 100 columns in an area 960 wide a cell is at most 9.6 wide, so a value can be
        // written only once every x_every cells.
        EXPECT_GE(static_cast<double>(layout.x_every) * cell_width,
                  metrics.horizontalAdvance(QStringLiteral("1049,5")))
            << what;
        EXPECT_GE(static_cast<double>(layout.y_every) * cell_height, layout.line) << what;
        if (c.nx <= 5) {
            EXPECT_EQ(layout.x_every, 1U) << what << ": every value when there is room";
        }
    }
}

} // namespace
} // namespace quarvelix
