#include "charts/design_map_chart.hpp"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace quarvelix {
namespace {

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
    const std::optional<int> times[] = {120, 300, 719, 400, std::nullopt, 0};
    for (std::size_t i = 0; i < 6; ++i) {
        StudyResult result = i == 5 ? StudyResult{} : blockage_at(times[i]);
        if (i == 5)
            result.problem = QStringLiteral("te groot");
        const bool meets = result.meets(map.eis);
        outcome.points.push_back({outcome.xs[i / 3], outcome.ys[i % 3], result, meets});
    }
    return outcome;
}

MapStudy blockage_map() {
    MapStudy map;
    map.x = {12, 10, 20, 10};
    map.y = {23, 100, 300, 100};
    map.eis = {StudyQuantity::blokkade, true, 350};
    return map;
}

TEST(DesignMapChart, LegendInMinutesAndSecondsWithNotReachedAndInvalidApart) {
    const MapStudy map = blockage_map();
    const MapPicture picture = map_picture(small_map(map), map, StudyQuantity::blokkade, 3);
    ASSERT_EQ(picture.colours.size(), 6U);
    ASSERT_EQ(picture.legend.size(), 5U);
    // 2:00 to 11:59 in three bands of 200 s.
    EXPECT_EQ(picture.legend[0].label, QStringLiteral("2:00 - 5:19"));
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
    EXPECT_EQ(picture.boundary[0].x, 20.0);
    EXPECT_EQ(picture.boundary[1].x, 20.0);
    EXPECT_EQ(picture.boundary[2].x, 10.0);
}

TEST(DesignMapChart, TooltipAndCellUnderTheMouse) {
    const MapStudy map = blockage_map();
    const MapOutcome outcome = small_map(map);
    const QString text = map_point_text(map, outcome.at(1, 1));
    EXPECT_TRUE(text.startsWith(QStringLiteral("rij 12 = 20, rij 23 = 200"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Blokkade vluchtweg (s): niet bereikt")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("voldoet: ja")));
    EXPECT_TRUE(
        map_point_text(map, outcome.at(1, 2)).contains(QStringLiteral("ongeldig: te groot")));

    const MapPicture picture = map_picture(outcome, map, StudyQuantity::blokkade);
    const QRectF area(0, 0, 1000, 500);
    // The cells lie left of the legend: the bottom-left corner is (0, 0), the top right (1, 2).
    EXPECT_EQ(map_cell_at(picture, area, {110, 440}), (std::pair<std::size_t, std::size_t>{0, 0}));
    EXPECT_EQ(map_cell_at(picture, area, {700, 40}), (std::pair<std::size_t, std::size_t>{1, 2}));
    EXPECT_FALSE(map_cell_at(picture, area, {900, 200}));

    QImage image(1000, 500, QImage::Format_RGB32);
    QPainter painter(&image);
    draw_map(painter, area, picture);
    painter.end();
    EXPECT_EQ(image.pixel(110, 440), picture.colours[0].rgb());
}

} // namespace
} // namespace quarvelix
