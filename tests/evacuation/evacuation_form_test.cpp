// The page's form and the evacuation data: a round trip keeps every value, an empty form is no
// data, and a text the calculation cannot use is named and changes nothing it held before.
#include "evacuation/evacuation_form.hpp"

#include "evacuation/evacuation_keys.hpp"
#include "evacuation_fixture.hpp"

#include <functional>
#include <gtest/gtest.h>

#include "../input/qstring_printer.hpp"

namespace quarvelix::evacuation {
namespace {

using testing::complete_evacuation;
using testing::exit_of;

// The decimal separator used when the form is filled and passed along when it is read.
constexpr QChar comma = QLatin1Char(',');

// Finds the place of a key in the table of number keys; the number fields of the form have the
// same order. Tests use keys instead of fixed positions, so they keep working when a key is
// inserted.
qsizetype index_of(const char* key) {
    const std::vector<NumberKey>& keys = number_keys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].key == QLatin1String(key))
            return static_cast<qsizetype>(i);
    // An unknown key fails the test, yet the helper still returns a valid index so that the caller
    // does not read outside the list.
    ADD_FAILURE() << key;
    return 0;
}

TEST(EvacuationForm, RoundTripKeepsEveryValue) {
    // Every setting that the complete data leaves at its default, such as the method and the
    // dropped exit, is changed here. A field lost on the way would otherwise come back as its
    // default and go unnoticed.
    EvacuationData data = complete_evacuation();
    data.method = EvacuationMethod::hydraulisch;
    data.walking_speed_m_s = 1.25;
    data.largest_exit_unavailable = true;
    data.exits.push_back(exit_of("Nooduitgang oost", 0.85, ExitKind::enkele_deur));
    const EvacuationForm form = form_from_data(data, comma);
    // The texts are checked as well as the values, because a wrong separator could survive the
    // round trip: reading accepts both.
    EXPECT_EQ(form.numbers[index_of("loopsnelheid_m_s")], QStringLiteral("1,25"));
    EXPECT_EQ(form.exits[1].width, QStringLiteral("0,85"));

    // No previous data is passed, so everything that comes back must have come from the form
    // itself.
    const FormReading reading = read_form(form, std::nullopt, comma);
    EXPECT_TRUE(reading.readable);
    EXPECT_TRUE(reading.problems.isEmpty())
        << reading.problems.join(QLatin1Char('|')).toStdString();
    // Exact equality, including the numbers: the text of a value must read back as the same
    // double.
    EXPECT_EQ(reading.data, data);
}

TEST(EvacuationForm, EmptyFormIsNoDataAndEmptyFieldsTakeTheDefaults) {
    const EvacuationForm empty = form_from_data(std::nullopt, comma);
    // Without data there is still one field for each number key, so index_of stays valid on an
    // empty form.
    EXPECT_EQ(empty.numbers.size(), static_cast<qsizetype>(number_keys().size()));
    // Previous data is given here on purpose: emptying the whole form removes the data and does
    // not bring the old values back.
    EXPECT_EQ(read_form(empty, complete_evacuation(), comma).data, std::nullopt);

    EvacuationForm form = empty;
    // One filled field is enough to make it data again. The spaces around the number are ignored.
    form.numbers[index_of("personen")] = QStringLiteral("  120 ");
    const FormReading reading = read_form(form, std::nullopt, comma);
    ASSERT_TRUE(reading.data);
    EXPECT_EQ(reading.data->occupants, 120);
    EXPECT_EQ(reading.data->walking_speed_m_s, 1.0);
    EXPECT_EQ(reading.data->pre_movement_p1_s, std::nullopt) << "required: stays missing";
    EXPECT_TRUE(reading.readable);
    // Missing values and the missing exit are the checks' problems, not silently filled in.
    EXPECT_TRUE(reading.problems.contains(
        QStringLiteral("Er is geen uitgang opgegeven; geef er minstens een op")));
    // The default shown for a field must agree with the 1.0 that an empty field was given above.
    EXPECT_EQ(default_text(static_cast<std::size_t>(index_of("loopsnelheid_m_s")), comma),
              QStringLiteral("1"));
    EXPECT_EQ(default_text(static_cast<std::size_t>(index_of("personen")), comma), QString());
}

TEST(EvacuationForm, EitherSeparatorIsRead) {
    EvacuationForm form = form_from_data(complete_evacuation(), comma);
    // The form works with a comma, but a typed point is understood too; the width below takes the
    // other path.
    form.numbers[index_of("loopsnelheid_m_s")] = QStringLiteral("1.4");
    form.exits[0].width = QStringLiteral("1,8");
    const FormReading reading = read_form(form, std::nullopt, comma);
    ASSERT_TRUE(reading.data);
    EXPECT_EQ(reading.data->walking_speed_m_s, 1.4);
    EXPECT_EQ(reading.data->exits[0].clear_width_m, 1.8);
}

// A bad text in one field: its message, and the value the data held before stays.
struct BadText {
    const char* name;
    std::function<void(EvacuationForm&)> type;
    // The expected first message; later messages in the list are not compared.
    QString problem;
    // Checks the one value that was badly typed against the data from before.
    std::function<void(const EvacuationData&)> expect_kept;
};

TEST(EvacuationForm, BadTextsAreNamedAndKeepThePreviousValue) {
    const EvacuationData before = complete_evacuation();
    // Two kinds of bad text occur here. Texts such as '2 min' are no number at all, while '12,5'
    // and '1e12' are numbers that cannot be a count of persons. The last one exceeds the largest
    // int of about 2.1e9, so it has to be refused before it is converted. All of them make the
    // form unreadable.
    const std::vector<BadText> cases{
        {"no number",
         [](EvacuationForm& form) { form.numbers[index_of("loopsnelheid_m_s")] = "snel"; },
         QStringLiteral("De loopsnelheid is geen getal (nu: 'snel')"),
         [](const EvacuationData& data) { EXPECT_EQ(data.walking_speed_m_s, 1.2); }},
        {"required value no number",
         [](EvacuationForm& form) { form.numbers[index_of("reactie_p99_s")] = "2 min"; },
         QStringLiteral("De reactietijd van de traagste 1 % (p99) is geen getal (nu: '2 min')"),
         [](const EvacuationData& data) { EXPECT_EQ(data.pre_movement_p99_s, 120.0); }},
        {"persons not whole: never rounded",
         [](EvacuationForm& form) { form.numbers[index_of("personen")] = "12,5"; },
         QStringLiteral("Het aantal personen moet een geheel getal van 1 tot en met 100000 zijn "
                        "(nu: 12,5)"),
         [](const EvacuationData& data) { EXPECT_EQ(data.occupants, 200); }},
        {"persons beyond an int",
         [](EvacuationForm& form) { form.numbers[index_of("personen")] = "1e12"; },
         QStringLiteral("Het aantal personen moet een geheel getal van 1 tot en met 100000 zijn "
                        "(nu: 1000000000000)"),
         [](const EvacuationData& data) { EXPECT_EQ(data.occupants, 200); }},
        {"exit width no number", [](EvacuationForm& form) { form.exits[0].width = "breed"; },
         QStringLiteral("Uitgang 'Hoofdingang': de vrije breedte is geen getal (nu: 'breed')"),
         [](const EvacuationData& data) { EXPECT_EQ(data.exits[0].clear_width_m, 2.0); }},
    };
    for (const BadText& bad : cases) {
        SCOPED_TRACE(bad.name);
        EvacuationForm form = form_from_data(before, comma);
        bad.type(form);
        // The form is filled from the same data that is passed as the previous data. An old value
        // can therefore stand in for the one field that cannot be read.
        const FormReading reading = read_form(form, before, comma);
        EXPECT_FALSE(reading.readable);
        ASSERT_FALSE(reading.problems.isEmpty());
        EXPECT_EQ(reading.problems.front(), bad.problem);
        ASSERT_TRUE(reading.data);
        bad.expect_kept(*reading.data);
    }
}

TEST(EvacuationForm, NumbersOutsideTheirLimitsAreKeptAndReported) {
    EvacuationForm form = form_from_data(complete_evacuation(), comma);
    // Unlike a text that is no number, -5 can be stored. It replaces the old value and is reported
    // by the checks, and the form stays readable.
    form.numbers[index_of("alarmering_s")] = QStringLiteral("-5");
    // An empty width is not treated as bad text either: it becomes 0, and the check on the width
    // reports that. The name loses its outer spaces.
    form.exits.push_back({QStringLiteral("  Zijdeur "), QString(), ExitKind::dubbele_deur});
    const FormReading reading = read_form(form, std::nullopt, comma);
    ASSERT_TRUE(reading.data);
    EXPECT_TRUE(reading.readable) << "numbers, only not usable";
    EXPECT_EQ(reading.data->alarm_delay_s, -5.0) << "kept as typed";
    EXPECT_EQ(reading.data->exits[1].name, QStringLiteral("Zijdeur"));
    EXPECT_EQ(reading.problems,
              (QStringList{QStringLiteral("De alarmeringstijd mag niet negatief zijn (nu: -5 s)"),
                           QStringLiteral("Uitgang 'Zijdeur': de vrije breedte moet groter dan 0 "
                                          "en ten hoogste 100 m zijn (nu: 0 m)")}));
}

} // namespace
} // namespace quarvelix::evacuation
