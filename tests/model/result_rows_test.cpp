/*
 * Pins the exact texts, spaces included, that criteria and sprinkler data become in a project's
 * result rows. Each case goes through write_result_rows into a project of its own, after which
 * nine cells are read back through result_cell and compared. Some of those rows lie in the visible
 * grid and others beside it, and a further test checks that clearing a variant empties both kinds.
 * The same times appear as minutes and seconds for reading and as bare seconds, and the two are
 * rounded differently.
 */
#include "model/result_rows.hpp"

#include "input/catalogue.hpp"

#include <gtest/gtest.h>

namespace quarvelix {
namespace {

struct RowsCase {
    const char* what;
    // In the order of the initialisers: detection, blockage and escape time in seconds, then the
    // text behind the detection time and the one behind the blockage time.
    engine::Criteria criteria;
    engine::SprinklerData sprinkler;
    double t_flashover;
    // The expected texts, named after the numbers of the rows they stand in.
    QString row32, row33, row34, row35, row45, row50, row51, row52, row53;
};

class ResultRows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(ResultRows, AreWrittenLetterForLetter) {
    const RowsCase& c = GetParam();
    Project project;
    write_result_rows(project, 2, c.criteria, c.sprinkler, c.t_flashover);
    // Minutes and seconds are rounded up: 0.5 s gives 0' 01" and 500.5 s, in the blockage row, 08'
    // 21". Below one minute the 0 is not padded to two digits.
    EXPECT_EQ(project.result_cell(2, row::detection_result), c.row32) << c.what;
    // Shown at 1800.5 s but replaced by "-" at 1801 s. The note behind the time depends on the
    // link data: with an RTI of 0 it names the 9 m2, with 50 it names RTI and activation
    // temperature.
    EXPECT_EQ(project.result_cell(2, row::sprinkler_result), c.row33) << c.what;
    // Past 20 minutes the time and its text both give way: 1250.5 s reads " > 20 min  " without
    // "Zicht < 30 m (hom)".
    EXPECT_EQ(project.result_cell(2, row::blockage_result), c.row34) << c.what;
    // Exactly 1200 s is still written out and 1300 s is not. A negative time, where the blockage
    // comes before the detection, has its minus sign set apart by a space.
    EXPECT_EQ(project.result_cell(2, row::aset_result), c.row35) << c.what;
    // One cell with both roundings: 636.4 s reads 10' 37" but (= 636 s). It has no upper limit, so
    // even 1e9 s is written out.
    EXPECT_EQ(project.result_cell(2, row::sprinkler_seconds), c.row45) << c.what;
    // Bare seconds go to the nearest whole number and halves to the even one: 0.5 gives 0, 1250.5
    // gives 1250 and -99.5 gives -100.
    EXPECT_EQ(project.result_cell(2, row::detection_seconds), c.row50) << c.what;
    EXPECT_EQ(project.result_cell(2, row::blockage_seconds), c.row51) << c.what;
    // Not always the escape time passed in: in the last case 1300 s is over the limit and the row
    // holds blockage minus detection, 300 - 120 = 180. At exactly 1200 s the value itself is kept.
    EXPECT_EQ(project.result_cell(2, row::aset_seconds), c.row52) << c.what;
    EXPECT_EQ(project.result_cell(2, row::flashover_seconds), c.row53) << c.what;
}

// Sets only the three fields the rows depend on here; the others keep their defaults. A time of
// 1e9 s serves as "never activated".
engine::SprinklerData sprinkler(double t_act, double rti, double temp) {
    engine::SprinklerData data;
    data.t_sprinkler_act = t_act;
    data.rti = rti;
    data.t_activation_temp = temp;
    return data;
}

// The values sit on the edges of the rules: halves for the rounding, 1200 s for the escape limit,
// and 1800.5 against 1801 s for the sprinkler. Moving one to a rounder number loses what its case
// checks.
INSTANTIATE_TEST_SUITE_P(
    Criteria, ResultRows,
    ::testing::Values(RowsCase{"no event at all",
                               {780, 5970, 420, "13 min na aanvang", ""},
                               sprinkler(1e9, 0, 0),
                               5940,
                               QStringLiteral("13' 00\"  13 min na aanvang"),
                               QStringLiteral("-"),
                               QStringLiteral(" > 20 min  "),
                               QStringLiteral("07' 00\"    (= 420 s )"),
                               QStringLiteral("16666666' 40\"(= 1000000000 s)"),
                               QStringLiteral("780"),
                               QStringLiteral("5970"),
                               QStringLiteral("420"),
                               QStringLiteral("5940")},
                      RowsCase{"blockage before detection, nine square metre sprinkler",
                               {600, 500.5, -99.5, "Detectie hal", "Trook > 200 ºC"},
                               sprinkler(636.4, 0, 0),
                               5940,
                               QStringLiteral("10' 00\"  Detectie hal"),
                               QStringLiteral("10' 37\"   (obv 9 m2)"),
                               QStringLiteral("08' 21\"  Trook > 200 ºC"),
                               QStringLiteral("- 01' 40\"    (= - 100 s )"),
                               QStringLiteral("10' 37\"(= 636 s)"),
                               QStringLiteral("600"),
                               QStringLiteral("500"),
                               QStringLiteral("-100"),
                               QStringLiteral("5940")},
                      RowsCase{"sprinkler with link data, escape time over the limit",
                               {0.5, 1250.5, 1200.0, "Glasbreuk", "Zicht < 30 m (hom)"},
                               sprinkler(1800.5, 50, 68),
                               146.5,
                               QStringLiteral("0' 01\"  Glasbreuk"),
                               QStringLiteral("30' 01\"   (obv RTI/Tactivatie)"),
                               QStringLiteral(" > 20 min  "),
                               QStringLiteral("20' 00\"    (= 1200 s )"),
                               QStringLiteral("30' 01\"(= 1800 s)"),
                               QStringLiteral("0"),
                               QStringLiteral("1250"),
                               QStringLiteral("1200"),
                               QStringLiteral("146")},
                      RowsCase{"sprinkler at 1801 s is not shown",
                               {120, 300, 1300, "Rook geroken", "Rookvrij <2.5m <30m"},
                               sprinkler(1801, 50, 68),
                               5940,
                               QStringLiteral("02' 00\"  Rook geroken"),
                               QStringLiteral("-"),
                               QStringLiteral("05' 00\"  Rookvrij <2.5m <30m"),
                               QStringLiteral(" > 20 min"),
                               QStringLiteral("30' 01\"(= 1801 s)"),
                               QStringLiteral("120"),
                               QStringLiteral("300"),
                               QStringLiteral("180"),
                               QStringLiteral("5940")}));

TEST(ResultRows, HiddenRowsLiveBesideTheGridAndAreClearedWithIt) {
    Project project;
    write_result_rows(project, 3, {780, 5970, 420, "13 min na aanvang", ""}, sprinkler(1e9, 0, 0),
                      5940);
    // Writing rows 45 to 53 must not lengthen the visible grid.
    EXPECT_EQ(project.rekengrid.row_count(), rekengrid_rows);
    project.clear_results(3);
    // Rows from both places, so a clear that forgot the hidden ones would fail here.
    for (const int r : {32, 33, 34, 35, 45, 50, 51, 52, 53})
        EXPECT_TRUE(project.result_cell(3, r).isEmpty()) << r;
}

TEST(LayerMarker, Texts) {
    EXPECT_EQ(layer_marker_text(false), QStringLiteral("Rooklaag"));
    EXPECT_EQ(layer_marker_text(true), QStringLiteral("Rooklaag is niet zeker !"));
}

} // namespace
} // namespace quarvelix
