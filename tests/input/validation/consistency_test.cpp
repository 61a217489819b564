/*
 * Checks the rules that compare several values of one variant with each other, by calling
 * check_consistent directly. A case starts from a valid scenario, changes it and the adjacent
 * space through a function, and lays raw texts over a grid column. The numbers reach the check
 * through the scenario and the space, while the description, the fire location and the inlet text
 * come from the grid, so a case has to keep both sides in step. The lines written and the returned
 * bool are then compared. A last test calls the overload that writes into a project's own error
 * list.
 */
#include "input/validation.hpp"
#include "validation_fixture.hpp"

#include <functional>

namespace quarvelix::testing {
namespace {

using engine::AdjacentSpace;
using engine::Scenario;

// A 10 m high hall of 1000 m2 with detection, fire on the floor, no exhaust.
Scenario base_scenario() {
    // Fields not set below keep the defaults of Scenario. The ValidVariant case shows that these
    // values together break no rule, so a case needs to change only what it tests.
    Scenario s;
    s.variant_name = "V1";
    s.hall_area = 1000;
    // The height limits in the cases follow from this value: an escape level of 7.5 and a fire
    // level of 9 still pass. Changing it means recalculating those cases.
    s.hall_height = 10;
    s.detection_present = true;
    // With this setting exhaust depends on detection, so turning detection_present off in a case
    // with exhaust is enough to break that rule.
    s.exhaust_control = "o.b.v. detectie";
    s.fire_location = "Grote ruimte";
    s.fire_in_hall = true;
    return s;
}

// Moves the fire from the hall into an adjacent space. The scenario and the space get the same
// name here, but the grid does not; cases that call this also set the fire location cell to
// Berging.
void in_room(Scenario& s, AdjacentSpace& room, const char* type, double height) {
    s.fire_location = "Berging";
    s.fire_in_hall = false;
    room.name = "Berging";
    // The type selects the rules: TUSSENVLOER brings in the mezzanine rules on floor area and fire
    // level, while the two RUIMTE types used below do not.
    room.space_type = type;
    room.height = height;
    // A tenth of the 1000 m2 hall, well under the half allowed for a mezzanine. Cases about that
    // limit overwrite it after the call.
    room.floor_area = 100;
}

// Natural exhaust that meets its needs: an inlet and at least one exhaust point, with detection
// from the base scenario. A case calls this first and then takes one part away; the other way
// round, the call would restore it.
void with_vents(Scenario& s) {
    s.vent_area = 10;
    s.inlet_area = 10;
    s.exhaust_points = 2;
}

struct ConsistencyCase {
    const char* name;
    // Gets both objects by reference and runs once, just before the check.
    std::function<void(Scenario&, AdjacentSpace&)> change;
    // These are laid over the default column, so a fire location given here replaces Grote ruimte.
    Cells cells; // description, fire location, inlet area as typed
    // In the order in which the rules write them, which is not by row number. Empty also means
    // that check_consistent must return true.
    std::vector<CheckedLine> expected;
};

// Without this overload GoogleTest would fall back to printing the raw bytes of the struct.
void PrintTo(const ConsistencyCase& c, std::ostream* out) {
    *out << c.name;
}

class ConsistencyRules : public ::testing::TestWithParam<ConsistencyCase> {};

// Builds the grid, the scenario and the space anew for each case, so no state is shared. Column 3
// is used throughout, which is why the expected lines carry a 3.
TEST_P(ConsistencyRules, WriteTheirLines) {
    const ConsistencyCase& c = GetParam();
    StringGrid rekengrid = make_rekengrid();
    fill_column(rekengrid, 3, {{row::fire_location, "Grote ruimte"}});
    // Must come after the default fill, since the later write to the same cell wins.
    fill_column(rekengrid, 3, c.cells);
    Scenario scenario = base_scenario();
    AdjacentSpace space;
    c.change(scenario, space);
    ErrorList errors;

    const bool passed = check_consistent(rekengrid, 3, scenario, space, QLatin1Char(','), errors);

    EXPECT_EQ(lines_of(errors), c.expected);
    // Ties the result to the list: true exactly when no line is expected. A rule that wrote its
    // line but still returned true would be caught here.
    EXPECT_EQ(passed, c.expected.empty());
}

// Shared by several cases, and compared character by character, so blanks and spelling count.
const char* const escape_message =
    "Het niveau van de vluchtweg is te hoog voor de halhoogte in variant : V1";
const char* const fire_level_message =
    "Het brandniveau is te hoog voor de halhoogte (benodigd is een zone van 1 m onder het dak "
    "zonder vuurlast)  in variant : V1";
// The variant name follows the closing quote directly, without the blank or the word variant that
// other messages have.
const char* const no_detection_message =
    "Rookafvoer werkt alleen als ook rookdetetctie aanwezig is of bij aansturing is gekozen voor "
    "\"altijd aan/open\"V1";

// For cases in which the grid texts alone decide the outcome.
const auto nothing = [](Scenario&, AdjacentSpace&) {};

// A storage height in the description is added to the fire level: 7 plus 2,01 gives 9.01, just
// over the limit of 9. The text "5 m hoge stellingen" does not count as one, otherwise 8 plus 5
// would fail. Once the word stapelhoogte appears, a number must be readable: "2.50" is refused
// because the decimal sign passed in is a comma, and "stapelhoogte onbekend" has no number at all.
INSTANTIATE_TEST_SUITE_P(Rules, ConsistencyRules,
                         ::testing::Values(
                             ConsistencyCase{"ValidVariant", nothing, {}, {}},
                             ConsistencyCase{
                                 "EscapeRouteAtLimit",
                                 [](Scenario& s, AdjacentSpace&) { s.escape_level = 7.5; },
                                 {},
                                 {}},
                             ConsistencyCase{
                                 "EscapeRouteTooHigh",
                                 [](Scenario& s, AdjacentSpace&) { s.escape_level = 7.6; },
                                 {},
                                 {{3, 26, escape_message, "0"}}},
                             ConsistencyCase{
                                 "FireLevelAtLimit",
                                 [](Scenario& s, AdjacentSpace&) { s.fire_floor_level = 9; },
                                 {},
                                 {}},
                             ConsistencyCase{
                                 "FireLevelPlusStorageTooHigh",
                                 [](Scenario& s, AdjacentSpace&) { s.fire_floor_level = 7; },
                                 {{row::description, "2,01 m stapelhoogte"}},
                                 {{3, 18, fire_level_message, "0"}}},
                             ConsistencyCase{
                                 "OtherDescriptionHasNoStorageHeight",
                                 [](Scenario& s, AdjacentSpace&) { s.fire_floor_level = 8; },
                                 {{row::description, "5 m hoge stellingen"}},
                                 {}},
                             ConsistencyCase{
                                 "StorageHeightUnreadableIsReportedFirstThenZero",
                                 [](Scenario& s, AdjacentSpace&) {
                                     // Above 7.5, so this line must follow the one about the
                                     // storage height: an unreadable height does not end the
                                     // check.
                                     s.escape_level = 8;
                                     // Shows that an unreadable height counts as 0. The level of
                                     // 8.5 stays under 9, whereas 3 m of storage would make it
                                     // 11.5 and add a third line.
                                     s.fire_floor_level = 8.5;
                                 },
                                 {{row::description, "ongeveer 3 m stapelhoogte"}},
                                 {{3, 21,
                                   "Stapelhoogte in de omschrijving is geen getal in variant : V1",
                                   "0"},
                                  {3, 26, escape_message, "0"}}},
                             ConsistencyCase{
                                 "StorageHeightWithAPointOnACommaSystem",
                                 nothing,
                                 {{row::description, "2.50 m stapelhoogte"}},
                                 {{3, 21,
                                   "Stapelhoogte in de omschrijving is geen getal in variant : V1",
                                   "0"}}},
                             ConsistencyCase{
                                 "StorageHeightWithoutAnM",
                                 nothing,
                                 {{row::description, "stapelhoogte onbekend"}},
                                 {{3, 21,
                                   "Stapelhoogte in de omschrijving is geen getal in variant : V1",
                                   "0"}}},
                             ConsistencyCase{"StorageUpToOneMetreBelowRoomCeiling",
                                             [](Scenario& s, AdjacentSpace& a) {
                                                 // A ceiling at 4 m leaves 3 m for storage, so 3,00
                                                 // is the highest value that passes.
                                                 in_room(s, a, "RUIMTE BEGLAASD", 4);
                                             },
                                             {{row::description, "3,00 m stapelhoogte"},
                                              {row::fire_location, "Berging"}},
                                             {}},
                             ConsistencyCase{"StorageTooHighForRoom",
                                             [](Scenario& s, AdjacentSpace& a) {
                                                 // The same room with 3,01 is one centimetre over. In
                                                 // the 10 m hall this height would pass, so the line
                                                 // can only come from the room rule.
                                                 in_room(s, a, "RUIMTE BEGLAASD", 4);
                                             },
                                             {{row::description, "3,01 m stapelhoogte"},
                                              {row::fire_location, "Berging"}},
                                             {{3, 21,
                                               "Max stapelhoogte tot 1 m onder plafond "
                                               "aangrenzende ruimte/tussenvloer "
                                               "Berging in variant : V1",
                                               "0"}}},
                             ConsistencyCase{"ExhaustWithoutDetectionOrAlways",
                                             [](Scenario& s, AdjacentSpace&) {
                                                 with_vents(s);
                                                 // Inlet and exhaust points stay in order, so only
                                                 // the detection rule can fail.
                                                 s.detection_present = false;
                                             },
                                             {{row::inlet_area, "10"}},
                                             {{3, 6, no_detection_message, "0"}}},
                             ConsistencyCase{"ExhaustAlwaysOnNeedsNoDetection",
                                             [](Scenario& s, AdjacentSpace&) {
                                                 with_vents(s);
                                                 s.detection_present = false;
                                                 // With exhaust that is always on, detection is no
                                                 // longer needed; the previous case fails on this one
                                                 // difference.
                                                 s.exhaust_control = "altijd open/aan";
                                             },
                                             {{row::inlet_area, "10"}},
                                             {}},
                             ConsistencyCase{"ExhaustWithoutInletAppendsTheCellAsTyped",
                                             [](Scenario& s, AdjacentSpace&) {
                                                 with_vents(s);
                                                 // Zero in the scenario triggers the rule, but the
                                                 // message ends with the cell text. The cell holds
                                                 // "0,0" to show that it is copied as typed and not
                                                 // formatted from the number.
                                                 s.inlet_area = 0;
                                             },
                                             {{row::inlet_area, "0,0"}},
                                             {{3, 13,
                                               "Rookafvoer werkt alleen als ook toevoeropeningen "
                                               "voor frisse lucht "
                                               "aanwezig zijn 0,0",
                                               "0"}}},
                             ConsistencyCase{"MechanicalExhaustWithoutPoints",
                                             [](Scenario& s, AdjacentSpace&) {
                                                 // Set by hand instead of through with_vents, which
                                                 // would also add natural vents and two exhaust
                                                 // points and so hide the missing points.
                                                 s.mech_exhaust_rate = 5;
                                                 s.inlet_area = 10;
                                             },
                                             {},
                                             {{3, 14,
                                               "Ten minste één afvoerpunt nodig bij RWA systemen : "
                                               "variant : V1",
                                               "0"}}},
                             ConsistencyCase{
                                 "MechanicalAndNaturalTogetherOneLine",
                                 [](Scenario& s, AdjacentSpace&) {
                                     with_vents(s);
                                     // Both kinds of exhaust are now present. Inlet, points and
                                     // detection are all in order, so the combination gives the
                                     // only line.
                                     s.mech_exhaust_rate = 5;
                                 },
                                 {},
                                 {{3, 12,
                                   "Combineren van mechanische en natuurlijke rookafvoer is niet "
                                   "toegestaan: variant : V1",
                                   "0"}}},
                             ConsistencyCase{"EveryFailingRuleWritesItsLine",
                                             [](Scenario& s, AdjacentSpace&) {
                                                 // The first two values break the height limits of
                                                 // 7.5 and 9. The last one turns exhaust on without
                                                 // detection, inlet or points, which adds three more
                                                 // lines. All five appear, so no rule stops the ones
                                                 // after it. The inlet cell is empty here, so that
                                                 // message ends in a blank.
                                                 s.escape_level = 9;
                                                 s.fire_floor_level = 9.5;
                                                 s.detection_present = false;
                                                 s.mech_exhaust_rate = 1;
                                             },
                                             {},
                                             {{3, 26, escape_message, "0"},
                                              {3, 18, fire_level_message, "0"},
                                              {3, 6, no_detection_message, "0"},
                                              {3, 13,
                                               "Rookafvoer werkt alleen als ook toevoeropeningen "
                                               "voor frisse lucht "
                                               "aanwezig zijn ",
                                               "0"},
                                              {3, 14,
                                               "Ten minste één afvoerpunt nodig bij RWA systemen : "
                                               "variant : V1",
                                               "0"}}},
                             ConsistencyCase{"MezzanineOfHalfTheHall",
                                             [](Scenario& s, AdjacentSpace& a) {
                                                 in_room(s, a, "TUSSENVLOER", 4);
                                                 // Exactly half of the 1000 m2 hall, which is still
                                                 // allowed.
                                                 a.floor_area = 500;
                                             },
                                             {{row::fire_location, "Berging"}},
                                             {}},
                             ConsistencyCase{
                                 "MezzanineLargerThanHalfTheHall",
                                 [](Scenario& s, AdjacentSpace& a) {
                                     in_room(s, a, "TUSSENVLOER", 4);
                                     // Half of 1001 is 500.5, so the 501 below is too large by
                                     // half a square metre.
                                     s.hall_area = 1001;
                                     a.floor_area = 501;
                                 },
                                 {{row::fire_location, "Berging"}},
                                 {{3, 3,
                                   "De oppervlakte van een tussenvloer mag maximaal 50% van de "
                                   "haloppervlakte (=501) bedragen: variant: V1",
                                   "1"}}},
                             ConsistencyCase{"FireUnderMezzanineAboveFloor",
                                             [](Scenario& s, AdjacentSpace& a) {
                                                 in_room(s, a, "TUSSENVLOER", 4);
                                                 // Far below the hall's limit of 9, so the line comes
                                                 // from the mezzanine rule, which accepts only 0.
                                                 s.fire_floor_level = 0.5;
                                             },
                                             {{row::fire_location, "Berging"}},
                                             {{3, 18,
                                               "Bij een brand onder een tussenvloer moet het "
                                               "brandniveau gelijk aan 0 "
                                               "(=bg) zijn  variant: V1",
                                               "0"}}},
                             ConsistencyCase{"RoomFireAboveFloorIsNoMezzanineRule",
                                             [](Scenario& s, AdjacentSpace& a) {
                                                 in_room(s, a, "RUIMTE NIET-BEGLAASD", 4);
                                                 // The values here and below would break both
                                                 // mezzanine rules: 0.5 is above the floor and 900 is
                                                 // more than half of the hall. The space is an
                                                 // ordinary room, so neither applies.
                                                 s.fire_floor_level = 0.5;
                                                 a.floor_area = 900;
                                             },
                                             {{row::fire_location, "Berging"}},
                                             {}},
                             ConsistencyCase{"NameIsAppendedUntrimmed",
                                             [](Scenario& s, AdjacentSpace&) {
                                                 // The blanks around the name survive in the message:
                                                 // two after the colon, one from the message and one
                                                 // from the name, and one at the end.
                                                 s.variant_name = " V1 ";
                                                 s.escape_level = 8;
                                             },
                                             {},
                                             {{3, 26,
                                               "Het niveau van de vluchtweg is te hoog voor de "
                                               "halhoogte in variant :  "
                                               "V1 ",
                                               "0"}}}),
                         [](const ::testing::TestParamInfo<ConsistencyCase>& info) {
                             // Names the tests after their cases, so the names must be unique and
                             // hold only letters, digits and underscores.
                             return info.param.name;
                         });

TEST(ConsistencyOfProject, WritesIntoTheProjectErrorList) {
    Project project;
    Scenario scenario = base_scenario();
    scenario.escape_level = 9;
    EXPECT_FALSE(check_consistent(project, 2, scenario, AdjacentSpace{}));
    EXPECT_EQ(lines_of(project.errors), (std::vector<CheckedLine>{{2, 26, escape_message, "0"}}));
    EXPECT_TRUE(project.errors.input_errors);
}

} // namespace
} // namespace quarvelix::testing
