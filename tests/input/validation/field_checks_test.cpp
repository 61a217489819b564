/*
 * Tests the checks of single cells: numbers within limits, whole numbers, and ja or nee. Each
 * check gets a grid, its kind, a column and a row, returns whether the cell is accepted, and on
 * refusal appends a line to the error list. The fixture names one column in each grid because
 * messages end with that name. Calls within a test add to the same list, so several checks can be
 * made before the messages are compared in order.
 */
#include "input/validation.hpp"
#include "validation_fixture.hpp"

namespace quarvelix::testing {
namespace {

class FieldChecks : public ::testing::Test {
protected:
    StringGrid rekengrid = make_rekengrid();
    StringGrid ruimtegrid = make_ruimtegrid();
    ErrorList errors;
    // The decimal sign is passed in explicitly, so the expected texts do not depend on the
    // settings of the machine.
    const QChar comma = QLatin1Char(',');

    void SetUp() override {
        // Variants use column 1 and rooms column 2, so a line that took its column or name from
        // the wrong grid would show up.
        rekengrid.set_cell(1, row::variant_name, QStringLiteral("V1"));
        ruimtegrid.set_cell(2, room_row::name, QStringLiteral("Kantoor"));
    }
};

// The message quotes the cell as typed but formats the limit with one decimal, hence 40000 beside
// 30000,0.
TEST_F(FieldChecks, HallAreaAboveLimitGivesTheDocumentedLine) {
    rekengrid.set_cell(1, row::hall_area, QStringLiteral("40000"));

    EXPECT_FALSE(
        check_number(rekengrid, GridKind::rekengrid, 1, row::hall_area, 0, 30000, comma, errors));

    // Asserted and not merely expected, because the next statement reads element 0 and must not
    // run on an empty list.
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(lines_of(errors)[0],
              (CheckedLine{1, 3,
                           QStringLiteral("40000 is te groot (> 30000,0) : Haloppervlakte  : "
                                          "variant : V1"),
                           QStringLiteral("0")}));
    EXPECT_TRUE(errors.input_errors);
}

struct NumberCase {
    const char* text;
    double minimum;
    double maximum;
    // Holds the whole message, and serves as the switch between the two outcomes in the test.
    const char* expected; // empty: accepted
};

// Shows text and limits when a case fails; the quotes tell an empty cell from one with blanks.
void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << "\"" << c.text << "\" in [" << c.minimum << ", " << c.maximum << "]";
}

class CheckNumberCases : public FieldChecks, public ::testing::WithParamInterface<NumberCase> {};

// The limits come from the case and not from the row, so the growth time cell can serve for ranges
// that have nothing to do with it. An accepted value must leave the list empty; a refused one
// gives exactly one message.
TEST_P(CheckNumberCases, AcceptsOrWritesTheMessage) {
    const NumberCase& c = GetParam();
    rekengrid.set_cell(1, row::growth_time, QString::fromUtf8(c.text));

    const bool accepted = check_number(rekengrid, GridKind::rekengrid, 1, row::growth_time,
                                       c.minimum, c.maximum, comma, errors);

    const QString expected = QString::fromUtf8(c.expected);
    EXPECT_EQ(accepted, expected.isEmpty());
    EXPECT_EQ(messages_of(errors), expected.isEmpty() ? QStringList{} : QStringList{expected});
}

// Both limits belong to the range: 10 and 50000 pass, 9,99 and 50000,01 do not. Blanks around a
// number are ignored and 1e3 is read as 1000. A cell of only blanks is refused, unlike an empty
// one.
INSTANTIATE_TEST_SUITE_P(
    Limits, CheckNumberCases,
    ::testing::Values(
        NumberCase{"50000", 10, 50000, ""}, NumberCase{"10", 10, 50000, ""},
        NumberCase{"9,99", 10, 50000,
                   "9,99 is te klein (< 10,0) : Tijdconstante brand  : variant : V1"},
        NumberCase{"50000,01", 10, 50000,
                   "50000,01 is te groot (> 50000,0) : Tijdconstante brand  : variant : V1"},
        // An empty cell is 0: fine where 0 is allowed, too small where the minimum is 10.
        NumberCase{"", 0, 50, ""},
        NumberCase{"", 10, 50000, " is te klein (< 10,0) : Tijdconstante brand  : variant : V1"},
        NumberCase{" 12,5 ", 10, 50000, ""}, NumberCase{"1e3", 10, 50000, ""},
        // The field check is strict: a point on a comma system is not a number.
        NumberCase{"12.5", 10, 50000, "12.5 is geen getal : Tijdconstante brand  : variant : V1"},
        NumberCase{"abc", 10, 50000, "abc is geen getal : Tijdconstante brand  : variant : V1"},
        NumberCase{"   ", 0, 50, "    is geen getal : Tijdconstante brand  : variant : V1"},
        NumberCase{"1,0,0", 0, 50, "1,0,0 is geen getal : Tijdconstante brand  : variant : V1"},
        NumberCase{"0,05", 0.1, 4.5,
                   "0,05 is te klein (< 0,1) : Tijdconstante brand  : variant : V1"}));

// The mirror image of the comma cases: 40000.5 is now a number and fails only on its size, the
// limit is written as 30000.0, and 12,5 is no longer a number.
TEST_F(FieldChecks, PointSystemFormatsLimitsWithAPointAndRejectsCommas) {
    const QChar point = QLatin1Char('.');
    rekengrid.set_cell(1, row::hall_area, QStringLiteral("40000.5"));
    rekengrid.set_cell(1, row::hall_perimeter, QStringLiteral("12,5"));

    check_number(rekengrid, GridKind::rekengrid, 1, row::hall_area, 0, 30000, point, errors);
    check_number(rekengrid, GridKind::rekengrid, 1, row::hall_perimeter, 0, 5000, point, errors);

    EXPECT_EQ(messages_of(errors),
              (QStringList{"40000.5 is te groot (> 30000.0) : Haloppervlakte  : variant : V1",
                           "12,5 is geen getal : Halomtrek  : variant : V1"}));
}

// This row may hold text such as 4MW, so it never gives the message about not being a number. The
// first call adds nothing, because 0 lies within 0 to 50, and the list ends with the one line of
// the second call.
TEST_F(FieldChecks, GrowthStopRowIsNeverConverted) {
    rekengrid.set_cell(1, row::growth_stop, QStringLiteral("4MW"));
    EXPECT_TRUE(
        check_number(rekengrid, GridKind::rekengrid, 1, row::growth_stop, 0, 50, comma, errors));
    // Its value counts as 0, so a minimum above 0 still fails.
    EXPECT_FALSE(
        check_number(rekengrid, GridKind::rekengrid, 1, row::growth_stop, 1, 50, comma, errors));
    EXPECT_EQ(messages_of(errors),
              QStringList{"4MW is te klein (< 1,0) : Brandgroei stopt[s,MW] : variant : V1"});
}

// Stricter than check_number, which accepts exponents: 1e2 is refused here although its value is
// whole. Blanks around the digits are still allowed. A whole number then has to pass the limits,
// so -1 gets the message about size, with the limit still written as 0,0.
TEST_F(FieldChecks, WholeNumberRejectsDecimalsAndExponents) {
    for (const char* text : {"2,5", "1e2", "x"}) {
        rekengrid.set_cell(1, row::exhaust_points, QString::fromUtf8(text));
        EXPECT_FALSE(check_whole_number(rekengrid, GridKind::rekengrid, 1, row::exhaust_points, 0,
                                        50000, comma, errors));
    }
    rekengrid.set_cell(1, row::exhaust_points, QStringLiteral(" 12 "));
    EXPECT_TRUE(check_whole_number(rekengrid, GridKind::rekengrid, 1, row::exhaust_points, 0, 50000,
                                   comma, errors));
    rekengrid.set_cell(1, row::exhaust_points, QStringLiteral("-1"));
    check_whole_number(rekengrid, GridKind::rekengrid, 1, row::exhaust_points, 0, 50000, comma,
                       errors);

    EXPECT_EQ(messages_of(errors),
              (QStringList{"2,5 is geen geheel getal : Aantal afvoerpunten  : variant : V1",
                           "1e2 is geen geheel getal : Aantal afvoerpunten  : variant : V1",
                           "x is geen geheel getal : Aantal afvoerpunten  : variant : V1",
                           "-1 is te klein (< 0,0) : Aantal afvoerpunten  : variant : V1"}));
}

// Case is ignored but blanks are not, so " ja" is refused while an empty cell passes. The text
// streamed after each expectation tells which value of the loop failed.
TEST_F(FieldChecks, JaNeeAcceptsAnyCaseAndEmpty) {
    for (const char* text : {"ja", "JA", "Nee", "nEe", ""}) {
        rekengrid.set_cell(1, row::detection, QString::fromUtf8(text));
        EXPECT_TRUE(check_ja_nee(rekengrid, GridKind::rekengrid, 1, row::detection, errors))
            << text;
    }
    for (const char* text : {"j", " ja", "yes"}) {
        rekengrid.set_cell(1, row::detection, QString::fromUtf8(text));
        EXPECT_FALSE(check_ja_nee(rekengrid, GridKind::rekengrid, 1, row::detection, errors))
            << text;
    }
    EXPECT_EQ(messages_of(errors),
              (QStringList{"j kies \"ja\" of \"nee\" : Rookdetectie  : variant : V1",
                           " ja kies \"ja\" of \"nee\" : Rookdetectie  : variant : V1",
                           "yes kies \"ja\" of \"nee\" : Rookdetectie  : variant : V1"}));
}

// The same checks on the other grid. The messages take the row label and the name Kantoor from the
// ruimtegrid, and the lines carry table code 1. The word variant stays in the message for rooms
// too.
TEST_F(FieldChecks, RoomGridUsesRoomNamesAndTableCodeOne) {
    ruimtegrid.set_cell(2, room_row::height, QStringLiteral("5"));
    ruimtegrid.set_cell(2, room_row::detection, QStringLiteral("misschien"));

    check_number(ruimtegrid, GridKind::ruimtegrid, 2, room_row::height, 0.1, 4.5, comma, errors);
    check_ja_nee(ruimtegrid, GridKind::ruimtegrid, 2, room_row::detection, errors);

    EXPECT_EQ(
        lines_of(errors),
        (std::vector<CheckedLine>{
            {2, 4, "5 is te groot (> 4,5) : hoogte : variant : Kantoor", "1"},
            {2, 5, "misschien kies \"ja\" of \"nee\" : rookdetectie  : variant : Kantoor", "1"}}));
}

} // namespace
} // namespace quarvelix::testing
