/*
 * Runs check_invoer over a whole project and compares the error lines it leaves in project.errors.
 * The fixture starts from a valid project with one variant, one room and one mezzanine; a test
 * then overwrites the cells it is about, and run() does the check and returns comparable lines.
 * Such a line holds the column, the row, the message and the table code, 0 for the rekengrid and 1
 * for the ruimtegrid. Since the starting project gives no lines, an expected line traces back to
 * the cells a test changed.
 */
#include "input/validation.hpp"
#include "validation_fixture.hpp"

namespace quarvelix::testing {
namespace {

// GoogleTest builds a new fixture object for each test, so cells and errors changed in one test do
// not reach the next.
class CheckInvoer : public ::testing::Test {
protected:
    Project project;

    void SetUp() override {
        // Column 1 of both grids and column 2 of the ruimtegrid are taken here; tests that need
        // more named columns start at the next free one.
        fill_valid_variant(project.rekengrid, 1, "V1");
        fill_valid_room(project.ruimtegrid, 1, "Kantoor");
        fill_valid_mezzanine(project.ruimtegrid, 2, "Tussenvloer 1");
    }
    void set(int column, int row, const char* text) {
        project.rekengrid.set_cell(column, row, QString::fromUtf8(text));
    }
    void set_room(int column, int row, const char* text) {
        project.ruimtegrid.set_cell(column, row, QString::fromUtf8(text));
    }
    // check_invoer writes into project.errors, so the lines are read after it returns. Set all
    // cells before calling this.
    std::vector<CheckedLine> run() {
        check_invoer(project);
        return lines_of(project.errors);
    }
};

// Two old lines are put in the list first. An empty list afterwards shows that check_invoer drops
// earlier results instead of adding to them, and that input_errors ends up false.
TEST_F(CheckInvoer, ValidProjectHasNoLinesAndClearsEarlierOnes) {
    project.errors.add(5, 5, QStringLiteral("oud"), GridKind::rekengrid);
    project.errors.add(5, 6, QStringLiteral("oud"), GridKind::rekengrid);

    EXPECT_TRUE(run().empty());
    EXPECT_FALSE(project.errors.input_errors);
    EXPECT_TRUE(project.errors.empty());
}

TEST_F(CheckInvoer, FieldChecksRunInTableOrder) {
    set(1, row::power_density, "5");
    set(1, row::hall_area, "x");
    set(1, row::exhaust_points, "1,5");
    set(1, row::exhaust_heading, "26");

    // The comma operator runs the check and then yields the filled list; the inner parentheses
    // keep the pair one argument. The expected order differs from the order of the set calls:
    // power density is set first but reported last.
    EXPECT_EQ(messages_of((run(), project.errors)),
              (QStringList{"x is geen getal : Haloppervlakte  : variant : V1",
                           "26 is te groot (> 25,0) : Rookafvoer  : variant : V1",
                           "1,5 is geen geheel getal : Aantal afvoerpunten  : variant : V1",
                           "5 is te klein (< 10,0) : Vermogensdichtheid  : variant : V1"}));
}

TEST_F(CheckInvoer, UncheckedRowsMayHoldAnything) {
    // Hall height, RTI, activation temperature and growth stop are read later, not checked.
    set(1, row::hall_height, "hoog");
    set(1, row::rti, "x");
    set(1, row::activation_temp, "y");
    set(1, row::growth_stop, "300s");
    EXPECT_TRUE(run().empty());
}

// Only the later column of a clash is reported, so columns 1 and 2 stay silent. Names are matched
// with a blank on both sides: B in column 3 and A in column 5 are both found inside the "A B" of
// column 2, although no two of these three names are equal.
TEST_F(CheckInvoer, DuplicateNamesAreMatchedBlankFramed) {
    fill_valid_variant(project.rekengrid, 2, "A B");
    fill_valid_variant(project.rekengrid, 3, "B");
    fill_valid_variant(project.rekengrid, 4, "V1");
    fill_valid_variant(project.rekengrid, 5, "A");

    EXPECT_EQ(run(), (std::vector<CheckedLine>{
                         {3, 1, " de naam van de reken variant : B  is niet uniek", "0"},
                         {4, 1, " de naam van de reken variant : V1  is niet uniek", "0"},
                         {5, 1, " de naam van de reken variant : A  is niet uniek", "0"}}));
}

// The first Kantoor comes from SetUp in column 1, so the repeat in column 3 gets the line, with
// table code 1 for the ruimtegrid.
TEST_F(CheckInvoer, DuplicateRoomNames) {
    fill_valid_room(project.ruimtegrid, 3, "Kantoor");
    EXPECT_EQ(run(), (std::vector<CheckedLine>{
                         {3, 1, " de naam van aangrenzende ruimte Kantoor is niet uniek", "1"}}));
}

// In a named column these cells would give lines: x is no number, and an empty growth time counts
// as 0, below the minimum of 10. Without a name in the first row the column is not checked at all.
TEST_F(CheckInvoer, ColumnsWithoutNameAreSkipped) {
    set(2, row::hall_area, "x");
    set(2, row::growth_time, "");
    set_room(3, room_row::height, "99");
    EXPECT_TRUE(run().empty());
}

TEST_F(CheckInvoer, NoNamedVariantGivesOneLine) {
    // A fresh grid removes the V1 that SetUp filled in, which leaves no named variant. The x in
    // column 2 then adds nothing to the single general line, which is placed at column 1, row 1.
    project.rekengrid = make_rekengrid();
    set(2, row::hall_area, "x");
    EXPECT_EQ(run(),
              (std::vector<CheckedLine>{{1, 1,
                                         " Geen enkele rekenvariant (kolom) met een naam in de "
                                         "eerste regel aanwezig! Berekening gestaakt!",
                                         "0"}}));
}

struct LocationCase {
    const char* location;
    // False means that one line is expected on row 19, quoting the location as typed.
    bool passes;
};

// GoogleTest finds this overload by argument type and uses it to show the parameter. The quotes
// make a leading or trailing blank visible, as in "Kantoor ".
void PrintTo(const LocationCase& c, std::ostream* out) {
    *out << "\"" << c.location << "\"";
}

// CheckInvoer already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FireLocation : public CheckInvoer, public ::testing::WithParamInterface<LocationCase> {};

// The location must name the hall, in any case, or match a room name exactly. So "GROTE RUIMTE"
// passes while "kantoor" fails, and a blank before or after the name is enough to fail either
// kind.
TEST_P(FireLocation, HallInAnyCaseOrAnExactRoomName) {
    set(1, row::fire_location, GetParam().location);
    const std::vector<CheckedLine> lines = run();
    if (GetParam().passes) {
        EXPECT_TRUE(lines.empty());
        return;
    }
    const QString location = QString::fromUtf8(GetParam().location);
    EXPECT_EQ(lines, (std::vector<CheckedLine>{{1, 19,
                                                " Tussenvloer/aangrenzende ruimte " + location +
                                                    " bestaat niet : variant : V1",
                                                "0"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FireLocation,
    ::testing::Values(LocationCase{"Grote ruimte", true}, LocationCase{"GROTE RUIMTE", true},
                      LocationCase{"grote RUIMTE", true}, LocationCase{"Kantoor", true},
                      LocationCase{"Tussenvloer 1", true},
                      // An empty location finds the unnamed room columns.
                      LocationCase{"", true}, LocationCase{"kantoor", false},
                      LocationCase{"Kantoor ", false}, LocationCase{" Grote ruimte", false},
                      LocationCase{"Magazijn", false}));

// Four variants cover the combinations. Columns 1 and 2 have an active sprinkler and a filled
// growth stop, so each gets a line on row 24. Column 3 holds only white space, which counts as
// empty, and column 4 has no sprinkler, so its 300 is allowed.
TEST_F(CheckInvoer, SprinklerWithGrowthStop) {
    fill_valid_variant(project.rekengrid, 2, "V2");
    fill_valid_variant(project.rekengrid, 3, "V3");
    fill_valid_variant(project.rekengrid, 4, "V4");
    set(1, row::sprinkler, "ja");
    set(1, row::growth_stop, "300");
    set(2, row::sprinkler, "JA"); // lower-cased before the test
    set(2, row::growth_stop, "4MW");
    set(3, row::sprinkler, "ja");
    set(3, row::growth_stop, " \t ");
    set(4, row::sprinkler, "nee");
    set(4, row::growth_stop, "300");

    const QString message = QStringLiteral(
        " Als de sprinkler actief is, kan geen waarde voor \"brandgroei stopt\" worden ingevuld");
    EXPECT_EQ(run(), (std::vector<CheckedLine>{{1, 24, message, "0"}, {2, 24, message, "0"}}));
}

struct RoomRuleCase {
    // Also becomes part of the test name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    int column; // 1: the room, 2: the mezzanine
    // Only the cells that differ from the valid column made in SetUp; the rest keep their fixture
    // values.
    Cells cells;
    std::vector<CheckedLine> expected;
};

void PrintTo(const RoomRuleCase& c, std::ostream* out) {
    *out << c.name;
}

class RoomRules : public CheckInvoer, public ::testing::WithParamInterface<RoomRuleCase> {};

// The case's cells are laid over the valid project, and the whole list is compared, so an extra
// line fails the test as surely as a missing one.
TEST_P(RoomRules, WriteTheirLines) {
    for (const auto& [row, text] : GetParam().cells)
        set_room(GetParam().column, row, text);
    EXPECT_EQ(run(), GetParam().expected);
}

const QString room_suffix = QStringLiteral("Kantoor");
const QString mezzanine_suffix = QStringLiteral("Tussenvloer 1");

// Limits are tested on both sides: a room of 250 passes and 250,01 fails, and an opening area of
// 10 passes where 10,01 exceeds width times height. Neither limit holds for a mezzanine, which
// passes with 7500 and 50000. One room can break several rules at once: a balcony at a mezzanine
// gives a line for its depth and one for its rise, and an opening height of 4,5 gives two lines on
// the same row 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoomRules,
    ::testing::Values(
        RoomRuleCase{"MezzanineOpeningTop",
                     2,
                     {{room_row::opening_top, "3,9"}},
                     {{2, 8,
                       " bovenzijde gevelopening moet gelijk zijn aan de hoogte van de "
                       "tussenvloer : variant : Tussenvloer 1",
                       "1"}}},
        RoomRuleCase{
            "MezzanineBalcony",
            2,
            {{room_row::balcony_depth, "1"}, {room_row::balcony_rise, "0,5"}},
            {{2, 12, " geen balkon toegestaan bij een tussenvloer : variant : Tussenvloer 1", "1"},
             {2, 13, " geen balkon toegestaan bij een tussenvloer : variant : Tussenvloer 1",
              "1"}}},
        RoomRuleCase{"MezzanineOpeningHeight",
                     2,
                     {{room_row::opening_height, "3"}},
                     {{2, 9,
                       " hoogte gevelopening moet gelijk zijn aan de hoogte van de tussenvloer "
                       ": variant : Tussenvloer 1",
                       "1"}}},
        RoomRuleCase{"MezzanineMayBeLargeWithAnyOpeningArea",
                     2,
                     {{room_row::floor_area, "7500"}, {room_row::opening_area, "50000"}},
                     {}},
        RoomRuleCase{"RoomAreaOf250Passes", 1, {{room_row::floor_area, "250"}}, {}},
        RoomRuleCase{
            "RoomAreaAbove250Fails",
            1,
            {{room_row::floor_area, "250,01"}},
            {{1, 3, " oppervlakte aangrenzende ruimte groter dan 250  :   : variant : Kantoor",
              "1"}}},
        RoomRuleCase{
            "RoomOpeningAreaOfWidthTimesHeightPasses", 1, {{room_row::opening_area, "10"}}, {}},
        RoomRuleCase{"RoomOpeningAreaAboveWidthTimesHeight",
                     1,
                     {{room_row::opening_area, "10,01"}},
                     {{1, 11,
                       " Oppervlakte gevelopeningen is groter dan totale breedte*hoogte    : "
                       "variant : Kantoor",
                       "1"}}},
        RoomRuleCase{"RoomBalconyShallowerThanRise",
                     1,
                     {{room_row::balcony_depth, "0,5"}, {room_row::balcony_rise, "1"}},
                     {{1, 12,
                       " balkondiepte mg niet kleiner zijn dan de stijghoogte vanaf bovenzijde "
                       "gevelopening  :  : variant : Kantoor",
                       "1"}}},
        RoomRuleCase{"RoomOpeningAboveCeiling",
                     1,
                     {{room_row::opening_top, "4,5"}},
                     {{1, 8,
                       " gevelopening past niet binnen de hoogte van de aangrenzende ruimte : "
                       "variant : Kantoor",
                       "1"}}},
        RoomRuleCase{"RoomOpeningTallerThanTopAndRoom",
                     1,
                     {{room_row::opening_height, "4,5"}, {room_row::opening_area, "1"}},
                     {{1, 8,
                       " gevelopening past niet binnen de hoogte van de aangrenzende ruimte : "
                       "variant : Kantoor",
                       "1"},
                      {1, 8,
                       " hoogte van de gevelopening is groter dan de bovenzijde gevelopening : "
                       "variant : Kantoor",
                       "1"}}}),
    [](const ::testing::TestParamInfo<RoomRuleCase>& info) { return info.param.name; });

// An error in one room stops the rule checks of the rooms after it, but not their field checks,
// and not the checks of the variants. The opening top of 3 would otherwise give a line, as 3,9
// does in RoomRules.
TEST_F(CheckInvoer, AfterAnErrorLaterRoomsGetOnlyFieldChecks) {
    set_room(1, room_row::detection, "?");      // field error in the first room
    set_room(2, room_row::opening_top, "3");    // rule error in the mezzanine: silent
    set_room(2, room_row::balcony_depth, "11"); // field error: still reported
    set(1, row::growth_time, "5");              // variants are checked after the rooms

    EXPECT_EQ(messages_of((run(), project.errors)),
              (QStringList{"? kies \"ja\" of \"nee\" : rookdetectie  : variant : Kantoor",
                           "11 is te groot (> 10,0) : balkon diepte  : variant : Tussenvloer 1",
                           "5 is te klein (< 10,0) : Tijdconstante brand  : variant : V1"}));
}

// Here the first error comes from a rule and not from a field: 300 is above the 250 allowed. It
// silences the mezzanine's rules in the same way, which leaves one line.
TEST_F(CheckInvoer, ARuleErrorOfOneRoomSilencesTheRulesOfTheNext) {
    set_room(1, room_row::floor_area, "300");
    set_room(2, room_row::opening_top, "3");
    EXPECT_EQ(run().size(), 1u);
}

} // namespace
} // namespace quarvelix::testing
