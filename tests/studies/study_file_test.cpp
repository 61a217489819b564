/*
 * Checks how study files in JSON are parsed, written back and refused, and how project paths and
 * time texts are turned into usable values. parse_study takes the text and gives a StudyParse, in
 * which the study is set on success and left empty on failure, with problem saying in Dutch what
 * is wrong. The tests therefore assert on study before reaching into it and print problem when it
 * is missing. A study has one section per kind, and soort names the kind the file asks for. The
 * round-trip test adds the way through disk and compares both ends as JSON.
 */
#include "studies/study_file.hpp"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quarvelix {
namespace {

// Shared by the reading test and the round trip, so a changed number here also changes what those
// tests expect. It has no "richting" key, which the reading test needs in order to see the default
// direction.
const char* const search_file = R"({
  "project": "hal.vul",
  "variant": "RWA 24 m2",
  "soort": "zoeken",
  "zoeken": {"rij": 12, "van": 0, "tot": 200, "nauwkeurigheid": 0.5,
             "meeschalen": [{"rij": 13, "factor": 1.25}],
             "eis": {"grootheid": "blokkade", "minimaal_s": 900}}
}
)";

// Parses one document for each value of soort that the tests use. ASSERT_TRUE on study ends the
// test before an empty study is dereferenced and prints the parser's own message.
TEST(StudyFile, ReadsEveryKind) {
    const StudyParse search = parse_study(search_file);
    ASSERT_TRUE(search.study) << search.problem.toStdString();
    EXPECT_EQ(search.study->variant, QStringLiteral("RWA 24 m2"));
    EXPECT_EQ(search.study->soort, StudyKind::zoeken);
    // The reference points into search, a local that lives to the end of the test, so it stays
    // valid during the checks below.
    const SearchStudy& z = *search.study->zoeken;
    EXPECT_EQ(z.target.row, 12);
    EXPECT_EQ(z.tot, 200);
    // Exact comparison of doubles works here because 0.5 and 1.25 are sums of powers of two and
    // come out of the text without rounding.
    EXPECT_EQ(z.nauwkeurigheid, 0.5);
    ASSERT_EQ(z.meeschalen.size(), 1U);
    EXPECT_EQ(z.meeschalen[0].target.row, 13);
    EXPECT_EQ(z.meeschalen[0].factor, 1.25);
    EXPECT_EQ(z.eis.quantity, StudyQuantity::blokkade);
    // The key decides the direction of the requirement: "minimaal_s" gives at_least true, while
    // the uncertainty study below uses "maximaal_s" and gets false. The number itself lands in
    // limit_s in seconds.
    EXPECT_TRUE(z.eis.at_least);
    EXPECT_EQ(z.eis.limit_s, 900);

    // A series may list its values instead of giving van, tot and stap. The list mixes a whole
    // number with a fraction, and both must arrive as doubles in the order written.
    const StudyParse list = parse_study(R"({"project": "a.vul", "variant": "A", "soort": "reeks",
        "reeks": {"rij": 23, "waarden": [250, 500.5]}})");
    ASSERT_TRUE(list.study) << list.problem.toStdString();
    EXPECT_EQ(list.study->reeks->waarden, (std::vector<double>{250, 500.5}));

    // Each distribution brings its own keys: the triangular one needs modus, the normal one
    // gemiddelde and sd. The third input gives a min but no max, to show that a bound of the
    // normal distribution can be left out on one side.
    const StudyParse uncertainty = parse_study(R"({"project": "a.vul", "variant": "A",
      "soort": "onzekerheid",
      "onzekerheid": {"monsters": 1000, "zaad": 6068,
        "invoer": [{"rij": 22, "verdeling": "driehoek", "min": 75, "modus": 150, "max": 300},
                   {"rij": 23, "verdeling": "uniform", "min": 250, "max": 500},
                   {"rij": 12, "verdeling": "normaal", "gemiddelde": 24, "sd": 2, "min": 0}],
        "eis": {"grootheid": "aset", "maximaal_s": 300}}})");
    ASSERT_TRUE(uncertainty.study) << uncertainty.problem.toStdString();
    const UncertaintyStudy& u = *uncertainty.study->onzekerheid;
    EXPECT_EQ(u.monsters, 1000);
    EXPECT_EQ(u.zaad, 6068U);
    ASSERT_EQ(u.invoer.size(), 3U);
    EXPECT_EQ(u.invoer[0].verdeling, Distribution::driehoek);
    EXPECT_EQ(u.invoer[0].modus, 150);
    EXPECT_EQ(u.invoer[2].verdeling, Distribution::normaal);
    // A bound of 0 that was written must differ from a bound that was not. min therefore holds
    // 0.0, while max on the next line has to be empty rather than zero.
    EXPECT_EQ(u.invoer[2].min, 0.0);
    EXPECT_FALSE(u.invoer[2].max);
    EXPECT_FALSE(u.eis.at_least);

    // A map has two axes, each with its own row and range, and scaled rows beside them. The rows
    // 12, 23 and 13 are all different, as the parser refuses a row that occurs twice in one
    // section.
    const StudyParse map = parse_study(R"({"project": "a.vul", "variant": "A", "soort": "kaart",
      "kaart": {"x": {"rij": 12, "van": 10, "tot": 50, "stap": 10},
                "y": {"rij": 23, "van": 200, "tot": 500, "stap": 100},
                "meeschalen": [{"rij": 13, "factor": 1.25}], "richting": "grootste",
                "eis": {"grootheid": "vlamoverslag", "minimaal_s": 600}}})");
    ASSERT_TRUE(map.study) << map.problem.toStdString();
    const MapStudy& k = *map.study->kaart;
    EXPECT_EQ(map.study->soort, StudyKind::kaart);
    EXPECT_EQ(k.x.target.row, 12);
    EXPECT_EQ(k.y.tot, 500);
    EXPECT_EQ(k.y.stap, 100);
    // at() throws on an empty vector, so a scaled row that was lost shows up as a failed test
    // instead of a read past the end.
    EXPECT_EQ(k.meeschalen.at(0).target.row, 13);
    EXPECT_EQ(k.richting, SearchDirection::grootste);
    EXPECT_EQ(k.eis.quantity, StudyQuantity::vlamoverslag);

    // The opposite of the shared search file on two points: the direction is written out and the
    // requirement is an upper limit.
    const StudyParse largest = parse_study(R"({"project": "a.vul", "variant": "A",
      "soort": "zoeken", "zoeken": {"rij": 28, "van": 20, "tot": 400, "nauwkeurigheid": 5,
        "richting": "grootste", "eis": {"grootheid": "sprinkler", "maximaal_s": 600}}})");
    ASSERT_TRUE(largest.study) << largest.problem.toStdString();
    EXPECT_EQ(largest.study->zoeken->richting, SearchDirection::grootste);
    EXPECT_EQ(largest.study->zoeken->eis.quantity, StudyQuantity::sprinkler);
    // Without the key "richting" the search goes for the smallest value, so files that leave it
    // out keep that meaning.
    EXPECT_EQ(parse_study(search_file).study->zoeken->richting, SearchDirection::kleinste);
}

// Fills the four sections at once although soort still says zoeken. The writer must keep the
// sections that soort does not select, or the comparison and the checks on reeks, onzekerheid and
// kaart fail.
TEST(StudyFile, WrittenFileReadsBackTheSame) {
    QTemporaryDir dir;
    StudyFile study = *parse_study(search_file).study;
    // 0.1 has no exact binary form, so the step comes back equal only if the writer puts down
    // enough digits to recover the same double. The empty list at the end leaves the range as the
    // source of the values.
    study.reeks = SeriesStudy{StudyTarget::of_row(22), 150, 200, 0.1, {}};
    UncertaintyStudy u;
    // This is 2 to the power 53, the end of the range in which a double can hold each whole number
    // exactly. The seed must come through the JSON without being rounded or turned into a
    // shortened exponent form.
    u.zaad = 9007199254740992ULL;
    // Has no lower bound but an upper bound of 800, so the file must keep a missing bound apart
    // from a present one. The triangular input after it has both bounds.
    u.invoer.push_back(
        {StudyTarget::of_row(23), Distribution::normaal, std::nullopt, 800.0, 0, 500, 12.5});
    u.invoer.push_back({StudyTarget::of_row(28), Distribution::driehoek, 20.0, 200.0, 50, 0, 0});
    study.onzekerheid = u;
    study.zoeken->richting = SearchDirection::grootste;
    study.kaart = MapStudy{{StudyTarget::of_row(12), 10, 50, 10},
                           {StudyTarget::of_row(23), 200, 500, 100},
                           {{StudyTarget::of_row(13), 1.25}},
                           SearchDirection::grootste,
                           {StudyQuantity::sprinkler, false, 600}};
    // The directory is deleted with its contents when dir goes out of scope, so dir has to outlive
    // both the writing and the reading.
    const QString path = dir.filePath(QStringLiteral("s.json"));
    ASSERT_TRUE(write_study_file(path, study));
    const StudyParse again = read_study_file(path);
    ASSERT_TRUE(again.study) << again.problem.toStdString();
    // Comparing the JSON of both studies covers the fields together, but a field that study_json
    // left out would be absent on both sides and go unnoticed. The direct checks after it catch
    // that for one value from each section.
    EXPECT_EQ(study_json(*again.study), study_json(study));
    EXPECT_EQ(again.study->reeks->stap, 0.1);
    EXPECT_EQ(again.study->onzekerheid->zaad, 9007199254740992ULL);
    EXPECT_EQ(again.study->onzekerheid->invoer[0].max, 800.0);
    EXPECT_EQ(again.study->zoeken->richting, SearchDirection::grootste);
    EXPECT_EQ(again.study->kaart->y.target.row, 23);
}

// Runs a table of faulty documents through the parser. The expected text is a fragment, so the
// table can fix the line number, the wording or both without repeating the whole message.
TEST(StudyFile, EveryProblemIsNamedWithItsLine) {
    struct Case {
        const char* json;
        // A fragment that starts with "regel" also pins the line, counted from 1 over the newlines
        // in the text. In the case with row 12 twice, the raw string breaks twice before
        // "meeschalen", hence "regel 3".
        const char* problem;
    };
    // The limits are tested just past their edge. A series from 0 to 1000 in steps of 1 has 1001
    // values, one over the 1000 allowed, and a map of 101 by 101 has 10201 points against 10000.
    // Some cases break a second rule too, such as an empty "invoer" beside a wrong number of
    // samples; the message must then still name the samples. Numbers like 1e300 fit no integer
    // type, so they must be refused as doubles and shown as they were read.
    const Case cases[] = {
        {"{\"project\": \"a.vul\",\n \"variant\" \"A\"}", "regel 2: na een sleutel ontbreekt de :"},
        {"{\"project\": \"a.vul\",\n\n", "regel 3: een object is niet afgesloten"},
        {"[1, 2]", "regel 1: het bestand is geen JSON-object"},
        {"", "regel 1: "},
        {R"({"project": "a.vul", "variant": "A"})",
         "regel 1: de sleutel \"soort\" ontbreekt in het bestand"},
        {"{\"project\": \"a.vul\", \"variant\": \"A\", \"soort\": \"reeks\"}",
         "de sleutel \"reeks\" ontbreekt in het bestand"},
        {"{\"project\": \"a.vul\", \"variant\": \"A\", \"soort\": \"reeks\",\n"
         "\"reeks\": {\"rij\": 12, \"van\": 1, \"tot\": 2, \"stap\": 1,\n \"stapp\": 1}}",
         "regel 3: onbekende sleutel \"stapp\" in \"reeks\""},
        {R"({"project": "a.vul", "variant": "A", "soort": "reeks", "extra": 1,
            "reeks": {"rij": 12, "waarden": [1]}})",
         "onbekende sleutel \"extra\" in het bestand"},
        {R"({"project": "a.vul", "variant": "A", "soort": "som"})", "onbekende soort \"som\""},
        {R"({"project": "a.vul", "variant": "A", "soort": "zoeken",
            "zoeken": {"rij": 12, "van": 0, "tot": 200, "nauwkeurigheid": 1, "richting": "groot",
                       "eis": {"grootheid": "blokkade", "minimaal_s": 900}}})",
         "onbekende richting \"groot\"; wel: kleinste of grootste"},
        {R"({"project": "a.vul", "variant": "A", "soort": "kaart",
            "kaart": {"x": {"rij": 12, "van": 1, "tot": 101, "stap": 1},
                      "y": {"rij": 23, "van": 1, "tot": 101, "stap": 1},
                      "eis": {"grootheid": "blokkade", "minimaal_s": 900}}})",
         "\"kaart\" geeft meer dan 10000 punten"},
        {R"({"project": "a.vul", "variant": "A", "soort": "kaart",
            "kaart": {"x": {"rij": 12, "van": 1, "tot": 10, "stap": 1},
                      "y": {"rij": 12, "van": 1, "tot": 10, "stap": 1},
                      "eis": {"grootheid": "blokkade", "minimaal_s": 900}}})",
         "x en y moeten verschillende rijen zijn"},
        {R"({"project": "a.vul", "variant": "A", "soort": "kaart",
            "kaart": {"x": {"rij": 12, "van": 1, "tot": 10, "stap": 1},
                      "y": {"rij": 23, "van": 1, "tot": 10, "stap": 1},
                      "meeschalen": [{"rij": 23, "factor": 2}],
                      "eis": {"grootheid": "blokkade", "minimaal_s": 900}}})",
         "rij 23 staat meer dan eens in \"kaart\""},
        {R"({"project": "a.vul", "variant": "A", "soort": "kaart",
            "kaart": {"x": {"rij": 12, "van": 1, "tot": 10},
                      "y": {"rij": 23, "van": 1, "tot": 10, "stap": 1},
                      "eis": {"grootheid": "blokkade", "minimaal_s": 900}}})",
         "de sleutel \"stap\" ontbreekt"},
        {R"({"project": "", "variant": "A", "soort": "reeks", "reeks": {"rij": 12, "waarden": [1]}})",
         "\"project\" moet een niet-lege tekst zijn"},
        {R"({"project": "a.vul", "variant": "A", "soort": "reeks",
            "reeks": {"rij": 6, "waarden": [1]}})",
         "rij 6 mag niet variëren"},
        {R"({"project": "a.vul", "variant": "A", "soort": "reeks",
            "reeks": {"rij": 12.5, "waarden": [1]}})",
         "rij 12.5 mag niet variëren"},
        {R"({"project": "a.vul", "variant": "A", "soort": "reeks",
            "reeks": {"rij": 12, "van": 5, "tot": 4, "stap": 1}})",
         "\"van\" is groter dan \"tot\" in \"reeks\""},
        {R"({"project": "a.vul", "variant": "A", "soort": "reeks",
            "reeks": {"rij": 12, "van": 1, "tot": 4, "stap": 0}})",
         "\"stap\" moet groter dan 0 zijn"},
        {R"({"project": "a.vul", "variant": "A", "soort": "reeks",
            "reeks": {"rij": 12, "van": 0, "tot": 1000, "stap": 1}})",
         "\"reeks\" geeft meer dan 1000 waarden"},
        {R"({"project": "a.vul", "variant": "A", "soort": "reeks",
            "reeks": {"rij": 12, "van": 0, "tot": 10, "stap": 1, "waarden": [1]}})",
         "van/tot/stap of waarden, niet beide"},
        {R"({"project": "a.vul", "variant": "A", "soort": "reeks",
            "reeks": {"rij": 12, "waarden": []}})",
         "\"reeks.waarden\" moet 1 tot en met 1000 waarden hebben"},
        {R"({"project": "a.vul", "variant": "A", "soort": "reeks",
            "reeks": {"rij": 12, "waarden": [1, "2"]}})",
         "\"reeks.waarden\" moet een getal zijn"},
        {R"({"project": "a.vul", "variant": "A", "soort": "zoeken",
            "zoeken": {"rij": 12, "van": 0, "tot": 200, "nauwkeurigheid": -1,
                       "eis": {"grootheid": "blokkade", "minimaal_s": 900}}})",
         "\"nauwkeurigheid\" moet groter dan 0 zijn"},
        {R"({"project": "a.vul", "variant": "A", "soort": "zoeken",
            "zoeken": {"rij": 12, "van": 0, "tot": 200, "nauwkeurigheid": 1e-9,
                       "eis": {"grootheid": "blokkade", "minimaal_s": 900}}})",
         "\"nauwkeurigheid\" is te klein"},
        {R"({"project": "a.vul", "variant": "A", "soort": "zoeken",
            "zoeken": {"rij": 12, "van": 0, "tot": 200, "nauwkeurigheid": 1,
                       "eis": {"grootheid": "rook", "minimaal_s": 900}}})",
         "onbekende grootheid \"rook\""},
        {R"({"project": "a.vul", "variant": "A", "soort": "zoeken",
            "zoeken": {"rij": 12, "van": 0, "tot": 200, "nauwkeurigheid": 1,
                       "eis": {"grootheid": "aset", "minimaal_s": 1, "maximaal_s": 2}}})",
         "precies een van minimaal_s en maximaal_s"},
        {R"({"project": "a.vul", "variant": "A", "soort": "zoeken",
            "zoeken": {"rij": 12, "van": 0, "tot": 200, "nauwkeurigheid": 1,
                       "meeschalen": [{"rij": 13, "factor": 1}, {"rij": 12, "factor": 2}],
                       "eis": {"grootheid": "aset", "minimaal_s": 1}}})",
         "regel 3: rij 12 staat meer dan eens in \"zoeken\""},
        {"{\"project\": \"a.vul\", \"variant\": \"A\", \"soort\": \"onzekerheid\",\n"
         "\"onzekerheid\": {\"monsters\": 100001, \"zaad\": 1, \"invoer\": [],\n"
         "\"eis\": {\"grootheid\": \"aset\", \"minimaal_s\": 1}}}",
         "regel 2: Het aantal monsters moet een geheel getal van 2 tot en met 100000 zijn (nu "
         "100001)"},
        {"{\"project\": \"a.vul\", \"variant\": \"A\", \"soort\": \"reeks\",\n"
         "\"reeks\": {\"rij\": 12, \"waarden\": [1]},\n\"variant\": \"B\"}",
         "regel 3: de sleutel \"variant\" staat twee keer in hetzelfde object"},
        // One message for every count the study cannot take.
        {R"({"project": "a.vul", "variant": "A", "soort": "onzekerheid",
            "onzekerheid": {"monsters": 1, "zaad": 1, "invoer": [],
            "eis": {"grootheid": "aset", "minimaal_s": 1}}})",
         "Het aantal monsters moet een geheel getal van 2 tot en met 100000 zijn (nu 1)"},
        {R"({"project": "a.vul", "variant": "A", "soort": "onzekerheid",
            "onzekerheid": {"monsters": 0, "zaad": 1, "invoer": [],
            "eis": {"grootheid": "aset", "minimaal_s": 1}}})",
         "Het aantal monsters moet een geheel getal van 2 tot en met 100000 zijn (nu 0)"},
        {R"({"project": "a.vul", "variant": "A", "soort": "onzekerheid",
            "onzekerheid": {"monsters": 1e300, "zaad": 1, "invoer": [],
            "eis": {"grootheid": "aset", "minimaal_s": 1}}})",
         "Het aantal monsters moet een geheel getal van 2 tot en met 100000 zijn (nu 1e+300)"},
        {R"({"project": "a.vul", "variant": "A", "soort": "reeks",
            "reeks": {"rij": 1e300, "waarden": [1]}})",
         "rij 1e+300 mag niet variëren"},
        {R"({"project": "a.vul", "variant": "A", "soort": "reeks",
            "reeks": {"rij": -1e300, "waarden": [1]}})",
         "rij -1e+300 mag niet variëren"},
        {R"({"project": "a.vul", "variant": "A", "soort": "zoeken",
            "zoeken": {"rij": 12, "van": 0, "tot": 200, "nauwkeurigheid": 1,
                       "eis": {"grootheid": "aset", "minimaal_s": -5}}})",
         "De grens van de eis moet een tijd van 0 s of meer zijn (nu -5)"},
        {R"({"project": "a.vul", "variant": "A", "soort": "onzekerheid",
            "onzekerheid": {"monsters": 10, "zaad": 1, "invoer": [],
            "eis": {"grootheid": "aset", "minimaal_s": 1}}})",
         "minstens een invoer"},
        {R"({"project": "a.vul", "variant": "A", "soort": "onzekerheid",
            "onzekerheid": {"monsters": 10, "zaad": 1,
            "invoer": [{"rij": 23, "verdeling": "uniform", "min": 500, "max": 250}],
            "eis": {"grootheid": "aset", "minimaal_s": 1}}})",
         "regel 3: Rij 23: min (500) is groter dan max (250)"},
        {R"({"project": "a.vul", "variant": "A", "soort": "onzekerheid",
            "onzekerheid": {"monsters": 10, "zaad": 1,
            "invoer": [{"rij": 23, "verdeling": "driehoek", "min": 5, "modus": 50, "max": 25}],
            "eis": {"grootheid": "aset", "minimaal_s": 1}}})",
         "Rij 23: modus (50) ligt niet tussen min (5) en max (25)"},
        {R"({"project": "a.vul", "variant": "A", "soort": "onzekerheid",
            "onzekerheid": {"monsters": 10, "zaad": 1,
            "invoer": [{"rij": 23, "verdeling": "normaal", "gemiddelde": 5, "sd": 0}],
            "eis": {"grootheid": "aset", "minimaal_s": 1}}})",
         "Rij 23: sd moet groter dan 0 zijn (nu 0)"},
        {R"({"project": "a.vul", "variant": "A", "soort": "onzekerheid",
            "onzekerheid": {"monsters": 10, "zaad": 1,
            "invoer": [{"rij": 23, "verdeling": "uniform", "min": 1, "max": 2, "modus": 1}],
            "eis": {"grootheid": "aset", "minimaal_s": 1}}})",
         "onbekende sleutel \"modus\" in \"onzekerheid.invoer[1]\""},
        {R"({"project": "a.vul", "variant": "A", "soort": "onzekerheid",
            "onzekerheid": {"monsters": 10, "zaad": 1,
            "invoer": [{"rij": 23, "verdeling": "uniform", "min": 1, "max": 2},
                       {"rij": 23, "verdeling": "uniform", "min": 1, "max": 2}],
            "eis": {"grootheid": "aset", "minimaal_s": 1}}})",
         "rij 23 staat meer dan eens"},
    };
    // The checks in the loop are EXPECT, so one failing case does not hide the ones after it. The
    // JSON is printed because the loop gives no other clue to which case failed.
    for (const Case& c : cases) {
        const StudyParse parse = parse_study(c.json);
        EXPECT_FALSE(parse.study) << c.json;
        // fromUtf8 is needed for the ë in "variëren"; read as Latin-1 its two bytes would become
        // two characters and the fragment would not be found.
        EXPECT_TRUE(parse.problem.contains(QString::fromUtf8(c.problem)))
            << c.json << "\n  gave: " << parse.problem.toStdString();
    }
}

// The directory is new and empty, so weg.json does not exist in it. Here the whole message is
// compared, with the full path filled in, since there is no line to report.
TEST(StudyFile, AFileThatCannotBeReadIsNamed) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("weg.json"));
    EXPECT_EQ(read_study_file(path).problem,
              QStringLiteral("Het studiebestand %1 kan niet worden gelezen").arg(path));
}

// A relative project name is joined to the folder of the study file, not to the working directory,
// so a study and its project can move together. An absolute name is returned unchanged, whatever
// the folder of the study.
TEST(StudyFile, ProjectPathIsRelativeToTheStudyFile) {
    StudyFile study;
    study.project = QStringLiteral("hal.vul");
    EXPECT_EQ(project_path_of(QStringLiteral("/data/studies/s.json"), study),
              QStringLiteral("/data/studies/hal.vul"));
    study.project = QStringLiteral("/elders/hal.vul");
    EXPECT_EQ(project_path_of(QStringLiteral("/data/s.json"), study),
              QStringLiteral("/elders/hal.vul"));
}

} // namespace
} // namespace quarvelix

namespace quarvelix {
namespace {

// Text with a colon is minutes and seconds, so 2:05 gives 2 * 60 + 5 = 125, and text without one
// is seconds. Spaces around the text are ignored. The second argument is the decimal separator.
TEST(StudyFile, TimesInMinutesAndSeconds) {
    EXPECT_EQ(parse_time_text(QStringLiteral(" 15:00 "), QLatin1Char(',')), 900.0);
    EXPECT_EQ(parse_time_text(QStringLiteral("2:05"), QLatin1Char(',')), 125.0);
    EXPECT_EQ(parse_time_text(QStringLiteral("900"), QLatin1Char(',')), 900.0);
    EXPECT_EQ(parse_time_text(QStringLiteral("7,5"), QLatin1Char(',')), 7.5);
    // Seconds after a colon need two digits below 60, which rules out "1:5" and "1:60", and the
    // minutes may not be missing. "7.5" fails just because the separator passed in is a comma.
    for (const char* wrong : {"", "abc", "1:5", "1:60", "-3", ":30", "1:2:3", "7.5"})
        EXPECT_FALSE(parse_time_text(QString::fromLatin1(wrong), QLatin1Char(','))) << wrong;
    // Whole seconds are written as minutes and two-digit seconds. 7.5 has a fraction that this
    // form cannot show, so it stays in plain seconds with the given separator, and parse_time_text
    // reads both forms back.
    EXPECT_EQ(time_text(900, QLatin1Char(',')), QStringLiteral("15:00"));
    EXPECT_EQ(time_text(125, QLatin1Char(',')), QStringLiteral("2:05"));
    EXPECT_EQ(time_text(7.5, QLatin1Char(',')), QStringLiteral("7,5"));
}

} // namespace
} // namespace quarvelix
