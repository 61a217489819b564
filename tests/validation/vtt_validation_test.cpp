/*
 * Runs the example project through the full calculation and holds its mean deviation from the
 * measured smoke layer to pinned values. The same readers, comparison and averaging are then
 * checked on small inputs written out in the code, so a failure there points to the helper and not
 * to the engine. Measured bytes go through read_measured, are paired by compare with the sample of
 * the same second, and end in mean_differences. The example needs the project and the measured
 * files at paths fixed at build time; the other tests touch no files.
 */
#include "files/project_file.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"
#include "input/text_file.hpp"
#include "model/calculate.hpp"
#include "model/series_store.hpp"
#include "validation/comparison.hpp"

#include <QDir>
#include <gtest/gtest.h>

namespace quarvelix::validation {
namespace {

// ---- The example against the measurements -------------------------------------------------

struct Pinned {
    // Serves both as the number in the measured file's name and as the grid column whose series is
    // looked up.
    int test;
    double height_m;      // model minus measurement, mean over 120 to 360 s
    double temperature_c; // the same for the layer temperature
};

// The engine follows fixed rules, so these move only when the calculation changes: look at
// such a change (and run tools/validation.sh for the manual) before moving them.
constexpr Pinned pinned[] = {
    {1, -0.480, 6.04},
    {2, -0.621, 7.91},
    {3, -0.381, 11.68},
};

TEST(VttExample, MeanDifferencesAgainstTheMeasuredLayerArePinned) {
    Project project;
    ASSERT_TRUE(open_project_file(project, QStringLiteral(QUARVELIX_VTT_PROJECT)));
    SeriesStore store;
    RecordingMessages messages;
    const CalculateOutcome outcome = calculate_all_variants(project, store, messages);
    ASSERT_EQ(outcome.end, CalculateEnd::finished);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(project.errors.count(), 0);
    // The loop below uses the test number as column, so it holds only while the variants stand in
    // columns 1, 2 and 3.
    ASSERT_EQ(outcome.calculated_columns, (std::vector<int>{1, 2, 3}));

    const QDir measured_dir(QStringLiteral(QUARVELIX_VTT_MEASURED_DIR));
    for (const Pinned& expected : pinned) {
        SCOPED_TRACE(expected.test);
        const auto bytes = read_file_bytes(
            measured_dir.filePath(QStringLiteral("BE2_Case_%1_layer.csv").arg(expected.test)),
            1 << 20);
        ASSERT_TRUE(bytes);
        QString error;
        const auto measured = read_measured(*bytes, &error);
        ASSERT_TRUE(measured) << error.toStdString();
        const auto compared = compare(*measured, *store.series(project, expected.test));
        // Equal sizes mean that compare dropped nothing: each measured instant is a whole second
        // within the calculated series.
        EXPECT_EQ(compared.size(), measured->size());
        const MeanDifferences mean = mean_differences(compared);
        EXPECT_EQ(mean.points, 5); // 120, 180, 240, 300 and 360 s
        // The tolerance leaves room for small numeric shifts: test 1 passes with a mean height
        // difference from -0.500 to -0.460 m.
        EXPECT_NEAR(mean.height_m, expected.height_m, 0.02);
        EXPECT_NEAR(mean.temperature_c, expected.temperature_c, 0.2);
    }
}

// ---- Reading the files --------------------------------------------------------------------

TEST(MeasuredFile, ReadsTheLayerLinesAfterTheHeader) {
    QString error;
    // The literals join into one text with CR LF endings, padded header names and a blank last
    // line; none of these may add a point or spoil a number.
    const auto points =
        read_measured("   Time , Height , T_lower , T_upper\r\n0,19,19.98,20.9\r\n60,9.64,22.35,"
                      "37.53\r\n\r\n",
                      &error);
    ASSERT_TRUE(points) << error.toStdString();
    ASSERT_EQ(points->size(), 2u);
    EXPECT_EQ((*points)[1].time_s, 60);
    EXPECT_EQ((*points)[1].height_m, 9.64);
    EXPECT_EQ((*points)[1].lower_c, 22.35);
    EXPECT_EQ((*points)[1].upper_c, 37.53);
}

TEST(MeasuredFile, RefusesMalformedFilesNamingTheLine) {
    const struct {
        const char* bytes;
        const char* message;
    } cases[] = {
        {"t,h,l,u\n0,19,20,21\n60,9.6,abc,37\n", "regel 3"},
        {"t,h,l,u\n0,19,20\n", "regel 2"},
        {"t,h,l,u\n0,19,20,21,22\n", "regel 2"},
        {"t,h,l,u\n60,19,20,21\n60,9,22,37\n", "regel 3: de tijd loopt niet op"},
        {"t,h,l,u\n0,inf,20,21\n", "regel 2"},
        {"t,h,l,u\n", "geen meetpunten"},
        {"", "geen meetpunten"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        QString error;
        EXPECT_FALSE(read_measured(c.bytes, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
    }
}

TEST(SeriesFile, ReadsSamplesInOrderAndRefusesGapsAndShortLines) {
    const QByteArray header =
        "sample\ttijd_s\ttijd_min\tQ_MW\trookvrij_m\tTrook_C\tpluimdebiet_kg_s"
        "\tThom_K\tzicht_hom_m\tslot9\tRd_1_m\tRdD\tveilig_m\tTpluim_C\n";
    const QByteArray line0 = "0\t0\t0\t0\t19\t20\t0\t293\t200\t0\t0\t0\t0\t20\n";
    const QByteArray line1 =
        "1\t1\t0.016666666666666666\t0.1\t18.5\t25.5\t1\t293\t200\t0\t0\t0\t0.5\t80\n";
    QString error;
    const auto samples = read_series(header + line0 + line1, &error);
    ASSERT_TRUE(samples) << error.toStdString();
    ASSERT_EQ(samples->size(), 2u);
    // A slot has the index of its column, counted from 0: rookvrij_m is 4, Trook_C is 5 and
    // Tpluim_C is 13.
    EXPECT_EQ((*samples)[1][4], 18.5);
    EXPECT_EQ((*samples)[1][5], 25.5);
    EXPECT_EQ((*samples)[1][13], 80);

    EXPECT_FALSE(read_series(header + line1, &error)); // sample 0 missing
    EXPECT_TRUE(error.contains(QStringLiteral("regel 2")));
    // Three fields where a line needs fourteen; the header alone, next, is refused because it
    // leaves no samples.
    EXPECT_FALSE(read_series(header + "0\t0\t0\n", &error));
    EXPECT_FALSE(read_series(header, &error));
}

// ---- Comparing ----------------------------------------------------------------------------

std::vector<engine::Sample> ramp(int count) {
    // Sample i stands for second i, so expected values follow by hand: at 120 s the height is 19 -
    // 1.2 = 17.8 m and the temperature 20 + 12 = 32 degrees.
    std::vector<engine::Sample> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        samples[static_cast<std::size_t>(i)][1] = i;
        samples[static_cast<std::size_t>(i)][4] = 19.0 - i / 100.0; // smoke-free height
        samples[static_cast<std::size_t>(i)][5] = 20.0 + i / 10.0;  // layer temperature
    }
    return samples;
}

TEST(Comparison, TakesTheSampleOfEachMeasuredSecondAndAveragesTheWindow) {
    const std::vector<MeasuredPoint> measured = {
        {60, 10, 22, 30},   {120, 7, 24, 40},  {180, 6, 26, 50},
        {240, 5, 28, 60},   {300, 5, 30, 65},  {360, 4.5, 32, 70},
        {420, 4.5, 34, 75}, {90.5, 6, 20, 40}, // not a stored second
        {900, 4, 30, 70},                      // beyond the series
    };
    // 601 samples cover seconds 0 to 600, so 90.5 and 900 drop out and seven of the nine points
    // remain, in their original order.
    const auto compared = compare(measured, ramp(601));
    ASSERT_EQ(compared.size(), 7u);
    EXPECT_EQ(compared[1].time_s, 120);
    EXPECT_DOUBLE_EQ(compared[1].model_height_m, 17.8);
    EXPECT_DOUBLE_EQ(compared[1].height_difference(), 17.8 - 7);
    EXPECT_DOUBLE_EQ(compared[1].temperature_difference(), 32.0 - 40);

    // Only 120 to 360 s count, both ends included.
    const MeanDifferences mean = mean_differences(compared);
    EXPECT_EQ(mean.points, 5);
    double height = 0;
    double temperature = 0;
    // Indices 1 to 5 are 120 to 360 s; index 0 (60 s) and index 6 (420 s) fall outside the window.
    for (std::size_t i = 1; i <= 5; ++i) {
        height += compared[i].height_difference();
        temperature += compared[i].temperature_difference();
    }
    EXPECT_DOUBLE_EQ(mean.height_m, height / 5);
    EXPECT_DOUBLE_EQ(mean.temperature_c, temperature / 5);

    // With no point in the window the sums stay zero and are not divided, so the result is 0 and
    // not NaN.
    const MeanDifferences none = mean_differences(compared, 1000, 2000);
    EXPECT_EQ(none.points, 0);
    EXPECT_EQ(none.height_m, 0);
}

} // namespace
} // namespace quarvelix::validation
