/*
 * Runs the command line on small JSON studies of the kinds zoeken, kaart and reeks in a temporary
 * folder, and checks exit status, both output streams and the files left behind. The fixture first
 * saves hal.vul with a good variant in column 1 and a faulty one in column 2. A test then writes
 * its study file beside that project, runs it, and reopens saved projects or reads the tables and
 * PDF to compare them with what was printed. Where a run is refused or finds no answer, the tests
 * also check that no project was saved.
 */
#include "app/command_line.hpp"

#include "cli_run.hpp"
#include "study_folder.hpp"

#include "files/project_file.hpp"
#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "model/project_fixture.hpp"
#include "reports/report_support.hpp"
#include "studies/design_search.hpp"
#include "studies/study_runner.hpp"
#include "studies/variant_series.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quarvelix {
namespace {

using StudyRun = testing::CliRun;

// Inside quarvelix the name testing means quarvelix::testing, which holds the project's helpers;
// the types of GoogleTest itself need ::testing.
class StudyCommand : public testing::StudyFolder {
protected:
    // SetUp calls this just before it saves hal.vul, so the faulty variant is in the file. Its
    // hall area is not a number, which makes a calculation of the whole project stop with status
    // 1. It also fills column 2, so variants added by a study start at column 3.
    void add_variants(Project& project) override {
        testing::set_variant(project, 2, QStringLiteral("Fout"),
                             {{row::hall_area, QStringLiteral("abc")}});
    }

    static StudyRun run(const QStringList& arguments) { return testing::run(arguments); }

    static QString read(const QString& file_path) { return testing::read_utf8(file_path); }
};

// The placeholder %1 takes the required blockage time in seconds. Row 13 follows row 12 with
// factor 1.5, the same ratio as the 12 and 18 that the fixture gives to the vent and inlet areas.
const QString search_json = QStringLiteral(R"({"project": "hal.vul", "variant": "Hal RWA",
  "soort": "zoeken",
  "zoeken": {"rij": 12, "van": 0, "tot": 60, "nauwkeurigheid": 0.5,
             "meeschalen": [{"rij": 13, "factor": 1.5}],
             "eis": {"grootheid": "blokkade", "minimaal_s": %1}}})");

TEST_F(StudyCommand, SearchWritesEveryValueTheAnswerAndTheVariant) {
    // A requirement of 1300 s is missed at value 0 but met somewhere before 60, so this search has
    // an answer inside its range.
    const QString file = study(QStringLiteral("zoek.json"), search_json.arg(1300));
    const StudyRun r = run({QStringLiteral("--studie"), file, QStringLiteral("--uitvoer"),
                            path(QStringLiteral("uit")), QStringLiteral("--opslaan"),
                            path(QStringLiteral("na.vul")), QStringLiteral("--decimaalteken"),
                            QStringLiteral(",")});
    // The error text is streamed into the failure message, so a failed run shows its own
    // explanation in the test log.
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines.first(),
              QStringLiteral(
                  "waarde\tontdekken_s\tblokkade_s\taset_s\tsprinkler_s\tvlamoverslag_s\tvoldoet"));
    // With no vent area the hall is detected at 160 s and blocked at 850 s, which leaves an aset
    // of 850 - 160 = 690 s. The two empty fields are the sprinkler and flashover times, and 850 is
    // below 1300, hence nee.
    EXPECT_TRUE(lines.contains(QStringLiteral("0\t160\t850\t690\t\t\tnee")));
    // Taking the answer line off here matters for the later steps: what stays in lines is the
    // header and the calculated values, which is what the table file must hold.
    const QString last = lines.takeLast();
    ASSERT_TRUE(last.startsWith(QStringLiteral("minimum\t")));
    // The prefix "minimum" plus its tab is 8 characters long, so the rest of the line is the bare
    // answer.
    const QString answer = last.mid(8);
    // The split dropped the final line break, so one is added back before comparing. The file must
    // not contain the answer line.
    EXPECT_EQ(read(path(QStringLiteral("uit/zoeken.tsv"))), lines.join(QLatin1Char('\n')) + '\n');
    // The answer meets the requirement and the value half a step below does not.
    const double v = answer.toDouble();
    // The tab in the prefix makes the match exact: without it a search for 5 would also find the
    // line of 50 or 5.5. The number is written with a point, because the comma asked for above is
    // expected in the saved project and not in this output.
    const auto line_of = [&](double value) {
        const QString start = QString::number(value) + QLatin1Char('\t');
        for (const QString& line : lines)
            if (line.startsWith(start))
                return line;
        // An empty string ends in neither verdict, so a value that the search did not list fails
        // the checks below instead of passing unnoticed.
        return QString();
    };
    EXPECT_TRUE(line_of(v).endsWith(QStringLiteral("\tja"))) << answer.toStdString();
    EXPECT_TRUE(line_of(v - 0.5).endsWith(QStringLiteral("\tnee"))) << answer.toStdString();

    // The saved project is read back from disk, so these checks cover the writing of the file as
    // well as the added variant.
    Project saved;
    ASSERT_TRUE(open_project_file(saved, path(QStringLiteral("na.vul"))));
    EXPECT_EQ(saved.rekengrid.cell(3, row::variant_name), QStringLiteral("Hal RWA (minimaal)"));
    // The copy is needed because replace changes the string in place and answer is const. An
    // answer of 20.5 has to appear in the cell as 20,5.
    EXPECT_EQ(saved.rekengrid.cell(3, row::vent_area), QString(answer).replace('.', ','));
    // The scaled row must be saved along with the searched one: an answer of 20 goes with an inlet
    // area of 30.
    EXPECT_EQ(saved.rekengrid.cell(3, row::inlet_area), QString::number(1.5 * v).replace('.', ','));
}

TEST_F(StudyCommand, SearchThatNeverMeetsTheRequirement) {
    // No value from 0 to 60 reaches 5000 s. That is a result and not a usage error: status 1, a
    // dash in place of the answer, an explanation on the error stream, and no saved project even
    // though --opslaan was given.
    const QString file = study(QStringLiteral("zoek.json"), search_json.arg(5000));
    const StudyRun r = run({QStringLiteral("--studie"), file, QStringLiteral("--opslaan"),
                            path(QStringLiteral("na.vul"))});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("\nminimum\t-\n")));
    EXPECT_TRUE(r.err.contains(QStringLiteral("nergens gehaald"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("na.vul"))));
}

// Blockage of at least 1500 s holds up to a fire load of about 450 kW/m2 in this hall: the
// largest load is a steady answer, the smallest is van with a loss further on.
TEST_F(StudyCommand, SearchForTheLargestValueAndOneWithoutASteadyAnswer) {
    // The placeholder takes an optional search direction. The text put there brings its own
    // trailing comma, so the JSON stays valid both with it and when the slot is left empty, which
    // asks for the smallest value.
    const QString load_json = QStringLiteral(R"({"project": "hal.vul", "variant": "Hal RWA",
      "soort": "zoeken",
      "zoeken": {"rij": 23, "van": 100, "tot": 1000, "nauwkeurigheid": 10, %1
                 "eis": {"grootheid": "blokkade", "minimaal_s": 1500}}})");
    const StudyRun largest =
        run({QStringLiteral("--studie"),
             study(QStringLiteral("groot.json"), load_json.arg(R"("richting": "grootste",)")),
             QStringLiteral("--opslaan"), path(QStringLiteral("groot.vul"))});
    EXPECT_EQ(largest.status, 0) << largest.err.toStdString();
    QStringList lines = largest.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString last = lines.takeLast();
    ASSERT_TRUE(last.startsWith(QStringLiteral("maximum\t"))) << last.toStdString();
    // "maximum" and its tab are again 8 characters.
    const QString answer = last.mid(8);
    // Returns the last column of the line for a value, or an empty string if the value was not
    // calculated. An answer at the upper end of 1000 would therefore fail the check one step
    // further on.
    const auto verdict = [&](double value) {
        for (const QString& line : lines)
            if (line.startsWith(QString::number(value) + QLatin1Char('\t')))
                return line.section(QLatin1Char('\t'), -1);
        return QString();
    };
    EXPECT_EQ(verdict(answer.toDouble()), QStringLiteral("ja")) << answer.toStdString();
    // One step of 10 above the largest value the requirement must already be lost, otherwise the
    // answer was not the largest.
    EXPECT_EQ(verdict(answer.toDouble() + 10), QStringLiteral("nee")) << answer.toStdString();
    Project saved;
    ASSERT_TRUE(open_project_file(saved, path(QStringLiteral("groot.vul"))));
    EXPECT_EQ(saved.rekengrid.cell(3, row::variant_name), QStringLiteral("Hal RWA (maximaal)"));
    // The values run from 100 in steps of 10 and are whole, so the cell equals the answer without
    // any change of decimal sign.
    EXPECT_EQ(saved.rekengrid.cell(3, row::power_density), answer);

    const StudyRun smallest =
        run({QStringLiteral("--studie"), study(QStringLiteral("klein.json"), load_json.arg("")),
             QStringLiteral("--opslaan"), path(QStringLiteral("klein.vul"))});
    // The value 100 meets the requirement but a larger load loses it again. The output therefore
    // gives a dash, and the boundary that was found is only named on the error stream.
    EXPECT_EQ(smallest.status, 1);
    EXPECT_TRUE(smallest.out.endsWith(QStringLiteral("\nminimum\t-\n")));
    // Every boundary, and only those: van itself and none other in this hall.
    EXPECT_TRUE(smallest.err.contains(QStringLiteral("gevonden grenzen: 100.")))
        << smallest.err.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("klein.vul"))));
}

TEST_F(StudyCommand, MapWritesItsPointsItsBoundaryAndItsReport) {
    // Three x values (2, 8 and 14) and three y values (200, 500 and 800) give nine points; with
    // the header line that makes the ten lines expected below.
    const QString file = study(QStringLiteral("kaart.json"), QStringLiteral(R"({
      "project": "hal.vul", "variant": "Hal RWA", "soort": "kaart",
      "kaart": {"x": {"rij": 12, "van": 2, "tot": 14, "stap": 6},
                "y": {"rij": 23, "van": 200, "tot": 800, "stap": 300},
                "meeschalen": [{"rij": 13, "factor": 1.5}],
                "eis": {"grootheid": "blokkade", "minimaal_s": 1200}}})"));
    const StudyRun r = run({QStringLiteral("--studie"), file, QStringLiteral("--uitvoer"),
                            path(QStringLiteral("uit")), QStringLiteral("--rapport"),
                            path(QStringLiteral("kaart.pdf"))});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    const QString kaart = read(path(QStringLiteral("uit/kaart.tsv")));
    const QStringList lines = kaart.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("x\ty\tontdekken_s\tblokkade_s\taset_s\tsprinkler_s\t"
                                       "vlamoverslag_s\tvoldoet"));
    // x-major, and every point what the same values typed into the grid give.
    const QString xy[] = {"2\t200", "2\t500",  "2\t800",  "8\t200", "8\t500",
                          "8\t800", "14\t200", "14\t500", "14\t800"};
    // The runner works on a fresh copy of hal.vul read from disk, so the expected times do not
    // pass through the study command.
    const VariantRunner runner(
        [&] {
            // These lambdas use EXPECT because ASSERT returns without a value, which does not
            // compile in a function that returns something.
            Project project;
            EXPECT_TRUE(open_project_file(project, path(QStringLiteral("hal.vul"))));
            return project;
        }(),
        1);
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(lines[i + 1].startsWith(xy[i] + QLatin1Char('\t')))
            << lines[i + 1].toStdString();
        const double x = xy[i].section(QLatin1Char('\t'), 0, 0).toDouble();
        const QString y = xy[i].section(QLatin1Char('\t'), 1, 1);
        // The inlet area is scaled by hand here, as the study does with its factor: x = 8 goes
        // with an inlet area of 12.
        const StudyResult typed = runner.run(Variation{{row::vent_area, QString::number(x)},
                                                       {row::inlet_area, QString::number(1.5 * x)},
                                                       {row::power_density, y}});
        // Sections count from 0, so after x, y and the detection time, number 3 is the blockage
        // time.
        EXPECT_EQ(lines[i + 1].section(QLatin1Char('\t'), 3, 3),
                  time_field(typed.time(StudyQuantity::blokkade)));
    }
    const QString grens = read(path(QStringLiteral("uit/grens.tsv")));
    EXPECT_TRUE(grens.startsWith(QStringLiteral("y\tx_grens\n200\t")));
    // Standard output carries only the boundary table; the points themselves go to kaart.tsv.
    EXPECT_EQ(r.out, grens);
    const QByteArray pdf = [&] {
        QFile report(path(QStringLiteral("kaart.pdf")));
        EXPECT_TRUE(report.open(QIODevice::ReadOnly));
        return report.readAll();
    }();
    EXPECT_EQ(testing::page_count(pdf), 2);
    EXPECT_TRUE(testing::page_text(pdf, 0).contains(QStringLiteral("Ontwerpkaart")));
    EXPECT_TRUE(testing::page_text(pdf, 1).contains(QStringLiteral("grens x")));

    // The same study is refused with the usage status 64 once --opslaan is added, and no project
    // may appear.
    const StudyRun saved = run({QStringLiteral("--studie"), file, QStringLiteral("--opslaan"),
                                path(QStringLiteral("na.vul"))});
    EXPECT_EQ(saved.status, 64);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("na.vul"))));
}

TEST_F(StudyCommand, SeriesBehavesAsBerekenOnTheGrownProject) {
    // The spaces around the variant name are deliberate: the name must still match, and the new
    // names must not contain them. From 12 to 13 in steps of 0.5 gives 12, 12.5 and 13, which land
    // in columns 3, 4 and 5.
    const QString file = study(QStringLiteral("reeks.json"),
                               QStringLiteral(R"({"project": "hal.vul", "variant": " Hal RWA ",
        "soort": "reeks", "reeks": {"rij": 12, "van": 12, "tot": 13, "stap": 0.5}})"));
    const StudyRun r =
        run({QStringLiteral("--studie"), file, QStringLiteral("--decimaalteken"),
             QStringLiteral("."), QStringLiteral("--opslaan"), path(QStringLiteral("reeks.vul")),
             QStringLiteral("--uitvoer"), path(QStringLiteral("uit"))});
    // The project's other variant has an input error, so the calculation stops as --bereken
    // would; the series is saved all the same.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("\n3\tHal RWA (rij 12: 12)\t")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("\n5\tHal RWA (rij 12: 13)\t")));
    EXPECT_EQ(read(path(QStringLiteral("uit/resultaten.tsv"))), r.out);
    // The project is opened with a point as decimal sign to match the option of the run, so 12.5
    // is expected in that form.
    Project saved(QLatin1Char('.'));
    ASSERT_TRUE(open_project_file(saved, path(QStringLiteral("reeks.vul"))));
    EXPECT_EQ(saved.rekengrid.cell(4, row::variant_name), QStringLiteral("Hal RWA (rij 12: 12.5)"));
    EXPECT_EQ(saved.rekengrid.cell(4, row::vent_area), QStringLiteral("12.5"));
}

TEST_F(StudyCommand, CleanSeriesIsCalculated) {
    // A project of its own is needed, because the faulty variant in hal.vul would end the run with
    // status 1.
    Project project;
    testing::set_variant(project, 1, QStringLiteral("A"));
    ASSERT_TRUE(save_project_file(project, path(QStringLiteral("schoon.vul"))));
    const QString file = study(QStringLiteral("reeks.json"),
                               QStringLiteral(R"({"project": "schoon.vul", "variant": "A",
        "soort": "reeks", "reeks": {"rij": 22, "waarden": [150, 450]}})"));
    const StudyRun r = run({QStringLiteral("--studie"), file});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The header, the base variant A and the two listed values make four lines; the new variants
    // follow the base in columns 2 and 3.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("2\tA (rij 22: 150)\tRooklaag")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("3\tA (rij 22: 450)\tRooklaag")));
}

TEST_F(StudyCommand, ProblemsGiveTheirExitStatusAndWriteNothing) {
    struct Case {
        QString json; // empty: no study file at all
        QStringList options;
        int status;
        QString message;
    };
    const QString reeks = QStringLiteral(
        R"({"project": "%1", "variant": "%2", "soort": "reeks", "reeks": {"rij": 12, "waarden": [1]}})");
    const QString ok = reeks.arg(QStringLiteral("hal.vul"), QStringLiteral("Hal RWA"));
    // Status 2 goes with a study, project, variant or report folder that cannot be found or read,
    // 1 with a base variant that has an input error, and 64 with options that are malformed or do
    // not fit the study. The last case adds no options because --opslaan is already among those
    // given to each run.
    const Case cases[] = {
        {QStringLiteral("{\n\"project\": \"hal.vul\"\n\"variant\": \"A\"}"),
         {},
         2,
         QStringLiteral("onleesbaar: regel 3: een object is niet afgesloten met }")},
        {QString(), {}, 2, QStringLiteral("kan niet worden gelezen")},
        {reeks.arg(QStringLiteral("hal.vul"), QStringLiteral("Geen")),
         {},
         2,
         QStringLiteral("de variant \"Geen\" staat niet in het project")},
        {reeks.arg(QStringLiteral("weg.vul"), QStringLiteral("A")),
         {},
         2,
         QStringLiteral("Het openen van bestand: ")},
        {reeks.arg(QStringLiteral("hal.vul"), QStringLiteral("Fout")),
         {},
         1,
         QStringLiteral("2\t3\tabc is geen getal : Haloppervlakte")},
        {ok, {QStringLiteral("--deel"), QStringLiteral("0/3")}, 64, QStringLiteral("K/N")},
        {ok,
         {QStringLiteral("--deel"), QStringLiteral("2/3")},
         64,
         QStringLiteral("alleen bij een onzekerheidsstudie")},
        {ok,
         {QStringLiteral("--rapport"), QStringLiteral("/geen/map/r.pdf")},
         2,
         QStringLiteral("De map van het rapport /geen/map/r.pdf bestaat niet")},
        {ok, {QStringLiteral("--deel"), QString()}, 64, QStringLiteral("K/N")},
        {ok, {QStringLiteral("--decimaalteken")}, 64, QStringLiteral("mist een waarde")},
        {QStringLiteral(R"({"project": "hal.vul", "variant": "Hal RWA", "soort": "onzekerheid",
            "onzekerheid": {"monsters": 10, "zaad": 1,
            "invoer": [{"rij": 23, "verdeling": "uniform", "min": 250, "max": 500}],
            "eis": {"grootheid": "aset", "minimaal_s": 1}}})"),
         {},
         64,
         QStringLiteral("--opslaan hoort niet bij een onzekerheidsstudie")},
    };
    for (const Case& c : cases) {
        const QString file = path(QStringLiteral("s.json"));
        // The cases share one file name. Without this removal the case without a study file would
        // find the one left by the case before it.
        QFile::remove(file);
        if (!c.json.isEmpty())
            study(QStringLiteral("s.json"), c.json);
        const QString output = path(QStringLiteral("uit"));
        // The options of the case come last, so that a bare --decimaalteken really ends the
        // command line and has no value after it.
        const StudyRun r =
            run(QStringList{QStringLiteral("--studie"), file, QStringLiteral("--uitvoer"), output,
                            QStringLiteral("--opslaan"), path(QStringLiteral("na.vul"))} +
                c.options);
        EXPECT_EQ(r.status, c.status) << c.json.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // Not even an empty output folder may be left behind. The folder is shared by the cases,
        // so one that slips through makes the later ones fail too.
        EXPECT_FALSE(QFile::exists(output)) << c.json.toStdString();
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("na.vul"))));
    }
    EXPECT_EQ(run({QStringLiteral("--studie")}).status, 64);
    // Merging without --uitvoer is a usage error, whatever the named folder holds.
    EXPECT_EQ(run({QStringLiteral("--samenvoegen"), path(QStringLiteral("a"))}).status, 64);
    EXPECT_TRUE(run({QStringLiteral("--help")}).out.contains(QStringLiteral("--studie")));
}

// The worked example of the manual: a series makes the fast fire, the search finds the vents.
TEST_F(StudyCommand, ManualExampleGivesItsAnswer) {
    // The examples are copied first so that the project made by the series lands in the temporary
    // folder and not among the examples. QUARVELIX_EXAMPLES_DIR must be defined by the build as a
    // string literal, since it is joined to the slash at compile time.
    for (const QString& name : {QStringLiteral("demo0.vul"), QStringLiteral("snelle_brand.json"),
                                QStringLiteral("snelle_brand_zoeken.json")})
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUARVELIX_EXAMPLES_DIR "/") + name, path(name)));
    // The fire type of "RWA 24 m2" fills its growth time; the series varies it all the same and
    // its variant has no fire type.
    const StudyRun grown =
        run({QStringLiteral("--studie"), path(QStringLiteral("snelle_brand.json")),
             QStringLiteral("--opslaan"), path(QStringLiteral("demo0_snel.vul"))});
    EXPECT_EQ(grown.status, 0) << grown.err.toStdString();
    // The first section keeps what follows the start of the row for column 5, the second cuts it
    // off at the end of that line. If the row is missing the result is empty and the next check
    // fails. The aset there is 820 - 113 = 707 s.
    const QString fast = grown.out.section(QStringLiteral("\n5\tRWA 24 m2 (rij 22: 75)\t"), 1)
                             .section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(fast.endsWith(QStringLiteral("\t113\t820\t707\t"))) << grown.out.toStdString();
    Project project;
    ASSERT_TRUE(open_project_file(project, path(QStringLiteral("demo0_snel.vul"))));
    EXPECT_EQ(project.rekengrid.cell(5, row::growth_time), QStringLiteral("75"));
    // A fire type left in the new variant would conflict with its varied growth time, so it must
    // be emptied there while column 2 keeps its own.
    EXPECT_TRUE(project.rekengrid.cell(5, row::fire_type).isEmpty());
    EXPECT_TRUE(project.rekengrid.cell(5, row::description).isEmpty());
    EXPECT_FALSE(project.rekengrid.cell(2, row::fire_type).isEmpty()) << "the base keeps it";

    const QString search = path(QStringLiteral("snelle_brand_zoeken.json"));
    const StudyRun found = run({QStringLiteral("--studie"), search});
    EXPECT_EQ(found.status, 0) << found.err.toStdString();
    // The verdict turns between two neighbouring steps: blockage comes at 899 s for 56 and at 900
    // s for 56.5.
    EXPECT_TRUE(found.out.contains(QStringLiteral("\n56\t113\t899\t786\t\t\tnee\n")));
    // The end of the output is fixed literally: twelve steps of 0.5 from 56.5 to 62, each gaining
    // one second and each meeting the requirement, and then the answer, which is the first of
    // them.
    EXPECT_TRUE(found.out.endsWith(
        QStringLiteral("\n56.5\t113\t900\t787\t\t\tja\n57\t113\t901\t788\t\t\tja\n"
                       "57.5\t113\t902\t789\t\t\tja\n58\t113\t903\t790\t\t\tja\n"
                       "58.5\t113\t904\t791\t\t\tja\n59\t113\t905\t792\t\t\tja\n"
                       "59.5\t113\t906\t793\t\t\tja\n60\t113\t907\t794\t\t\tja\n"
                       "60.5\t113\t908\t795\t\t\tja\n61\t113\t909\t796\t\t\tja\n"
                       "61.5\t113\t910\t797\t\t\tja\n62\t113\t911\t798\t\t\tja\n"
                       "minimum\t56.5\n")))
        << found.out.toStdString();
}

} // namespace
} // namespace quarvelix
