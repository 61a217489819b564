// The escape table's texts where a value does not exist: no detection, no usable data.
#include "model/escape_rows.hpp"

#include "input/catalogue.hpp"
#include "model/result_identity.hpp"
#include "project_fixture.hpp"

#include <gtest/gtest.h>

namespace quarvelix {
namespace {

// With 100 people and a capacity of 2 the doors need 50 s; after the first 10 s of pre-movement
// that makes 60 s, well over the 20 s of the slowest pre-movement. So a row with an RSET reads
// "wachtrij".
evacuation::EscapeInputs inputs() {
    evacuation::EscapeInputs inputs;
    inputs.occupants = 100;
    inputs.alarm_delay_s = 15;
    inputs.pre_movement_p1_s = 10;
    inputs.pre_movement_p99_s = 20;
    inputs.available_capacity = 2; // 50 s at the doors: the queue decides with 60 s
    inputs.margin_s = 30;
    return inputs;
}

// Writes the results by hand instead of running the engines, so that detection and ASET can be any
// text, also an empty one or "-". The column's inputs must be set before, because the fingerprint
// is taken from them.
void calculated(Project& project, int column, const QString& detection, const QString& aset) {
    project.set_result_cell(column, row::layer_marker, QStringLiteral("Rooklaag"));
    project.set_result_cell(column, row::detection_seconds, detection);
    project.set_result_cell(column, row::aset_seconds, aset);
    // Sealed last: a result row changed after the sealing would make the results stop belonging.
    seal_results(project, column, input_fingerprint(project, column));
}

TEST(EscapeRows, NamedVariantsWithTheirTextsOrEmptyFields) {
    Project project;
    testing::set_variant(project, 1, QStringLiteral("Vroeg"));
    testing::set_variant(project, 3, QStringLiteral("Nooit gedetecteerd"));
    testing::set_variant(project, 4, QStringLiteral("Geen ASET"));
    calculated(project, 1, QStringLiteral("40"), QStringLiteral("100"));
    calculated(project, 3, QString(), QStringLiteral("300"));
    calculated(project, 4, QStringLiteral("40"), QStringLiteral("-"));
    const BelongingResults belonging(project);

    // The rows follow the columns with the unnamed one skipped, so rows[1] is column 3 and rows[2]
    // is column 4.
    const std::vector<EscapeRow> rows = escape_rows(project, belonging, inputs());
    ASSERT_EQ(rows.size(), 3u) << "column 2 names no variant";
    const QChar comma = QLatin1Char(',');
    // RSET is 40 + 15 + 10 + 0 + 50 = 115 s, and the margin 140 - 115 = 25 s.
    EXPECT_EQ(escape_row_texts(rows[0], inputs(), comma),
              (QStringList{"Vroeg", "40", "15,0", "10,0", "0,0", "50,0", "115,0", "100", "25,0",
                           "wachtrij", "nee"}))
        << "blocked at 40 + 100 s, 25 s after RSET: less than the 30 s asked";
    EXPECT_EQ(escape_row_texts(rows[1], inputs(), comma),
              (QStringList{"Nooit gedetecteerd", "", "15,0", "10,0", "0,0", "50,0", "", "300", "",
                           "", "nee"}))
        << "no detection: no RSET, fails";
    // mid(6) drops the name and the five times before RSET, which are built up as in the first
    // row.
    EXPECT_EQ(escape_row_texts(rows[2], inputs(), comma).mid(6),
              (QStringList{"115,0", "", "", "wachtrij", "ja"}))
        << "ASET not reached: passes";

    const std::vector<EscapeRow> unusable = escape_rows(project, belonging, std::nullopt);
    EXPECT_EQ(escape_row_texts(unusable[0], std::nullopt, comma),
              (QStringList{"Vroeg", "40", "", "", "", "", "", "100", "", "", ""}))
        << "without usable data only the variant's own times";
}

} // namespace
} // namespace quarvelix
