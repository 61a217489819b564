// ontvluchting.tsv of --bereken: the example project against a hand calculation, and what a
// project without evacuation data or with data that cannot be used gets.
#include "cli_run.hpp"

#include "files/project_file.hpp"
#include "model/project_fixture.hpp"
#include "reports/report_support.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quarvelix {
namespace {

using testing::CliRun;
using testing::read_utf8;
using testing::run;

// Checks the escape table in three ways: against a stored hand calculation, in the PDF report, and
// through small projects built by the fixture whose evacuation data is complete, absent or
// unusable. Those projects go through save_hall, which writes a project file, and calculate, which
// runs the command on it and leaves its tables in the folder "uit". The tests read these tables by
// position, so the order of the 14 columns in this header is what their field indices rely on.
const QString escape_header =
    QStringLiteral("kolom\tnaam\tdetectie_s\talarm_s\treactie_p1_s\treactie_p99_s\tlopen_eerste_s\t"
                   "lopen_laatste_s\tdoorstroming_s\trset_s\taset_s\tmarge_s\tbepalend\tvoldoet\n");

// GoogleTest builds a new fixture for each test, so each one works in its own temporary folder,
// removed with the fixture.
class EscapeCommand : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Two variants in the hall, the second with a fire that grows twice as fast, and the
    // third with an input error.
    QString save_hall(const std::optional<EvacuationData>& evacuation) const {
        Project project;
        testing::set_variant(project, 1, QStringLiteral("Traag"));
        testing::set_variant(project, 2, QStringLiteral("Snel"),
                             {{row::growth_time, QStringLiteral("150")}});
        testing::set_variant(project, 3, QStringLiteral("Fout"),
                             {{row::hall_height, QStringLiteral("-4")}});
        // Evacuation data belongs to the project and not to a variant. Passing nullopt saves a
        // project without it.
        project.evacuation.set(evacuation);
        const QString file = path(QStringLiteral("hal.vul"));
        EXPECT_TRUE(save_project_file(project, file));
        return file;
    }
    // The decimal point is fixed here because the tests build expected numbers with
    // QString::number, which writes a point in any locale. A second call in the same test writes
    // to the same "uit" folder, so read the first run's files before calling again.
    CliRun calculate(const QString& project) const {
        return run({QStringLiteral("--bereken"), project, QStringLiteral("--uitvoer"),
                    path(QStringLiteral("uit")), QStringLiteral("--decimaalteken"),
                    QStringLiteral(".")});
    }

    QTemporaryDir dir;
};

// The expected file was worked out by hand from the formulas and the example's resultaten.tsv.
TEST_F(EscapeCommand, ExampleProjectMatchesTheHandCalculation) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("examples")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARVELIX_EXAMPLES_DIR "/ontvluchting.vul"),
                            path(QStringLiteral("examples/ontvluchting.vul"))));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // Restores the working directory before the fixture deletes the folder the test moved into.
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });

    const CliRun result =
        run({QStringLiteral("--bereken"), QStringLiteral("examples/ontvluchting.vul"),
             QStringLiteral("--uitvoer"), QStringLiteral("uit")});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.err, QString());
    EXPECT_EQ(
        read_utf8(path(QStringLiteral("uit/ontvluchting.tsv"))),
        read_utf8(QStringLiteral(QUARVELIX_SOURCE_DIR "/tests/app/expected/ontvluchting.tsv")));
    // Standard output stays the results table.
    EXPECT_EQ(result.out, read_utf8(path(QStringLiteral("uit/resultaten.tsv"))));
}

// The report of the example: the page "Ontvluchting" right after the overview, its table in the
// window's texts of the hand-calculated ontvluchting.tsv, with the run's decimal comma.
TEST_F(EscapeCommand, ExampleReportHasTheEscapePageAfterTheOverview) {
    const QString project = path(QStringLiteral("ontvluchting.vul"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARVELIX_EXAMPLES_DIR "/ontvluchting.vul"), project));
    const QString report = path(QStringLiteral("rapport.pdf"));
    const CliRun result = run({QStringLiteral("--bereken"), project, QStringLiteral("--rapport"),
                               report, QStringLiteral("--decimaalteken"), QStringLiteral(",")});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();

    const int pages = testing::page_count(pdf);
    // The minimum is 10 pages: one overview, at least one escape page and two for each of the four
    // variants. It also guarantees that escape_pages below is at least 1.
    ASSERT_GE(pages, 1 + 1 + 4 * 2) << "overview, escape page, a page and sections per variant";
    // Any page above the minimum is counted as an escape page: 10 pages give 1, 11 give 2. If a
    // variant grew to three pages, this sum would have to change too.
    const int escape_pages = pages - 1 - 4 * 2;
    EXPECT_FALSE(testing::page_text(pdf, 0).contains(QStringLiteral("Ontvluchting")));
    // Page indices count from 0, so the escape pages are 1 to escape_pages and the first variant
    // follows them. The printed page number is the index plus 1.
    EXPECT_TRUE(testing::page_text(pdf, 1 + escape_pages)
                    .contains(QStringLiteral("Variant: Brand in passage")));
    QString escape;
    for (int page = 1; page <= escape_pages; ++page) {
        // Printed lines, read on across line breaks: a table row stays one line.
        const QString text =
            testing::page_lines(pdf, page).replace(QLatin1Char('\n'), QLatin1Char(' '));
        EXPECT_TRUE(text.contains(QStringLiteral("Ontvluchting")));
        EXPECT_TRUE(text.contains(QStringLiteral("Pag: %1/%2").arg(page + 1).arg(pages)));
        // The added space keeps the last word of one page apart from the first word of the next.
        escape += text + QLatin1Char(' ');
    }
    // Worked out per exit: the main entrance has 3.6 - 2 x 0.20 = 3.20 m, times 1.3 = 4.16
    // persons/s, but is left out. The others give 1.17 + 0.78 + 1.01 = 2.96, and 800 / 2.96 =
    // 270.3 s. The queue bound of 305.3 s exceeds the walking bound of 300.0 s, so it decides.
    // Neighbouring literals without a comma between them form one expected text.
    for (const char* expected : {
             "Methode hydraulisch",
             "Aantal personen 800",
             "Grootste uitgang vervalt ja",
             "Hoofdingang passage doorgang 3,6 0,20 3,20 1,3 4,16 nee: de grootste uitgang vervalt",
             "Nooddeur oost dubbele deur 1,2 0,15 0,90 1,3 1,17 ja",
             "Nooddeur west enkele deur 0,9 0,15 0,60 1,3 0,78 ja",
             "Trappenhuis parkeerdek trap 1,3 0,15 1,00 1,01 1,01 ja",
             "Beschikbare capaciteit: 2,96 personen/s (zonder Hoofdingang passage); "
             "doorstroomtijd 800 / 2,96 = 270,3 s.",
             "Wachtrij: 30 + 5,0 + 270,3 = 305,3 s; lopen: 240 + 60,0 = 300,0 s; bepalend: "
             "wachtrij.",
             "SFPE Handbook",
         })
        EXPECT_TRUE(escape.contains(QString::fromUtf8(expected)))
            << expected << "\n in: " << escape.toStdString();

    // The hand calculation's fields as the table shows them: pre-movement and walk of the bound
    // that decides.
    const QStringList lines =
        read_utf8(QStringLiteral(QUARVELIX_SOURCE_DIR "/tests/app/expected/ontvluchting.tsv"))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .mid(1);
    ASSERT_EQ(lines.size(), 4);
    for (const QString& line : lines) {
        // Empty fields are kept in this split, so the indices below stay equal to the column
        // numbers of the header.
        const QStringList f = line.split(QLatin1Char('\t'));
        // When the queue decides, the report row shows the first percentile and the shortest walk
        // (fields 4 and 6). Otherwise it shows the 99th percentile and the longest walk (5 and 7).
        const bool queue = f[12] == QStringLiteral("wachtrij");
        const QString row =
            QStringList{
                f[1],  f[2],  f[3], queue ? f[4] : f[5], queue ? f[6] : f[7], f[8], f[9], f[10],
                f[11], f[12], f[13]}
                .join(QLatin1Char(' '))
                .replace(QLatin1Char('.'), QLatin1Char(','));
        EXPECT_TRUE(escape.contains(row)) << row.toStdString() << "\n in: " << escape.toStdString();
    }
}

TEST_F(EscapeCommand, ProjectWithoutEvacuationDataGetsNoEscapeTable) {
    const CliRun result = calculate(save_hall(std::nullopt));
    EXPECT_EQ(result.status, 1) << "the third variant has an input error";
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("uit/ontvluchting.tsv"))));
    // Evacuation errors end in the field 2, as DataThatCannotBeUsedGivesErrorLines shows. The
    // input error of the third variant may be listed, but no line may end that way.
    EXPECT_FALSE(
        read_utf8(path(QStringLiteral("uit/fouten.tsv"))).contains(QStringLiteral("\t2\n")));
}

TEST_F(EscapeCommand, EveryVariantGetsALineAndOnlyResultsGiveAnRset) {
    EvacuationData data;
    data.occupants = 450; // 100 s through 4.5 persons/s
    data.alarm_delay_s = 30;
    data.pre_movement_p1_s = 20;
    // This value lies exactly halfway between two tenths and is exact in binary, so the expected
    // "60.3" fixes that halves round up in the table.
    data.pre_movement_p99_s = 60.25;
    data.distance_short_m = 10;
    data.distance_long_m = 50;
    data.exits = {{QStringLiteral("Passage"), 2.0, ExitKind::doorgang}};
    const CliRun result = calculate(save_hall(data));
    EXPECT_EQ(result.status, 1) << "the third variant has an input error";

    const QStringList results = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList lines = read_utf8(path(QStringLiteral("uit/ontvluchting.tsv")))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The header and one line for each of the three variants, including the one that fails.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0] + QLatin1Char('\n'), escape_header);
    for (int variant = 1; variant <= 2; ++variant) {
        const QStringList calculated = results[variant].split(QLatin1Char('\t'));
        // Detection and ASET are taken from the results table of the same run, so a change in the
        // fire calculation does not break this test. Index 0 of results is the header, which makes
        // the variant number the line index.
        const int detection = calculated[8].toInt(); // rij50
        const int aset = calculated[10].toInt();     // rij52
        // Alarm delay plus the queue bound 20 + 10 + 100 = 130 s, which exceeds the walking bound
        // 60.25 + 50 = 110.25 s and therefore decides. A detection at 60 s would give an RSET of
        // 220 s.
        const double rset = detection + 30 + (20 + 10 + 100.0);
        // ASET counts from detection: the margin runs to the blockage of the route.
        const double margin = detection + aset - rset;
        const QStringList fields = lines[variant].split(QLatin1Char('\t'));
        // A margin of exactly 0 still counts as "ja".
        EXPECT_EQ(fields, (QStringList{QString::number(variant), calculated[1],
                                       QString::number(detection), "30.0", "20.0", "60.3", "10.0",
                                       "50.0", "100.0", QString::number(rset, 'f', 1),
                                       QString::number(aset), QString::number(margin, 'f', 1),
                                       "wachtrij", margin >= 0 ? "ja" : "nee"}));
    }
    // The evacuation inputs and the flow time are the same for each variant, so they are filled in
    // here too. The trailing tabs keep the line at 14 fields.
    EXPECT_EQ(lines[3], QStringLiteral("3\tFout\t\t30.0\t20.0\t60.3\t10.0\t50.0\t100.0\t\t\t\t\t"))
        << "a variant without results has no RSET and no verdict";
}

TEST_F(EscapeCommand, DataThatCannotBeUsedGivesErrorLines) {
    // The number of occupants is left out, while the pre-movement times, the long distance and the
    // exit are filled in.
    EvacuationData data;
    data.pre_movement_p1_s = 20;
    data.pre_movement_p99_s = 60;
    data.distance_long_m = 50;
    data.exits = {{QStringLiteral("Passage"), 2.0, ExitKind::doorgang}};
    const CliRun result = calculate(save_hall(data));
    EXPECT_EQ(result.status, 1);
    const QString error_line =
        QStringLiteral("0\t0\tHet aantal personen ontbreekt (personen)\t2\n");
    // The evacuation error comes last in the file, after the input error of the third variant, and
    // the same line goes to standard error.
    EXPECT_TRUE(read_utf8(path(QStringLiteral("uit/fouten.tsv"))).endsWith(error_line));
    EXPECT_TRUE(result.err.contains(error_line));
    const QStringList lines = read_utf8(path(QStringLiteral("uit/ontvluchting.tsv")))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    const QStringList first = lines[1].split(QLatin1Char('\t'));
    ASSERT_EQ(first.size(), 14);
    EXPECT_FALSE(first[2].isEmpty()) << "the variant's own detection time still exists";
    // Fields 3 to 9, alarm delay to RSET, are blank even though pre-movement times were given:
    // unusable data empties the whole evacuation part. ASET in field 10 comes from the fire
    // calculation and stays, while margin, deciding bound and verdict go blank.
    EXPECT_EQ(first.mid(3, 7), QStringList(7, QString()));
    EXPECT_FALSE(first[10].isEmpty());
    EXPECT_EQ(first.mid(11), QStringList(3, QString()));
}

TEST_F(EscapeCommand, SectionProblemsAreMessagesAndTheProjectStillCalculates) {
    const QString clean = save_hall(std::nullopt);
    // This run must come before the append, since both runs read the same project file.
    const CliRun without = calculate(clean);
    QFile file(clean);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("[ontvluchting]\r\npersonen=veel\r\n");
    // Closing flushes the added section to disk before the second run reads it.
    file.close();
    const CliRun with = calculate(clean);
    EXPECT_EQ(with.out, without.out);
    // The third variant's input error already gives status 1, so the effect of the section shows
    // in the message files below.
    EXPECT_EQ(with.status, 1);
    const QString message = QStringLiteral("Ontvluchting in ") + clean + QStringLiteral(", regel ");
    const QString meldingen = read_utf8(path(QStringLiteral("uit/meldingen.txt")));
    EXPECT_TRUE(meldingen.startsWith(message)) << meldingen.toStdString();
    EXPECT_TRUE(meldingen.contains(QStringLiteral(": 'veel' is geen geheel getal\n")));
    // The unreadable "veel" leaves the number of occupants unset, so the project ends in the same
    // error as one that never gave it.
    EXPECT_TRUE(read_utf8(path(QStringLiteral("uit/fouten.tsv")))
                    .contains(QStringLiteral("Het aantal personen ontbreekt")));
}

} // namespace
} // namespace quarvelix
