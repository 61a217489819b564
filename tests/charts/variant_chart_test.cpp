// The chart of a plan drawn and painted without the chart page, as report pages and figure
// files get it.
#include "charts/variant_chart.hpp"

#include "chart_fixture.hpp"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace quarvelix {
namespace {

using testing::constant_samples;
using testing::name_columns;
using testing::samples;
using testing::store_full;

class VariantChartTest : public ::testing::Test {
protected:
    // Variant "A" rising from 0 to 6 m in 20 minutes, "B" level at 2 m.
    void SetUp() override {
        name_columns(project, {QStringLiteral("A"), QStringLiteral("B")});
        store_full(store, project, 1, samples(1801, [](int i, int) { return i / 200.0; }));
        store_full(store, project, 2, constant_samples(2));
    }

    ChartPicture picture(int entry, QSize pixels = {500, 500}) const {
        return {plan_variant_chart(project, store, entry, QuantityId::smoke_free_height), pixels,
                QLatin1Char(',')};
    }

    Project project;
    SeriesStore store;
};

QImage painted(const ChartPicture& picture, QSize size, const QRectF& target) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint_chart_picture(picture, painter, target);
    return image;
}

int pixels_of(const QImage& image, QColor colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

TEST_F(VariantChartTest, DrawsTheLineOfThePlanInTheColourOfItsPosition) {
    const QRectF whole(0, 0, 500, 500);
    // Position 0 is red, position 1 blue; each picture shows its own variant only.
    const QImage first = painted(picture(0), {500, 500}, whole);
    EXPECT_GT(pixels_of(first, Qt::red), 200);
    EXPECT_EQ(pixels_of(first, Qt::blue), 0);
    const QImage second = painted(picture(1), {500, 500}, whole);
    EXPECT_GT(pixels_of(second, Qt::blue), 200);
    EXPECT_EQ(pixels_of(second, Qt::red), 0);

    // A plan of the same variant gives the same picture, whenever it is painted.
    EXPECT_TRUE(painted(picture(0), {500, 500}, whole) == first);
    // Nothing to draw at no size.
    EXPECT_EQ(pixels_of(painted(picture(0, {}), {500, 500}, whole), Qt::white), 0);
}

TEST_F(VariantChartTest, PaintsAsVectorsIntoAPdf) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        paint_chart_picture(picture(0), painter, QRectF(100, 100, 3000, 2000));
    }
    const QByteArray pdf = buffer.data();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_FALSE(pdf.contains("/Subtype /Image")) << "no pixel picture";
}

TEST_F(VariantChartTest, FillsExactlyTheTargetOnADeviceOfAnotherResolution) {
    QImage image(1000, 700, QImage::Format_ARGB32);
    image.setDotsPerMeterX(11811); // 300 dpi
    image.setDotsPerMeterY(11811);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paint_chart_picture(picture(0, {950, 700}), painter, QRectF(100, 100, 800, 500));
    }
    EXPECT_EQ(image.pixelColor(102, 102), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(897, 597), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(97, 97).alpha(), 0);
    EXPECT_EQ(image.pixelColor(903, 603).alpha(), 0);
}

// The ranges of a plan are the chart's; a zoomed chart keeps its own, and a plan without a
// span of times leaves the time axis where it was.
TEST_F(VariantChartTest, AxisRangesComeFromThePlanUnlessKept) {
    const QChar separator = QLatin1Char('.');
    QCustomPlot plot;
    VariantChart chart(plot, separator);
    ChartPlan plan = picture(0).plan;
    chart.draw(plan);
    EXPECT_EQ(plot.yAxis->range(), QCPRange(plan.value_range.lower, plan.value_range.upper));
    ASSERT_TRUE(plan.time_range);
    EXPECT_EQ(plot.xAxis->range(), QCPRange(0, 20));
    EXPECT_EQ(plot.yAxis->label(), QStringLiteral("Rookvrije laag [m] ==>"));
    EXPECT_EQ(plot.xAxis->label(), time_axis_title);
    ASSERT_EQ(plot.graphCount(), series_pool_size);
    EXPECT_TRUE(plot.graph(1)->visible());
    EXPECT_EQ(plot.graph(1)->name(), QStringLiteral("A  "));
    EXPECT_EQ(plot.legend->itemCount(), 1);

    plot.yAxis->setRange(1, 2);
    plot.xAxis->setRange(3, 4);
    chart.draw(picture(1).plan, true);
    EXPECT_EQ(plot.yAxis->range(), QCPRange(1, 2));
    EXPECT_EQ(plot.xAxis->range(), QCPRange(3, 4));
    EXPECT_EQ(plot.graph(1)->name(), QStringLiteral("B  "));

    plan.time_range.reset();
    chart.draw(plan);
    EXPECT_EQ(plot.xAxis->range(), QCPRange(3, 4));
    EXPECT_NE(plot.yAxis->range(), QCPRange(1, 2));
}

} // namespace
} // namespace quarvelix
