// The project document without a window: every way of replacing the project leaves nothing of
// the old one behind, a file that does not open changes nothing, and saving, calculating and
// the check of stored results tell what they did.
#include "document/project_document.hpp"

#include "files/project_file.hpp"
#include "files/recovery_file.hpp"
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"
#include "model/stored_results_check.hpp"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "../input/qstring_printer.hpp"

namespace quarvelix {
namespace {

// True when no variant counts as calculated, which is the state every replaced project has to
// start from.
bool no_flags(const Project& project) {
    return std::all_of(project.variant_calculated.begin(), project.variant_calculated.end(),
                       [](std::uint8_t flag) { return flag == 0; });
}

// Gives each test a temporary folder of its own with the settings, the state and copies of two
// example projects, so no test depends on another or touches the files of the account. The
// document works on the project and messages of the fixture, which the tests read directly to see
// what it did.
class ProjectDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        saved_state_home = qgetenv("XDG_STATE_HOME");
        // Set before the document exists, so that what it keeps under the state folder lands in
        // the temporary one.
        qputenv("XDG_STATE_HOME", dir.filePath(QStringLiteral("staat")).toUtf8());
        project.state.settings_folder = dir.filePath(QStringLiteral("instellingen"));
        project.state.program_folder = dir.path();
        demo = copy_example(QStringLiteral("demo0.vul"));
        shop = copy_example(QStringLiteral("winkelcentrum.vul"));
        // Made last, because a new document reads the recent list from the settings folder named
        // in the project state.
        document = std::make_unique<ProjectDocument>(project, messages);
    }
    void TearDown() override {
        // The document goes first, while the state folder still points to the temporary one; the
        // old value comes back only after that.
        document.reset();
        qputenv("XDG_STATE_HOME", saved_state_home);
    }

    QString copy_example(const QString& name) const {
        // Tests save and damage files, so they work on a copy. The check is an EXPECT because an
        // ASSERT cannot be used in a function that returns a value.
        const QString path = dir.filePath(name);
        EXPECT_TRUE(QFile::copy(QStringLiteral(QUARVELIX_EXAMPLES_DIR "/") + name, path));
        return path;
    }

    // The demo project opened and calculated: series in the store, every variant flagged.
    void open_and_calculate() {
        // A failed ASSERT leaves this helper only and not the test that called it.
        ASSERT_TRUE(document->open(demo));
        // Opening also starts a check of the stored results. It has to end before the calculation
        // is asked for.
        wait_until_calculated(*document);
        document->calculate_all();
        wait_until_calculated(*document);
        ASSERT_GT(document->series_store().run_count(), 0u);
        ASSERT_FALSE(no_flags(project));
        // From here on the recorded messages are those of the test itself.
        messages.shown.clear();
    }

    // Declared first and so destroyed last, after everything that may still use the files in it.
    QTemporaryDir dir;
    QByteArray saved_state_home;
    QString demo;
    QString shop;
    Project project;
    RecordingMessages messages;
    std::unique_ptr<ProjectDocument> document;
};

// What a view finds when it is told that another project came in, for each way one comes in.
struct Replacement {
    // Becomes part of the test name through the generator at the instantiation, so it may hold
    // only letters, digits and underscores.
    const char* name;
    // Each way gets the path of the other project, also the one that starts an empty project and
    // ignores it.
    std::function<void(ProjectDocument&, const QString& other_file)> replace;
    QString title; // the chart title afterwards
    // Only a project opened from a file belongs on the list; a new or a recovered one leaves it as
    // it was.
    bool on_recent_list;
};

void PrintTo(const Replacement& replacement, std::ostream* out) {
    *out << replacement.name;
}

// Joins the fixture with the parameter, so each way of replacing runs with a fresh document and
// folder.
class EveryReplacement : public ProjectDocumentTest,
                         public ::testing::WithParamInterface<Replacement> {};

TEST_P(EveryReplacement, LeavesNoSeriesFlagsOrResultsOfTheOldProject) {
    open_and_calculate();
    // Taken after the demo was opened, so the list already holds that file and only a further
    // change counts.
    const QStringList recent_before = document->recent_files().files;

    struct Seen {
        std::size_t runs = 0;
        bool flags_cleared = false;
        bool calculating = true;
        QString chart_title;
    };
    std::vector<Seen> seen;
    // The state is recorded inside the signal, as a view would find it. After the wait below the
    // new project may have results of its own, and series left over from the old one could no
    // longer be told apart.
    QObject::connect(document.get(), &ProjectDocument::project_replaced, [&] {
        seen.push_back({document->series_store().run_count(), no_flags(project),
                        document->calculating(), document->chart_title()});
    });
    GetParam().replace(*document, shop);
    // Waiting before the count also catches a second signal that comes late.
    wait_until_calculated(*document);

    ASSERT_EQ(seen.size(), 1u) << "told once";
    EXPECT_EQ(seen[0].runs, 0u) << "the old project's series are forgotten";
    EXPECT_TRUE(seen[0].flags_cleared) << "every variant is calculated again";
    EXPECT_FALSE(seen[0].calculating) << "the old project's run ended before";
    EXPECT_EQ(seen[0].chart_title, GetParam().title);
    const bool listed = document->recent_files().files != recent_before;
    EXPECT_EQ(listed, GetParam().on_recent_list);
}

RecoveredProject recovered_shop(const QString& path) {
    Project shop;
    EXPECT_TRUE(open_project_file(shop, path));
    // The changed name tells the recovered project from the file it was made of: the title can
    // only start with this name if the recovered data came in.
    shop.state.project_name = QStringLiteral("Hersteld");
    const auto recovered =
        parse_recovery_file(recovery_file_bytes(shop, QDateTime::currentDateTime()));
    EXPECT_TRUE(recovered.has_value());
    // The test goes on with an empty project when parsing failed, instead of reading an optional
    // without a value.
    return recovered.value_or(RecoveredProject{});
}

INSTANTIATE_TEST_SUITE_P(
    ProjectDocument, EveryReplacement,
    ::testing::Values(
        Replacement{"Nieuw", [](ProjectDocument& d, const QString&) { d.start_new(); }, {}, false},
        Replacement{"Open", [](ProjectDocument& d, const QString& file) { d.open(file); },
                    QStringLiteral("Winkelcentrum Zuidplein  #  Overdekte passage met "
                                   "tussenvloer en beglaasde winkels"),
                    true},
        Replacement{
            "Herstel",
            [](ProjectDocument& d, const QString& file) { d.restore(recovered_shop(file)); },
            QStringLiteral("Hersteld  #  Overdekte passage met tussenvloer en "
                           "beglaasde winkels"),
            false}),
    [](const ::testing::TestParamInfo<Replacement>& info) { return info.param.name; });

TEST_F(ProjectDocumentTest, AFileThatDoesNotOpenChangesNothing) {
    open_and_calculate();
    // Full copies of the grid and the flags, so the comparison afterwards covers every cell and
    // not just a few.
    const StringGrid grid = project.rekengrid;
    const auto flags = project.variant_calculated;
    const std::size_t runs = document->series_store().run_count();
    const QStringList recent = document->recent_files().files;
    // The spy is made after the demo came in, so it counts only what the two failing opens do.
    QSignalSpy replaced(document.get(), &ProjectDocument::project_replaced);

    const QString missing = dir.filePath(QStringLiteral("weg.vul"));
    EXPECT_FALSE(document->open(missing));
    const QString broken = dir.filePath(QStringLiteral("kapot.vul"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A version line followed by a single other line: the file exists and can be read, but ends
    // long before a project is complete. That makes it fail later than the missing file does.
    file.write("bestandsversie: 1.2\r\nalleen een naam\r\n");
    file.close();
    EXPECT_FALSE(document->open(broken));

    EXPECT_EQ(replaced.count(), 0);
    EXPECT_EQ(project.rekengrid, grid);
    EXPECT_EQ(project.variant_calculated, flags);
    EXPECT_EQ(document->series_store().run_count(), runs);
    EXPECT_EQ(document->recent_files().files, recent);
    EXPECT_EQ(project.state.project_path, demo);
    // One message for each failed open, in that order, each naming its own file.
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown[0].startsWith(QStringLiteral("Het openen van bestand: ") + missing +
                                             QStringLiteral(" is mislukt")))
        << messages.shown[0].toStdString();
    EXPECT_TRUE(messages.shown[1].startsWith(QStringLiteral("Het openen van bestand: ") + broken))
        << messages.shown[1].toStdString();
}

TEST_F(ProjectDocumentTest, OpenSetsPathFolderAndRecentList) {
    ASSERT_TRUE(document->open(demo));
    wait_until_calculated(*document);
    EXPECT_EQ(project.state.project_path, demo);
    EXPECT_EQ(document->dialog_folder(), dir.path() + QLatin1Char('/'));
    EXPECT_EQ(document->recent_files().files, QStringList{demo});
    // Neither opening nor the check of the stored results that follows it counts as a change when
    // the results are right.
    EXPECT_FALSE(project.state.project_modified);

    // The list is kept in the settings folder, which a fresh account lacks.
    ASSERT_TRUE(document->save_recent_list());
    // A second document has nothing but the settings folder to get the list from, which proves
    // that it was written and can be read back.
    ProjectDocument again(project, messages);
    EXPECT_EQ(again.recent_files().files, QStringList{demo});
}

// Bad lines of the evacuation section do not stop the open: they are named once, together,
// after the project came in; a sound file and a file without the section name nothing.
TEST_F(ProjectDocumentTest, OpenNamesTheUnusedLinesOfTheEvacuationSectionOnce) {
    const QString sound = copy_example(QStringLiteral("ontvluchting.vul"));
    QFile file(sound);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // Puts a word where a number belongs, and the next replacement adds a key that the section
    // does not know. Both patterns include the line end, so they match whole values only. If
    // either were not found, the count of two lines below would fail.
    bytes.replace("loopsnelheid_m_s=1\r\n", "loopsnelheid_m_s=snel\r\n");
    bytes.replace("marge_s=60\r\n", "marge_s=60\r\nkleur=rood\r\n");
    const QString damaged = dir.filePath(QStringLiteral("beschadigd.vul"));
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(bytes), bytes.size());
    out.close();

    int replaced = 0;
    QStringList shown_when_replaced;
    QObject::connect(document.get(), &ProjectDocument::project_replaced, [&] {
        ++replaced;
        // Copies the messages at the moment of the signal; the copy being empty while one message
        // exists later shows the order of the two.
        shown_when_replaced = messages.shown;
    });
    ASSERT_TRUE(document->open(damaged));
    wait_until_calculated(*document);
    EXPECT_EQ(replaced, 1);
    EXPECT_TRUE(shown_when_replaced.isEmpty()) << "named after the project came in";
    ASSERT_EQ(messages.shown.size(), 1) << messages.shown.join(QLatin1Char('|')).toStdString();
    // Both bad lines share one message, separated by a line break, and each part repeats the file
    // and the line number.
    const QStringList lines = messages.shown.front().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith(QStringLiteral("Ontvluchting in ") + damaged +
                                    QStringLiteral(", regel ")))
            << line.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("snel"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("kleur"))) << lines[1].toStdString();
    ASSERT_TRUE(project.evacuation.has_data()) << "the rest of the section opened";
    EXPECT_EQ(project.evacuation.data()->exits.size(), 4u);
    // Leaving out the bad lines does not mark the project as changed.
    EXPECT_FALSE(project.state.project_modified);

    // The sound file has the section and the demo has none; both must open without a word. The
    // messages are cleared each time, so the earlier one does not count.
    for (const QString& path : {sound, demo}) {
        messages.shown.clear();
        ASSERT_TRUE(document->open(path));
        wait_until_calculated(*document);
        EXPECT_TRUE(messages.shown.isEmpty())
            << messages.shown.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(ProjectDocumentTest, SaveWritesTheFileAndTellsWhere) {
    ASSERT_TRUE(document->open(demo));
    wait_until_calculated(*document);
    // Makes the project differ from its file, so that the save has a change to write and a flag to
    // clear.
    document->set_description(QStringLiteral("Gewijzigd"));
    EXPECT_TRUE(project.state.project_modified);
    QSignalSpy saved(document.get(), &ProjectDocument::saved);
    QSignalSpy modified(document.get(), &ProjectDocument::modified_changed);

    const QString copy = dir.filePath(QStringLiteral("kopie.vul"));
    ASSERT_TRUE(document->save_to(copy));
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved[0][0].toString(), copy);
    // One signal, carrying false: the edit came before the spy was made, so only the save is seen
    // here.
    ASSERT_EQ(modified.count(), 1);
    EXPECT_FALSE(modified[0][0].toBool());
    EXPECT_EQ(project.state.project_path, copy);
    EXPECT_EQ(project.state.status, QStringLiteral("Opgeslagen: ") + copy);
    EXPECT_EQ(document->recent_files().files.first(), copy);
    // Read into a separate project, so the description can only come from the file and not from
    // memory.
    Project read;
    ASSERT_TRUE(open_project_file(read, copy));
    EXPECT_EQ(read.state.description, QStringLiteral("Gewijzigd"));

    // A folder that does not exist: nothing changes, the user is told.
    const QString nowhere = dir.filePath(QStringLiteral("geen/map.vul"));
    // A new edit first, to show that a failed save keeps the change flag on and the path at the
    // last file that was written.
    document->set_description(QStringLiteral("Nog eens"));
    EXPECT_FALSE(document->save_to(nowhere));
    EXPECT_EQ(saved.count(), 1);
    EXPECT_TRUE(project.state.project_modified);
    EXPECT_EQ(project.state.project_path, copy);
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_TRUE(messages.shown.last().startsWith(QStringLiteral("Het opslaan van bestand: ") +
                                                 nowhere + QStringLiteral(" is mislukt")));
}

TEST_F(ProjectDocumentTest, CalculationTellsItsStartAndEnd) {
    ASSERT_TRUE(document->open(demo));
    wait_until_calculated(*document);
    // The spies come after the check that follows the open has ended, so its signals are not
    // counted as part of the calculation.
    QSignalSpy starting(document.get(), &ProjectDocument::calculation_starting);
    QSignalSpy running(document.get(), &ProjectDocument::calculating_changed);
    QSignalSpy finished(document.get(), &ProjectDocument::calculation_finished);
    QSignalSpy results(document.get(), &ProjectDocument::results_changed);

    document->calculate_all();
    EXPECT_TRUE(document->calculating());
    // A second start while one runs is no second run.
    document->calculate_all();
    wait_until_calculated(*document);

    EXPECT_FALSE(document->calculating());
    EXPECT_EQ(starting.count(), 1);
    // One change to running and one back, although the calculation was asked for twice.
    ASSERT_EQ(running.count(), 2);
    EXPECT_TRUE(running[0][0].toBool());
    EXPECT_FALSE(running[1][0].toBool());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(results.count(), 1);
    // The flags are indexed by variant number, so 1 is the same variant as in the grid cell on the
    // next line.
    EXPECT_EQ(project.variant_calculated[1], 1);
    EXPECT_FALSE(project.rekengrid.cell(1, row::detection_result).isEmpty());
    EXPECT_EQ(messages.shown, QStringList{});
}

// "Calculate, then print": what waits for the results follows them, in order and once; a new
// project stops the run at once and drops what waited for it.
TEST_F(ProjectDocumentTest, WhatWaitsForTheResultsFollowsThemOrIsDroppedWithTheProject) {
    ASSERT_TRUE(document->open(demo));
    wait_until_calculated(*document);
    document->calculate_all();
    wait_until_calculated(*document);
    QStringList steps;
    QObject::connect(document.get(), &ProjectDocument::results_changed, document.get(),
                     [&] { steps.append(QStringLiteral("resultaten")); });

    // Nothing is left to calculate here, yet the signal still comes, and the waiting step runs
    // right after it, before the call returns.
    document->calculate_all([&] { steps.append(QStringLiteral("niets te doen")); });
    EXPECT_EQ(steps, (QStringList{"resultaten", "niets te doen"})) << "all current: at once";

    steps.clear();
    project.rekengrid.set_cell(1, row::hall_area, QStringLiteral("4500"));
    project.variant_calculated[1] = 0; // as an edit in the grid does
    document->calculate_all([&] { steps.append(QStringLiteral("rapport")); });
    ASSERT_TRUE(document->calculating());
    // The run already going takes this step along as well. Nothing may happen until its results
    // are in; then both steps follow in the order in which they were asked for.
    document->calculate_all([&] { steps.append(QStringLiteral("figuur")); });
    EXPECT_TRUE(steps.isEmpty());
    wait_until_calculated(*document);
    EXPECT_EQ(steps, (QStringList{"resultaten", "rapport", "figuur"}));

    steps.clear();
    // Another value than before, so that there is work again and the new project finds a run to
    // stop.
    project.rekengrid.set_cell(1, row::hall_area, QStringLiteral("4600"));
    project.variant_calculated[1] = 0; // as an edit in the grid does
    document->calculate_all([&] { steps.append(QStringLiteral("rapport")); });
    ASSERT_TRUE(document->calculating());
    document->start_new();
    EXPECT_FALSE(document->calculating()) << "stopped without waiting for events";
    wait_until_calculated(*document);
    // Handles events still in the queue, so a step that was wrongly kept would have had its chance
    // to run before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(steps.contains(QStringLiteral("rapport")));
    EXPECT_EQ(steps.count(QStringLiteral("resultaten")), 1) << "the stopped run ended once";
}

// A file whose results were changed by hand: they are calculated again after the open,
// named once, and the project is marked changed so the right ones get saved.
TEST_F(ProjectDocumentTest, StoredResultsThatDoNotBelongArePutRightAndNamed) {
    open_and_calculate();
    // Read before the file is opened, as the message must name the variant by it.
    const QString name = project.rekengrid.cell(1, row::variant_name);
    // Changes a result but not the flag, so the file still presents the variant as calculated,
    // with a value that its inputs do not give.
    project.rekengrid.set_cell(1, row::detection_result, QStringLiteral("1"));
    FileOutcome outcome;
    const QString tampered = dir.filePath(QStringLiteral("met_de_hand.vul"));
    // Written past the document, which therefore sees this file for the first time when it opens
    // it.
    ASSERT_TRUE(write_project_file(project, tampered, &outcome));
    QSignalSpy results(document.get(), &ProjectDocument::results_changed);
    QSignalSpy finished(document.get(), &ProjectDocument::calculation_finished);

    ASSERT_TRUE(document->open(tampered));
    // The check goes on after open has returned, so the wrong value may still be in the grid at
    // this point.
    EXPECT_TRUE(document->checking_stored_results());
    wait_until_calculated(*document);

    EXPECT_FALSE(document->checking_stored_results());
    EXPECT_EQ(results.count(), 1);
    EXPECT_EQ(finished.count(), 0) << "no calculation of the user's: the error list stays";
    EXPECT_NE(project.rekengrid.cell(1, row::detection_result), QStringLiteral("1"));
    EXPECT_TRUE(project.state.project_modified);
    EXPECT_EQ(messages.shown, QStringList{stored_results_message({name})});
}

TEST_F(ProjectDocumentTest, HeaderFieldsMarkTheProjectChanged) {
    // Two edits but one signal: the first turns the flag on, and the second finds it on already,
    // so there is no change to tell.
    QSignalSpy modified(document.get(), &ProjectDocument::modified_changed);
    document->set_project_name(QStringLiteral("Hal"));
    document->set_description(QStringLiteral("Nieuwe hal"));
    EXPECT_EQ(project.state.project_name, QStringLiteral("Hal"));
    EXPECT_EQ(project.state.description, QStringLiteral("Nieuwe hal"));
    EXPECT_TRUE(project.state.project_modified);
    ASSERT_EQ(modified.count(), 1);
    EXPECT_TRUE(modified[0][0].toBool());
}

} // namespace
} // namespace quarvelix
