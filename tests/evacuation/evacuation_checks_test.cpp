/*
 * Checks which evacuation data is accepted for calculation and which Dutch messages the rest
 * produces. Most cases take the complete data, spoil one thing and compare the whole list of
 * problems, so an extra message fails the test just as a missing one does. Data with a problem
 * must come back without inputs, which keeps unusable values out of the calculation. The texts are
 * compared literally, including the decimal comma and the key names between brackets.
 */
#include "evacuation/evacuation_checks.hpp"

#include "evacuation/evacuation_fixture.hpp"
#include "input/qstring_printer.hpp"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace quarvelix::evacuation {
namespace {

using testing::complete_evacuation;
using testing::exit_of;

TEST(EvacuationChecks, CompleteDataIsUsable) {
    const CheckedEvacuation checked = check_evacuation(complete_evacuation());
    EXPECT_EQ(checked.problems, QStringList());
    ASSERT_TRUE(checked.inputs.has_value());
    EXPECT_EQ(checked.inputs->occupants, 200);
    // The 2.0 m passage at 135 persons per minute per metre: 2 x 135 / 60 = 4.5 persons per
    // second. The inputs already hold this sum, so later steps need not look at the exits again.
    EXPECT_DOUBLE_EQ(checked.inputs->available_capacity, 4.5);
}

struct BrokenCase {
    const char* what;
    // Changes the fresh copy of the complete data that each case gets, so cases cannot influence
    // one another.
    std::function<void(EvacuationData&)> spoil;
    const char* message;
};

// Each case spoils one thing of complete data; the message names it in Dutch.
TEST(EvacuationChecks, EachBrokenValueGetsItsOwnMessage) {
    // Limits are tested just outside the range where that is possible: 0 and 100001 for 1 to
    // 100000 persons. A value that is not a number must be refused too. Every comparison with it
    // is false, so a plain test for "less than 0" would let it through.
    const std::vector<BrokenCase> cases{
        {"no occupants", [](EvacuationData& d) { d.occupants.reset(); },
         "Het aantal personen ontbreekt (personen)"},
        {"zero occupants", [](EvacuationData& d) { d.occupants = 0; },
         "Het aantal personen moet een geheel getal van 1 tot en met 100000 zijn (nu: 0)"},
        {"too many occupants", [](EvacuationData& d) { d.occupants = 100001; },
         "Het aantal personen moet een geheel getal van 1 tot en met 100000 zijn (nu: 100001)"},
        {"negative alarm", [](EvacuationData& d) { d.alarm_delay_s = -5; },
         "De alarmeringstijd mag niet negatief zijn (nu: -5 s)"},
        {"alarm not a number", [](EvacuationData& d) { d.alarm_delay_s = std::nan(""); },
         "De alarmeringstijd mag niet negatief zijn (nu: nan s)"},
        {"no p99", [](EvacuationData& d) { d.pre_movement_p99_s.reset(); },
         "De reactietijd van de traagste 1 % (p99) ontbreekt (reactie_p99_s)"},
        {"p1 above p99", [](EvacuationData& d) { d.pre_movement_p1_s = 150.5; },
         "De reactietijd p1 (150,5 s) is groter dan de reactietijd p99 (120 s)"},
        {"walking too slow", [](EvacuationData& d) { d.walking_speed_m_s = 0.05; },
         "De loopsnelheid moet van 0,1 tot en met 3 m/s zijn (nu: 0,05 m/s)"},
        {"walking too fast", [](EvacuationData& d) { d.walking_speed_m_s = 3.5; },
         "De loopsnelheid moet van 0,1 tot en met 3 m/s zijn (nu: 3,5 m/s)"},
        {"no long distance", [](EvacuationData& d) { d.distance_long_m.reset(); },
         "De langste loopafstand ontbreekt (afstand_lang_m)"},
        {"short beyond long", [](EvacuationData& d) { d.distance_short_m = 70; },
         "De kortste loopafstand (70 m) is groter dan de langste loopafstand (60 m)"},
        {"negative margin", [](EvacuationData& d) { d.margin_s = -1; },
         "De vereiste marge mag niet negatief zijn (nu: -1 s)"},
        {"no exits", [](EvacuationData& d) { d.exits.clear(); },
         "Er is geen uitgang opgegeven; geef er minstens een op"},
        {"exit without width", [](EvacuationData& d) { d.exits[0].clear_width_m = 0; },
         "Uitgang 'Hoofdingang': de vrije breedte moet groter dan 0 en ten hoogste 100 m zijn "
         "(nu: 0 m)"},
        {"exit too wide", [](EvacuationData& d) { d.exits[0].clear_width_m = 120; },
         "Uitgang 'Hoofdingang': de vrije breedte moet groter dan 0 en ten hoogste 100 m zijn "
         "(nu: 120 m)"},
        {"exit without name", [](EvacuationData& d) { d.exits[0].name = QStringLiteral(" "); },
         "Uitgang 1 heeft geen naam"},
        {"names twice",
         [](EvacuationData& d) {
             // Added twice, so that the name occurs three times in all; it must still be reported
             // only once.
             d.exits.push_back(exit_of("Hoofdingang", 1, ExitKind::trap));
             d.exits.push_back(exit_of("Hoofdingang", 1, ExitKind::trap));
         },
         "De naam 'Hoofdingang' staat bij meer dan een uitgang"},
        {"a walk that never ends",
         [](EvacuationData& d) {
             // Both values pass on their own: 0.1 m/s is the lowest speed allowed and 1e308 m is
             // still finite. The walk of 1e308 / 0.1 s exceeds the largest double of about 1.8e308
             // and becomes infinite, so the result has to be checked as well as the separate
             // values.
             d.walking_speed_m_s = 0.1;
             d.distance_long_m = 1e308;
         },
         "Met deze waarden wordt de benodigde vluchttijd oneindig groot; kies kleinere tijden of "
         "afstanden"},
        {"largest out of one exit", [](EvacuationData& d) { d.largest_exit_unavailable = true; },
         "Als de grootste uitgang vervalt, zijn minstens twee uitgangen nodig"},
    };
    for (const BrokenCase& broken : cases) {
        EvacuationData data = complete_evacuation();
        broken.spoil(data);
        const CheckedEvacuation checked = check_evacuation(data);
        // Comparing the full list also proves that one mistake does not set off a second message,
        // such as one about capacity when there are no exits.
        EXPECT_EQ(checked.problems, QStringList{QString::fromUtf8(broken.message)}) << broken.what;
        EXPECT_FALSE(checked.inputs.has_value()) << broken.what;
    }
}

TEST(EvacuationChecks, NoCapacityLeftNamesTheExitsThatCount) {
    EvacuationData data = complete_evacuation();
    data.method = EvacuationMethod::hydraulisch;
    // Both widths disappear entirely in the boundary layers: 0.3 - 2 x 0.15 = 0 for the door and
    // 0.4 - 2 x 0.20 = 0 for the passage. Each width is valid by itself, so only the check on the
    // total capacity can catch this.
    data.exits = {exit_of("Noord", 0.3, ExitKind::enkele_deur),
                  exit_of("Zuid", 0.4, ExitKind::doorgang)};
    const QString hydraulic_note = QStringLiteral(
        "; bij de methode hydraulisch telt aan elke zijde 0,15 m (doorgang 0,20 m) van de vrije "
        "breedte niet mee");
    EXPECT_EQ(check_evacuation(data).problems,
              QStringList{QStringLiteral("De beschikbare uitgangen ('Noord', 'Zuid') laten samen "
                                         "niemand door: hun capaciteit is 0 personen per seconde") +
                          hydraulic_note});

    // The one exit that lets people through is the one that is left out.
    data.exits[1].clear_width_m = 1.0;
    // Zuid now passes 0.6 x 1.3 = 0.78 persons per second and is therefore the largest exit, which
    // is dropped. Noord remains with 0, and the message names only Noord because Zuid no longer
    // counts.
    data.largest_exit_unavailable = true;
    const CheckedEvacuation checked = check_evacuation(data);
    EXPECT_FALSE(checked.inputs.has_value());
    EXPECT_EQ(checked.problems,
              QStringList{QStringLiteral("De beschikbare uitgangen ('Noord') laten samen niemand "
                                         "door: hun capaciteit is 0 personen per seconde") +
                          hydraulic_note});
}

TEST(EvacuationChecks, EveryProblemIsListed) {
    // Nothing is filled in. Alarm delay, walking speed, short distance and margin have usable
    // defaults and give no message; the five things without a default do. The order of the
    // messages is part of the expectation, and without exits there is no further message about
    // capacity.
    EvacuationData data;
    const QStringList problems = check_evacuation(data).problems;
    EXPECT_EQ(
        problems,
        (QStringList{QStringLiteral("Het aantal personen ontbreekt (personen)"),
                     QStringLiteral("De reactietijd van de snelste 1 % (p1) ontbreekt "
                                    "(reactie_p1_s)"),
                     QStringLiteral("De reactietijd van de traagste 1 % (p99) ontbreekt "
                                    "(reactie_p99_s)"),
                     QStringLiteral("De langste loopafstand ontbreekt (afstand_lang_m)"),
                     QStringLiteral("Er is geen uitgang opgegeven; geef er minstens een op")}));
}

} // namespace
} // namespace quarvelix::evacuation
