/*
 * Checks the calculation of the time needed to leave a building, from the capacity of one exit up
 * to the verdict on the margin. Evacuation data first passes check_evacuation, which turns it into
 * inputs; movement derives the door time and two bounds from those, and escape_time adds detection
 * and alarm and compares the result with the time available. The capacity functions are also
 * tested directly on data that has not been checked. The cases start from one complete set of
 * data, in which a 2.0 m passage lets 4.5 persons per second through.
 */
#include "evacuation/escape_time.hpp"
#include "evacuation/exit_capacity.hpp"
#include "input/numbers.hpp"

#include "evacuation/evacuation_fixture.hpp"
#include "input/qstring_printer.hpp"

#include <gtest/gtest.h>

namespace quarvelix::evacuation {
namespace {

using testing::complete_evacuation;
using testing::exit_of;

// Rounds to the one decimal in which the expected flow times are written, with a point whatever
// the locale.
QString one_decimal(double value) {
    return format_fixed(value, 1, QLatin1Char('.'));
}

// Goes through the real checks, so a case with unusable data fails here with the messages of those
// checks. The helper returns a value and therefore cannot use ASSERT; empty inputs let the test
// run on after the failure.
EscapeInputs inputs_of(const EvacuationData& data) {
    const CheckedEvacuation checked = check_evacuation(data);
    EXPECT_TRUE(checked.problems.isEmpty()) << checked.problems.join('\n').toStdString();
    return checked.inputs.value_or(EscapeInputs{});
}

struct FlowCase {
    const char* what;
    EvacuationMethod method;
    int occupants;
    std::vector<EvacuationExit> exits;
    // Expected time at the doors in seconds, as text with one decimal.
    const char* door_s;
};

// Published flow times of the hydraulic model, with closed exits simply not listed.
TEST(EscapeTime, FlowThroughTheDoorsMatchesPublishedCases) {
    const auto door = [](double width) { return exit_of("deur", width, ExitKind::enkele_deur); };
    // The hydraulic door loses 0.15 m on each side and passes 1.3 persons per second per metre:
    // 0.7 x 1.3 = 0.91, and 100 / 0.91 = 109.9 s. Four such doors pass 3.64 persons per second, so
    // 1000 persons take 274.7 s; two doors take twice as long.
    const std::vector<FlowCase> cases{
        {"100 persons, one 1.0 m door", EvacuationMethod::hydraulisch, 100, {door(1.0)}, "109.9"},
        {"1000 persons, four 1.0 m doors",
         EvacuationMethod::hydraulisch,
         1000,
         {door(1.0), door(1.0), door(1.0), door(1.0)},
         "274.7"},
        {"1000 persons, two of the four closed",
         EvacuationMethod::hydraulisch,
         1000,
         {door(1.0), door(1.0)},
         "549.5"},
        {"110 persons through 1 m at the code's single-door capacity",
         EvacuationMethod::capaciteit,
         110,
         {door(1.0)},
         "60.0"},
    };
    for (const FlowCase& flow : cases) {
        EvacuationData data = complete_evacuation();
        data.method = flow.method;
        data.occupants = flow.occupants;
        data.exits = flow.exits;
        // Names must differ; nothing else about them counts.
        for (std::size_t i = 0; i < data.exits.size(); ++i)
            data.exits[i].name = QStringLiteral("deur %1").arg(i + 1);
        // Only the time at the doors is compared; reaction and walking times from the complete
        // data play no part in it.
        EXPECT_EQ(one_decimal(movement(inputs_of(data)).door_s), QString::fromUtf8(flow.door_s))
            << flow.what;
    }
}

struct CapacityCase {
    EvacuationMethod method;
    EvacuationExit exit;
    double persons_per_minute;
};

TEST(EscapeTime, CapacityOfAnExitFollowsItsKindAndMethod) {
    using enum ExitKind;
    // The capacity method uses a fixed number of persons per minute per metre: 110 for a single
    // door, 90 for a double door, 45 for stairs and 135 for a passage. The hydraulic method takes
    // 0.15 m off each side, or 0.20 m for a passage. The 0.35 m passage would be left with -0.05
    // m, which must give 0 and not a negative capacity.
    const std::vector<CapacityCase> cases{
        // Published: one 0.85 m single door at the building code's capacity.
        {EvacuationMethod::capaciteit, exit_of("a", 0.85, enkele_deur), 93.5},
        {EvacuationMethod::capaciteit, exit_of("b", 1.0, dubbele_deur), 90},
        {EvacuationMethod::capaciteit, exit_of("c", 2.0, trap), 90},
        {EvacuationMethod::capaciteit, exit_of("d", 1.0, doorgang), 135},
        // Hydraulic: the boundary layers come off the width first.
        {EvacuationMethod::hydraulisch, exit_of("e", 1.0, dubbele_deur), 0.7 * 1.3 * 60},
        {EvacuationMethod::hydraulisch, exit_of("f", 1.3, trap), 1.0 * 1.01 * 60},
        {EvacuationMethod::hydraulisch, exit_of("g", 1.0, doorgang), 0.6 * 1.3 * 60},
        {EvacuationMethod::hydraulisch, exit_of("h", 0.3, enkele_deur), 0},
        {EvacuationMethod::hydraulisch, exit_of("i", 0.35, doorgang), 0},
    };
    // exit_capacity returns persons per second, while the table is in persons per minute.
    for (const CapacityCase& capacity : cases)
        EXPECT_NEAR(exit_capacity(capacity.exit, capacity.method) * 60, capacity.persons_per_minute,
                    1e-9)
            << capacity.exit.name.toStdString();
}

TEST(EscapeTime, LargestExitByCapacityIsLeftOutFirstOfEquals) {
    EvacuationData data = complete_evacuation();
    data.largest_exit_unavailable = true;
    data.exits = {exit_of("A", 1.0, ExitKind::enkele_deur),
                  exit_of("B", 2.0, ExitKind::enkele_deur),
                  exit_of("C", 2.0, ExitKind::enkele_deur)};
    // B and C are equally large; the first of them, index 1, is dropped. A and C remain, 3.0 m
    // together.
    EXPECT_EQ(unavailable_exit(data), std::optional<std::size_t>(1));
    EXPECT_NEAR(available_capacity(data), 3.0 * 110 / 60, 1e-12);

    // A narrower passage lets more through than a wider single door: capacity decides.
    data.exits = {exit_of("Deur", 1.2, ExitKind::enkele_deur),
                  exit_of("Doorgang", 1.0, ExitKind::doorgang)};
    // The passage passes 1.0 x 135 = 135 persons per minute and the door 1.2 x 110 = 132, so the
    // narrower exit is the one dropped.
    EXPECT_EQ(unavailable_exit(data), std::optional<std::size_t>(1));
    EXPECT_NEAR(available_capacity(data), 1.2 * 110 / 60, 1e-12);

    data.largest_exit_unavailable = false;
    EXPECT_EQ(unavailable_exit(data), std::nullopt);
    EXPECT_NEAR(available_capacity(data), 1.2 * 110 / 60 + 1.0 * 135 / 60, 1e-12);
}

// 200 persons through 4.5 persons/s: 44.4 s at the doors; walks 5 s and 50 s.
TEST(EscapeTime, RsetIsDetectionAlarmAndTheLargerBound) {
    const EscapeInputs inputs = inputs_of(complete_evacuation());
    const Movement moved = movement(inputs);
    EXPECT_NEAR(moved.door_s, 200 / 4.5, 1e-9);
    EXPECT_DOUBLE_EQ(moved.first_s, 5);
    EXPECT_DOUBLE_EQ(moved.last_s, 50);
    // Queue bound: reaction of the fastest, their walk of 6 / 1.2 = 5 s, then everyone through the
    // doors, about 79.4 s. Walking bound: reaction of the slowest and their walk of 60 / 1.2 = 50
    // s, so 120 + 50 = 170 s. The larger one governs.
    EXPECT_NEAR(moved.queue_bound_s, 30 + 5 + 200 / 4.5, 1e-9);
    EXPECT_DOUBLE_EQ(moved.walking_bound_s, 170);
    EXPECT_EQ(moved.governing, Governing::lopen);

    // ASET counts from detection: the route is blocked at 100 + 250 s, 50 s after the last one
    // is out.
    const EscapeTime escape = escape_time(inputs, {100, 250});
    // Detection at 100 s, 30 s until the alarm and the walking bound of 170 s add up to 300 s.
    EXPECT_EQ(escape.rset_s, std::optional<double>(300));
    EXPECT_EQ(escape.margin_s, std::optional<double>(50));
    EXPECT_TRUE(escape.passes) << "a margin equal to the required one passes";
    // One second less leaves a margin of 49 s against the required 50 s.
    EXPECT_FALSE(escape_time(inputs, {100, 249}).passes);
}

TEST(EscapeTime, QueueDecidesWhenItIsLongerOrEqual) {
    EvacuationData data = complete_evacuation();
    data.occupants = 90; // 20 s at the doors
    data.pre_movement_p1_s = 10;
    data.distance_short_m = 0;
    data.pre_movement_p99_s = 30;
    data.distance_long_m = 0;
    // Both bounds are 30 s: 10 + 90 / 4.5 for the queue and 30 + 0 for walking. A tie counts as a
    // queue.
    const Movement equal = movement(inputs_of(data));
    EXPECT_DOUBLE_EQ(equal.queue_bound_s, 30);
    EXPECT_DOUBLE_EQ(equal.walking_bound_s, 30);
    EXPECT_EQ(equal.governing, Governing::wachtrij);

    data.occupants = 900;
    const EscapeTime escape = escape_time(inputs_of(data), {60, 1000});
    EXPECT_EQ(escape.movement.governing, Governing::wachtrij);
    // Detection 60, alarm 30, first reaction 10 and 900 / 4.5 = 200 s at the doors.
    EXPECT_NEAR(*escape.rset_s, 60 + 30 + 10 + 200, 1e-9);
    EXPECT_EQ(governing_text(Governing::wachtrij), QStringLiteral("wachtrij"));
    EXPECT_EQ(governing_text(Governing::lopen), QStringLiteral("lopen"));
}

// A missing time means that the event does not happen. No detection means no escape time and a
// failure; no blockage also leaves the margin empty, but passes. An empty margin alone therefore
// says nothing about the verdict.
TEST(EscapeTime, EventsThatDoNotHappen) {
    const EscapeInputs inputs = inputs_of(complete_evacuation());
    const EscapeTime undetected = escape_time(inputs, {std::nullopt, 600});
    EXPECT_EQ(undetected.rset_s, std::nullopt);
    EXPECT_EQ(undetected.margin_s, std::nullopt);
    EXPECT_FALSE(undetected.passes) << "nobody is warned, so nobody is known to get out";

    const EscapeTime never_blocked = escape_time(inputs, {100, std::nullopt});
    EXPECT_EQ(never_blocked.rset_s, std::optional<double>(300));
    EXPECT_EQ(never_blocked.margin_s, std::nullopt);
    EXPECT_TRUE(never_blocked.passes);

    // An ASET before detection (a route blocked before anyone knows) is a negative margin.
    const EscapeTime blocked_first = escape_time(inputs, {100, -20});
    // The route is blocked at 100 - 20 = 80 s, while leaving takes until 300 s: 80 - 300 = -220 s.
    EXPECT_EQ(blocked_first.margin_s, std::optional<double>(-220));
    EXPECT_FALSE(blocked_first.passes);
}

} // namespace
} // namespace quarvelix::evacuation
