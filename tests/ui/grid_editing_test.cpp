// The editing grids driven by real key and mouse events, offscreen; modal lists are answered
// by a timer that finds the active dialog.
#include "editing/grid_selection.hpp"
#include "files/project_file.hpp"
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"
#include "ui/grid_editing.hpp"
#include "ui/grid_model.hpp"
#include "ui/grid_view.hpp"
#include "ui/invulbrand.hpp"
#include "ui/invulhulp.hpp"
#include "ui/main_window.hpp"

#include "modal_answer.hpp"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "../input/qstring_printer.hpp"

namespace quarvelix {

namespace {

// Picks `entry` in the pick list and confirms; records the prompt.
std::function<void(QDialog&)> pick(const QString& entry, QString* prompt = nullptr) {
    // Captures by value, because the returned function runs later, when the dialog is up. `prompt`
    // is a plain pointer, so the caller's string has to outlive that moment. An ASSERT in here
    // leaves this function and not the test, which is why the tests also compare `answer.seen`
    // with 1.
    return [entry, prompt](QDialog& dialog) {
        auto* list = qobject_cast<PickListDialog*>(&dialog);
        ASSERT_NE(list, nullptr);
        // Recorded before the answer is chosen, so a cancelled list gives its prompt as well.
        if (prompt != nullptr)
            *prompt = list->prompt_label()->text();
        // An empty `entry` stands for cancelling: the list is closed without a choice.
        if (entry.isEmpty()) {
            list->reject();
            return;
        }
        // The whole text has to match, so a test passes the entry as the list shows it, such as
        // "Steenwol (200 kg/m3)".
        const auto found = list->keuzelijst()->findItems(entry, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        list->keuzelijst()->setCurrentItem(found.first());
        // The choice goes through the dialog's own button, so what is tied to that button is
        // tested along with it.
        list->ok_button()->click();
    };
}

// Fixture with a real main window on an own project: tests send events to the grids and then read
// the project, the recorded messages and the grids. Cells are written {column, row} and selections
// {left, top, right, bottom}, both counted from 1.
class GridEditingTest : public ::testing::Test {
protected:
    // A failed ASSERT in here makes the test body be skipped, so the tests can use `window`
    // without checking it.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Both folders are set before the window is built and point into the temporary directory,
        // which keeps the test apart from the settings of the machine it runs on.
        project.state.settings_folder = dir.path();
        project.state.program_folder = dir.path();
        window = std::make_unique<MainWindow>(project, messages);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->on_window_activated();
        // The names tell the columns apart after a shift: when a column is inserted at 2, "v2" has
        // to turn up in column 3.
        for (int c = 1; c <= 4; ++c)
            project.rekengrid.set_cell(c, row::variant_name, QStringLiteral("v%1").arg(c));
        // The fire location test picks this name from its list, and the column command test
        // deletes the column that holds it.
        project.ruimtegrid.set_cell(1, room_row::name, QStringLiteral("Kantine"));
        // The cells above were written straight into the project, past the editing commands, so
        // the grids and the listeners of the document are told afterwards.
        window->reload_grids();
        emit window->document().project_replaced();
    }

    GridView& reken() { return *window->rekengrid_view(); }
    GridView& ruimte() { return *window->ruimtegrid_view(); }

    // Selects a cell and gives its grid the focus, as a click would.
    void select(GridView& view, GridCell cell) {
        // The page is changed first: a grid on a hidden tab page can't take the focus, and the
        // keys sent next would act on a grid that is not shown. Moving to the cell comes last and
        // also leaves the previous cell, which is the moment a still open editor would be written.
        window->page_control()->setCurrentIndex(&view == &reken() ? page::reken_tabel
                                                                  : page::ruimten);
        view.setFocus();
        view.select_cell(cell);
    }

    // An ASSERT needs a void function, so a missing editor is recorded as a failure and null is
    // returned; tests assert `editor_open()` first where that is in question. The editor is asked
    // for again at each key, because a key can close it.
    static QLineEdit* editor(GridView& view) {
        auto* line = qobject_cast<QLineEdit*>(view.cell_editor());
        EXPECT_NE(line, nullptr) << "no cell editor open";
        return line;
    }

    // The point is in the coordinates of the header's viewport, the widget the mouse events are
    // sent to, and follows horizontal scrolling. Sections count from 0: column 4 is section 3, and
    // if that starts at x = 180 and is 60 wide, the result is x = 210.
    static QPoint centre_of_column_header(GridView& view, int col) {
        QHeaderView* header = view.horizontalHeader();
        const int section = col - 1;
        return {header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                header->height() / 2};
    }

    // `button` is the one that changed and `held` is what is down after the event. A press
    // therefore names the left button twice, a move has NoButton with the left one held, and a
    // release has the left button with nothing held. A move without `held` would be no drag. The
    // event may live on the stack because sendEvent delivers it before returning.
    static void send_mouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButton button,
                           Qt::MouseButtons held) {
        QMouseEvent event(type, local, target->mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // Members are destroyed in reverse order: the window goes first, while the project and the
    // messages it was given still exist, and the directory is removed last.
    QTemporaryDir dir;
    Project project;
    RecordingMessages messages;
    std::unique_ptr<MainWindow> window;
};

// On a pick-list row a key is a request for the list and not text. The first round cancels and has
// to leave no trace of the letter, the second one chooses.
TEST_F(GridEditingTest, TypingOnTheMaterialRowOpensTheListAndWritesTheChoice) {
    select(reken(), {2, row::wall_material});
    QString prompt;
    {
        // The answer has to be in place before the key is sent: `seen` is read directly after it,
        // so the list opens and closes within the key click. The block ends this answer before the
        // next one is set up.
        ModalAnswer answer(pick(QString(), &prompt)); // cancelled
        QTest::keyClick(&reken(), Qt::Key_B);
        EXPECT_EQ(answer.seen, 1);
    }
    EXPECT_EQ(prompt, QStringLiteral("Maak een keuze voor het wandmateriaal"));
    EXPECT_TRUE(project.rekengrid.cell(2, row::wall_material).isEmpty()) << "character discarded";
    EXPECT_FALSE(reken().editor_open());
    {
        ModalAnswer answer(pick(QStringLiteral("Beton")));
        QTest::keyClick(&reken(), Qt::Key_Return);
        EXPECT_EQ(answer.seen, 1);
    }
    EXPECT_EQ(project.rekengrid.cell(2, row::wall_material), QStringLiteral("Beton"));
    // One choice fills two cells: the b-factor comes with the material. The grid has to show it in
    // row 9 without a refresh from the test.
    EXPECT_EQ(project.rekengrid.cell(2, row::b_factor), QStringLiteral("1296"));
    EXPECT_EQ(reken().grid_model()->data(reken().grid_model()->index_of(2, 9), Qt::DisplayRole),
              QStringLiteral("1296"));
}

TEST_F(GridEditingTest, UndoKeyOnTheFireLocationRowOpensTheListInsteadOfUndoing) {
    project.rekengrid.set_cell(3, row::hall_area, QStringLiteral("500"));
    // A cell written straight into the project leaves no undo step, so the snapshot is taken by
    // hand. The test then has three states: empty, 500, and 500 with "Kantine". The two undos at
    // the end walk them back one by one.
    window->grid_editing()->workbench().take_snapshot(GridKind::rekengrid, 1);
    select(reken(), {3, row::fire_location});
    QString prompt;
    {
        ModalAnswer answer(pick(QStringLiteral("Kantine"), &prompt));
        // Ctrl+Z counts as a character here, number 26 in the GridCharacter test, and on a
        // pick-list row a character opens the list before undo gets a chance.
        QTest::keyClick(&reken(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(answer.seen, 1);
    }
    EXPECT_EQ(prompt, QStringLiteral("Maak een keuze voor de brandlokatie"));
    EXPECT_EQ(project.rekengrid.cell(3, row::fire_location), QStringLiteral("Kantine"));
    EXPECT_EQ(project.rekengrid.cell(3, row::hall_area), QStringLiteral("500")) << "not undone";

    // Elsewhere Ctrl+Z undoes: back past the snapshot taken before the choice, to the one
    // before it.
    select(reken(), {3, row::hall_area});
    QTest::keyClick(&reken(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(project.rekengrid.cell(3, row::fire_location).isEmpty());
    EXPECT_EQ(project.rekengrid.cell(3, row::hall_area), QStringLiteral("500"));
    QTest::keyClick(&reken(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(project.rekengrid.cell(3, row::hall_area).isEmpty());
}

TEST_F(GridEditingTest, AListChosenWhileTheCellEditorIsOpenIsNotOverwrittenByIt) {
    project.rekengrid.set_cell(2, row::wall_material, QStringLiteral("Beton"));
    select(reken(), {2, row::wall_material});
    // Opens the plain editor with the old "Beton" in it, without the list. The key sent next goes
    // to that editor and still has to bring up the list.
    reken().edit(reken().currentIndex()); // as a double click does
    ASSERT_TRUE(reken().editor_open());
    {
        ModalAnswer answer(pick(QStringLiteral("Tegels")));
        QTest::keyClick(editor(reken()), Qt::Key_X);
    }
    EXPECT_FALSE(reken().editor_open());
    // Leaving the cell is when an editor that was still alive would write its own text. The
    // material is therefore checked after the move: "Beton" here would mean that the old text won
    // from the choice.
    select(reken(), {2, 3});
    EXPECT_EQ(project.rekengrid.cell(2, row::wall_material), QStringLiteral("Tegels"));
}

TEST_F(GridEditingTest, FireTypeAssistantFillsRows20To23) {
    // A value that differs from the one of the chosen type, so the 150 further on shows that the
    // assistant overwrites what was there.
    project.rekengrid.set_cell(3, row::growth_time, QStringLiteral("60"));
    select(reken(), {3, row::fire_type});
    {
        ModalAnswer answer([](QDialog& dialog) {
            auto* assistant = qobject_cast<FireTypeAssistant*>(&dialog);
            ASSERT_NE(assistant, nullptr);
            assistant->typebox()->setCurrentIndex(assistant->typebox()->findText("Winkel"));
            assistant->ok_button()->click();
        });
        QTest::keyClick(&reken(), Qt::Key_W);
        EXPECT_EQ(answer.seen, 1);
    }
    EXPECT_EQ(project.rekengrid.cell(3, row::fire_type), QStringLiteral("Winkel"));
    // The dashes are written as text: the description cell does not stay empty for a type like
    // this one.
    EXPECT_EQ(project.rekengrid.cell(3, row::description), QStringLiteral("----"));
    EXPECT_EQ(project.rekengrid.cell(3, row::growth_time), QStringLiteral("150"));
    EXPECT_EQ(project.rekengrid.cell(3, row::power_density), QStringLiteral("500"));
    EXPECT_EQ(window->pick_values().pick_value, QStringLiteral("Winkel"));

    // Typing the time constant is refused now.
    select(reken(), {3, row::growth_time});
    // The time constant now belongs to the fire type. Changing it alone would leave a type with a
    // foreign value, so the key is refused with a message and no editor opens.
    QTest::keyClick(&reken(), Qt::Key_7);
    EXPECT_EQ(messages.shown, QStringList{"U kunt de waarde in deze cel alleen wijzigen als geen "
                                          "brandtype/omschrijving is ingevuld!"});
    EXPECT_FALSE(reken().editor_open());
}

TEST_F(GridEditingTest, RoomTypeListOpensByKeyAndByDoubleClick) {
    // The value goes from "Tussenvloer" to "Ruimte beglaasd" by key and back by double click. Each
    // gesture has to change the cell, so neither check can pass on a value left by the other.
    project.ruimtegrid.set_cell(1, room_row::type, QStringLiteral("Tussenvloer"));
    select(ruimte(), {1, room_row::type});
    QString prompt;
    {
        ModalAnswer answer(pick(QStringLiteral("Ruimte beglaasd"), &prompt));
        QTest::keyClick(&ruimte(), Qt::Key_R);
        EXPECT_EQ(answer.seen, 1);
    }
    EXPECT_EQ(prompt, QStringLiteral("Maak een keuze tussen aangrenzende ruimte of tussenvloer"));
    EXPECT_EQ(project.ruimtegrid.cell(1, room_row::type), QStringLiteral("Ruimte beglaasd"));
    {
        ModalAnswer answer(pick(QStringLiteral("Tussenvloer")));
        // Cell rectangles are in viewport coordinates, so the double click goes to the viewport
        // and not to the grid itself.
        const QRect cell = ruimte().visualRect(ruimte().grid_model()->index_of(1, room_row::type));
        QTest::mouseDClick(ruimte().viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(answer.seen, 1);
    }
    EXPECT_EQ(project.ruimtegrid.cell(1, room_row::type), QStringLiteral("Tussenvloer"));
    // A double click is also the usual way to open a cell editor; on this row the list takes its
    // place.
    EXPECT_FALSE(ruimte().editor_open());
}

// The press selects the column under the mouse and fixes the left side, the move to column 4
// extends it to {2, ..., 4, ...}. The bottom row differs between the two, 34 after the press and
// 35 after the drag, and both values are pinned here.
TEST_F(GridEditingTest, DraggingAlongTheColumnHeadersSelectsWholeColumns) {
    QWidget* header = reken().horizontalHeader()->viewport();
    const QPoint from = centre_of_column_header(reken(), 2);
    const QPoint to = centre_of_column_header(reken(), 4);
    send_mouse(header, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(reken().selection_range(), (GridSelection{2, 1, 2, 34}));
    send_mouse(header, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send_mouse(header, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(reken().selection_range(), (GridSelection{2, 1, 4, 35}));
    // The release has to end the drag in the workbench too, or later mouse moves would go on
    // changing the selection.
    EXPECT_FALSE(window->grid_editing()->workbench().drag.dragging());
}

TEST_F(GridEditingTest, DraggingOverCellsSelectsTheRectangle) {
    // The drag runs from (2, 3) to (3, 6), so the press gives the left top corner and the move the
    // right bottom one.
    QWidget* cells = reken().viewport();
    const QRect first = reken().visualRect(reken().grid_model()->index_of(2, 3));
    const QRect last = reken().visualRect(reken().grid_model()->index_of(3, 6));
    send_mouse(cells, QEvent::MouseButtonPress, first.center(), Qt::LeftButton, Qt::LeftButton);
    send_mouse(cells, QEvent::MouseMove, last.center(), Qt::NoButton, Qt::LeftButton);
    send_mouse(cells, QEvent::MouseButtonRelease, last.center(), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(reken().selection_range(), (GridSelection{2, 3, 3, 6}));
    // The current cell stays where the drag began, so typing afterwards starts at that corner and
    // not where the mouse was released.
    EXPECT_EQ(reken().current_cell(), (GridCell{2, 3}));
}

TEST_F(GridEditingTest, BlockFromTheSystemClipboardLandsInTheCells) {
    // Text as a spreadsheet puts it on the clipboard: tabs between columns, CR LF after each row,
    // and quotes around a field that holds a tab itself. "drie\tvier" therefore has to land in one
    // cell and not in two.
    QGuiApplication::clipboard()->setText(QStringLiteral("1,5\t2\r\n\"drie\tvier\"\t4\r\n"));
    select(reken(), {9, 3});
    QAction* paste = nullptr;
    for (QAction* action : window->grid_editing()->column_menu()->actions())
        if (action->text() == QStringLiteral("Plakken van klembord"))
            paste = action;
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    EXPECT_EQ(project.rekengrid.cell(9, 3), QStringLiteral("1,5"));
    EXPECT_EQ(project.rekengrid.cell(10, 3), QStringLiteral("2"));
    EXPECT_EQ(project.rekengrid.cell(9, 4), QStringLiteral("drie\tvier"));
    // Written as the sum it comes from: pasting two columns at column 9 with 5 more behind them
    // gives 16. The count includes column 0, which the grid does not show, hence 15 in the model.
    EXPECT_EQ(project.rekengrid.col_count(), 9 + 2 + 5);
    EXPECT_EQ(reken().grid_model()->columnCount(), 15) << "the grid shows the new columns";
    EXPECT_TRUE(project.state.project_modified);

    // And back: the selection as text.
    reken().select_range({9, 3, 10, 4}, {9, 3});
    window->grid_editing()->copy_to_clipboard();
    // Rows end in a bare LF on the way out, whatever line ends came in, and quotes go just around
    // the field with the tab.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1,5\t2\n\"drie\tvier\"\t4\n"));
}

TEST_F(GridEditingTest, CopyAndPasteKeysUseTheInternalBlockAndEmptyTheClipboard) {
    project.rekengrid.set_cell(2, 3, QStringLiteral("100"));
    project.rekengrid.set_cell(2, 4, QStringLiteral("40"));
    // The two cells were written past the grid, so the model is told to read them again.
    reken().grid_model()->refresh();
    // A marker: if Ctrl+C left the system clipboard alone, "oud" would still be there. The copied
    // block is kept inside the program, which the paste below shows by working with an empty
    // clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("oud"));
    select(reken(), {2, 3});
    reken().select_range({2, 3, 2, 4}, {2, 3});
    QTest::keyClick(&reken(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_TRUE(reken().selection_range().single_cell()) << "the current cell moved to (L, T)";
    // The target is two columns wide and one row high, the block one column wide and two rows
    // high. The block is repeated to fill the width and keeps its own height: 100 lands in (4, 3)
    // and 40 in (5, 4), a row below the selection.
    reken().select_range({4, 3, 5, 3}, {4, 3});
    QTest::keyClick(&reken(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(project.rekengrid.cell(5, 4), QStringLiteral("40"));
    EXPECT_EQ(reken().selection_range(), (GridSelection{4, 3, 5, 3})) << "selection restored";
    // The whole paste is one step, so one undo empties the cells and one redo fills them. The
    // second redo finds nothing left and gives the message.
    QTest::keyClick(&reken(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(project.rekengrid.cell(5, 4).isEmpty());
    QTest::keyClick(&reken(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(project.rekengrid.cell(4, 3), QStringLiteral("100"));
    QTest::keyClick(&reken(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(messages.shown, QStringList{"geen re-do beschikbaar"});
}

TEST_F(GridEditingTest, TypingEnterAndDeleteKeepTheInvalidationCycle) {
    // Sets the flags of the columns to calculated, so the 0 found for column 2 further on can come
    // from nothing but the typing.
    project.variant_calculated.assign(column_flag_entries, 1);
    select(reken(), {2, 3});
    // The first character goes to the grid, which opens the editor with it; from then on the keys
    // go to the editor. Together they give "12".
    QTest::keyClick(&reken(), Qt::Key_1);
    ASSERT_TRUE(reken().editor_open());
    QTest::keyClick(editor(reken()), Qt::Key_2);
    QTest::keyClick(editor(reken()), Qt::Key_Return);
    EXPECT_FALSE(reken().editor_open());
    EXPECT_EQ(project.rekengrid.cell(2, 3), QStringLiteral("12"));
    EXPECT_EQ(reken().current_cell(), (GridCell{3, 3})) << "Enter moves one column right";
    EXPECT_EQ(project.variant_calculated[2], 0);
    EXPECT_TRUE(project.state.project_modified);
    // Leaving the typed cell stored it: undo takes the typing away.
    QTest::keyClick(&reken(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(project.rekengrid.cell(2, 3).isEmpty());
    QTest::keyClick(&reken(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(project.rekengrid.cell(2, 3), QStringLiteral("12"));

    // Delete empties on release, and a result row can't be typed into.
    select(reken(), {2, 3});
    QTest::keyClick(&reken(), Qt::Key_Delete);
    EXPECT_TRUE(project.rekengrid.cell(2, 3).isEmpty());
    // Row 33 holds a result, so the key is swallowed: no editor, and the current cell stays where
    // it is.
    select(reken(), {2, 33});
    QTest::keyClick(&reken(), Qt::Key_4);
    EXPECT_FALSE(reken().editor_open());
    EXPECT_EQ(reken().current_cell(), (GridCell{2, 33}));
}

TEST_F(GridEditingTest, UndoInAnOpenEditorTakesTheTypingAwayWithTheLastChange) {
    select(reken(), {2, 3});
    QTest::keyClick(&reken(), Qt::Key_1);
    QTest::keyClick(editor(reken()), Qt::Key_Return); // (2, 3) is left: stored
    select(reken(), {2, 4});
    QTest::keyClick(&reken(), Qt::Key_8);
    ASSERT_TRUE(reken().editor_open());
    // One key does two things: the 8 that was not yet stored is dropped, and the last stored
    // change, the 1 in (2, 3), is undone. The dropped 8 was not part of the history, so the redo
    // that follows brings back the 1 alone.
    QTest::keyClick(editor(reken()), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(reken().editor_open());
    EXPECT_TRUE(project.rekengrid.cell(2, 4).isEmpty());
    EXPECT_TRUE(project.rekengrid.cell(2, 3).isEmpty());
    QTest::keyClick(&reken(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(project.rekengrid.cell(2, 3), QStringLiteral("1"));
    EXPECT_TRUE(project.rekengrid.cell(2, 4).isEmpty());

    // Nothing to redo: the message, and the typing stays in the editor.
    select(reken(), {2, 5});
    QTest::keyClick(&reken(), Qt::Key_9);
    // A refused redo may not cost the user the open editor: the 9 has to be there still after the
    // message.
    QTest::keyClick(editor(reken()), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(messages.shown, QStringList{"geen re-do beschikbaar"});
    ASSERT_TRUE(reken().editor_open());
    EXPECT_EQ(editor(reken())->text(), QStringLiteral("9"));
}

TEST_F(GridEditingTest, EnterInTheLastColumnOfTheRoomGridWrapsAndGrows) {
    // Column 0 is part of the count, so the last usable column is the count minus 1.
    const int last = project.ruimtegrid.col_count() - 1;
    select(ruimte(), {last, 13});
    // The first Enter finds no editor and opens one; the second, sent to the editor, stores the 3
    // and moves on. There is no column to the right, so the move goes to column 1 of row 14. That
    // row has to exist, hence a row count of 15 with row 0 included.
    QTest::keyClick(&ruimte(), Qt::Key_Return);
    ASSERT_TRUE(ruimte().editor_open());
    QTest::keyClick(editor(ruimte()), Qt::Key_3);
    QTest::keyClick(editor(ruimte()), Qt::Key_Return);
    EXPECT_EQ(project.ruimtegrid.cell(last, 13), QStringLiteral("3"));
    EXPECT_EQ(project.ruimtegrid.row_count(), 15);
    EXPECT_EQ(ruimte().current_cell(), (GridCell{1, 14}));
}

TEST_F(GridEditingTest, RightClickOnTheMaterialRowOpensTheListThenTheColumnMenu) {
    // Set beforehand so that the flag of column 3 shows whether a choice from the right button
    // list invalidates the column as typing does.
    project.variant_calculated.assign(column_flag_entries, 1);
    const QRect cell = reken().visualRect(reken().grid_model()->index_of(3, row::wall_material));
    {
        ModalAnswer answer(pick(QStringLiteral("Steenwol (200 kg/m3)")));
        // The modal list comes first and the menu after it closes. The menu opens without
        // blocking: the call returns with it still visible, so its items can be read here.
        send_mouse(reken().viewport(), QEvent::MouseButtonPress, cell.center(), Qt::RightButton,
                   Qt::RightButton);
        EXPECT_EQ(answer.seen, 1);
    }
    EXPECT_EQ(project.rekengrid.cell(3, row::b_factor), QStringLiteral("82"));
    EXPECT_EQ(project.variant_calculated[3], 0);
    QMenu* menu = window->grid_editing()->column_menu();
    EXPECT_TRUE(menu->isVisible());
    QStringList captions;
    for (QAction* action : menu->actions())
        captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(captions, (QStringList{"Kolom(men) invoegen", "-", "Kolom(men) verwijderen", "-",
                                     "Kopiëren naar klembord", "Plakken van klembord"}));
    // The menu would stay open and keep taking the input, so the test closes it itself.
    menu->hide();
}

TEST_F(GridEditingTest, ColumnCommandsWorkOnTheShownPage) {
    select(reken(), {2, 3});
    // The commands take no grid as argument but act on the page that is shown: the insertion lands
    // in the one grid and, after the other page is selected, the deletion in the other. "v2"
    // moving from column 2 to 3 shows where the column went in.
    window->grid_editing()->insert_column();
    EXPECT_EQ(project.rekengrid.col_count(), 12);
    EXPECT_EQ(project.rekengrid.cell(3, row::variant_name), QStringLiteral("v2"));
    EXPECT_EQ(reken().grid_model()->columnCount(), 11);
    select(ruimte(), {1, 1});
    window->grid_editing()->delete_column();
    EXPECT_TRUE(project.ruimtegrid.cell(1, room_row::name).isEmpty());
    EXPECT_EQ(project.ruimtegrid.col_count(), 19);

    window->number_variants();
    EXPECT_EQ(project.rekengrid.cell(3, row::variant_name), QStringLiteral("v2"))
        << "no hall area, no number";
    // A hall area is what makes a column count for numbering. The number is put in front of the
    // name, which is kept: "v2" becomes "002_v2".
    project.rekengrid.set_cell(3, row::hall_area, QStringLiteral("10"));
    window->number_variants();
    EXPECT_EQ(project.rekengrid.cell(3, row::variant_name), QStringLiteral("002_v2"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(GridEditingTest, OpeningAProjectStartsTheHistoriesAgain) {
    select(ruimte(), {2, 3});
    QTest::keyClick(&ruimte(), Qt::Key_5);
    QTest::keyClick(editor(ruimte()), Qt::Key_Return); // stored when the cell is left
    // `open_project` itself asks nothing about the unsaved 5: the messages compared below hold the
    // two refusals and no question.
    ASSERT_TRUE(window->open_project(QStringLiteral(QUARVELIX_EXAMPLES_DIR "/demo0.vul")));
    // Read after opening, so the last check compares with the opened file. If the old history had
    // survived, Ctrl+Z would put back the cell from before.
    const QString opened = project.ruimtegrid.cell(2, 3);
    select(ruimte(), {2, 3});
    QTest::keyClick(&ruimte(), Qt::Key_Z, Qt::ControlModifier);
    select(reken(), {2, 3});
    QTest::keyClick(&reken(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(messages.shown, (QStringList{"geen un-do beschikbaar", "geen re-do beschikbaar"}));
    EXPECT_EQ(project.ruimtegrid.cell(2, 3), opened);
}

TEST_F(GridEditingTest, UndoRestoresTheScrollPositionAndTheColumnCount) {
    // Restarts the histories at the present state, so the undo below has the situation before the
    // paste to go back to.
    window->grid_editing()->workbench().project_opened(1, 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\tc\td\te\tf\n"));
    select(reken(), {8, 3});
    window->grid_editing()->paste_from_clipboard();
    // Six fields pasted from column 8, with 5 columns behind them: 8 + 6 + 5 = 19. The last field,
    // "f", is in column 8 + 5 = 13, where the redo has to put it back.
    ASSERT_EQ(project.rekengrid.col_count(), 8 + 6 + 5);
    // Scrolled away on purpose. The undo takes the grid back to 9 shown columns, and it has to
    // bring back the old scroll position along with the cells.
    reken().set_leftmost_column(9);
    ASSERT_EQ(reken().leftmost_column(), 9);
    QTest::keyClick(&reken(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(project.rekengrid.col_count(), 10);
    EXPECT_EQ(reken().grid_model()->columnCount(), 9);
    EXPECT_EQ(reken().leftmost_column(), 1);
    QTest::keyClick(&reken(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(project.rekengrid.col_count(), 19);
    EXPECT_EQ(project.rekengrid.cell(13, 3), QStringLiteral("f"));
}

// Compares the bare caption, since the items of this menu carry no mnemonic mark or key. Returns
// null when there is no such item, so callers assert before they trigger it.
QAction* column_menu_item(MainWindow& window, const QString& text) {
    for (QAction* action : window.grid_editing()->column_menu()->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The clipboard items refuse what Ctrl+C refuses, with its messages: a material without its
// b-factor, part of the fire type rows.
TEST_F(GridEditingTest, ClipboardItemsRefuseTheBlocksCopyRefuses) {
    // The full texts of the messages, compared literally; a change of wording in the program has
    // to be made here too.
    const QString materials =
        QStringLiteral("Als u materiaalgegevens wilt kopiëren, moet u ook de twee rijen met "
                       "\"materiaal\" en \"b-factor\" kopiëren");
    const QString fire_type =
        QStringLiteral("Als u het brandtype wilt kopiëren, moet u alle vier rijen \"brandtype\", "
                       "\"omschrijving\", \"tijdconstante\" en \"verm. dichtheid\" selecteren");
    QAction* copy = column_menu_item(*window, QStringLiteral("Kopiëren naar klembord"));
    QAction* paste = column_menu_item(*window, QStringLiteral("Plakken van klembord"));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(paste, nullptr);
    project.rekengrid.set_cell(2, row::wall_material, QStringLiteral("Beton"));
    project.rekengrid.set_cell(2, row::b_factor, QStringLiteral("1296"));
    reken().grid_model()->refresh();

    // The marker shows that a refused copy leaves the clipboard as it was.
    QGuiApplication::clipboard()->setText(QStringLiteral("oud"));
    select(reken(), {2, row::wall_material});
    copy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("oud"));
    // Three of the four fire type rows, from the type down to the time constant; the power density
    // is missing, so the block is refused.
    reken().select_range({2, row::fire_type, 3, row::growth_time}, {2, row::fire_type});
    copy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("oud"));
    EXPECT_EQ(messages.shown, (QStringList{materials, fire_type}));

    messages.shown.clear();
    // One row pasted on the material would put "Staal" beside whatever b-factor is there. The
    // second text has two rows and, from the description down, would touch two of the four fire
    // type rows.
    QGuiApplication::clipboard()->setText(QStringLiteral("Staal\n"));
    select(reken(), {3, row::wall_material});
    paste->trigger();
    QGuiApplication::clipboard()->setText(QStringLiteral("a\nb\n"));
    select(reken(), {3, row::description});
    paste->trigger();
    EXPECT_EQ(messages.shown, (QStringList{materials, fire_type}));
    EXPECT_TRUE(project.rekengrid.cell(3, row::wall_material).isEmpty());
    EXPECT_TRUE(project.rekengrid.cell(3, row::description).isEmpty());

    // Whole blocks still go both ways.
    messages.shown.clear();
    // Material and b-factor together form a block that may be copied, and the same two lines may
    // then be pasted in another column.
    reken().select_range({2, row::wall_material, 2, row::b_factor}, {2, row::wall_material});
    copy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Beton\n1296\n"));
    select(reken(), {4, row::wall_material});
    paste->trigger();
    EXPECT_EQ(project.rekengrid.cell(4, row::wall_material), QStringLiteral("Beton"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// What an input method composes (a dead key, compose) meets the row rules as a typed character
// does, and Alt+letter never types: no editor on the description row or on a pick-list row.
TEST_F(GridEditingTest, ComposedCharactersAndAltLettersFollowTheRowRules) {
    // Imitates a dead key: first an event with the accent as preliminary text, then one that
    // commits the finished character. The grid gets both, as no editor is open yet.
    const auto compose = [&](const QString& committed) {
        QInputMethodEvent preedit(QStringLiteral("\u00b4"), {});
        QApplication::sendEvent(&reken(), &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(committed);
        QApplication::sendEvent(&reken(), &commit);
    };
    const QString description_refused =
        QStringLiteral("U kunt deze cel alleen wijzigen door een ander brandtype te kiezen");

    select(reken(), {2, row::description});
    compose(QStringLiteral("\u00e9"));
    EXPECT_FALSE(reken().editor_open());
    // Alt+E is tried on the same row: it may not open an editor either, and the cell has to stay
    // empty after both attempts.
    QTest::keyClick(&reken(), Qt::Key_E, Qt::AltModifier);
    EXPECT_FALSE(reken().editor_open());
    EXPECT_TRUE(project.rekengrid.cell(2, row::description).isEmpty());
    EXPECT_TRUE(messages.shown.contains(description_refused));

    // Alt+letter on a pick-list row opens a menu, never the list: see the mnemonics test.
    select(reken(), {2, row::wall_material});
    {
        ModalAnswer answer(pick(QString())); // the list opens; cancelled
        compose(QStringLiteral("\u00eb"));
        EXPECT_EQ(answer.seen, 1);
        EXPECT_FALSE(reken().editor_open());
    }
    EXPECT_TRUE(project.rekengrid.cell(2, row::wall_material).isEmpty());

    // On an ordinary row the composed character opens the editor and is typed into it.
    project.variant_calculated.assign(column_flag_entries, 1);
    // The counterpart of the refusals above: the character that opens the editor must not get lost
    // on the way, so the editor has to hold exactly the committed text.
    select(reken(), {2, row::hall_area});
    compose(QStringLiteral("\u00e9"));
    ASSERT_TRUE(reken().editor_open());
    EXPECT_EQ(editor(reken())->text(), QStringLiteral("\u00e9"));
    EXPECT_EQ(project.variant_calculated[2], 0) << "the column is marked as for a typed key";
}

// The item of the window's menus whose caption, without its mnemonic mark and shown key,
// is `caption`; searched through the submenus.
QAction* menu_item(const QList<QAction*>& actions, const QString& caption) {
    // Depth first, and the first match wins. An item is compared before its submenu is searched,
    // so a title is found ahead of an item of the same name below it. Null means not found; the
    // recursion then goes on with the next item.
    for (QAction* action : actions) {
        // Cuts off the shown key and then the mark: "Ko&piëren\tCtrl+C" becomes "Kopiëren".
        QString shown = action->text().section(QLatin1Char('\t'), 0, 0);
        shown.remove(QLatin1Char('&'));
        if (shown == caption)
            return action;
        if (action->menu() != nullptr)
            if (QAction* found = menu_item(action->menu()->actions(), caption))
                return found;
    }
    return nullptr;
}

// Chooses `type` in the fire type assistant and confirms.
std::function<void(QDialog&)> fire_type(const QString& type) {
    // `type` has to be the exact text of an entry: findText gives -1 for another text, and that
    // index leaves the box without a choice.
    return [type](QDialog& dialog) {
        auto* assistant = qobject_cast<FireTypeAssistant*>(&dialog);
        ASSERT_NE(assistant, nullptr);
        assistant->typebox()->setCurrentIndex(assistant->typebox()->findText(type));
        assistant->ok_button()->click();
    };
}

// A material chosen from the list of the right button, then "Bestand" > "Sluiten": the
// window asks before the choice can be lost.
TEST_F(GridEditingTest, AMaterialFromTheRightButtonListMakesSluitenAsk) {
    const QRect cell = reken().visualRect(reken().grid_model()->index_of(3, row::wall_material));
    {
        ModalAnswer answer(pick(QStringLiteral("Beton")));
        send_mouse(reken().viewport(), QEvent::MouseButtonPress, cell.center(), Qt::RightButton,
                   Qt::RightButton);
        ASSERT_EQ(answer.seen, 1);
    }
    // The right button also brought up the column menu; it is put away before the menu bar is
    // used.
    window->grid_editing()->column_menu()->hide();
    EXPECT_TRUE(project.state.project_modified);
    EXPECT_TRUE(window->isWindowModified());
    // Cancelling is the answer that has to change nothing: the window stays open and the material
    // stays in its cell. It is set before the item is triggered, because the question comes during
    // the trigger.
    messages.yes_no_cancel_answer = Answer::cancel;
    QAction* sluiten = menu_item(window->menuBar()->actions(), QStringLiteral("Sluiten"));
    ASSERT_NE(sluiten, nullptr);
    sluiten->trigger();
    EXPECT_EQ(messages.shown, QStringList{"Wijzigingen opslaan ?"});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(project.rekengrid.cell(3, row::wall_material), QStringLiteral("Beton"));
}

// Five choices of the assistant: five undo steps, all of them redoable.
TEST_F(GridEditingTest, FiveAssistantChoicesAreFiveUndoSteps) {
    // The columns follow from 1 + choice % 2, so 1, 2, 1, 2, 1. Column 1 gets Kantoor, Winkel,
    // Kantoor and column 2 gets Winkel, Kantoor. The same type twice in a row thus goes to
    // different columns, and each choice changes a cell.
    const QStringList types{"Kantoor", "Winkel", "Winkel", "Kantoor", "Kantoor"};
    for (int choice = 0; choice < 5; ++choice) {
        select(reken(), {1 + choice % 2, row::fire_type});
        ModalAnswer answer(fire_type(types[choice]));
        QTest::keyClick(&reken(), Qt::Key_K);
        ASSERT_EQ(answer.seen, 1) << choice;
    }
    EXPECT_TRUE(project.state.project_modified);
    // Away from the fire type row, where Ctrl+Z would be taken as a character for the assistant.
    // The hall area row has no list, so the key undoes.
    select(reken(), {3, row::hall_area});
    // Undo walks back one choice at a time: columns 1 and 2 alternate.
    const QList<QStringList> after_undo{{"Winkel", "Kantoor"},
                                        {"Winkel", "Winkel"},
                                        {"Kantoor", "Winkel"},
                                        {"Kantoor", ""},
                                        {"", ""}};
    // The first undo takes the fifth choice back, so column 1 shows "Winkel" again beside
    // "Kantoor"; after the fifth both cells are empty. A step that held two choices, or half of
    // one, would break the sequence at that point.
    for (const QStringList& expected : after_undo) {
        QTest::keyClick(&reken(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(project.rekengrid.cell(1, row::fire_type), expected[0]);
        EXPECT_EQ(project.rekengrid.cell(2, row::fire_type), expected[1]);
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
    for (int step = 0; step < 5; ++step)
        QTest::keyClick(&reken(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(project.rekengrid.cell(1, row::fire_type), QStringLiteral("Kantoor"));
    EXPECT_EQ(project.rekengrid.cell(2, row::fire_type), QStringLiteral("Kantoor"));
    // The rows that the assistant fills along with the type have to come back too, not just its
    // name.
    EXPECT_EQ(project.rekengrid.cell(1, row::growth_time), QStringLiteral("300"));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
}

// Ctrl+S with the cell editor still open saves what was typed.
TEST_F(GridEditingTest, SavingStoresTheOpenEditorFirst) {
    const QString path = dir.filePath(QStringLiteral("hal.vul"));
    // With a path known, Ctrl+S can save without asking for a file name.
    project.state.project_path = path;
    select(reken(), {2, row::hall_area});
    QTest::keyClick(&reken(), Qt::Key_7);
    QTest::keyClick(editor(reken()), Qt::Key_5);
    // Sent to the editor, which has the focus while one types; the save has to be reached from
    // there too.
    QTest::keyClick(editor(reken()), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(path));
    // The file is read back into a second project, so the 75 is proved to be on disk and not just
    // in memory.
    Project saved;
    ASSERT_TRUE(open_project_file(saved, path));
    EXPECT_EQ(saved.rekengrid.cell(2, row::hall_area), QStringLiteral("75"));
    // Storing the editor marks the project as modified, so it has to come before the save that
    // clears the mark. In the other order the mark would stay.
    EXPECT_FALSE(project.state.project_modified);
    EXPECT_EQ(project.state.status, QStringLiteral("Opgeslagen: ") + path);
}

// Closing and opening with the editor open: the typing counts as a change, so they ask.
TEST_F(GridEditingTest, ClosingAndOpeningStoreTheOpenEditorFirst) {
    messages.yes_no_cancel_answer = Answer::cancel;
    select(reken(), {2, row::hall_area});
    QTest::keyClick(&reken(), Qt::Key_4);
    ASSERT_TRUE(reken().editor_open());
    // The cancelled question makes close() return false. The 4 is in the project all the same: the
    // editor is stored before the question is asked, and cancelling does not take it back.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(project.rekengrid.cell(2, row::hall_area), QStringLiteral("4"));
    EXPECT_EQ(messages.shown, QStringList{"Wijzigingen opslaan ?"});

    select(reken(), {2, row::hall_height});
    QTest::keyClick(&reken(), Qt::Key_9);
    QTest::keyClick(editor(reken()), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(project.rekengrid.cell(2, row::hall_height), QStringLiteral("9"));
    // Opening asks with its own wording, trailing space included. The earlier question is still in
    // the list, so the last message is compared. The answer is still cancel, so it stops here and
    // no file is asked for.
    EXPECT_EQ(messages.shown.last(), QStringLiteral("Huidig (gewijzigde) bestand opslaan? "));
}

// Every title and item of the window's menus carries one mnemonic, none twice in one menu.
TEST_F(GridEditingTest, EveryMenuHasDistinctMnemonics) {
    // A std::function and not `auto`, because the lambda calls itself for the submenus. `letters`
    // is new in each call: the same letter may return in another menu but not in this one.
    std::function<void(const QString&, const QList<QAction*>&)> check =
        [&](const QString& menu, const QList<QAction*>& actions) {
            QString letters;
            for (QAction* action : actions) {
                if (action->isSeparator())
                    continue;
                const QString caption = action->text().section(QLatin1Char('\t'), 0, 0);
                const qsizetype mark = caption.indexOf(QLatin1Char('&'));
                ASSERT_GE(mark, 0) << caption.toStdString();
                // A mark at the very end would have no letter after it, and reading the next
                // character would run past the text.
                ASSERT_LT(mark + 1, caption.size()) << caption.toStdString();
                // Lower case, since mnemonics don't distinguish case. "&Ongedaan maken" gives o
                // and "Opn&ieuw" gives i; another item marked on an O would clash with the first.
                const QChar letter = caption.at(mark + 1).toLower();
                EXPECT_FALSE(letters.contains(letter))
                    << menu.toStdString() << ": " << caption.toStdString();
                letters.append(letter);
                // The title was checked among its neighbours above; its items are checked as a
                // menu of their own, with the title as the name in the failure text.
                if (action->menu() != nullptr)
                    check(caption, action->menu()->actions());
            }
        };
    check(QStringLiteral("menubalk"), window->menuBar()->actions());
}

// Alt+B opens "Bestand" from the grid; Alt with a letter no menu has types nothing, opens no
// editor and no list.
TEST_F(GridEditingTest, AltLettersOpenMenusAndNeverTypeIntoTheGrid) {
    select(reken(), {2, row::hall_area});
    QTest::keyClick(&reken(), Qt::Key_B, Qt::AltModifier);
    QMenu* bestand = window->menuBar()->actions().first()->menu();
    EXPECT_TRUE(bestand->isVisible());
    bestand->hide();
    EXPECT_FALSE(reken().editor_open());
    EXPECT_TRUE(project.rekengrid.cell(2, row::hall_area).isEmpty());

    // Selected again, because the menu had taken over the keyboard; the next key has to reach the
    // grid.
    select(reken(), {2, row::hall_area});
    QTest::keyClick(&reken(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_FALSE(reken().editor_open());
    // A list that opened would still be waiting in its exec() when the key click returns;
    // the timer closes it so the test cannot hang.
    bool list_opened = false;
    QTimer::singleShot(30, [&list_opened] {
        // Null when no modal dialog is up, which is the expected outcome; `list_opened` then stays
        // false.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            list_opened = true;
            dialog->reject();
        }
    });
    select(reken(), {2, row::wall_material});
    QTest::keyClick(&reken(), Qt::Key_Q, Qt::AltModifier);
    // Longer than the 30 ms of the timer, so the timer has run before the flag is read. It also
    // writes to a local variable, which therefore has to exist until then.
    QTest::qWait(60);
    EXPECT_FALSE(list_opened);
    // Checked before the 3 is typed below, which would count as a change itself.
    EXPECT_FALSE(project.state.project_modified);
    select(reken(), {2, row::hall_area});
    QTest::keyClick(&reken(), Qt::Key_3);
    // The same in an open editor: Alt+Q may not add a q to the 3.
    QTest::keyClick(editor(reken()), Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(editor(reken())->text(), QStringLiteral("3"));
}

// "Bewerk" shows the grid's keys beside its items but leaves the keys to the grid: Ctrl+Z on
// a pick-list row still opens the list, and the item undoes.
TEST_F(GridEditingTest, BewerkItemsRunTheGridCommandsAndLeaveTheKeysToTheGrid) {
    QMenu* bewerk = window->menuBar()->actions()[1]->menu();
    QStringList captions;
    for (QAction* action : bewerk->actions()) {
        captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        // The key in the caption is just text behind the tab. A real shortcut would catch Ctrl+Z
        // before the grid saw it, and the rows with a list would lose their special treatment.
        EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
    }
    EXPECT_EQ(captions,
              (QStringList{"&Ongedaan maken\tCtrl+Z", "Opn&ieuw\tCtrl+Y", "-", "&Knippen\tCtrl+X",
                           "Ko&piëren\tCtrl+C", "P&lakken\tCtrl+V", "-", "Varianten &nummeren"}));

    QAction* undo = menu_item(bewerk->actions(), QStringLiteral("Ongedaan maken"));
    QAction* redo = menu_item(bewerk->actions(), QStringLiteral("Opnieuw"));
    QAction* copy = menu_item(bewerk->actions(), QStringLiteral("Kopiëren"));
    QAction* paste = menu_item(bewerk->actions(), QStringLiteral("Plakken"));
    ASSERT_TRUE(undo && redo && copy && paste);

    // One stored change, so there is something that Ctrl+Z could undo by mistake on the list row
    // and that the menu item has to undo.
    select(reken(), {2, row::hall_area});
    QTest::keyClick(&reken(), Qt::Key_8);
    QTest::keyClick(editor(reken()), Qt::Key_Return);
    {
        ModalAnswer answer(pick(QString()));
        select(reken(), {2, row::wall_material});
        QTest::keyClick(&reken(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(answer.seen, 1) << "the list opened";
    }
    EXPECT_EQ(project.rekengrid.cell(2, row::hall_area), QStringLiteral("8")) << "not undone";

    // The current cell is still on the material row, where the key has just opened the list. The
    // menu item skips that row rule and undoes directly.
    undo->trigger();
    EXPECT_TRUE(project.rekengrid.cell(2, row::hall_area).isEmpty());
    redo->trigger();
    EXPECT_EQ(project.rekengrid.cell(2, row::hall_area), QStringLiteral("8"));

    // Copy and paste through the menu, into the room grid's page.
    select(reken(), {2, row::hall_area});
    copy->trigger();
    // The copied block is not bound to the grid it came from: copied in the one, it is pasted in
    // the grid of the page now shown. The modified mark is cleared in between, so finding it set
    // proves that the paste did it.
    select(ruimte(), {3, 4});
    project.state.project_modified = false;
    paste->trigger();
    EXPECT_EQ(project.ruimtegrid.cell(3, 4), QStringLiteral("8"));
    EXPECT_TRUE(project.state.project_modified);
    window->page_control()->setCurrentIndex(page::grafieken);
    // The items are enabled or disabled when the menu is about to show. Emitting the signal does
    // that without popping up the menu. On the charts page there is no grid to undo in, but
    // numbering the variants does not depend on the page.
    emit bewerk->aboutToShow();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(menu_item(bewerk->actions(), QStringLiteral("Varianten nummeren"))->isEnabled());
}

// Holding Delete in the room grid: the repeats of the key take no snapshots, so one undo
// brings the cell back.
TEST_F(GridEditingTest, HoldingDeleteInTheRoomGridIsOneUndoStep) {
    // The 6 is typed and stored through the editor, so the history holds a state with it. Enter
    // moved the current cell, which is why the cell is selected again before Delete.
    select(ruimte(), {1, 3});
    QTest::keyClick(&ruimte(), Qt::Key_6);
    QTest::keyClick(editor(ruimte()), Qt::Key_Return);
    select(ruimte(), {1, 3});
    for (int press = 0; press < 30; ++press) {
        // The last argument marks a repeat: the first event is a real press, the 29 after it are
        // repeats. keyClick would not do, as it sends a release after each press and would make 30
        // separate deletions.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(), press > 0);
        QApplication::sendEvent(&ruimte(), &key);
    }
    // One release for the 30 events, as when the key is let go at last; this is the event on which
    // the cell is emptied.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&ruimte(), &release);
    EXPECT_TRUE(project.ruimtegrid.cell(1, 3).isEmpty());
    QTest::keyClick(&ruimte(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(project.ruimtegrid.cell(1, 3), QStringLiteral("6"));
}

// With Ctrl a letter becomes its place in the alphabet: C gives 3, V 22, Z 26. The modifiers and
// the key decide, so the result is the same whether the event carries the control character as
// text, as for V here, or no text at all.
TEST(GridCharacter, ControlLettersBecomeControlCharacters) {
    const auto character = [](Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
        const QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        return grid_character(event);
    };
    EXPECT_EQ(character(Qt::Key_C, Qt::ControlModifier, {}), char16_t{3});
    EXPECT_EQ(character(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")), char16_t{22});
    EXPECT_EQ(character(Qt::Key_X, Qt::ControlModifier, {}), char16_t{24});
    EXPECT_EQ(character(Qt::Key_Y, Qt::ControlModifier, {}), char16_t{25});
    EXPECT_EQ(character(Qt::Key_Z, Qt::ControlModifier, {}), char16_t{26});
    EXPECT_EQ(character(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")), char16_t{13});
    // The Enter key of the keypad is a different key code with a modifier of its own, but has to
    // act as Return does.
    EXPECT_EQ(character(Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r")), char16_t{13});
    EXPECT_EQ(character(Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A")), char16_t{'A'});
    // Escape does carry a text, yet counts as no character: otherwise it would open an editor or a
    // list. Arrows and a bare Shift give nothing either.
    EXPECT_EQ(character(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")), std::nullopt);
    EXPECT_EQ(character(Qt::Key_Left, Qt::NoModifier, {}), std::nullopt);
    EXPECT_EQ(character(Qt::Key_Shift, Qt::ShiftModifier, {}), std::nullopt);
}

TEST(GridCharacter, AltWithALetterIsAMenuKeyButAltGrTypes) {
    const auto alt = [](Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
        return alt_combination(QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    };
    EXPECT_TRUE(alt(Qt::Key_B, Qt::AltModifier, QStringLiteral("b")));
    EXPECT_TRUE(alt(Qt::Key_B, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("B")));
    // AltGr arrives as Ctrl and Alt together and is how characters such as € are typed, so this
    // combination has to stay text.
    EXPECT_FALSE(alt(Qt::Key_E, Qt::AltModifier | Qt::ControlModifier, QStringLiteral("€")));
    // Alt with a key that gives no letter is not held back as a menu key.
    EXPECT_FALSE(alt(Qt::Key_Left, Qt::AltModifier, {}));
    EXPECT_FALSE(alt(Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
}

} // namespace
} // namespace quarvelix
