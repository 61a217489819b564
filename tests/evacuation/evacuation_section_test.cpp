/*
 * Checks how evacuation data is written as lines of key=value and read back. section_lines turns
 * the data into text, and a SectionReader takes the lines one by one, returning a problem where
 * there is one and collecting the data as it goes. The reader remembers which keys it has seen, so
 * the order of the lines matters when a key occurs twice. A line that cannot be understood changes
 * nothing, whereas a readable value outside its limits is both kept and reported.
 */
#include "evacuation/evacuation_section.hpp"

#include "evacuation/evacuation_fixture.hpp"
#include "input/qstring_printer.hpp"

#include <gtest/gtest.h>

namespace quarvelix::evacuation {
namespace {

using testing::complete_evacuation;
using testing::exit_of;

// Feeds all lines to one reader, in order, and asks for the data only after the last one. Without
// a list the problems are dropped, so tests that leave it out compare the data only.
EvacuationData read_lines(const QStringList& lines, QStringList* problems = nullptr) {
    SectionReader reader;
    for (const QString& line : lines)
        if (const std::optional<QString> problem = reader.read(line); problem && problems)
            problems->append(*problem);
    return reader.data();
}

TEST(EvacuationSection, WritesEveryKeyInTableOrderThenTheExits) {
    EvacuationData data = complete_evacuation();
    data.method = EvacuationMethod::hydraulisch;
    data.largest_exit_unavailable = true;
    data.walking_speed_m_s = 1.25;
    // The semicolon in the name is also the separator between the parts of an exit. The name must
    // still come back whole, which works only if width and kind are taken from the end of the
    // line.
    data.exits.push_back(exit_of("Nood; oost", 0.85, ExitKind::enkele_deur));
    data.exits.push_back(exit_of("Trap B", 1.1, ExitKind::trap));
    // Numbers are written with a point here, in contrast with the comma in messages and in the
    // form.
    const QStringList expected{"methode=hydraulisch",
                               "personen=200",
                               "alarmering_s=30",
                               "reactie_p1_s=30",
                               "reactie_p99_s=120",
                               "loopsnelheid_m_s=1.25",
                               "afstand_kort_m=6",
                               "afstand_lang_m=60",
                               "grootste_uitgang_vervalt=ja",
                               "marge_s=50",
                               "uitgang=Hoofdingang;2;doorgang",
                               "uitgang=Nood; oost;0.85;enkele deur",
                               "uitgang=Trap B;1.1;trap"};
    EXPECT_EQ(section_lines(data), expected);

    QStringList problems;
    // The expected lines themselves are read back, so writing and reading are tied to the same
    // text.
    EXPECT_EQ(read_lines(expected, &problems), data);
    EXPECT_EQ(problems, QStringList());
}

TEST(EvacuationSection, MissingValuesWriteNoLineAndReadBackMissing) {
    EvacuationData data;
    data.occupants = 800;
    const QStringList lines = section_lines(data);
    // The reaction times and the longest distance have no default and are left out; writing them
    // as 0 would turn a missing value into a real one. Values with a default are written even when
    // nobody changed them.
    EXPECT_EQ(lines, (QStringList{"methode=capaciteit", "personen=800", "alarmering_s=0",
                                  "loopsnelheid_m_s=1", "afstand_kort_m=0",
                                  "grootste_uitgang_vervalt=nee", "marge_s=0"}));
    EXPECT_EQ(read_lines(lines), data);
    // Defaults hold for keys a file leaves out.
    EXPECT_EQ(read_lines({"personen=800"}), data);
}

struct BadLine {
    // Read by a reader of its own, so no earlier line plays a part.
    const char* line;
    const char* problem;
};

TEST(EvacuationSection, LinesThatCannotBeUsedAreReported) {
    // The section is stricter than the form: a decimal comma is refused, as are an empty number
    // and infinity. For an exit, the three parts must be present and usable, otherwise the whole
    // exit is dropped; a good name with a bad width does not leave half an exit behind.
    const std::vector<BadLine> cases{
        {"personen 800", "'personen 800' is geen regel sleutel=waarde"},
        {"bezetting=800", "Onbekende sleutel 'bezetting'"},
        {"personen=800.5", "'800.5' is geen geheel getal"},
        {"alarmering_s=1,5", "'1,5' is geen getal (schrijf getallen met een punt)"},
        {"alarmering_s=", "'' is geen getal (schrijf getallen met een punt)"},
        {"marge_s=inf", "'inf' is geen getal (schrijf getallen met een punt)"},
        {"methode=snel", "Onbekende methode 'snel' (capaciteit of hydraulisch)"},
        {"grootste_uitgang_vervalt=wel", "'wel' bij grootste_uitgang_vervalt moet ja of nee zijn"},
        {"uitgang=Noord;1.0", "De uitgang 'Noord;1.0' moet als naam;breedte;soort zijn geschreven"},
        {"uitgang=Noord;breed;trap", "Uitgang 'Noord': 'breed' is geen getal (schrijf getallen "
                                     "met een punt)"},
        {"uitgang=Noord;1.0;raam", "Uitgang 'Noord': onbekende soort 'raam' (enkele deur, "
                                   "dubbele deur, trap of doorgang)"},
    };
    for (const BadLine& bad : cases) {
        QStringList problems;
        const EvacuationData data = read_lines({QString::fromUtf8(bad.line)}, &problems);
        EXPECT_EQ(problems, QStringList{QString::fromUtf8(bad.problem)}) << bad.line;
        // Compared with fresh data, so a default overwritten by a failed line would show up as
        // well.
        EXPECT_EQ(data, EvacuationData()) << bad.line << " must change nothing";
    }
}

TEST(EvacuationSection, ValuesOutsideTheLimitsAreKeptAndReported) {
    QStringList problems;
    // The speed of 5 m/s is above the limit of 3, and 0 persons and a width of 0 are below theirs,
    // yet all three are proper numbers. The empty line and the one with only spaces give no
    // message.
    const EvacuationData data = read_lines(
        {"loopsnelheid_m_s=5", "personen=0", "uitgang=Smal;0;enkele deur", "", "  "}, &problems);
    // The messages follow the order of the lines in the section, not the order of the keys in the
    // table.
    EXPECT_EQ(problems,
              (QStringList{
                  "De loopsnelheid moet van 0,1 tot en met 3 m/s zijn (nu: 5 m/s)",
                  "Het aantal personen moet een geheel getal van 1 tot en met 100000 zijn (nu: 0)",
                  "Uitgang 'Smal': de vrije breedte moet groter dan 0 en ten hoogste 100 m zijn "
                  "(nu: 0 m)"}));
    EXPECT_DOUBLE_EQ(data.walking_speed_m_s, 5);
    EXPECT_EQ(data.occupants, std::optional<int>(0));
    ASSERT_EQ(data.exits.size(), 1u);
    // The exit is stored with its width of 0, so the unusable value stays visible instead of
    // vanishing.
    EXPECT_EQ(data.exits[0], exit_of("Smal", 0, ExitKind::enkele_deur));
}

// The first value wins and the repeated line is reported, so 900 does not silently replace 800.
// The key for exits is the exception: each of its lines adds one.
TEST(EvacuationSection, AKeyGivenTwiceKeepsItsFirstValue) {
    QStringList problems;
    const EvacuationData data = read_lines(
        {"personen=800", "personen=900", "uitgang=A;1;trap", "uitgang=B;1;trap"}, &problems);
    EXPECT_EQ(problems, QStringList{"De sleutel 'personen' staat er al eerder; deze regel telt "
                                    "niet mee"});
    EXPECT_EQ(data.occupants, std::optional<int>(800));
    EXPECT_EQ(data.exits.size(), 2u) << "every exit has a line of its own";
}

} // namespace
} // namespace quarvelix::evacuation
