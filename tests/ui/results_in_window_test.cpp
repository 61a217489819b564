// Results in the window belong to the inputs beside them, whatever the user does: the cases
// an engineer met in the real window, each checked against a fresh calculation.
#include "editing/key_rules.hpp"
#include "editing/pick_list.hpp"
#include "files/project_file.hpp"
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"
#include "model/calculate.hpp"
#include "model/result_identity.hpp"
#include "ui/dialogs.hpp"
#include "ui/error_list_window.hpp"
#include "ui/grid_editing.hpp"
#include "ui/grid_model.hpp"
#include "ui/grid_view.hpp"
#include "ui/main_window.hpp"
#include "ui/window_waits.hpp"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "../input/qstring_printer.hpp"

namespace quarvelix {
namespace {

// Opens a copy of an example project in a real window and checks, through edits, undo, saving,
// opening and calculations, that results show only beside the inputs they were calculated from.
// Values go in through the grid models, the cell editor or the workbench; results are read back as
// the variant grid gives them, and a separate calculation of the current inputs supplies the
// expected rows. Calculations and the check of stored results run in the background, so a test
// waits for them before it compares. The dialogs answer both project file questions with the path
// of the copy.
class SavingDialogs final : public Dialogs {
public:
    explicit SavingDialogs(QString path) : path_(std::move(path)) {}
    QString open_project_path(const QString&) override { return path_; }
    QString save_project_path(const QString&) override { return path_; }
    QString search_text() override { return {}; }
    QString save_report_path(const QString&, const QString&) override { return {}; }
    QString save_text_path(const QString&, const QString&) override { return {}; }

private:
    QString path_;
};

// Rows 31 to 35 of a variant as a calculation of only its current inputs writes them.
QStringList fresh_rows(const Project& project, int col) {
    // The variant moves to column 1 of a new project, so earlier results and other variants cannot
    // play a part. The rooms come along whole because the fire location refers to one by name. If
    // the input check refuses the inputs, nothing is calculated and the rows stay empty.
    Project fresh;
    for (int r = 1; r < row::layer_marker; ++r)
        fresh.rekengrid.set_cell(1, r, project.rekengrid.cell(col, r));
    fresh.ruimtegrid = project.ruimtegrid;
    SeriesStore store;
    RecordingMessages messages;
    calculate_all_variants(fresh, store, messages);
    QStringList rows;
    for (int r = row::layer_marker; r < fresh.rekengrid.row_count(); ++r)
        rows.append(fresh.rekengrid.cell(1, r));
    return rows;
}

class ResultsInWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        project.state.settings_folder = dir.path();
        project.state.program_folder = dir.path();
        path = dir.filePath(QStringLiteral("winkelcentrum.vul"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUARVELIX_EXAMPLES_DIR "/winkelcentrum.vul"), path));
        window = std::make_unique<MainWindow>(project, messages, QStringList{path});
        window->set_dialogs(std::make_unique<SavingDialogs>(path));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->on_window_activated();
        // Opening the project starts a check of its stored results in the background. Waiting here
        // keeps it from changing results while a test is already reading them.
        wait_until_calculated(window->document());
        ASSERT_EQ(project.state.project_path, path);
    }

    GridView& reken() { return *window->rekengrid_view(); }
    // Lets the window wait for input once, as it does between two things the user does.
    static void idle() {
        // exec() really waits for events, which a plain processEvents() does not, so work the
        // window does on becoming idle gets its turn. The timer ends the wait after 20 ms.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Rows 31 to 35 of a variant as the variant grid shows them.
    QStringList shown_rows(int col) {
        // Asks the model instead of project.rekengrid, since the grid may still hold texts of
        // results that no longer belong to the inputs; the model leaves those out.
        const GridModel& model = *reken().grid_model();
        QStringList rows;
        for (int r = row::layer_marker; r < project.rekengrid.row_count(); ++r)
            rows.append(model.data(model.index_of(col, r), Qt::DisplayRole).toString());
        return rows;
    }
    static bool empty(const QStringList& rows) {
        return std::all_of(rows.begin(), rows.end(), [](const QString& t) { return t.isEmpty(); });
    }

    // Gives the first column whose fire location is exactly this text, or 0 when there is none.
    // The search starts at column 1, so 0 cannot be mistaken for a variant.
    int variant_in(const QString& room) const {
        for (int c = 1; c < project.rekengrid.col_count(); ++c)
            if (project.rekengrid.cell(c, row::fire_location) == room)
                return c;
        return 0;
    }
    // The same rule for the room grid: the first room of that name, or 0.
    int room_column(const QString& room) const {
        for (int c = 1; c < project.ruimtegrid.col_count(); ++c)
            if (project.ruimtegrid.cell(c, room_row::name) == room)
                return c;
        return 0;
    }
    // As the cell editor writes a text into the grid.
    void type(GridView& view, int col, int row, const QString& text) {
        GridModel& model = *view.grid_model();
        model.setData(model.index_of(col, row), text, Qt::EditRole);
    }

    // Members are destroyed from last to first: the window goes before the project and messages it
    // was built on, and the folder with its files goes last.
    QTemporaryDir dir;
    QString path;
    Project project;
    RecordingMessages messages;
    std::unique_ptr<MainWindow> window;
};

TEST_F(ResultsInWindow, ARoomEditHidesTheResultOfItsVariantAndSaveWritesOnlyFreshResults) {
    calculate_and_wait(*window);
    const int variant = variant_in(QStringLiteral("Winkel 12"));
    const int other = variant_in(QStringLiteral("Grote ruimte"));
    ASSERT_GT(variant, 0);
    const QStringList before = shown_rows(variant);
    const QStringList other_before = shown_rows(other);
    ASSERT_FALSE(empty(before));

    type(*window->ruimtegrid_view(), room_column(QStringLiteral("Winkel 12")), room_row::floor_area,
         QStringLiteral("240"));
    EXPECT_TRUE(empty(shown_rows(variant)));
    EXPECT_EQ(shown_rows(other), other_before) << "a variant in another room keeps its results";

    // Saved while the variant's results are hidden: its rows must be blank in the file, while
    // those of the other variant are kept.
    window->save();
    Project saved;
    ASSERT_TRUE(open_project_file(saved, path));
    for (int r = row::layer_marker; r < saved.rekengrid.row_count(); ++r) {
        EXPECT_TRUE(saved.rekengrid.cell(variant, r).isEmpty()) << r;
        // other_before counts from the first result row: with rows 31 to 35, row 31 is index 0 and
        // row 35 is index 4.
        EXPECT_EQ(saved.rekengrid.cell(other, r), other_before[r - row::layer_marker]) << r;
    }

    calculate_and_wait(*window);
    EXPECT_EQ(shown_rows(variant), fresh_rows(project, variant));
    // Shows that the new area really changes the result; otherwise the old rows would have passed
    // the check above as well.
    EXPECT_NE(shown_rows(variant), before);
}

// What the grid paints, not only what its model answers: the cells once drew the grid's own
// text, so a variant kept showing the results of a room as it was before the edit.
TEST_F(ResultsInWindow, TheScreenShowsNoResultOfARoomAsItWasBeforeTheEdit) {
    calculate_and_wait(*window);
    const int variant = variant_in(QStringLiteral("Winkel 12"));
    window->page_control()->setCurrentIndex(page::ruimten);
    type(*window->ruimtegrid_view(), room_column(QStringLiteral("Winkel 12")), room_row::floor_area,
         QStringLiteral("50"));
    window->page_control()->setCurrentIndex(page::reken_tabel);
    reken().select_cell({variant, row::aset_result}); // clicked, as the user did
    // The result cell must be inside the viewport, or both pictures would leave it out and match
    // for the wrong reason.
    reken().scrollTo(reken().grid_model()->index_of(variant, row::aset_result));
    QApplication::processEvents();
    const QImage shown = reken().viewport()->grab().toImage();

    // The same screen once the results are truly gone.
    project.clear_results(variant);
    QApplication::processEvents();
    EXPECT_TRUE(empty(shown_rows(variant)));
    // clear_results() has removed the texts from the grid itself. Had the cells been painted from
    // those texts, the two pictures would differ, so equal pictures show that painting leaves out
    // what the model leaves out.
    EXPECT_TRUE(shown == reken().viewport()->grab().toImage())
        << "the screen shows a result that its model leaves out";
}

// The window follows the project whenever it waits for the user, not when a handler thinks of
// it: the status line stops saying that the calculation is done.
TEST_F(ResultsInWindow, TheStatusLineNoLongerCallsTheResultsReadyAfterAnEdit) {
    calculate_and_wait(*window);
    idle();
    ASSERT_EQ(window->status_line()->text(), finished_status);
    type(*window->ruimtegrid_view(), room_column(QStringLiteral("Winkel 12")), room_row::floor_area,
         QStringLiteral("50"));
    // The status line is brought up to date when the window waits for input, so it is read only
    // after such a pause.
    idle();
    EXPECT_EQ(window->status_line()->text(), inputs_changed_status);
    calculate_and_wait(*window);
    idle();
    EXPECT_EQ(window->status_line()->text(), finished_status);
}

// Calculated, an input typed, saved, undone: the undo restores a grid stored before the
// calculation, and the results of the inputs it brings back come with it.
TEST_F(ResultsInWindow, UndoAfterASaveShowsTheResultsOfTheInputsItBringsBack) {
    calculate_and_wait(*window);
    // Index c - 1 holds column c, for variants 1 to 4.
    std::vector<QStringList> calculated;
    for (int c = 1; c <= 4; ++c) {
        calculated.push_back(shown_rows(c));
        ASSERT_FALSE(empty(calculated.back())) << c;
    }
    const QString area = project.rekengrid.cell(1, row::hall_area);
    window->page_control()->setCurrentIndex(page::reken_tabel);
    reken().setFocus();
    reken().select_cell({1, row::hall_area});
    QTest::keyClick(&reken(), Qt::Key_3); // opens the cell editor with it
    ASSERT_TRUE(reken().editor_open());
    QTest::keyClicks(reken().cell_editor(), QStringLiteral("000"));
    QTest::keyClick(reken().cell_editor(), Qt::Key_Return);
    ASSERT_EQ(project.rekengrid.cell(1, row::hall_area), QStringLiteral("3000"));
    EXPECT_TRUE(empty(shown_rows(1)));

    // Saving leaves the hidden rows of column 1 out of the file but must not lose them for the
    // project: the undo below needs them again without a new calculation.
    window->save();
    window->grid_editing()->edit_command(key_char::ctrl_z);
    ASSERT_EQ(project.rekengrid.cell(1, row::hall_area), area);
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(shown_rows(c), calculated[static_cast<std::size_t>(c - 1)]) << c;
    EXPECT_EQ(shown_rows(1), fresh_rows(project, 1));
}

TEST_F(ResultsInWindow, CopyingToTheClipboardLeavesResultsThatDoNotBelongBehind) {
    calculate_and_wait(*window);
    const int variant = variant_in(QStringLiteral("Winkel 12"));
    const int other = variant_in(QStringLiteral("Grote ruimte"));
    type(*window->ruimtegrid_view(), room_column(QStringLiteral("Winkel 12")), room_row::floor_area,
         QStringLiteral("240"));
    window->page_control()->setCurrentIndex(page::reken_tabel);
    reken().setFocus();
    // Covers both outcomes: the first variant's result is hidden, so the clipboard may hold
    // nothing but blank space, while the other's must arrive as shown. Trimming keeps spaces and
    // line ends around the text out of the comparison.
    for (const int col : {variant, other}) {
        reken().select_cell({col, row::aset_result});
        window->grid_editing()->copy_to_clipboard();
        EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed(),
                  shown_rows(col)[row::aset_result - row::layer_marker].trimmed())
            << col;
    }
}

TEST_F(ResultsInWindow, ARoomTypeChosenFromTheListHidesTheResultOfItsVariant) {
    calculate_and_wait(*window);
    const int variant = variant_in(QStringLiteral("Winkel 14 open"));
    ASSERT_GT(variant, 0);
    ASSERT_FALSE(empty(shown_rows(variant)));
    // A choice from the list reaches the project through the workbench, another route than the
    // typed texts, so hiding a result must not depend on how the input was changed.
    window->grid_editing()->workbench().pick_confirmed(
        PickKind::room_type, QStringLiteral("Ruimte beglaasd"),
        {room_column(QStringLiteral("Winkel 14 open")), room_row::type}, 1, false);
    EXPECT_TRUE(empty(shown_rows(variant)));
    calculate_and_wait(*window);
    EXPECT_EQ(shown_rows(variant), fresh_rows(project, variant));
}

TEST_F(ResultsInWindow, UndoAfterARoomChangeAndANewCalculationBringsNoOldResultBack) {
    calculate_and_wait(*window);
    const int variant = variant_in(QStringLiteral("Winkel 12"));
    type(reken(), variant, row::hall_height, QStringLiteral("16"));
    window->grid_editing()->workbench().take_snapshot(GridKind::rekengrid, 1);
    type(*window->ruimtegrid_view(), room_column(QStringLiteral("Winkel 12")), room_row::floor_area,
         QStringLiteral("240"));
    calculate_and_wait(*window);
    // The undo concerns the variant grid, so the room keeps its area of 240. Rows calculated
    // before the room edit must not return, whatever height comes back.
    window->grid_editing()->workbench().undo(GridKind::rekengrid);
    window->reload_grids();
    // Two outcomes are right: no results, or those of the inputs as they now stand.
    const QStringList shown = shown_rows(variant);
    EXPECT_TRUE(empty(shown) || shown == fresh_rows(project, variant))
        << shown.join('|').toStdString();
}

TEST_F(ResultsInWindow, ARenamedRoomLeavesNoOldResultAfterTheCalculation) {
    calculate_and_wait(*window);
    const int variant = variant_in(QStringLiteral("Winkel 12"));
    // The variant still asks for Winkel 12 while the room is now Winkel 12a, so its fire location
    // points to no room.
    type(*window->ruimtegrid_view(), room_column(QStringLiteral("Winkel 12")), room_row::name,
         QStringLiteral("Winkel 12a"));
    EXPECT_TRUE(empty(shown_rows(variant)));
    calculate_and_wait(*window);
    // The input check names the room that is not there; nothing is calculated.
    EXPECT_TRUE(project.errors.input_errors) << messages.shown.join('|').toStdString();
    EXPECT_TRUE(window->error_list_window()->isVisible());
    EXPECT_TRUE(empty(shown_rows(variant)));
    // fresh_rows() gets the same inputs and meets the same input error, so it gives empty rows
    // too.
    EXPECT_EQ(shown_rows(variant), fresh_rows(project, variant));
}

TEST_F(ResultsInWindow, EditsThatChangeNothingLeaveResultsAndTheModifiedMark) {
    calculate_and_wait(*window);
    ASSERT_FALSE(project.state.project_modified);
    const QStringList first = shown_rows(1);
    const QStringList second = shown_rows(2);
    ASSERT_FALSE(empty(first));

    // Escape on a cell whose text did not change.
    window->page_control()->setCurrentIndex(page::reken_tabel);
    reken().setFocus();
    reken().select_cell({1, row::hall_height});
    reken().edit(reken().currentIndex());
    ASSERT_TRUE(reken().editor_open());
    QTest::keyClick(reken().cell_editor(), Qt::Key_Escape);
    reken().select_cell({1, row::hall_area});
    EXPECT_EQ(shown_rows(1), first);
    EXPECT_FALSE(project.state.project_modified);

    // An edit in one variant leaves its neighbour.
    type(reken(), 1, row::hall_height, QStringLiteral("16"));
    EXPECT_TRUE(empty(shown_rows(1)));
    EXPECT_EQ(shown_rows(2), second);

    // F9 with the editor open: the results it gives stay once the cell is left.
    reken().select_cell({1, row::hall_height});
    reken().edit(reken().currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(reken().cell_editor());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("17"));
    calculate_and_wait(*window);
    const QStringList calculated = shown_rows(1);
    EXPECT_EQ(calculated, fresh_rows(project, 1));
    // Had 17 reached the grid only on leaving the cell, rows calculated for 16 would go blank
    // here. That they stay shows the calculation took the open editor's text first.
    reken().select_cell({1, row::hall_area});
    EXPECT_EQ(shown_rows(1), calculated);
}

TEST_F(ResultsInWindow, AFileWithResultsOfOtherInputsIsPutRightOnOpening) {
    calculate_and_wait(*window);
    const int variant = variant_in(QStringLiteral("Winkel 12"));
    const QStringList right = shown_rows(variant);
    // A file changed by hand: a stored result that its inputs do not give.
    project.rekengrid.set_cell(variant, row::aset_result, QStringLiteral("99' 99\""));
    // Written straight from the project, so that the wrong text reaches the file. The messages are
    // cleared next, so those checked below come from opening it.
    ASSERT_TRUE(save_project_file(project, path));
    messages.shown.clear();

    ASSERT_TRUE(window->open_project(path));
    EXPECT_TRUE(window->document().calculating()) << "checked in the background";
    wait_until_calculated(window->document());
    EXPECT_EQ(shown_rows(variant), right);
    // The corrected project now differs from its file, so the correction has to count as an
    // unsaved change.
    EXPECT_TRUE(project.state.project_modified);
    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral("De opgeslagen uitkomsten van ") +
                          project.rekengrid.cell(variant, row::variant_name).trimmed() +
                          QStringLiteral(" horen niet bij de invoer en zijn opnieuw berekend")});

    // Opened again as saved: nothing differs, nothing is said, nothing is marked.
    window->save();
    messages.shown.clear();
    ASSERT_TRUE(window->open_project(path));
    wait_until_calculated(window->document());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
    EXPECT_FALSE(project.state.project_modified);
    EXPECT_EQ(shown_rows(variant), right);
}

TEST_F(ResultsInWindow, F9DuringTheCheckOfStoredResultsTakesOverAndPutsThemRightToo) {
    calculate_and_wait(*window);
    const int variant = variant_in(QStringLiteral("Winkel 12"));
    const QStringList right = shown_rows(variant);
    project.rekengrid.set_cell(variant, row::aset_result, QStringLiteral("99' 99\""));
    ASSERT_TRUE(save_project_file(project, path));
    messages.shown.clear();

    ASSERT_TRUE(window->open_project(path));
    // The check must still be running here, otherwise F9 would start an ordinary calculation and
    // the takeover would go untested.
    ASSERT_TRUE(window->document().calculating());
    QAction* f9 = window->calculate_menu()->actions().first();
    ASSERT_TRUE(f9->isEnabled()) << "a check does not hold the user's calculation up";
    f9->trigger();
    wait_until_calculated(window->document());
    EXPECT_EQ(project.state.status, QStringLiteral("Berekening gereed"));
    EXPECT_EQ(shown_rows(variant), right);
    EXPECT_TRUE(project.state.project_modified);
    // One message, although both the check and the calculation that took over dealt with the same
    // variant.
    EXPECT_EQ(messages.shown.size(), 1) << messages.shown.join('|').toStdString();
}

// Many variants, so that the run is still going when the user types and when he stops it.
void add_copies(Project& project, int from, int count) {
    const int first = project.rekengrid.col_count();
    project.rekengrid.set_col_count(first + count);
    // Hidden results are kept per column too, so this grid has to grow along with the variant
    // grid.
    project.hidden_results.set_col_count(first + count);
    for (int c = first; c < first + count; ++c) {
        // Copies inputs only: the loop stops before the first result row, so the copies start
        // without results.
        for (int r = 1; r < row::layer_marker; ++r)
            project.rekengrid.set_cell(c, r, project.rekengrid.cell(from, r));
        project.rekengrid.set_cell(c, row::variant_name, QStringLiteral("kopie %1").arg(c));
        // Heights run from 8 to 16: column 5 gets 8 + 5 = 13, column 9 gets 8 and column 17 gets
        // 16. Neighbouring copies therefore differ in their inputs.
        project.rekengrid.set_cell(c, row::hall_height, QString::number(8 + c % 9));
    }
}

TEST_F(ResultsInWindow, TypingDuringARunLeavesNoResultBesideOtherInputs) {
    add_copies(project, 1, 30);
    window->reload_grids();
    const int typed = project.rekengrid.col_count() - 1;
    window->calculate_all_variants();
    ASSERT_TRUE(window->document().calculating());
    // 19 lies outside the heights 8 to 16 that add_copies() gives, so the typed text is sure to
    // differ from what the run read.
    type(reken(), typed, row::hall_height, QStringLiteral("19"));
    wait_until_calculated(window->document());

    EXPECT_TRUE(empty(shown_rows(typed)));
    // Still counted as not calculated, so that the next run takes it up with the typed height.
    EXPECT_EQ(project.variant_calculated[static_cast<std::size_t>(typed)], 0);
    // The other variants may be without results, but results they do have must fit their inputs.
    for (int c = 1; c < typed; ++c)
        EXPECT_TRUE(!project.has_results(c) || results_belong(project, c)) << c;
    calculate_and_wait(*window);
    EXPECT_EQ(shown_rows(typed), fresh_rows(project, typed));
}

// The run hands over what it calculated under the inputs it read: not shown beside the typed
// value, shown again when the undo brings the old value back.
TEST_F(ResultsInWindow, AnInputChangedDuringARunAndUndoneShowsWhatTheRunCalculated) {
    add_copies(project, 1, 30);
    window->reload_grids();
    Workbench& workbench = window->grid_editing()->workbench();
    // Two snapshots enclose the typed value, one before the run and one after the edit, so that
    // one undo leads back to the inputs the run has read.
    workbench.take_snapshot(GridKind::rekengrid, 1);
    const int typed = 2;
    window->calculate_all_variants();
    ASSERT_TRUE(window->document().calculating());
    type(reken(), typed, row::hall_height, QStringLiteral("11"));
    workbench.take_snapshot(GridKind::rekengrid, 1);
    wait_until_calculated(window->document());
    EXPECT_TRUE(empty(shown_rows(typed)));

    window->page_control()->setCurrentIndex(page::reken_tabel);
    window->grid_editing()->edit_command(key_char::ctrl_z);
    ASSERT_NE(project.rekengrid.cell(typed, row::hall_height), QStringLiteral("11"));
    // No calculation was started after the undo: these rows come from the run that finished while
    // 11 was in the cell.
    EXPECT_FALSE(empty(shown_rows(typed)));
    EXPECT_EQ(shown_rows(typed), fresh_rows(project, typed));
}

TEST_F(ResultsInWindow, TypingInTheCellEditorDuringARunLeavesNoResultBesideOtherInputs) {
    add_copies(project, 1, 30);
    window->reload_grids();
    calculate_and_wait(*window);
    const QStringList before = shown_rows(2);
    // The variants were calculated just before, so they are marked again to give the second run
    // work to do.
    window->mark_all_for_recalculation();
    window->calculate_all_variants();
    ASSERT_TRUE(window->document().calculating());
    window->page_control()->setCurrentIndex(page::reken_tabel);
    reken().setFocus();
    reken().select_cell({2, row::hall_perimeter});
    QTest::keyClick(&reken(), Qt::Key_2); // opens the cell editor with it
    ASSERT_TRUE(reken().editor_open());
    // Follows the 2 that opened the editor, so Return stores 22.
    QTest::keyClick(reken().cell_editor(), Qt::Key_2);
    QTest::keyClick(reken().cell_editor(), Qt::Key_Return);
    wait_until_calculated(window->document());

    EXPECT_EQ(project.rekengrid.cell(2, row::hall_perimeter), QStringLiteral("22"));
    EXPECT_TRUE(empty(shown_rows(2)))
        << shown_rows(2).join('|').toStdString() << " before " << before.join('|').toStdString();
}

TEST_F(ResultsInWindow, StoppenEndsTheRunAndTheVariantsNotRunStayUncalculated) {
    add_copies(project, 1, 200); // enough that the run is still going when Stoppen is clicked
    window->reload_grids();
    window->calculate_all_variants();
    ASSERT_TRUE(window->document().calculating());
    QPushButton* stop = window->findChild<QPushButton*>(QStringLiteral("stop_button"));
    ASSERT_NE(stop, nullptr);
    EXPECT_TRUE(stop->isVisible());
    stop->click();
    wait_until_calculated(window->document());

    EXPECT_FALSE(stop->isVisible());
    EXPECT_TRUE(project.state.status.startsWith(QStringLiteral("Berekening gestopt: ")))
        << project.state.status.toStdString();
    int uncalculated = 0;
    // Sorts the named variants in two: those whose results belong must match a fresh calculation,
    // the rest are counted. How many of each there are depends on when the stop took effect.
    for (int c = 1; c < project.rekengrid.col_count(); ++c) {
        if (project.rekengrid.cell(c, row::variant_name).trimmed().isEmpty())
            continue;
        if (results_belong(project, c))
            EXPECT_EQ(shown_rows(c), fresh_rows(project, c)) << c;
        else
            ++uncalculated;
    }
    // With none left over, the run would have ended by itself and the stop would not have been
    // tested.
    EXPECT_GT(uncalculated, 0);
    EXPECT_TRUE(window->calculate_menu()->isEnabled());
}

} // namespace
} // namespace quarvelix
