// Figure files: numbering, the 3 : 2 proportion, the file itself and the figure command.
#include "reports/figure_files.hpp"
#include "reports/pdf_file.hpp"
#include "reports/report_assembly.hpp"
#include "reports/report_support.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace quarvelix {
namespace {

using testing::page_text;
using testing::pdf_words;
using testing::titled_chart;

// Makes an empty file, and would empty one that already exists. A failed ASSERT here ends only
// this helper: the test is marked as failed but runs on.
void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Each test gets a new fixture and with it an empty folder of its own, so numbering starts at 0001
// unless the test puts files there first. QTemporaryDir removes the folder with its contents when
// the fixture is destroyed.
class FigureFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

TEST_F(FigureFiles, NumberPartsOfMatchingNames) {
    const QString project = path(QStringLiteral("hal.vul"));
    // No number and number 0 are different answers: hal_.pdf is a figure of the project with an
    // empty number and gives 0, while a name that does not fit gives nothing. The whole base name
    // has to match, so halle_ and my_hal_ are not figures of hal. The extension may be in
    // capitals.
    const std::vector<std::pair<QString, std::optional<int>>> cases = {
        {QStringLiteral("hal_0001.pdf"), 1},
        {QStringLiteral("hal_0003.pdf"), 3},
        {QStringLiteral("hal_.pdf"), 0},
        {QStringLiteral("hal_12.PDF"), 12},
        {QStringLiteral("hal_kopie.pdf"), std::nullopt}, // renamed by hand: not a number
        {QStringLiteral("hal_0001.txt"), std::nullopt},
        {QStringLiteral("my_hal_0002.pdf"), std::nullopt},
        {QStringLiteral("hal.pdf"), std::nullopt},
        {QStringLiteral("halle_0009.pdf"), std::nullopt},
    };
    for (const auto& [name, number] : cases)
        EXPECT_EQ(figure_number(name, project), number) << name.toStdString();
}

TEST_F(FigureFiles, NextNumberFollowsTheLargestAndSkipsWhatIsNoNumber) {
    // The next number is the largest one found plus 1. An empty folder gives 0001, and so does
    // hal_.pdf, which counts as 0. With 0001 and 0003 present the result is 0004: the gap at 0002
    // is not filled, and my_hal_0009.pdf does not count for hal.
    const QString project = path(QStringLiteral("hal.vul"));
    EXPECT_EQ(next_figure_path(project), path(QStringLiteral("hal_0001.pdf")));
    touch(path(QStringLiteral("hal_.pdf")));
    EXPECT_EQ(next_figure_path(project), path(QStringLiteral("hal_0001.pdf")));
    for (const char* name : {"hal_0001.pdf", "hal_0003.pdf", "hal_kopie.pdf", "my_hal_0009.pdf"})
        touch(path(QString::fromLatin1(name)));
    EXPECT_EQ(next_figure_path(project), path(QStringLiteral("hal_0004.pdf")));

    // The underscore inside the project name does not disturb the numbering.
    touch(path(QStringLiteral("my_hal_0002.pdf")));
    // my_hal_0009.pdf from the loop above is the largest for this project, hence 0010.
    EXPECT_EQ(next_figure_path(path(QStringLiteral("my_hal.vul"))),
              path(QStringLiteral("my_hal_0010.pdf")));
}

TEST(FigureBase, OnlyTheFileNameLosesItsExtension) {
    // Only the part from the last dot goes, and only when that dot is in the file name:
    // hal.ontwerp.vul keeps .ontwerp, and the dot in the folder /d.x is left alone.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("/d/hal.vul"), QStringLiteral("/d/hal")},
        {QStringLiteral("/d/hal.ontwerp.vul"), QStringLiteral("/d/hal.ontwerp")},
        {QStringLiteral("/d.x/hal"), QStringLiteral("/d.x/hal")},
        {QStringLiteral("C:\\data\\hal.vul"), QStringLiteral("C:\\data\\hal")},
        {QString(), QString()},
    };
    for (const auto& [project, base] : cases)
        EXPECT_EQ(figure_base(project), base) << project.toStdString();
    // Without a project path the base is empty and just the underscore and the number remain.
    EXPECT_EQ(next_figure_path(QString()), QStringLiteral("_0001.pdf"));
}

TEST(FigureProportion, ChartIsShrunkToThreeByTwo) {
    // One side is kept and the other shrinks, never grows. 1200 x 686 is too wide: 686 x 3 / 2 =
    // 1029. 800 x 686 is too tall: 800 x 2 / 3 = 533.3, which becomes 533. A size that is already
    // 3 : 2 comes back unchanged.
    const std::vector<std::pair<QSize, QSize>> cases = {
        {{1200, 686}, {1029, 686}},
        {{800, 686}, {800, 533}},
        {{900, 600}, {900, 600}},
        {{950, 700}, {950, 633}},
    };
    for (const auto& [size, expected] : cases)
        EXPECT_EQ(three_by_two(size), expected) << size.width() << "x" << size.height();
}

TEST_F(FigureFiles, WritesTheChartAsShownWithTheHeaderAndTheStatusSteps) {
    ReportHeader header{path(QStringLiteral("hal.vul")),
                        QDateTime(QDate(2026, 1, 2), QTime(3, 4)),
                        QStringLiteral("R27c"),
                        QStringLiteral("Naam"),
                        QStringLiteral("Omschrijving"),
                        {},
                        false};
    const ChartPicture chart = titled_chart(QStringLiteral("Titelregel"), {800, 686});
    RecordingMessages messages;
    QStringList status;
    const QString written = write_figure_file(
        chart, header, messages, [&](const QString& text) { status.append(text); }, false);

    const QString expected = path(QStringLiteral("hal_0001.pdf"));
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(messages.shown.isEmpty());
    // The whole list is compared, so the order of the steps counts as well as their text: the name
    // is chosen first, then announced, printed and reported as saved.
    EXPECT_EQ(status, (QStringList{QStringLiteral("bestandsnaam maken..."),
                                   QStringLiteral("printbestand = ") + expected,
                                   QStringLiteral("printbestand = ") + expected +
                                       QStringLiteral(" printen..."),
                                   expected + QStringLiteral(" opgeslagen...")}));

    QFile file(expected);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_EQ(testing::page_count(pdf), 1);
    const QString text = page_text(pdf, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("Quarvelix: R27c")));
    EXPECT_TRUE(text.contains(QStringLiteral("Bestandsdatum : 02-01-2026 03:04")));
    // A figure is a single page of its own: it carries the program version and the file date, but
    // no page number and no project name, although the header passed in holds a name.
    EXPECT_FALSE(text.contains(QStringLiteral("Pag:")));
    EXPECT_FALSE(text.contains(QStringLiteral("Naam")));
    // The picture fills 10 to 285 mm below the header: its title stands at its top.
    const auto label = testing::find_word(pdf_words(pdf, 0), QStringLiteral("Titelregel"));
    // Stops the test when the title is missing, before label is dereferenced below.
    ASSERT_TRUE(label) << text.toStdString();
    EXPECT_GT(label->box.left(), 10);
    EXPECT_LT(label->box.right(), 285);
    EXPECT_LT(label->box.top(), 30);

    // The next figure gets the next number.
    status.clear();
    // The first figure is still in the folder, and that alone moves the number on. The status
    // function is left empty here, so writing a figure has to work without one.
    EXPECT_EQ(write_figure_file(chart, header, messages, {}, true),
              path(QStringLiteral("hal_0002.pdf")));
}

// The chart is laid out at its size brought to 3 : 2 before it fills the page: a taller chart
// prints as the same figure, a chart of 3 : 2 as it is.
TEST_F(FigureFiles, TheChartIsLaidOutAtThreeByTwo) {
    ReportHeader header{
        path(QStringLiteral("hal.vul")), {}, QStringLiteral("R27c"), {}, {}, {}, false};
    RecordingMessages messages;
    // Every call writes a file with the next number and returns its page drawn as an image, so the
    // comparisons below are about what is seen, not about the bytes of the files.
    const auto figure = [&](QSize pixels) {
        const QString written = write_figure_file(titled_chart(QStringLiteral("Titel"), pixels),
                                                  header, messages, {}, false);
        QFile file(written);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << written.toStdString();
        return render_pdf_page(file.readAll(), 0, 50);
    };
    const QImage tall = figure({800, 686});
    // Two null images compare equal, so without this check a failed rendering could make the next
    // comparison succeed.
    ASSERT_FALSE(tall.isNull());
    // 800 x 686 is brought to 800 x 533 before layout and must give the same picture as a chart
    // that starts at that size.
    EXPECT_TRUE(tall == figure({800, 533}));
    // The counter-check: 900 x 600 has the same proportion but is laid out at another size, so its
    // picture differs. It shows that the comparison can tell two figures apart.
    EXPECT_FALSE(tall == figure({900, 600}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(FigureFiles, ShowPdfAddsTheOpeningStep) {
    ReportHeader header{
        path(QStringLiteral("hal.vul")), {}, QStringLiteral("R27c"), {}, {}, {}, false};
    const ChartPicture chart = titled_chart(QStringLiteral("Titelregel"));
    RecordingMessages messages;
    QStringList status;
    write_figure_file(
        chart, header, messages, [&](const QString& text) { status.append(text); }, true);
    // The last argument, true here, asks for the PDF to be opened, which is reported after the
    // file was saved.
    EXPECT_EQ(status.last(), path(QStringLiteral("hal_0001.pdf")) + QStringLiteral(" openen..."));
}

TEST_F(FigureFiles, AFigureThatCannotBeWrittenSaysSoAndLeavesNothing) {
    // This folder is never made, so the project path points into a folder that does not exist and
    // writing the figure fails.
    const QString folder = path(QStringLiteral("weg"));
    ReportHeader header{
        folder + QStringLiteral("/hal.vul"), {}, QStringLiteral("R27c"), {}, {}, {}, false};
    const ChartPicture chart = titled_chart(QStringLiteral("Titelregel"));
    RecordingMessages messages;
    QStringList status;
    EXPECT_TRUE(
        write_figure_file(
            chart, header, messages, [&](const QString& text) { status.append(text); }, true)
            .isEmpty());
    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral("Het opslaan van bestand: ") + folder +
                          QStringLiteral("/hal_0001.pdf is mislukt\nReden: map bestaat niet")});
    // The status line must not claim a saved file after the failure, even though the steps before
    // it were reported.
    EXPECT_FALSE(status.last().endsWith(QStringLiteral("opgeslagen...")));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(FigureFiles, AfterNumber9999AnOlderFigureIsNotOverwritten) {
    // After 9999 the four digits start again at 0000. That file exists too, so the figure is
    // refused with a message and an empty path is returned.
    touch(path(QStringLiteral("hal_9999.pdf")));
    touch(path(QStringLiteral("hal_0000.pdf")));
    ReportHeader header{
        path(QStringLiteral("hal.vul")), {}, QStringLiteral("R27c"), {}, {}, {}, false};
    RecordingMessages messages;
    EXPECT_TRUE(
        write_figure_file(titled_chart(QStringLiteral("Titelregel")), header, messages, {}, false)
            .isEmpty());
    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral("Grafiekbestand ") + path(QStringLiteral("hal_0000.pdf")) +
                          QStringLiteral(" bestaat al; de grafiek is niet opgeslagen")});
    // The file was made empty, so a size of 0 shows that nothing was written into it.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("hal_0000.pdf"))).size(), 0);
}

// A calculate command whose results are in at once: `step` plays the calculation.
std::function<void(std::function<void()>)> calculating(std::function<void()> step) {
    // The step runs before the continuation, and both run inside the call. A step can therefore
    // change the project, for example set an input error, and the figure command sees that when it
    // goes on.
    return [step = std::move(step)](std::function<void()> then) {
        step();
        then();
    };
}

QString written(const FigureCommand& command) {
    // Tells a command that never reported back apart from one that reported an empty path, which
    // means that it stopped without a file. The callback refers to this local variable, so it has
    // to run before export_chart_figure returns; calculating takes care of that.
    QString path = QStringLiteral("(nog niet)");
    export_chart_figure(command, [&](const QString& written_path) { path = written_path; });
    return path;
}

// The escape timeline goes into the same numbered files as the charts, laid out at 3 : 2 too.
TEST_F(FigureFiles, TheEscapeTimelineIsWrittenLikeAChart) {
    // An existing figure of the project counts for the timeline too, so it becomes number 0004.
    touch(path(QStringLiteral("hal_0003.pdf")));
    ReportHeader header{
        path(QStringLiteral("hal.vul")), {}, QStringLiteral("R27c"), {}, {}, {}, false};
    // The parts add up to 60 + 30 + 90 + 120 = 300 s, well before the 500 s of the first bar.
    // Those of the second come to 330 s, past its 250 s, which puts the words for a failing
    // variant on the page.
    TimelineBar passing{QStringLiteral("Ruim"), {60, 30, 90, 120}, 500.0, true};
    TimelineBar failing{QStringLiteral("Krap"), {90, 30, 90, 120}, 250.0, false};
    RecordingMessages messages;
    const auto figure = [&](QSize pixels) {
        const QString written = write_timeline_figure_file(
            {{passing, failing}, pixels, QLatin1Char(',')}, header, messages, {}, false);
        QFile file(written);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << written.toStdString();
        return file.readAll();
    };
    const QByteArray pdf = figure({900, 600});
    EXPECT_EQ(testing::page_count(pdf), 1);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("hal_0004.pdf"))));
    const QString text = page_text(pdf, 0);
    for (const char* word : {"Quarvelix: R27c", "Ruim", "Krap", "Detectie", "Alarmering", "Reactie",
                             "Vluchten", "ASET", "Voldoet niet"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << " in " << text.toStdString();
    // 900 x 800 is too tall and shrinks to 900 x 600, so both calls have to draw the same page,
    // each in a new file.
    EXPECT_TRUE(render_pdf_page(figure({900, 800}), 0, 50) ==
                render_pdf_page(figure({900, 600}), 0, 50));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(FigureFiles, FigureCommandStopsOnInputErrorsBeforeAndAfterTheCalculation) {
    Project project;
    project.state.project_path = path(QStringLiteral("hal.vul"));
    RecordingMessages messages;
    QStringList titles;
    int calculated = 0;
    int pictures = 0;
    // The callbacks count or record their calls, which lets the test see how far each of the three
    // runs below gets before it stops.
    FigureCommand command{project,
                          [&] {
                              ++pictures;
                              return titled_chart(QStringLiteral("Titelregel"));
                          },
                          messages,
                          QStringLiteral("R27c"),
                          QStringLiteral("Titel # regel 2"),
                          [&](const QString& title) { titles.append(title); },
                          calculating([&] { ++calculated; }),
                          {},
                          false};

    // Errors known beforehand stop the command at once: a message is shown and the calculation is
    // not started.
    project.errors.input_errors = true;
    EXPECT_TRUE(written(command).isEmpty());
    EXPECT_EQ(messages.shown.last(),
              QStringLiteral("De invoer bevat fouten; resultaten kunnen niet worden geprint!"));
    EXPECT_EQ(calculated, 0);

    project.errors.input_errors = false;
    // Here the errors appear during the calculation, so the first check passes and the one after
    // the calculation has to stop the command, with a message of its own.
    command.calculate = calculating([&] { project.errors.input_errors = true; });
    EXPECT_TRUE(written(command).isEmpty());
    EXPECT_EQ(messages.shown.last(),
              QStringLiteral("Fouten aanwezig in invoer; printen afgebroken..."));
    // One title after two runs: the first run stopped before handing it on, the second did so
    // before it was broken off.
    EXPECT_EQ(titles, QStringList{QStringLiteral("Titel # regel 2")});
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("hal_0001.pdf"))));

    // The errors have to be reset, or the third run would stop at the first check.
    project.errors.input_errors = false;
    command.calculate = calculating([&] { ++calculated; });
    QStringList status;
    command.status = [&](const QString& text) { status.append(text); };
    EXPECT_EQ(pictures, 0) << "nothing is drawn before the calculation succeeded";
    EXPECT_EQ(written(command), path(QStringLiteral("hal_0001.pdf")));
    EXPECT_EQ(calculated, 1);
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(status.first(), QStringLiteral("Bezig met printen...."));
}

} // namespace
} // namespace quarvelix
