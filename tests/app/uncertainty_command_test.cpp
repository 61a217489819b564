/*
 * Runs uncertainty studies through the command line and checks that the results do not depend on
 * how the work is divided. A study is calculated in one go, or in numbered parts that each write a
 * folder, after which a merge turns those folders into the final tables and report. The tests
 * compare both routes, byte for byte for the tables and as page text for the PDF. They also check
 * that wrong options, inputs and sets of parts are refused before any output folder appears, and
 * that invalid samples are counted and listed.
 */
#include "app/command_line.hpp"

#include "cli_run.hpp"
#include "study_folder.hpp"

#include "files/project_file.hpp"
#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "model/project_fixture.hpp"
#include "reports/report_support.hpp"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quarvelix {
namespace {

// The tables that a whole run and a merge must both write with identical content. A part is not
// expected to write monsters.tsv.
const QStringList result_files = {QStringLiteral("monsters.tsv"),
                                  QStringLiteral("samenvatting.tsv"), QStringLiteral("kans.tsv"),
                                  QStringLiteral("gevoeligheid.tsv"), QStringLiteral("banden.tsv")};

// A vented hall with the growth time, heat release density and vent area uncertain.
const QString study_json = QStringLiteral(R"({"project": "hal.vul", "variant": "Hal RWA",
  "soort": "onzekerheid",
  "onzekerheid": {"monsters": %1, "zaad": %2,
    "invoer": [{"rij": 22, "verdeling": "driehoek", "min": 75, "modus": 150, "max": 600},
               {"rij": 23, "verdeling": "uniform", "min": 250, "max": 500},
               {"rij": 12, "verdeling": "normaal", "gemiddelde": 12, "sd": 3, "min": 1}],
    "eis": {"grootheid": "aset", "minimaal_s": 400}}})");

using CommandRun = testing::CliRun;

// Adds no variants of its own, so hal.vul holds only "Hal RWA" here and no faulty variant can
// influence the exit status.
class UncertaintyCommand : public testing::StudyFolder {
protected:
    static CommandRun run(const QStringList& arguments) { return testing::run(arguments); }

    // Calculates one part, given as K/N, into a folder below the temporary one. The decimal sign
    // is left at its default, which the tests use to mix separators between parts.
    CommandRun run_part(const QString& file, const QString& part, const QString& folder) const {
        return run({QStringLiteral("--studie"), file, QStringLiteral("--deel"), part,
                    QStringLiteral("--uitvoer"), path(folder)});
    }

    // Returns raw bytes, so that a difference in decimal sign or line ending shows up in a
    // comparison. A file that cannot be opened gives a marker text, which differs from the content
    // of a real table.
    static QByteArray read(const QString& file_path) {
        QFile file(file_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ontbreekt>");
    }
};

TEST_F(UncertaintyCommand, ThreeUnevenPartsMergeIntoTheFilesOfOneRun) {
    // The first arg fills %1, the number of samples, and the second fills %2, the seed. Since 40 =
    // 3 x 13 + 1, the parts cannot be equal, and the first one gets the extra sample.
    const QString file = study(QStringLiteral("o.json"), study_json.arg(40).arg(6068));
    // This run uses a comma while the parts below use the default or a point. The equal files at
    // the end show that the option does not reach the tables.
    const CommandRun whole =
        run({QStringLiteral("--studie"), file, QStringLiteral("--uitvoer"),
             path(QStringLiteral("heel")), QStringLiteral("--decimaalteken"), QStringLiteral(",")});
    ASSERT_EQ(whole.status, 0) << whole.err.toStdString();
    EXPECT_TRUE(whole.err.isEmpty()) << whole.err.toStdString();
    EXPECT_TRUE(whole.out.startsWith(QStringLiteral("De eis wordt gehaald in ")))
        << whole.out.toStdString();
    EXPECT_TRUE(whole.out.contains(QStringLiteral(" van de 40 geldige monsters: ")));
    EXPECT_TRUE(whole.out.contains(QStringLiteral(" % (95 %: "))) << whole.out.toStdString();

    // 14, 13 and 13 samples, the last run with a point as separator.
    for (const QString& part : {QStringLiteral("1/3"), QStringLiteral("2/3")})
        EXPECT_EQ(run_part(file, part, QStringLiteral("deel") + part.left(1)).status, 0);
    const CommandRun third =
        run({QStringLiteral("--studie"), file, QStringLiteral("--deel"), QStringLiteral("3/3"),
             QStringLiteral("--uitvoer"), path(QStringLiteral("deel3")),
             QStringLiteral("--decimaalteken"), QStringLiteral(".")});
    ASSERT_EQ(third.status, 0) << third.err.toStdString();
    // A part reports only how many samples it calculated and where it wrote them; the verdict on
    // the requirement needs all samples.
    EXPECT_EQ(third.out, QStringLiteral("Deel 3/3: 13 monsters gerekend, geschreven in %1\n")
                             .arg(path(QStringLiteral("deel3"))));
    // The table of samples belongs to the whole study and is made by the merge, so it must be
    // absent from the folder of a part.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("deel3/monsters.tsv"))));

    // The folders are deliberately given out of order, 3, 1, 2: the merge has to put the samples
    // in order by itself.
    const CommandRun merged = run({QStringLiteral("--samenvoegen"), path(QStringLiteral("deel3")),
                                   path(QStringLiteral("deel1")), path(QStringLiteral("deel2")),
                                   QStringLiteral("--uitvoer"), path(QStringLiteral("samen"))});
    ASSERT_EQ(merged.status, 0) << merged.err.toStdString();
    EXPECT_EQ(merged.out, whole.out);
    for (const QString& name : result_files) {
        const QByteArray one = read(path(QStringLiteral("heel/") + name));
        EXPECT_EQ(read(path(QStringLiteral("samen/") + name)), one) << name.toStdString();
        // Two files that are both missing would compare as equal, because read gives the same
        // marker for each. Asking for a header and at least one row rules that out.
        EXPECT_GE(one.count('\n'), 2) << name.toStdString();
    }
    // The input columns follow the order in the study, 22, 23, 12, and are not sorted by row
    // number.
    EXPECT_TRUE(read(path(QStringLiteral("heel/monsters.tsv")))
                    .startsWith("monster\trij22\trij23\trij12\tontdekken_s\tblokkade_s\taset_s\t"
                                "sprinkler_s\tvlamoverslag_s\tvoldoet\n1\t"));
}

// The pages without their print date, which moves with the clock.
QString report_text(const QByteArray& pdf, int page) {
    // The pattern matches two, two and four digits with dashes, followed by a time, and each match
    // on the page is removed. Pages count from 0.
    return testing::page_text(pdf, page).remove(
        QRegularExpression(QStringLiteral("\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d")));
}

TEST_F(UncertaintyCommand, TheReportOfMergedPartsIsTheReportOfOneRun) {
    // Two parts of a study with 12 samples are enough here, since the uneven division is covered
    // by the test above.
    const QString file = study(QStringLiteral("o.json"), study_json.arg(12).arg(6068));
    // A whole run may ask for a report alone; no output folder is given.
    const CommandRun whole = run({QStringLiteral("--studie"), file, QStringLiteral("--rapport"),
                                  path(QStringLiteral("heel.pdf"))});
    ASSERT_EQ(whole.status, 0) << whole.err.toStdString();
    for (const QString& part : {QStringLiteral("1/2"), QStringLiteral("2/2")})
        ASSERT_EQ(run_part(file, part, QStringLiteral("deel") + part.left(1)).status, 0);
    const CommandRun merged = run({QStringLiteral("--samenvoegen"), path(QStringLiteral("deel1")),
                                   path(QStringLiteral("deel2")), QStringLiteral("--uitvoer"),
                                   path(QStringLiteral("samen")), QStringLiteral("--rapport"),
                                   path(QStringLiteral("samen.pdf"))});
    ASSERT_EQ(merged.status, 0) << merged.err.toStdString();

    const QByteArray one = read(path(QStringLiteral("heel.pdf")));
    const QByteArray parts = read(path(QStringLiteral("samen.pdf")));
    // The page counts are asserted before the loop so that it never asks for a page that does not
    // exist.
    ASSERT_EQ(testing::page_count(one), 3);
    ASSERT_EQ(testing::page_count(parts), 3);
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(report_text(parts, page), report_text(one, page)) << page;
    // The text of the uniform input has to run straight on into "rij 12", the next input. That
    // shows that no unused parameters, such as a mean or sd, are printed after its bounds. The
    // normal input likewise shows its min but no max, because the study gives none.
    const QString first = report_text(one, 0);
    // Each input with the parameters its distribution uses, and nothing else.
    EXPECT_TRUE(first.contains(QStringLiteral("uniform, min 250, max 500 rij 12")))
        << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("driehoek, min 75, modus 150, max 600")));
    EXPECT_TRUE(first.contains(QStringLiteral("normaal, gemiddelde 12, sd 3, min 1")));
    EXPECT_TRUE(first.contains(QStringLiteral("12 monsters (Latin hypercube), zaad 6068")));
    EXPECT_TRUE(first.contains(QStringLiteral("basisvariant \"Hal RWA\"")));
    EXPECT_TRUE(first.contains(QStringLiteral("niet bereikt")));

    // A part has no whole results to report on.
    EXPECT_EQ(run({QStringLiteral("--studie"), file, QStringLiteral("--deel"),
                   QStringLiteral("1/2"), QStringLiteral("--uitvoer"), path(QStringLiteral("d")),
                   QStringLiteral("--rapport"), path(QStringLiteral("d.pdf"))})
                  .status,
              64);
}

TEST_F(UncertaintyCommand, BoundsTheGridRefusesAreRefusedBeforeAnySample) {
    // As a triangle -600, 150, 600 is in order, so the refusal must come from the check on row 22
    // of the grid and not from the check on the distribution. The replaced text has to stay
    // literally equal to that in study_json: if it no longer matches, nothing is replaced and the
    // run is not refused.
    const QString file = study(QStringLiteral("o.json"),
                               study_json.arg(8).arg(3).replace(
                                   QStringLiteral(R"("min": 75, "modus": 150, "max": 600)"),
                                   QStringLiteral(R"("min": -600, "modus": 150, "max": 600)")));
    const CommandRun r = run({QStringLiteral("--studie"), file, QStringLiteral("--uitvoer"),
                              path(QStringLiteral("uit"))});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("onleesbaar: Rij 22, waarde -600: ")))
        << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("uit"))));
}

TEST_F(UncertaintyCommand, AnOutputFolderThatIsAFileIsRefusedBeforeAnySample) {
    const QString file = study(QStringLiteral("o.json"), study_json.arg(12).arg(6068));
    // Opening for writing creates an empty file. Its name is then used as the parent of the output
    // folder, which therefore cannot be created.
    QFile blocker(path(QStringLiteral("bezet")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const CommandRun r = run({QStringLiteral("--studie"), file, QStringLiteral("--uitvoer"),
                              path(QStringLiteral("bezet/uit"))});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("is een bestand"))) << r.err.toStdString();
    // Without a summary on standard output it is clear that the run stopped before it had results.
    EXPECT_TRUE(r.out.isEmpty());
}

TEST_F(UncertaintyCommand, BadInputGivesItsExitStatusAndWritesNothing) {
    const QString good = study(QStringLiteral("goed.json"), study_json.arg(6).arg(1));
    // Builds a study that differs from the good one only in its inputs and, if asked, its number
    // of samples, so that a refusal can be traced to that one change.
    const auto with = [&](const QString& invoer, int monsters = 6) {
        QString json = study_json.arg(monsters).arg(1);
        // The part from the key "invoer" up to the key "eis" is cut out and replaced. Both keys
        // must therefore stay in study_json in this order, and the new text has to end with the
        // comma that separates it from the requirement.
        const qsizetype from = json.indexOf(QStringLiteral("\"invoer\""));
        const qsizetype to = json.indexOf(QStringLiteral("\"eis\""));
        return json.replace(from, to - from, QStringLiteral("\"invoer\": [") + invoer + "],\n");
    };
    // A valid input, used alone to test the number of samples and twice in one list to test a
    // repeated row.
    const QString uniform =
        QStringLiteral(R"({"rij": 23, "verdeling": "uniform", "min": 250, "max": 500})");
    struct Case {
        QString json; // empty: the good study
        QStringList options;
        int status;
        QString message;
    };
    // A part K/N needs two plain whole numbers with K from 1 to N: 0/3, 4/3, 1/0, signs, spaces
    // and extra slashes are all refused with 64. Faults in the study itself give 2. The sample
    // counts 1 and 100001 lie just outside the allowed 2 to 100000. In the normal case the bounds
    // 50 to 60 are at least fifty standard deviations from the mean of 0, so no probability is
    // left to draw from.
    const Case cases[] = {
        {{}, {QStringLiteral("--deel"), QStringLiteral("0/3")}, 64, QStringLiteral("K/N")},
        {{}, {QStringLiteral("--deel"), QStringLiteral("4/3")}, 64, QStringLiteral("K/N")},
        {{}, {QStringLiteral("--deel"), QStringLiteral("1/0")}, 64, QStringLiteral("K/N")},
        {{}, {QStringLiteral("--deel"), QStringLiteral("1/")}, 64, QStringLiteral("K/N")},
        {{}, {QStringLiteral("--deel"), QStringLiteral("/3")}, 64, QStringLiteral("K/N")},
        {{}, {QStringLiteral("--deel"), QStringLiteral("-1/3")}, 64, QStringLiteral("K/N")},
        {{}, {QStringLiteral("--deel"), QStringLiteral("1/3/3")}, 64, QStringLiteral("K/N")},
        {{}, {QStringLiteral("--deel"), QStringLiteral("a/3")}, 64, QStringLiteral("K/N")},
        {{}, {QStringLiteral("--deel"), QStringLiteral("1 /3")}, 64, QStringLiteral("K/N")},
        {{}, {QStringLiteral("--deel")}, 64, QStringLiteral("mist een waarde")},
        {{},
         {QStringLiteral("--opslaan"), QStringLiteral("x.vul")},
         64,
         QStringLiteral("--opslaan hoort niet bij een onzekerheidsstudie")},
        {with(uniform, 1),
         {},
         2,
         QStringLiteral(
             "Het aantal monsters moet een geheel getal van 2 tot en met 100000 zijn (nu 1)")},
        {with(uniform, 0),
         {},
         2,
         QStringLiteral(
             "Het aantal monsters moet een geheel getal van 2 tot en met 100000 zijn (nu 0)")},
        {with(uniform, 100001), {}, 2, QStringLiteral("monsters")},
        {with(uniform + "," + uniform), {}, 2, QStringLiteral("rij 23 staat meer dan eens")},
        {with(QStringLiteral(R"({"rij": 23, "verdeling": "uniform", "min": 500, "max": 250})")),
         {},
         2,
         QStringLiteral("Rij 23: min (500) is groter dan max (250)")},
        {with(QStringLiteral(R"({"rij": 12, "verdeling": "normaal", "gemiddelde": 12, "sd": 0})")),
         {},
         2,
         QStringLiteral("Rij 12: sd moet groter dan 0 zijn (nu 0)")},
        {with(QStringLiteral(
             R"({"rij": 22, "verdeling": "driehoek", "min": 75, "modus": 50, "max": 600})")),
         {},
         2,
         QStringLiteral("Rij 22: modus (50) ligt niet tussen min (75) en max (600)")},
        {with(QStringLiteral(
             R"({"rij": 12, "verdeling": "normaal", "gemiddelde": 0, "sd": 1, "min": 50, "max": 60})")),
         {},
         2,
         QStringLiteral("laat van de normale verdeling geen kans over")},
        {with(QStringLiteral(R"({"rij": 7, "verdeling": "uniform", "min": 1, "max": 2})")),
         {},
         2,
         QStringLiteral("7")},
    };
    const QString output = path(QStringLiteral("uit"));
    for (const Case& c : cases) {
        // An empty json selects the good study, so that in those cases only the options can cause
        // the refusal.
        const QString file = c.json.isEmpty() ? good : study(QStringLiteral("s.json"), c.json);
        // The options of the case go last, which leaves the bare --deel at the end of the command
        // line without a value.
        const CommandRun r =
            run(QStringList{QStringLiteral("--studie"), file, QStringLiteral("--uitvoer"), output} +
                c.options);
        EXPECT_EQ(r.status, c.status)
            << c.options.join(' ').toStdString() << c.json.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(output)) << c.json.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    // The part itself is valid here, but without --uitvoer there is no folder to write it to, and
    // that is a usage error.
    EXPECT_EQ(
        run({QStringLiteral("--studie"), good, QStringLiteral("--deel"), QStringLiteral("1/2")})
            .status,
        64);
}

TEST_F(UncertaintyCommand, MergeRefusesMissingRepeatedAndForeignParts) {
    // The two studies differ only in their seed, 11 against 12.
    const QString file = study(QStringLiteral("o.json"), study_json.arg(7).arg(11));
    const QString other = study(QStringLiteral("ander.json"), study_json.arg(7).arg(12));
    for (const QString& part :
         {QStringLiteral("1/3"), QStringLiteral("2/3"), QStringLiteral("3/3")})
        ASSERT_EQ(run_part(file, part, QStringLiteral("d") + part.left(1)).status, 0);
    // The foreign folder is also part 3 of 3, so its number completes the set and only its origin
    // can give it away.
    ASSERT_EQ(run_part(other, QStringLiteral("3/3"), QStringLiteral("ander3")).status, 0);
    const QString d1 = path(QStringLiteral("d1"));
    const QString d2 = path(QStringLiteral("d2"));
    const QString d3 = path(QStringLiteral("d3"));
    const QString foreign = path(QStringLiteral("ander3"));
    struct Case {
        QStringList parts;
        int status;
        // For a missing part this is its number, because there is no folder to name; for a
        // repeated, foreign or absent folder it is the path, so that the user can see which
        // argument to change.
        QString named; // the message names this part or number
    };
    // Parts that do not form one complete set give 2, while naming no parts at all is a usage
    // error with 64.
    const Case cases[] = {
        {{d1, d2}, 2, QStringLiteral("3/3")},
        {{d1, d2, d2, d3}, 2, d2},
        {{d1, d2, foreign}, 2, foreign},
        {{d1, d2, path(QStringLiteral("weg"))}, 2, path(QStringLiteral("weg"))},
        {{}, 64, QStringLiteral("--samenvoegen vraagt")},
    };
    const QString output = path(QStringLiteral("samen"));
    for (const Case& c : cases) {
        const CommandRun r = run(QStringList{QStringLiteral("--samenvoegen")} + c.parts +
                                 QStringList{QStringLiteral("--uitvoer"), output});
        EXPECT_EQ(r.status, c.status) << c.parts.join(' ').toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.named)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(output)) << r.err.toStdString();
    }
    EXPECT_EQ(run({QStringLiteral("--samenvoegen"), d1, d2, d3}).status, 64);
    // The same folders and the same output path now succeed, which shows that the refusals above
    // came from the combination and left the parts intact. This has to follow the loop, which
    // expects the output folder to be absent.
    EXPECT_EQ(
        run({QStringLiteral("--samenvoegen"), d1, d2, d3, QStringLiteral("--uitvoer"), output})
            .status,
        0);
}

TEST_F(UncertaintyCommand, InvalidSamplesAreListedAndReported) {
    // Growth times below 10 s fail their field check; an unbounded normal input reaches them.
    const QString file =
        study(QStringLiteral("o.json"),
              study_json.arg(8).arg(3).replace(
                  QStringLiteral(R"("verdeling": "driehoek", "min": 75, "modus": 150, "max": 600)"),
                  QStringLiteral(R"("verdeling": "normaal", "gemiddelde": 20, "sd": 60)")));
    // With a mean of 20 and an sd of 60, the limit of 10 lies only a sixth of an sd below the
    // mean. About 43 percent of the distribution is under it, so several of the 8 samples are
    // invalid.
    const CommandRun r = run({QStringLiteral("--studie"), file, QStringLiteral("--uitvoer"),
                              path(QStringLiteral("uit"))});
    // Invalid samples do not stop the study: the tables are still written and read below, but the
    // status becomes 1.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral(" van de 8 monsters zijn ongeldig")))
        << r.err.toStdString();
    const QList<QByteArray> lines = read(path(QStringLiteral("uit/monsters.tsv"))).split('\n');
    int invalid = 0;
    for (const QByteArray& line : lines)
        invalid += line.endsWith("\t\t\t\tongeldig") ? 1 : 0;
    EXPECT_GT(invalid, 0);
    // The number in the message must equal the number of rows marked in the table, so it is
    // compared with the count and not with a fixed figure.
    EXPECT_TRUE(r.err.startsWith(QString::number(invalid) + QStringLiteral(" van de 8")))
        << r.err.toStdString();
}

TEST_F(UncertaintyCommand, HelpNamesTheUncertaintyOptions) {
    const QString help = run({QStringLiteral("--help")}).out;
    // The help is matched literally, including the two option forms K/N and MAP [MAP ...], so a
    // change in its wording needs a change here. The texts are plain ASCII, as QLatin1String
    // requires of a char pointer here.
    for (const char* text : {"--deel K/N", "--samenvoegen MAP [MAP ...] --uitvoer MAP",
                             "banden.tsv (banden op 1 cm en 0,1 graad C)"})
        EXPECT_TRUE(help.contains(QLatin1String(text))) << text;
}

} // namespace
} // namespace quarvelix
