/*
 * Writes cell text into the input grids of a project, reads column 1 back with read_variant, and
 * compares the scenario, room and sprinkler records that come out. The fixture starts from input
 * that passes, so a test sets only the cells it is about before it reads. Refusals and unknown
 * rooms arrive as shown messages with a reading still returned, whereas text that cannot be
 * converted arrives as a ConversionError and gives no reading. Two tables of cases take the same
 * path, one for the growth stop cell and one for halls around the 15000 m2 limit.
 */
#include "engine/sprinkler.hpp"
#include "input/messages.hpp"
#include "model/read_variant.hpp"
#include "validation_fixture.hpp"

#include <cmath>

namespace quarvelix::testing {
namespace {

// GoogleTest builds a new fixture object for each test, so changed cells and recorded messages do
// not carry over from one test to the next.
class ReadVariant : public ::testing::Test {
protected:
    Project project;
    RecordingMessages messages;

    // The variant's fire location is "Grote ruimte", so the two rooms lie unused in their grid
    // until a test names one as the fire location.
    void SetUp() override {
        fill_valid_variant(project.rekengrid, 1, "V1");
        fill_valid_room(project.ruimtegrid, 1, "Kantoor");
        fill_valid_mezzanine(project.ruimtegrid, 2, "Tussenvloer 1");
    }
    // Writes to column 1 only, the column that read() takes. Set the cells first: a reading made
    // earlier does not follow them.
    void set(int row, const char* text) {
        project.rekengrid.set_cell(1, row, QString::fromUtf8(text));
    }
    // Reads the cells as they stand at the call, so a test may change a cell and read again.
    VariantReading read() { return read_variant(project, 1, messages); }
};

TEST_F(ReadVariant, HallVariantFillsTheRecords) {
    set(row::growth_stop, "");
    set(row::b_factor, "1500.5"); // a point is read on a comma system too
    set(row::exhaust_points, " 3 ");
    set(row::inlet_area, "12");

    const VariantReading r = read();
    const engine::Scenario& s = r.scenario;

    EXPECT_TRUE(r.accepted);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(s.variant_name, "V1");
    EXPECT_EQ(s.hall_area, 1000);
    EXPECT_EQ(s.hall_perimeter, 130);
    EXPECT_EQ(s.hall_height, 10);
    EXPECT_TRUE(s.detection_present);
    EXPECT_FALSE(s.sprinkler_present);
    EXPECT_EQ(s.b_factor, 1500.5);
    EXPECT_EQ(s.slope_from, 999); // empty: no sloping roof
    EXPECT_TRUE(s.fire_in_hall);
    EXPECT_EQ(s.growth_time, 300);
    // The cell holds 500 and the record a thousand times that, so later products such as max_hrr
    // come out on the larger scale.
    EXPECT_EQ(s.power_density, 500000);
    // Hall area times power density: 1000 * 500000 = 5e8.
    EXPECT_EQ(s.max_hrr, 1000 * 500000.0);
    EXPECT_EQ(s.growth_stop_time, 0);
    // -1 means that the cell gave no power; the time next to it is 0 for an empty cell.
    EXPECT_EQ(s.growth_stop_hrr, -1);
    EXPECT_EQ(s.exhaust_control, "o.b.v. detectie");
    EXPECT_EQ(s.exhaust_points, 3);
    EXPECT_EQ(s.inlet_area, 12);
    EXPECT_FALSE(s.natural_exhaust_on);
    EXPECT_FALSE(s.mech_exhaust_on);
    EXPECT_EQ(s.room_max_hrr, 0);
    // Without a sprinkler the activation time is 1e9 and not 0, so a zero test cannot tell that
    // there is none.
    EXPECT_EQ(r.sprinkler.t_sprinkler_act, 1e9);
    EXPECT_FALSE(r.sprinkler.use_link_model);
    // The fire is in the hall, so no room is read, although "Kantoor" with 100 m2 is in the grid.
    EXPECT_EQ(r.space.floor_area, 0);
}

// Both overloads must agree; the second gets the grids and the decimal separator separately
// instead of taking them from the project.
TEST_F(ReadVariant, ProjectAndGridsGiveTheSameReading) {
    RecordingMessages other;
    const VariantReading a = read();
    const VariantReading b = read_variant(project.rekengrid, project.ruimtegrid, 1,
                                          project.state.decimal_separator, other);
    EXPECT_EQ(a.scenario.max_hrr, b.scenario.max_hrr);
    EXPECT_EQ(a.scenario.variant_name, b.scenario.variant_name);
}

// 999 marks an empty cell, so a written 0 must stay apart from it. A cell with just a blank and a
// tab counts as empty.
TEST_F(ReadVariant, SlopeFromZeroIsNotEmpty) {
    set(row::slope_from, "0");
    EXPECT_EQ(read().scenario.slope_from, 0);
    set(row::slope_from, " \t");
    EXPECT_EQ(read().scenario.slope_from, 999);
}

// One cell can hold a time, a power in MW or, as a negative number, a maximum. The three numbers
// are what the scenario should then contain.
struct GrowthStopCase {
    const char* cell;
    double time;
    // -1 where the cell gives no power.
    double hrr_mw;
    // On the scale of max_hrr, a million times the MW figure.
    double max_hrr;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; otherwise a failing case is printed as raw bytes.
void PrintTo(const GrowthStopCase& c, std::ostream* out) {
    *out << "\"" << c.cell << "\"";
}

class GrowthStop : public ReadVariant, public ::testing::WithParamInterface<GrowthStopCase> {};

TEST_P(GrowthStop, IsATimeAPowerOrAMaximum) {
    set(row::growth_stop, GetParam().cell);
    // One reading serves all three checks, because each kind of text also fixes what the other two
    // fields hold.
    const engine::Scenario s = read().scenario;
    EXPECT_DOUBLE_EQ(s.growth_stop_time, GetParam().time);
    EXPECT_DOUBLE_EQ(s.growth_stop_hrr, GetParam().hrr_mw);
    EXPECT_DOUBLE_EQ(s.max_hrr, GetParam().max_hrr);
}

// Follows from the hall area and power density of the valid variant; change those there and this
// must change too.
constexpr double hall_max = 1000 * 500000.0;

// "-2500" sets the maximum to 2500 * 1000 = 2.5e6 and leaves -2500 in the time, while "-1" is an
// exception that keeps the hall maximum. A power in MW puts 0.1 in the time. A bare number is a
// time, and neither the case of the unit nor a blank before it matters.
INSTANTIATE_TEST_SUITE_P(Cases, GrowthStop,
                         ::testing::Values(GrowthStopCase{"300s", 300, -1, hall_max},
                                           GrowthStopCase{"300 S", 300, -1, hall_max},
                                           GrowthStopCase{"300", 300, -1, hall_max},
                                           GrowthStopCase{"", 0, -1, hall_max},
                                           GrowthStopCase{"4MW", 0.1, 4, hall_max},
                                           GrowthStopCase{"2,5 mw", 0.1, 2.5, hall_max},
                                           GrowthStopCase{"-2500", -2500, -1, 2.5e6},
                                           GrowthStopCase{"-1", -1, -1, hall_max}));

TEST_F(ReadVariant, LongNameIsCutToFortyFiveCharacters) {
    const QString name = QStringLiteral("Variant met een bijzonder lange naam voor de hal ") +
                         QStringLiteral("en meer tekst");
    // With a name of 45 characters or fewer the comparison below would hold even if nothing were
    // cut.
    ASSERT_GT(name.size(), 45);
    project.rekengrid.set_cell(1, row::variant_name, name);
    EXPECT_EQ(read().scenario.variant_name, name.left(45).toStdString());
}

// Case is ignored for the hall, but blanks are not trimmed: " Grote ruimte" is looked up as a room
// name and not found.
TEST_F(ReadVariant, HallFireInAnyCaseButNotWithALeadingBlank) {
    set(row::fire_location, "grote ruimte");
    EXPECT_TRUE(read().scenario.fire_in_hall);
    EXPECT_TRUE(messages.shown.isEmpty());

    set(row::fire_location, " Grote ruimte");
    const VariantReading r = read();
    EXPECT_FALSE(r.scenario.fire_in_hall);
    EXPECT_TRUE(r.accepted); // an unknown room is shown, not refused
    // Two blanks in a row: one from the message, one from the cell itself.
    EXPECT_EQ(messages.shown, QStringList{"aangrenzende ruimte niet gevonden  Grote ruimte"});
    EXPECT_EQ(r.space.floor_area, 0);
    EXPECT_EQ(r.space.height, 0);
    EXPECT_TRUE(r.space.space_type.empty());
    EXPECT_EQ(r.scenario.room_max_hrr, 0);
}

TEST_F(ReadVariant, FireInARoomReadsTheRoom) {
    set(row::fire_location, "Kantoor");
    // The valid room says "nee", so a true value in the record can only come from this cell.
    project.ruimtegrid.set_cell(1, room_row::detection, QStringLiteral("Ja"));
    project.ruimtegrid.set_cell(1, room_row::balcony_depth, QStringLiteral("1,5"));
    project.ruimtegrid.set_cell(1, room_row::balcony_rise, QStringLiteral("0,5"));

    const VariantReading r = read();
    const engine::AdjacentSpace& a = r.space;

    EXPECT_FALSE(r.scenario.fire_in_hall);
    EXPECT_EQ(a.name, "Kantoor");
    // The type is stored in capitals whatever the cell has, so code that compares it needs
    // capitals as well.
    EXPECT_EQ(a.space_type, "RUIMTE BEGLAASD");
    EXPECT_EQ(a.floor_area, 100);
    EXPECT_EQ(a.height, 4);
    EXPECT_TRUE(a.detection);
    EXPECT_FALSE(a.fill_time_wanted);
    EXPECT_EQ(a.opening_height, 2);
    EXPECT_EQ(a.opening_width, 5);
    EXPECT_EQ(a.sill_level, 1); // top 3 minus height 2
    EXPECT_EQ(a.opening_area, 8);
    EXPECT_EQ(a.balcony_depth, 1.5);
    EXPECT_EQ(a.balcony_rise, 0.5);
    // Half of the room's floor counts: 500000 * 100 / 2 = 2.5e7.
    EXPECT_EQ(r.scenario.room_max_hrr, 500000.0 * 100 / 2);
}

// Unlike the hall, a room is matched with regard to case. Columns 1 and 3 share a name, and the
// floor area, 100 against 50, tells which one was taken.
TEST_F(ReadVariant, RoomNameMustMatchExactlyAndTheFirstMatchWins) {
    fill_valid_room(project.ruimtegrid, 3, "Kantoor");
    project.ruimtegrid.set_cell(3, room_row::floor_area, QStringLiteral("50"));
    engine::AdjacentSpace space;

    EXPECT_TRUE(lees_aangrenzend(project.ruimtegrid, QStringLiteral("Kantoor"), QLatin1Char(','),
                                 space, messages));
    EXPECT_EQ(space.floor_area, 100);

    EXPECT_FALSE(lees_aangrenzend(project.ruimtegrid, QStringLiteral("kantoor"), QLatin1Char(','),
                                  space, messages));
    // The same record still held 100 from the first call; a failed search resets it, so no old
    // room data lingers.
    EXPECT_EQ(space.floor_area, 0);
    EXPECT_EQ(messages.shown, QStringList{"aangrenzende ruimte niet gevonden kantoor"});
}

TEST_F(ReadVariant, SprinklerWithoutLinkDataUsesTheNineSquareMetreRule) {
    set(row::sprinkler, "JA");
    const VariantReading r = read();
    EXPECT_FALSE(r.sprinkler.use_link_model);
    // 300 * sqrt(4.5) is about 636.4. It fits the power below: 500 * (636.4 / 300)^2 = 2250.
    EXPECT_NEAR(r.sprinkler.t_sprinkler_act, 300 * std::sqrt(4.5), 1e-9);
    EXPECT_NEAR(r.sprinkler.hrr_at_activation, 4.5 * 500, 1e-9);
}

TEST_F(ReadVariant, SprinklerLinkSeesTheCeilingAboveTheFire) {
    set(row::sprinkler, "ja");
    set(row::rti, "50");
    set(row::activation_temp, "68");
    set(row::fire_floor_level, "2");

    VariantReading r = read();
    EXPECT_TRUE(r.sprinkler.use_link_model);
    EXPECT_EQ(r.sprinkler.rti, 50);
    EXPECT_EQ(r.sprinkler.t_activation_temp, 68);
    // The last argument is the height above the fire: hall height 10 minus fire level 2 gives 8.
    // The temperature goes before the rti in this call.
    EXPECT_EQ(r.sprinkler.t_sprinkler_act,
              engine::sprinkler_activation(500, 300, 68, 50, 1.75, 8).t_sprinkler_act);

    set(row::fire_location, "Kantoor");
    r = read();
    // In a room the full room height of 4 is used; the fire level of 2 is not taken off.
    EXPECT_EQ(r.sprinkler.t_sprinkler_act,
              engine::sprinkler_activation(500, 300, 68, 50, 1.75, 4).t_sprinkler_act);
}

// A fraction is refused, not rounded, whereas blanks around a whole number such as " 3 " are
// accepted.
TEST_F(ReadVariant, ExhaustPointsMustBeAWholeNumber) {
    set(row::exhaust_points, "2,5");
    try {
        read();
        // Without this line a reading that does not throw would pass the test unnoticed.
        FAIL() << "no conversion error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'2,5' is geen geldig geheel getal"));
    }
}

// The tolerance goes one way: a comma system also reads a point, but a point system does not read
// a comma.
TEST_F(ReadVariant, UncheckedRowWithACommaOnAPointSystemThrows) {
    project.state.decimal_separator = QLatin1Char('.');
    set(row::hall_height, "10,5");
    try {
        read();
        FAIL() << "no conversion error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'10,5' is geen geldige getalwaarde"));
    }
    // The reader leaves showing the text to its caller; the exception is the sole report.
    EXPECT_TRUE(messages.shown.isEmpty());
}

struct LargeHallCase {
    // Becomes part of the test name, so it must be unique and hold only characters GoogleTest
    // allows there, such as letters and digits.
    const char* name;
    Cells cells;
    const char* message; // empty: accepted
};

void PrintTo(const LargeHallCase& c, std::ostream* out) {
    *out << c.name;
}

class LargeHall : public ReadVariant, public ::testing::WithParamInterface<LargeHallCase> {};

TEST_P(LargeHall, IsAcceptedOnlyWithSprinklersLowAndWithoutExhaust) {
    // A base that is accepted as it stands: over the limit, but with sprinklers, 18 m high and
    // without exhaust.
    fill_column(project.rekengrid, 1,
                {{row::hall_area, "16000"}, {row::hall_height, "18"}, {row::sprinkler, "ja"}});
    // Has to come second, so that the cells of the case replace those of the base.
    fill_column(project.rekengrid, 1, GetParam().cells);

    const VariantReading r = read();

    const QString message = QString::fromUtf8(GetParam().message);
    EXPECT_EQ(r.accepted, message.isEmpty());
    EXPECT_EQ(messages.shown, message.isEmpty() ? QStringList{} : QStringList{message});
}

// At most one message appears, and the order is exhaust, height, sprinklers: vents in a hall 25 m
// high give the exhaust text, and 21 m without sprinklers gives the height text. Exactly 15000 is
// still accepted, and an empty sprinkler cell counts as none.
INSTANTIATE_TEST_SUITE_P(
    Cases, LargeHall,
    ::testing::Values(
        LargeHallCase{"SprinkleredLowWithoutExhaust", {}, ""},
        LargeHallCase{"AtTheLimitWithoutSprinklers",
                      {{row::hall_area, "15000"}, {row::sprinkler, "nee"}},
                      ""},
        LargeHallCase{"NaturalVentsWinOverHeight",
                      {{row::vent_area, "10"}, {row::hall_height, "25"}},
                      "Variant V1: Oppervlakte hal is groter dan 15000, dat is niet toegestaan als "
                      "RWA in de hal aanwezig is!"},
        LargeHallCase{"MechanicalExhaust",
                      {{row::mech_exhaust, "5"}, {row::sprinkler, "nee"}},
                      "Variant V1: Oppervlakte hal is groter dan 15000, dat is niet toegestaan als "
                      "RWA in de hal aanwezig is!"},
        LargeHallCase{"TooHigh",
                      {{row::hall_height, "20,5"}},
                      "Variant V1: Oppervlakte hal is groter dan 15000, dat is niet toegestaan als "
                      "de hoogte van de hal hoger is dan 20 m!"},
        LargeHallCase{"TooHighWithoutSprinklers",
                      {{row::hall_height, "21"}, {row::sprinkler, "nee"}},
                      "Variant V1: Oppervlakte hal is groter dan 15000, dat is niet toegestaan als "
                      "de hoogte van de hal hoger is dan 20 m!"},
        LargeHallCase{"WithoutSprinklers",
                      {{row::sprinkler, ""}},
                      "Variant V1: Oppervlakte hal is groter dan 15000, dat is niet toegestaan als "
                      "er geen sprinklerinstallatie aanwezig is"}),
    [](const ::testing::TestParamInfo<LargeHallCase>& info) { return info.param.name; });

TEST_F(ReadVariant, RefusedHallMessageUsesTheWholeNameAndReadingGoesOn) {
    // 4 + 50 = 54 characters, more than the 45 kept in the scenario, so the message cannot be
    // built from the cut name.
    const QString name = QStringLiteral("Hal ") + QString(50, QLatin1Char('x'));
    project.rekengrid.set_cell(1, row::variant_name, name);
    fill_column(
        project.rekengrid, 1,
        {{row::hall_area, "20000"}, {row::sprinkler, "nee"}, {row::fire_location, "Loods"}});

    const VariantReading r = read();

    EXPECT_FALSE(r.accepted);
    // The order matters: the hall is refused first, and the room search that follows adds its own
    // message.
    EXPECT_EQ(messages.shown,
              (QStringList{"Variant " + name +
                               ": Oppervlakte hal is groter dan 15000, dat is niet toegestaan "
                               "als er geen sprinklerinstallatie aanwezig is",
                           "aangrenzende ruimte niet gevonden Loods"}));
    EXPECT_EQ(r.scenario.escape_level, 0);
    EXPECT_EQ(r.scenario.growth_time, 300);
}

} // namespace
} // namespace quarvelix::testing
