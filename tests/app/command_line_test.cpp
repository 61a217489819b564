/*
 * Drives the command line inside the test process and checks what a user or script would see: the
 * exit status, standard output, standard error and the files left on disk. A test typically saves
 * a small project into its own temporary folder, passes arguments to `run`, which captures both
 * streams, and then reads the written files back. The statuses pinned here are 0 for a clean
 * calculation, 1 for calculation errors or an output that cannot be saved, 2 for a project that
 * cannot be opened and 64 for wrong arguments. The last tests use the example projects to compare
 * the report with the series, and one worker with two.
 */
#include "app/command_line.hpp"

#include "cli_run.hpp"

#include "files/project_file.hpp"
#include "input/numbers.hpp"
#include "input/text_file.hpp"
#include "model/project_fixture.hpp"
#include "reports/report_support.hpp"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

namespace quarvelix {
namespace {

using testing::CliRun;
using testing::read_utf8;
using testing::run;

// Every file under `folder` by its path relative to the folder, with its bytes.
QMap<QString, QByteArray> files_under(const QString& folder) {
    // A QMap keeps its keys sorted, so the key lists of two folders can be compared directly,
    // whatever order the iterator visits the files in.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // Relative keys let the same file in two different folders match. A file that cannot be
        // opened still gets an entry, with a marker as its content, so that it does not drop out
        // of the comparison.
        files[QDir(folder).relativeFilePath(file.fileName())] =
            file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<onleesbaar>");
    }
    return files;
}

// GoogleTest builds a new fixture for each test, so the tests share no files and can reuse names
// such as `hal.vul`.
class CommandLine : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works with paths in a
    // folder that was not created.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Only joins the names; neither the file nor its parent folders are created. Tests for a
    // missing folder rely on that.
    QString path(const QString& name) const { return dir.filePath(name); }

    // Lets `fill` edit a default project, saves it and returns the full path for the command line.
    // A failed save is recorded with EXPECT because ASSERT cannot be used in a function that
    // returns a value; the test then goes on with the path.
    QString save_project(const QString& name, const std::function<void(Project&)>& fill) {
        Project project;
        fill(project);
        EXPECT_TRUE(save_project_file(project, path(name)));
        return path(name);
    }

    // Deleted with all its contents when the fixture is destroyed, after each test.
    QTemporaryDir dir;
};

TEST_F(CommandLine, UsageAndVersion) {
    const CliRun help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--bereken PROJECT.vul")));
    EXPECT_EQ(run({QStringLiteral("--versie")}).out, QStringLiteral("Quarvelix R27c\n"));
    // In order: an unknown option, a command without its project, a decimal sign that is not
    // accepted and an option without its value. The test does not create `a.vul`, so status 64
    // instead of 2 also shows that the arguments are judged before the project is opened.
    for (const QStringList& wrong :
         {QStringList{QStringLiteral("--onbekend")}, QStringList{QStringLiteral("--bereken")},
          QStringList{QStringLiteral("--bereken"), QStringLiteral("a.vul"),
                      QStringLiteral("--decimaalteken"), QStringLiteral(";")},
          QStringList{QStringLiteral("--bereken"), QStringLiteral("a.vul"),
                      QStringLiteral("--uitvoer")}}) {
        const CliRun r = run(wrong);
        EXPECT_EQ(r.status, 64) << wrong.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
}

TEST_F(CommandLine, ProjectThatCannotBeOpenedStillGetsTheTextFiles) {
    const QString missing = path(QStringLiteral("bestaat-niet.vul"));
    const CliRun r = run({QStringLiteral("--bereken"), missing, QStringLiteral("--uitvoer"),
                          path(QStringLiteral("uit"))});
    EXPECT_EQ(r.status, 2);
    // The header row is printed even without a single result, so a reader of the table finds the
    // same columns after a failure.
    EXPECT_EQ(r.out, QStringLiteral("kolom\tnaam\trij31\trij32\trij33\trij34\trij35\trij45\t"
                                    "rij50\trij51\trij52\trij53\n"));
    // The fixed line stays whole; the reason follows on a line of its own.
    EXPECT_TRUE(r.err.contains(QStringLiteral("Het openen van bestand: ") + missing +
                               QStringLiteral(" is mislukt\nReden: bestand bestaat niet\n")));
    // The message file holds just the fixed line; the reason that follows it on standard error is
    // left out here.
    EXPECT_EQ(read_utf8(path(QStringLiteral("uit/meldingen.txt"))),
              QStringLiteral("Het openen van bestand: ") + missing +
                  QStringLiteral(" is mislukt\n"));
    // A project that does not open is a message, not a calculation error, so the error table has
    // its header and no rows.
    EXPECT_EQ(read_utf8(path(QStringLiteral("uit/fouten.tsv"))),
              QStringLiteral("kolom\trij\tomschrijving\ttabel\n"));
    EXPECT_TRUE(read_utf8(path(QStringLiteral("uit/resultaten.tsv")))
                    .startsWith(QStringLiteral("kolom\tnaam\trij31")));
}

// An event that does not happen in the calculated time is an empty field, never the engine's
// far-away instant (row 45 once read 16666666' 40"(= 1000000000 s) without sprinklers).
TEST_F(CommandLine, EventsThatDoNotHappenAreEmptyFields) {
    const QString project = save_project(QStringLiteral("hal.vul"), [](Project& p) {
        testing::set_variant(p, 1, QStringLiteral("Zonder sprinkler"));
        testing::set_variant(p, 2, QStringLiteral("Met sprinkler"),
                             {{row::sprinkler, QStringLiteral("ja")}});
    });
    const CliRun r = run({QStringLiteral("--bereken"), project, QStringLiteral("--decimaalteken"),
                          QStringLiteral(".")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The header and two variants. SkipEmptyParts drops the empty piece after the final line
    // break, which would otherwise count as a fourth line.
    ASSERT_EQ(lines.size(), 3);
    // Positions in a tab-separated result line: `kolom` is 0, `naam` is 1 and rows 31 to 35 take 2
    // to 6, which puts row 45 at 7 and row 53 at 11, the last of the 12 fields.
    enum Field { rij45 = 7, rij50, rij51, rij52, rij53 };
    const QStringList without = lines[1].split(QLatin1Char('\t'));
    // This split keeps empty parts, so events that did not happen still count as fields and the
    // positions above stay valid.
    ASSERT_EQ(without.size(), 12);
    EXPECT_EQ(without[rij45], QString()) << "no sprinklers: no activation";
    EXPECT_EQ(without[rij53], QString()) << "no adjacent room: no flashover";
    for (const int f : {rij50, rij51, rij52}) {
        bool number = false;
        // `toInt` gives 0 for text that is not a number, and 0 would pass this limit. The check of
        // `number` on the next line is what rejects an empty field.
        EXPECT_LT(without[f].toInt(&number), 5940) << f;
        EXPECT_TRUE(number) << f;
    }
    const QStringList with = lines[2].split(QLatin1Char('\t'));
    ASSERT_EQ(with.size(), 12);
    EXPECT_TRUE(with[rij45].endsWith(QStringLiteral(" s)"))) << with[rij45].toStdString();
    EXPECT_FALSE(with[rij45].contains(QStringLiteral("1000000000")));
}

TEST_F(CommandLine, CalculatesWritesTheOutputFilesAndSaves) {
    const QString project = save_project(QStringLiteral("hal.vul"), [](Project& p) {
        // The tab in the name would split the line into an extra field; the results below are
        // expected to show it as a space, "Hal A".
        testing::set_variant(p, 1, QStringLiteral("Hal\tA"));
        // Column 2 stays empty on purpose: results and series files must carry the column number
        // of the grid, 1 and 3, not a running count.
        testing::set_variant(p, 3, QStringLiteral("Hal C"),
                             {{row::detection, QStringLiteral("nee")}});
    });
    // The folder `uit` does not exist yet; the command has to create it for `--uitvoer`.
    const CliRun r = run({QStringLiteral("--bereken"), project, QStringLiteral("--uitvoer"),
                          path(QStringLiteral("uit")), QStringLiteral("--opslaan"),
                          path(QStringLiteral("na.vul")), QStringLiteral("--decimaalteken"),
                          QStringLiteral(".")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    const QString results = read_utf8(path(QStringLiteral("uit/resultaten.tsv")));
    EXPECT_EQ(results, r.out);
    const QStringList lines = results.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0],
              QStringLiteral("kolom\tnaam\trij31\trij32\trij33\trij34\trij35\trij45\trij50\t"
                             "rij51\trij52\trij53"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1\tHal A\tRooklaag\t")));
    EXPECT_EQ(lines[2].split(QLatin1Char('\t')).size(), 12);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("3\tHal C\tRooklaag")));

    const QStringList series = read_utf8(path(QStringLiteral("uit/reeks_3.tsv")))
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One header and a sample for each second from 0 up to and including 1800, which makes 1801.
    // Sample n is therefore at index n + 1, and the last one, at 1800 s, reads 30 minutes.
    ASSERT_EQ(series.size(), 1 + 1801);
    EXPECT_TRUE(series[0].startsWith(QStringLiteral("sample\ttijd_s\ttijd_min\tQ_MW")));
    EXPECT_TRUE(series[1].startsWith(QStringLiteral("0\t0\t0\t")));
    EXPECT_TRUE(series[1801].startsWith(QStringLiteral("1800\t1800\t30\t")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("uit/reeks_2.tsv"))));
    // `read_utf8` returns a marker text for a file it cannot open, so equality with an empty
    // string proves that the file was written and has no messages.
    EXPECT_EQ(read_utf8(path(QStringLiteral("uit/meldingen.txt"))), QString());

    Project saved;
    ASSERT_TRUE(open_project_file(saved, path(QStringLiteral("na.vul"))));
    // The saved project holds the same text as the `rij31` field of the results line for this
    // column.
    EXPECT_EQ(saved.rekengrid.cell(1, row::layer_marker), QStringLiteral("Rooklaag"));
}

TEST_F(CommandLine, ErrorLinesGiveStatusOneAndGoToStandardError) {
    const QString project = save_project(QStringLiteral("fout.vul"), [](Project& p) {
        testing::set_variant(p, 1, QStringLiteral("A"),
                             {{row::hall_area, QStringLiteral("40000")}});
    });
    const CliRun r =
        run({QStringLiteral("--bereken"), project, QStringLiteral("--uitvoer"),
             path(QStringLiteral("uit")), QStringLiteral("--decimaalteken"), QStringLiteral(",")});
    EXPECT_EQ(r.status, 1);
    // The fields are column, row, description and table. The area of 40000 exceeds the limit of
    // 30000, which is printed as "30000,0" because the run asks for a decimal comma.
    const QString line =
        QStringLiteral("1\t3\t40000 is te groot (> 30000,0) : Haloppervlakte  : variant : A\t0\n");
    // Standard error gets the bare error line, whereas `fouten.tsv` puts its header above the same
    // line.
    EXPECT_EQ(r.err, line);
    EXPECT_EQ(read_utf8(path(QStringLiteral("uit/fouten.tsv"))),
              QStringLiteral("kolom\trij\tomschrijving\ttabel\n") + line);
}

TEST_F(CommandLine, FailedSaveIsReportedWithStatusOne) {
    const QString project = save_project(QStringLiteral("hal.vul"), [](Project& p) {
        testing::set_variant(p, 1, QStringLiteral("A"));
    });
    // Unlike the folder for `--uitvoer`, the parent folder of a file to save is not created, so
    // the save has to fail.
    const QString target = path(QStringLiteral("geen-map/uit.vul"));
    const CliRun r =
        run({QStringLiteral("--bereken"), project, QStringLiteral("--opslaan"), target});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Het opslaan van bestand: ") + target +
                               QStringLiteral(" is mislukt\nReden: map bestaat niet\n")));
}

TEST_F(CommandLine, StepFileLiesNextToTheProject) {
    const QString project = save_project(QStringLiteral("hal.ontwerp.vul"), [](Project& p) {
        testing::set_variant(p, 1, QStringLiteral(" A1 "));
    });
    const CliRun r = run({QStringLiteral("--bereken"), project, QStringLiteral("--stapbestand"),
                          QStringLiteral("--decimaalteken"), QStringLiteral(",")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The name is made of the project name up to its first dot and the variant name without its
    // outer spaces: `hal.ontwerp.vul` and " A1 " give `hal_A1.txt`.
    QFile file(path(QStringLiteral("hal_A1.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = decode_lines(file.readAll());
    // A header, a first line at 0,001 minutes and 1200 more lines up to 20,000 minutes, so one for
    // each second. The last line is at index 1200 + 1.
    ASSERT_EQ(lines.size(), 1 + 1 + 1200);
    EXPECT_TRUE(lines[0].startsWith(
        QStringLiteral("#tijd [min]\tQbrand [MW] \trookvrij [m]\tRtemp [ºC]\t")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("0,001\t")));
    EXPECT_TRUE(lines[1200 + 1].startsWith(QStringLiteral("20,000\t")));
    EXPECT_TRUE(lines[2].endsWith(QLatin1Char('\t')));
}

TEST_F(CommandLine, ReportAndTextExportAreWrittenAfterTheCalculation) {
    const QString project = save_project(QStringLiteral("hal.vul"), [](Project& p) {
        testing::set_variant(p, 1, QStringLiteral("A"));
        testing::set_variant(p, 2, QStringLiteral("B"));
    });
    // The reference run without the extra options: asking for a report and a text export must not
    // change either output stream.
    const CliRun plain = run({QStringLiteral("--bereken"), project});
    const QString report = path(QStringLiteral("rapport.pdf"));
    const QString text = path(QStringLiteral("uit.txt"));
    const CliRun r = run({QStringLiteral("--bereken"), project, QStringLiteral("--rapport"), report,
                          QStringLiteral("--tekst"), text});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, plain.out);
    EXPECT_EQ(r.err, plain.err);

    QFile pdf_file(report);
    ASSERT_TRUE(pdf_file.open(QIODevice::ReadOnly));
    const QByteArray pdf = pdf_file.readAll();
    // Each variant's page is followed by its sections.
    ASSERT_EQ(testing::page_count(pdf), 5);
    EXPECT_TRUE(testing::page_text(pdf, 0).contains(QStringLiteral("Pag: 1/5")));
    EXPECT_TRUE(testing::page_text(pdf, 2).contains(QStringLiteral("Doorsnede van de hal: A")));
    EXPECT_TRUE(testing::page_text(pdf, 3).contains(QStringLiteral("Variant: B")));
    // Its charts are drawn from its series: the legend names the variant under each chart.
    const QString page = testing::page_text(pdf, 3);
    EXPECT_TRUE(page.contains(QStringLiteral("Rookvrije laag")));
    EXPECT_TRUE(page.contains(QStringLiteral("Rooklaag temperatuur")));
    // Only words whose centre lies in the rectangle around the charts are collected, so an "A" or
    // "B" elsewhere on the page does not count. Two times "B" means one legend for each of the two
    // charts, and no "A" means that the series of the other variant did not end up on this page.
    QStringList legend;
    for (const testing::PdfWord& word : testing::pdf_words(pdf, 3))
        if (QRectF(10, 20, 240, 100).contains(word.box.center()) &&
            (word.text == QStringLiteral("A") || word.text == QStringLiteral("B")))
            legend.append(word.text);
    EXPECT_EQ(legend, (QStringList{QStringLiteral("B"), QStringLiteral("B")}));
    EXPECT_TRUE(testing::page_text(pdf, 4).contains(QStringLiteral("Doorsnede van de hal: B")));

    QFile text_file(text);
    ASSERT_TRUE(text_file.open(QIODevice::ReadOnly));
    const QByteArray bytes = text_file.readAll();
    EXPECT_TRUE(bytes.contains("\r\n"));
    const QStringList lines = decode_lines(bytes);
    EXPECT_TRUE(lines.contains(QStringLiteral("Variant\tA")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Variant\tB")));
}

TEST_F(CommandLine, TheReportNamesTheProjectByItsAbsolutePathAndItsDateOnDisk) {
    const QString project = save_project(QStringLiteral("hal.vul"), [](Project& p) {
        testing::set_variant(p, 1, QStringLiteral("A"));
    });
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Set after the project was saved, since writing the file would replace this time. Day and
    // month differ, so a report that swaps them fails the check on the date below.
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 2, 3), QTime(4, 5)),
                                 QFileDevice::FileModificationTime));
    file.close();
    const QString before = QDir::currentPath();
    // The project and the report are passed as bare file names, which only resolve when the
    // temporary folder is the current one.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const CliRun r = run({QStringLiteral("--bereken"), QStringLiteral("hal.vul"),
                          QStringLiteral("--rapport"), QStringLiteral("rapport.pdf")});
    // The current folder belongs to the whole process. It is restored before the first check after
    // the run, so a failing ASSERT cannot leave later tests in a folder that is about to be
    // deleted.
    QDir::setCurrent(before);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    QFile pdf_file(path(QStringLiteral("rapport.pdf")));
    ASSERT_TRUE(pdf_file.open(QIODevice::ReadOnly));
    const QByteArray pdf = pdf_file.readAll();
    const auto words = testing::pdf_words(pdf, 0);
    // The command was given just `hal.vul`, so finding the full path shows that the report
    // resolved it itself.
    EXPECT_TRUE(testing::find_word(words, QFileInfo(project).absoluteFilePath(), 10));
    EXPECT_TRUE(
        testing::page_text(pdf, 0).contains(QStringLiteral("Bestandsdatum : 03-02-2026 04:05")))
        << testing::page_text(pdf, 0).toStdString();
}

TEST_F(CommandLine, AReportOrTextExportThatCannotBeWrittenGivesStatusOneAndNoFile) {
    const QString project = save_project(QStringLiteral("hal.vul"), [](Project& p) {
        testing::set_variant(p, 1, QStringLiteral("A"));
    });
    for (const QString& option : {QStringLiteral("--rapport"), QStringLiteral("--tekst")}) {
        const QString target = path(QStringLiteral("geen-map/uit"));
        const CliRun r = run({QStringLiteral("--bereken"), project, option, target});
        EXPECT_EQ(r.status, 1) << option.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("Het opslaan van bestand: ") + target +
                                   QStringLiteral(" is mislukt\nReden: map bestaat niet\n")))
            << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(target));
    }
    // The project must be the only file left in the folder after both failed runs, so no partial
    // or temporary output remains beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("hal.vul")});
}

TEST_F(CommandLine, UsageNamesTheReportAndTheTextExport) {
    const CliRun help = run({QStringLiteral("--help")});
    EXPECT_TRUE(help.out.contains(QStringLiteral("--rapport RAPPORT.pdf")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("--tekst UIT.txt")));
    const CliRun missing = run(
        {QStringLiteral("--bereken"), path(QStringLiteral("x.vul")), QStringLiteral("--tekst")});
    EXPECT_EQ(missing.status, 64);
}

// Variant names from a hostile project file must not steer the step files out of its folder.
TEST_F(CommandLine, StepFileNamesFromTheProjectStayInItsFolder) {
    // Two levels deep, so that a step file that climbs out of its folder still lands where the
    // listings below can see it. Used unchanged, the first name would give
    // `a/b/hal_x/../../y.txt`, which is `a/y.txt`.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("a/b"))));
    const QString project = save_project(QStringLiteral("a/b/hal.vul"), [](Project& p) {
        testing::set_variant(p, 1, QStringLiteral("x/../../y"));
        testing::set_variant(p, 2, QStringLiteral("..\\..\\z"));
    });
    const CliRun r = run({QStringLiteral("--bereken"), project, QStringLiteral("--stapbestand")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // Both kinds of slash become an underscore and the dots stay, so "x/../../y" turns into the
    // single file name part `x_.._.._y`.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("a/b/hal_x_.._.._y.txt"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("a/b/hal_.._.._z.txt"))));
    // Files and folders are both listed, so anything written outside `a/b` shows up as an extra
    // entry here or in the listing of `a`.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("a")});
    EXPECT_EQ(QDir(path(QStringLiteral("a"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("b")});
}

// The report of the demo project: every variant's page is followed by its sections, each
// labelled with the time, the smoke-free height and the layer temperature of its series.
TEST_F(CommandLine, DemoReportShowsEveryVariantInSectionAtItsCalculatedHeight) {
    const QString project = path(QStringLiteral("demo0.vul"));
    // Works on a copy, so that the example itself stays untouched.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARVELIX_EXAMPLES_DIR "/demo0.vul"), project));
    const QString report = path(QStringLiteral("rapport.pdf"));
    const QString folder = path(QStringLiteral("uit"));
    const CliRun r = run({QStringLiteral("--bereken"), project, QStringLiteral("--rapport"), report,
                          QStringLiteral("--uitvoer"), folder, QStringLiteral("--decimaalteken"),
                          QStringLiteral(".")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QFile pdf_file(report);
    ASSERT_TRUE(pdf_file.open(QIODevice::ReadOnly));
    const QByteArray pdf = pdf_file.readAll();
    // Drops the header row, so that index v is the v-th variant, in the order in which the report
    // is expected to show them.
    const QStringList results = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1);
    ASSERT_EQ(results.size(), 4);
    ASSERT_EQ(testing::page_count(pdf), 1 + 2 * 4);
    // Variant v has its own page at 1 + 2v and its sections at 2 + 2v. For the last one, v = 3,
    // these are pages 7 and 8 of the 9, counted from 0.
    for (int v = 0; v < 4; ++v) {
        const QStringList fields = results[v].split(QLatin1Char('\t'));
        const QString name = fields[1];
        const QString detection = fields[8]; // row 50, whole seconds
        const QString page = testing::page_text(pdf, 2 + 2 * v);
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(
            testing::page_text(pdf, 1 + 2 * v).contains(QStringLiteral("Variant: ") + name));
        EXPECT_TRUE(page.contains(QStringLiteral("Doorsnede van de hal: ") + name));
        EXPECT_TRUE(
            page.contains(QStringLiteral("Ontdekken (t = ") + detection + QStringLiteral(" s)")));
        // The label at detection: the series of reeks_<kolom>.tsv at that second.
        const QStringList series =
            testing::read_utf8(folder + QStringLiteral("/reeks_%1.tsv").arg(fields[0]))
                .split(QLatin1Char('\n'));
        // Index 0 is the header and the samples are one second apart, so second s is at index 1 +
        // s: detection at 90 s would be read from index 91.
        const QStringList values = series[1 + detection.toInt()].split(QLatin1Char('\t'));
        const QString label =
            QStringLiteral("t = %1 s rookvrije hoogte %2 m rooklaag %3 \u00b0C")
                .arg(detection, format_fixed(values[4].toDouble(), 2, QLatin1Char('.')),
                     format_fixed(values[5].toDouble(), 0, QLatin1Char('.')));
        EXPECT_TRUE(page.contains(label)) << label.toStdString() << " in " << page.toStdString();
        // The moments in the sections differ by variant: at least one of these two captions must
        // be there, whether or not the escape route gets blocked.
        EXPECT_TRUE(page.contains(QStringLiteral("Blokkade vluchtweg")) ||
                    page.contains(QStringLiteral("Einde berekening")));
    }
}

// The calculate command through the program's own parallel loops, on one worker and on two:
// every file it writes is the same, byte for byte. The examples carry adjacent spaces,
// sprinklers and smoke exhaust.
TEST_F(CommandLine, ParallelBatchIsBitIdenticalToSerial) {
    const QDir examples(QStringLiteral(QUARVELIX_EXAMPLES_DIR));
    const QStringList projects = examples.entryList({QStringLiteral("*.vul")}, QDir::Files);
    ASSERT_FALSE(projects.isEmpty());
    for (const QString& name : projects) {
        SCOPED_TRACE(name.toStdString());
        std::array<QMap<QString, QByteArray>, 2> written;
        std::array<CliRun, 2> runs;
        for (const unsigned workers : {1u, 2u}) {
            // Each worker count gets its own folder, such as `demo0.vul-1` and `demo0.vul-2`, so
            // the second run cannot overwrite or pick up files of the first. Inside it the project
            // has the same name both times, which keeps the names of the step files equal.
            const QString folder = path(QStringLiteral("%1-%2").arg(name).arg(workers));
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString project = folder + QStringLiteral("/project.vul");
            ASSERT_TRUE(QFile::copy(examples.filePath(name), project));
            // A reference, so that the run and the replacement in its error text below both change
            // the stored result; 1 worker goes to index 0 and 2 workers to index 1.
            CliRun& r = runs[workers - 1];
            r = run({QStringLiteral("--bereken"), project, QStringLiteral("--uitvoer"),
                     folder + QStringLiteral("/uit"), QStringLiteral("--opslaan"),
                     folder + QStringLiteral("/na.vul"), QStringLiteral("--tekst"),
                     folder + QStringLiteral("/uit.txt"), QStringLiteral("--stapbestand")},
                    workers);
            // Messages can contain full paths, and the two folders differ in their last character.
            // Without this replacement the error texts would differ even if both runs did the
            // same.
            r.err.replace(folder, QStringLiteral("MAP"));
            written[workers - 1] = files_under(folder);
        }
        // The status only has to be equal, not 0, so an example that reports errors can take part
        // as well.
        EXPECT_EQ(runs[0].status, runs[1].status);
        EXPECT_EQ(runs[0].out, runs[1].out);
        EXPECT_EQ(runs[0].err, runs[1].err);
        // Has to be checked apart from the contents: `operator[]` of a QMap adds an empty value
        // for a missing key, so an empty file that only the first run wrote would otherwise seem
        // equal.
        EXPECT_EQ(written[0].keys(), written[1].keys());
        const QStringList names = written[0].keys();
        // Two runs that write no series or step files would also be identical. These two checks
        // make sure that there is something to compare.
        EXPECT_FALSE(
            names.filter(QRegularExpression(QStringLiteral("^uit/reeks_\\d+\\.tsv$"))).isEmpty());
        EXPECT_FALSE(
            names.filter(QRegularExpression(QStringLiteral("^project_.+\\.txt$"))).isEmpty());
        // Compared inside EXPECT_TRUE, so a difference reports the file name instead of printing
        // both complete files, as EXPECT_EQ would.
        for (const QString& file : written[0].keys())
            EXPECT_TRUE(written[0][file] == written[1][file]) << file.toStdString();
    }
}

} // namespace
} // namespace quarvelix
