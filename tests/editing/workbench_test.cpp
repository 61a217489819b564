/*
 * Checks the editing rules of the two grids, rekengrid and ruimtegrid: what a typed key, menu
 * command, list choice or mouse drag does to cells, undo history and marks. A typed character goes
 * through key_press, which may answer with a list or assistant to open; the choice made there
 * comes back through pick_confirmed or fire_type_confirmed, which write the cells and store a
 * step. The Workbench tests change a Project directly, call the workbench, and read the effect
 * back from cells, marks, history slots and recorded messages. Row rules, dragging, placement,
 * colouring and clipboard text are plain functions and are tested without a workbench. Selections
 * read left column, top row, right column, bottom row; single cells read column, row.
 */
#include "editing/cell_colours.hpp"
#include "editing/clipboard_text.hpp"
#include "editing/workbench.hpp"
#include "grid_fixture.hpp"
#include "input/messages.hpp"

#include "../input/qstring_printer.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace quarvelix {
namespace {

using namespace testing_grid;
using Action = RowRule::Action;

// One character typed in one row of column 3, with the rule expected for it. The discard flag has
// no field, because the test derives it from the action.
struct RowRuleCase {
    int row;
    char16_t ch;
    bool fire_type_filled; // rows 8 and 20 of the column hold a material and a fire type
    Action action;
    int list_row; // the row the list fills, for Action::pick_list
    // True in the table for Enter on rows 8 and 19, false for Enter on row 16 and for the
    // characters that open a list.
    bool start_on_cell_text;
    QString message;
};

class RekengridRowRules : public ::testing::TestWithParam<RowRuleCase> {};

TEST_P(RekengridRowRules, DecideListAssistantMessageOrNothing) {
    const RowRuleCase& test = GetParam();
    StringGrid grid = make_rekengrid();
    // Both texts go in together although they protect different rows: the refusal in row 9 speaks
    // of the material, the one in row 23 of the fire type.
    if (test.fire_type_filled) {
        grid.set_cell(3, row::wall_material, QStringLiteral("Beton"));
        grid.set_cell(3, row::fire_type, QStringLiteral("Kantoor"));
    }
    const RowRule rule = rekengrid_row_rule(grid, 3, test.row, test.ch);
    EXPECT_EQ(rule.action, test.action);
    // A key is kept from the grid as soon as the rule has an action, be it a list, the assistant
    // or a message. With Action::none it must go on, or the row could not be typed in.
    EXPECT_EQ(rule.discard, test.action != Action::none);
    // The other actions open no list, so their list_row of 0 is a filler and is not compared.
    if (test.action == Action::pick_list) {
        EXPECT_EQ(pick_row(rule.list_kind), test.list_row);
    }
    EXPECT_EQ(rule.start_on_cell_text, test.start_on_cell_text);
    EXPECT_EQ(rule.message, test.message);
}

// The messages are compared in full, so one changed word or space fails the tests. The adjacent
// literals join into one text, which is why a piece that is continued ends in a space.
const QString b_factor_typed = QStringLiteral(
    "U kunt de waarde voor de b-factor in deze cel alleen invullen als geen wandmateriaal is "
    "gekozen!");
// Belongs to row 21, which refuses typing even when the column has no fire type yet.
const QString description_typed =
    QStringLiteral("U kunt deze cel alleen wijzigen door een ander brandtype te kiezen");
// Shown when the fire type or the description is filled; either one is enough.
const QString fire_values_typed = QStringLiteral(
    "U kunt de waarde in deze cel alleen wijzigen als geen brandtype/omschrijving is ingevuld!");

// Rows 9 and 23 depend on what the column holds: '5' in row 9 passes while the column is empty and
// is refused once it is filled. Rows 24 and 32 stay free even in a filled column. Ctrl+Z and
// Ctrl+X are included because on a list row they open the list as a letter does, instead of
// undoing or cutting.
INSTANTIATE_TEST_SUITE_P(
    Rows, RekengridRowRules,
    ::testing::Values(RowRuleCase{8, u'a', false, Action::pick_list, 8, false, {}},
                      RowRuleCase{8, key_char::enter, false, Action::pick_list, 8, true, {}},
                      RowRuleCase{8, key_char::ctrl_z, false, Action::pick_list, 8, false, {}},
                      RowRuleCase{16, key_char::enter, false, Action::pick_list, 16, false, {}},
                      RowRuleCase{19, key_char::enter, false, Action::pick_list, 19, true, {}},
                      RowRuleCase{19, key_char::ctrl_x, false, Action::pick_list, 19, false, {}},
                      RowRuleCase{20, u'k', false, Action::fire_type_assistant, 0, false, {}},
                      RowRuleCase{9, u'5', false, Action::none, 0, false, {}},
                      RowRuleCase{9, u'5', true, Action::message, 0, false, b_factor_typed},
                      RowRuleCase{21, u'x', false, Action::message, 0, false, description_typed},
                      RowRuleCase{22, u'3', false, Action::none, 0, false, {}},
                      RowRuleCase{23, u'3', true, Action::message, 0, false, fire_values_typed},
                      RowRuleCase{24, u'3', true, Action::none, 0, false, {}},
                      RowRuleCase{32, u'3', true, Action::none, 0, false, {}}));

TEST(RowRules, DescriptionAloneAlsoProtectsTheFireValues) {
    StringGrid grid = make_rekengrid();
    // Only the description is written, not the fire type. The dashes count as a filled
    // description, and the assistant can write that same text.
    grid.set_cell(2, row::description, QStringLiteral("----"));
    EXPECT_EQ(rekengrid_row_rule(grid, 2, row::growth_time, u'1').message, fire_values_typed);
}

// The rule for this grid needs no grid argument: row and character alone decide, whatever the
// cells hold.
TEST(RowRules, RoomTypeListOpensForEveryCharacterButCopyAndPaste) {
    EXPECT_EQ(ruimtegrid_row_rule(2, u'r').list_kind, PickKind::room_type);
    EXPECT_FALSE(ruimtegrid_row_rule(2, u'r').start_on_cell_text);
    EXPECT_TRUE(ruimtegrid_row_rule(2, key_char::enter).start_on_cell_text);
    // Ctrl+Z is treated as an ordinary character in row 2, while copy and paste on the next lines
    // pass through to do their own work.
    EXPECT_EQ(ruimtegrid_row_rule(2, key_char::ctrl_z).action, Action::pick_list);
    EXPECT_EQ(ruimtegrid_row_rule(2, key_char::ctrl_c).action, Action::none);
    EXPECT_EQ(ruimtegrid_row_rule(2, key_char::ctrl_v).action, Action::none);
    EXPECT_EQ(ruimtegrid_row_rule(3, u'r').action, Action::none);
}

// Five filled columns in both grids, marked as calculated, under a freshly opened workbench. A
// filled cell holds place(column, row), so a test can tell from the text alone where a cell came
// from after a move, paste or undo.
class KeyCycles : public ::testing::Test {
protected:
    void SetUp() override {
        mark_all_calculated(project);
        fill_places(project.rekengrid, {1, 1, 5, 29});
        fill_places(project.ruimtegrid, {1, 1, 5, 13});
        // Comes last because the history starts here, at slot 0, with the grids as they now stand.
        // Texts filled in afterwards would be an edit not yet stored, and the slots and undo steps
        // counted in the tests would no longer fit.
        bench.project_opened(1, 1);
    }
    // Sends a typed character, so the row rules apply. The tests of the menu call edit_command
    // instead, which passes those rules by.
    KeyPressResult press(GridKind kind, const GridSelection& selection, char16_t ch) {
        return bench.key_press(kind, selection, ch, 1);
    }
    Project project;
    // Keeps the shown texts in order; tests compare the whole list, so one message too many also
    // fails.
    RecordingMessages messages;
    // Has to stay below project and messages: members are constructed in the order of declaration,
    // and the workbench is built on those two.
    Workbench bench{project, messages};
};

// Columns 2 and 3 are both selected, to show that only the left one loses its calculated mark. The
// press leaves the project unmarked; that is the task of rekengrid_key_up.
TEST_F(KeyCycles, TypingMarksTheLeftColumnEvenOnAResultRow) {
    const KeyPressResult result = press(GridKind::rekengrid, {2, 33, 3, 33}, u'7');
    EXPECT_FALSE(result.discard) << "the grid itself refuses to edit the row";
    EXPECT_FALSE(calculated(project, 2));
    EXPECT_TRUE(has_results(project, 2)) << "kept: their identity tells whether they belong";
    EXPECT_TRUE(calculated(project, 3));
    EXPECT_FALSE(project.state.project_modified) << "set by the key release";
}

TEST_F(KeyCycles, CopyAndPasteDoNotMarkTheColumnOnPress) {
    const KeyPressResult copied = press(GridKind::rekengrid, {2, 3, 3, 4}, key_char::ctrl_c);
    EXPECT_TRUE(copied.copied);
    EXPECT_TRUE(copied.discard);
    // After a copy the current cell is the upper left corner of the selection.
    EXPECT_EQ(copied.current, (GridCell{2, 3}));
    EXPECT_TRUE(calculated(project, 2));
    // The buffer counts from 1 within the copied block: its column 2, row 2 is grid column 3, row
    // 4, as the block starts at column 2, row 3.
    EXPECT_EQ(bench.copy_buffer.text(2, 2), place(3, 4));
}

TEST_F(KeyCycles, UndoKeyOnAPickListRowOpensTheListInstead) {
    project.rekengrid.set_cell(2, 3, QStringLiteral("veranderd"));
    // Stores the edit, so that there is a step to undo. Without it the check that nothing was
    // undone would prove little.
    bench.take_snapshot(GridKind::rekengrid, 1);
    for (const int row : {8, 16, 19}) {
        const KeyPressResult result =
            press(GridKind::rekengrid, {2, row, 2, row}, key_char::ctrl_z);
        // Stops the test here if no list is opened, because the next line reads through the
        // optional.
        ASSERT_TRUE(result.open) << row;
        EXPECT_EQ(pick_row(result.open->list_kind), row);
        EXPECT_FALSE(result.cells_changed);
    }
    // The selection runs from row 20 to 23, and its top row decides: the assistant opens, although
    // the rows below have rules of their own.
    EXPECT_EQ(press(GridKind::rekengrid, {2, 20, 2, 23}, key_char::ctrl_x).open->action,
              Action::fire_type_assistant);
    EXPECT_EQ(bench.copy_buffer.filled(), false) << "nothing was cut";
    EXPECT_EQ(project.rekengrid.cell(2, 3), QStringLiteral("veranderd")) << "nothing undone";
    press(GridKind::rekengrid, {2, 21, 2, 21}, key_char::ctrl_z);
    // Exactly one message: row 21 answers the undo key with its refusal, while the list rows and
    // the assistant row before it showed nothing.
    EXPECT_EQ(messages.shown, QStringList{description_typed});
}

// Cut and paste are one step each. The cut empties column 2, the paste fills column 4; the first
// undo restores column 4 and leaves column 2 empty, the second brings column 2 back.
TEST_F(KeyCycles, CutAndPasteTakeSnapshots) {
    const KeyPressResult cut = press(GridKind::rekengrid, {2, 3, 2, 5}, key_char::ctrl_x);
    EXPECT_TRUE(cut.cells_changed);
    EXPECT_TRUE(project.rekengrid.cell(2, 4).isEmpty());
    const KeyPressResult pasted = press(GridKind::rekengrid, {4, 3, 4, 5}, key_char::ctrl_v);
    EXPECT_TRUE(pasted.cells_changed);
    EXPECT_EQ(project.rekengrid.cell(4, 4), place(2, 4));
    press(GridKind::rekengrid, {4, 3, 4, 3}, key_char::ctrl_z);
    EXPECT_EQ(project.rekengrid.cell(4, 4), place(4, 4));
    EXPECT_TRUE(project.rekengrid.cell(2, 4).isEmpty());
    press(GridKind::rekengrid, {4, 3, 4, 3}, key_char::ctrl_z);
    EXPECT_EQ(project.rekengrid.cell(2, 4), place(2, 4));
}

// Completes what the press began: the release sets the project mark too, except for the keys that
// only move about. For a key such as Shift just the left column of the selection is marked.
TEST_F(KeyCycles, ReleasingAnyButNavigationKeysMarksTheColumnAndTheProject) {
    for (const GridKey key :
         {GridKey::arrow, GridKey::tab, GridKey::escape, GridKey::home_end_page}) {
        // The third argument tells whether the cell editor is open; the Delete test below passes
        // it as true.
        bench.rekengrid_key_up({2, 3, 3, 3}, key, false, 1);
        EXPECT_TRUE(calculated(project, 2));
        EXPECT_FALSE(project.state.project_modified);
    }
    // Shift after extending the selection counts.
    bench.rekengrid_key_up({2, 3, 3, 3}, GridKey::other, false, 1);
    EXPECT_FALSE(calculated(project, 2));
    EXPECT_TRUE(has_results(project, 2)) << "kept: their identity tells whether they belong";
    EXPECT_TRUE(calculated(project, 3));
    EXPECT_TRUE(project.state.project_modified);
}

// An open editor needs Delete for its own text, so the grid then keeps its cells and stores no
// step, and the call returns false.
TEST_F(KeyCycles, DeleteReleaseEmptiesMarksAndStoresUnlessTheEditorIsOpen) {
    const StringGrid before = inputs_of(project.rekengrid);
    EXPECT_FALSE(bench.rekengrid_key_up({2, 3, 3, 4}, GridKey::delete_key, true, 1));
    EXPECT_EQ(inputs_of(project.rekengrid), before);
    // Delete takes the mark from column 3 as well, where another key marks only the left column.
    // This happens even with the editor open and the cells untouched.
    EXPECT_FALSE(calculated(project, 3));
    EXPECT_EQ(bench.history(GridKind::rekengrid).current_slot(), 0);

    // With the editor closed the same call empties columns 2 and 3 in rows 3 and 4 and stores that
    // as a single step, slot 0 to 1.
    EXPECT_TRUE(bench.rekengrid_key_up({2, 3, 3, 4}, GridKey::delete_key, false, 1));
    EXPECT_TRUE(project.rekengrid.cell(3, 4).isEmpty());
    EXPECT_EQ(bench.history(GridKind::rekengrid).current_slot(), 1);
}

// This grid acts when a key goes down, the rekengrid when it is released. Its columns carry a
// checked mark instead of a calculated one.
TEST_F(KeyCycles, RoomGridKeyDownMarksTheColumnForAllButArrowsTabAndEscape) {
    bench.ruimtegrid_key_down({2, 3, 3, 3}, GridKey::arrow, false, 1);
    EXPECT_TRUE(checked(project, 2));
    // Home, End and the page keys do mark a column here, unlike in rekengrid_key_up, where they
    // count as navigation.
    bench.ruimtegrid_key_down({2, 3, 3, 3}, GridKey::home_end_page, false, 1);
    EXPECT_FALSE(checked(project, 2));
    EXPECT_TRUE(project.state.project_modified);
    EXPECT_TRUE(bench.ruimtegrid_key_down({2, 3, 3, 4}, GridKey::delete_key, false, 1));
    EXPECT_TRUE(project.ruimtegrid.cell(3, 4).isEmpty());
    // Delete clears the mark of each selected column, so column 3 loses it too and not just the
    // left column 2.
    EXPECT_FALSE(checked(project, 3));
    EXPECT_TRUE(calculated(project, 2)) << "the variants stay";
}

// Copying costs a room column its checked mark, whereas Ctrl+C in the rekengrid leaves the
// calculated mark alone.
TEST_F(KeyCycles, RoomGridCharactersMarkTheColumnAndRow2OpensTheList) {
    const KeyPressResult copied = press(GridKind::ruimtegrid, {3, 2, 3, 2}, key_char::ctrl_c);
    EXPECT_FALSE(copied.open);
    EXPECT_TRUE(copied.copied);
    EXPECT_FALSE(checked(project, 3)) << "every character, copy included";
    // The selection covers two columns and two rows; its top row, 2, is what opens the list.
    const KeyPressResult typed = press(GridKind::ruimtegrid, {4, 2, 5, 3}, key_char::enter);
    ASSERT_TRUE(typed.open);
    EXPECT_TRUE(typed.open->start_on_cell_text);
    EXPECT_TRUE(typed.discard);
}

// The row where the selection starts decides: 4 opens nothing, 2 opens the list though the
// selection goes on to row 5. Unlike a typed character, the double click leaves the checked mark
// in place.
TEST_F(KeyCycles, RoomGridDoubleClickOpensTheRoomTypeListOnItsRow) {
    EXPECT_FALSE(bench.ruimtegrid_double_click({3, 4, 3, 4}));
    EXPECT_FALSE(checked(project, 3));
    const std::optional<RowRule> list = bench.ruimtegrid_double_click({4, 2, 4, 5});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->list_kind, PickKind::room_type);
    EXPECT_TRUE(list->start_on_cell_text);
    EXPECT_FALSE(checked(project, 4));
}

TEST_F(KeyCycles, LeavingAChangedCellStoresItOnce) {
    GridCell cell{3, 5};
    // Two things make up a typed edit: this call tells the workbench that something is waiting to
    // be stored, and set_cell puts the text in the grid as the editor would.
    bench.editor_text_changed(GridKind::rekengrid, cell);
    project.rekengrid.set_cell(3, 5, QStringLiteral("getypt"));
    // A move to the same cell stores nothing, yet keeps the edit waiting: the next move still
    // stores it.
    EXPECT_FALSE(bench.moving_to_cell(GridKind::rekengrid, cell, 1)) << "staying put";
    EXPECT_TRUE(bench.moving_to_cell(GridKind::rekengrid, {4, 5}, 1));
    EXPECT_TRUE(has_results(project, 3)) << "kept: their identity tells whether they belong";
    // Now that the edit is stored, the cell moved to becomes the last edited one.
    EXPECT_EQ(bench.last_edited(GridKind::rekengrid), (GridCell{4, 5}));
    EXPECT_FALSE(bench.moving_to_cell(GridKind::rekengrid, {4, 6}, 1)) << "nothing new typed";
    // Undo brings the text back as it was before.
    press(GridKind::rekengrid, {4, 6, 4, 6}, key_char::ctrl_z);
    EXPECT_EQ(project.rekengrid.cell(3, 5), place(3, 5));

    // In the room grid the same, without results.
    bench.editor_text_changed(GridKind::ruimtegrid, {2, 4});
    project.ruimtegrid.set_cell(2, 4, QStringLiteral("9"));
    EXPECT_TRUE(bench.moving_to_cell(GridKind::ruimtegrid, {2, 5}, 1));
    // Read from the stored state and not from the grid, to prove that the new text is in the
    // history.
    EXPECT_EQ(bench.history(GridKind::ruimtegrid).current().cells.cell(2, 4), QStringLiteral("9"));
}

// The results stay while the calculated mark goes, so the two must be read separately. Column 4 is
// only moved to and keeps its mark.
TEST_F(KeyCycles, LeavingAChangedCellMarksItsVariantNotCalculated) {
    bench.editor_text_changed(GridKind::rekengrid, {3, 5});
    project.rekengrid.set_cell(3, 5, QStringLiteral("getypt"));
    ASSERT_TRUE(bench.moving_to_cell(GridKind::rekengrid, {4, 5}, 1));
    EXPECT_TRUE(has_results(project, 3)) << "kept: their identity tells whether they belong";
    EXPECT_FALSE(calculated(project, 3)) << "no calculated variant without results";
    EXPECT_TRUE(calculated(project, 4));
}

// The run key names the curve of a column's results; it travels with the hidden result rows.
TEST_F(KeyCycles, CurvesMoveWithTheirColumnsThroughUndoRedoAndPaste) {
    // Columns 1 to 5 get the keys 101 to 105, so that a key shows which column it came from.
    for (int c = 1; c <= 5; ++c)
        project.set_run_key(c, QString::number(100 + c));
    // The keys were set after project_opened, so the state stored there lacks them. This snapshot
    // gives the undo below a state that includes them.
    bench.take_snapshot(GridKind::rekengrid, 1);
    const auto key = [&](int c) { return project.run_key(c); };

    // Two selected columns insert two empty ones, at 2 and 3. Everything from the old column 2 on
    // moves up by two: key 102 goes to column 4 and 105 to column 7.
    ASSERT_TRUE(bench.insert_columns(GridKind::rekengrid, {2, 1, 3, 1}, 1));
    EXPECT_EQ(key(1), QStringLiteral("101"));
    EXPECT_TRUE(key(2).isEmpty());
    EXPECT_TRUE(key(3).isEmpty());
    EXPECT_EQ(key(4), QStringLiteral("102"));
    EXPECT_EQ(key(7), QStringLiteral("105"));
    EXPECT_EQ(project.rekengrid.cell(4, 1), place(2, 1));

    ASSERT_TRUE(bench.undo(GridKind::rekengrid));
    EXPECT_EQ(key(2), QStringLiteral("102"));
    EXPECT_EQ(project.rekengrid.cell(2, 1), place(2, 1));
    ASSERT_TRUE(bench.redo(GridKind::rekengrid));
    EXPECT_EQ(key(4), QStringLiteral("102"));
    EXPECT_TRUE(key(2).isEmpty());

    // Removes key 101 and one of the two empty columns. The other empty one becomes column 1, and
    // 102 moves from column 4 to column 2.
    bench.delete_columns(GridKind::rekengrid, {1, 1, 2, 1}, 1);
    EXPECT_EQ(key(2), QStringLiteral("102"));
    EXPECT_EQ(project.rekengrid.cell(2, 1), place(2, 1));
    ASSERT_TRUE(bench.undo(GridKind::rekengrid));
    EXPECT_EQ(key(4), QStringLiteral("102"));

    // A paste that grows the grid: the columns written lose their curves, the others keep them.
    const int last = project.rekengrid.col_count() - 1;
    ASSERT_TRUE(bench.paste_rows(GridKind::rekengrid, GridSelection::of_cell({last, 3}),
                                 {{"1", "2", "3"}}, 1));
    // The three values fill columns last to last + 2. A count above last + 3 means that at least
    // one further column exists beyond the pasted ones.
    EXPECT_GT(project.rekengrid.col_count(), last + 3);
    EXPECT_EQ(key(4), QStringLiteral("102"));
    EXPECT_EQ(key(7), QStringLiteral("105"));
    EXPECT_TRUE(key(last).isEmpty());
}

TEST_F(KeyCycles, UndoingARoomColumnCommandMarksTheRoomsItMoved) {
    // Variant 2 refers by name to room 3 and variant 3 to room 1. Inserting at column 2 moves room
    // 3 to column 4 and leaves room 1 where it is, so only variant 2 of these two loses its
    // calculated mark.
    project.rekengrid.set_cell(2, row::fire_location, place(3, 1));
    project.rekengrid.set_cell(3, row::fire_location, place(1, 1));
    ASSERT_TRUE(bench.insert_columns(GridKind::ruimtegrid, {2, 1, 2, 1}, 1));
    EXPECT_FALSE(calculated(project, 2));
    EXPECT_TRUE(calculated(project, 3));
    EXPECT_EQ(project.ruimtegrid.cell(4, 1), place(3, 1));

    // Sets the marks again, so that what is missing afterwards was taken away by the undo and not
    // by the insert.
    mark_all_calculated(project);
    ASSERT_TRUE(bench.undo(GridKind::ruimtegrid));
    EXPECT_EQ(project.ruimtegrid.cell(3, 1), place(3, 1));
    EXPECT_TRUE(checked(project, 1));
    // With the inserted column the five rooms reached up to column 6. The undo changes the
    // contents of columns 2 to 6, and only room 1 before them stays checked.
    for (int c = 2; c <= 6; ++c)
        EXPECT_FALSE(checked(project, c)) << c;
    EXPECT_FALSE(calculated(project, 2)) << "its room moved back";
    EXPECT_TRUE(has_results(project, 3));
}

TEST_F(KeyCycles, MovingOnAfterAPickListChoiceStoresNothingNew) {
    // Puts the current cell on the list row first, as it would be when the list is opened there.
    bench.moving_to_cell(GridKind::rekengrid, {2, 8}, 1);
    bench.pick_confirmed(PickKind::wall_material, QStringLiteral("Beton"), {2, 8}, 1, false);
    // Noted after the choice, which has stored its own step already. Moving away must not store
    // the same cells a second time.
    const int slot = bench.history(GridKind::rekengrid).current_slot();
    EXPECT_FALSE(bench.moving_to_cell(GridKind::rekengrid, {2, 3}, 1));
    EXPECT_EQ(bench.history(GridKind::rekengrid).current_slot(), slot);
    // The choice is one step: undo takes it back, redo brings it again.
    press(GridKind::rekengrid, {2, 3, 2, 3}, key_char::ctrl_z);
    EXPECT_EQ(project.rekengrid.cell(2, 8), place(2, 8));
    // The choice also wrote the value in row 9, so one undo has to restore both rows.
    EXPECT_EQ(project.rekengrid.cell(2, 9), place(2, 9));
    // Pressed in row 3 on purpose: in row 8 a typed control character can open the list instead of
    // doing its work.
    press(GridKind::rekengrid, {2, 3, 2, 3}, key_char::ctrl_y);
    EXPECT_EQ(project.rekengrid.cell(2, 8), QStringLiteral("Beton"));
    EXPECT_EQ(project.rekengrid.cell(2, 9), QStringLiteral("1296"));
    EXPECT_EQ(messages.shown, QStringList{});
}

TEST_F(KeyCycles, FireTypeAssistantWritesTrimmedTextsAndPlainNumbers) {
    // The spaces around the texts are there to be trimmed. 2000 has to become "2000", without a
    // thousands separator.
    bench.fire_type_confirmed(2, QStringLiteral(" Opslagfunctie G2 V1 "),
                              QStringLiteral("4,00 m stapelhoogte "), 300, 2000, 1);
    EXPECT_EQ(project.rekengrid.cell(2, 20), QStringLiteral("Opslagfunctie G2 V1"));
    EXPECT_EQ(project.rekengrid.cell(2, 21), QStringLiteral("4,00 m stapelhoogte"));
    EXPECT_EQ(project.rekengrid.cell(2, 22), QStringLiteral("300"));
    EXPECT_EQ(project.rekengrid.cell(2, 23), QStringLiteral("2000"));
    // The stored state equals the grid, so the snapshot is taken after all four cells are written;
    // an earlier one would lack part of the choice.
    EXPECT_EQ(bench.history(GridKind::rekengrid).current().cells, project.rekengrid)
        << "stored as written";
}

// Five choices of the assistant are five steps: each undo takes one back, each redo brings
// one again, and a sixth undo finds nothing.
TEST_F(KeyCycles, EveryAssistantChoiceIsOneUndoStep) {
    // The list counts from 0 and the columns from 1, so column c gets types[c - 1].
    const QStringList types{"Kantoor", "Winkel", "Lage vuurlast", "Productiefunctie", "Opslag"};
    for (int c = 1; c <= 5; ++c)
        bench.fire_type_confirmed(c, types[c - 1], QStringLiteral("----"), 100 * c, 200 * c, 1);
    const StringGrid chosen = project.rekengrid;
    // Runs backwards, as the last choice is undone first. For c = 5 column 5 returns to its old
    // text, while column 4 still holds types[3], "Productiefunctie".
    for (int c = 5; c >= 1; --c) {
        ASSERT_TRUE(bench.undo(GridKind::rekengrid)) << c;
        EXPECT_EQ(project.rekengrid.cell(c, 20), place(c, 20)) << c;
        // Column 1 has no chosen column before it, and c - 2 would be an index below zero.
        if (c > 1) {
            EXPECT_EQ(project.rekengrid.cell(c - 1, 20), types[c - 2]) << c;
        }
    }
    // The five steps are used up: undo returns false and shows its single message.
    EXPECT_FALSE(bench.undo(GridKind::rekengrid));
    EXPECT_EQ(messages.shown, QStringList{"geen un-do beschikbaar"});
    for (int c = 1; c <= 5; ++c) {
        ASSERT_TRUE(bench.redo(GridKind::rekengrid)) << c;
        EXPECT_EQ(project.rekengrid.cell(c, 22), QString::number(100 * c)) << c;
    }
    // Compares the complete grid, so a redo that restored the checked row but missed another cell
    // would still be found.
    EXPECT_EQ(project.rekengrid, chosen);
}

// A change typed but not yet stored is kept as its own step before the choice.
TEST_F(KeyCycles, AChoiceAfterUnstoredTypingKeepsBothAsSteps) {
    // Written without editor_text_changed, so the workbench has to notice by itself that the grid
    // differs from the last stored state.
    project.rekengrid.set_cell(3, 5, QStringLiteral("getypt"));
    bench.pick_confirmed(PickKind::exhaust_control, QStringLiteral("o.b.v. detectie"), {3, 16}, 1,
                         false);
    // The first undo takes back only the choice in row 16. The typed text survives because it was
    // stored as a separate state before the choice was written.
    ASSERT_TRUE(bench.undo(GridKind::rekengrid));
    EXPECT_EQ(project.rekengrid.cell(3, 16), place(3, 16));
    EXPECT_EQ(project.rekengrid.cell(3, 5), QStringLiteral("getypt"));
    ASSERT_TRUE(bench.undo(GridKind::rekengrid));
    EXPECT_EQ(project.rekengrid.cell(3, 5), place(3, 5));
}

// The room type list writes the room grid: its step belongs to the room grid's history.
TEST_F(KeyCycles, RoomTypeChoiceIsAStepOfTheRoomGrid) {
    const int variant_slot = bench.history(GridKind::rekengrid).current_slot();
    // No grid is passed: the kind of list decides that column 3, row 2 is meant in the room grid,
    // and the slot of the rekengrid must not move.
    bench.pick_confirmed(PickKind::room_type, QStringLiteral("Tussenvloer"), {3, 2}, 1, false);
    EXPECT_EQ(bench.history(GridKind::rekengrid).current_slot(), variant_slot);
    ASSERT_TRUE(bench.undo(GridKind::ruimtegrid));
    EXPECT_EQ(project.ruimtegrid.cell(3, 2), place(3, 2));
    ASSERT_TRUE(bench.redo(GridKind::ruimtegrid));
    EXPECT_EQ(project.ruimtegrid.cell(3, 2), QStringLiteral("Tussenvloer"));
}

// Whatever changes a cell of either grid marks the project changed; what changes nothing
// does not.
struct ModifyingCommand {
    // Becomes part of the test's name, so it has to be unique in the table and may hold only
    // letters and digits.
    const char* name;
    // Receives the project as well, for cases that must prepare cells or reset the mark before
    // their command.
    std::function<void(Workbench&, Project&)> run;
    bool modifies;
};

class CommandsMarkTheProject : public ::testing::TestWithParam<ModifyingCommand> {};

TEST_P(CommandsMarkTheProject, WhenTheyChangeACell) {
    Project project;
    fill_places(project.rekengrid, {1, 1, 5, 29});
    fill_places(project.ruimtegrid, {1, 1, 5, 13});
    // Gives number_variants something to number. The case that empties this row in the columns
    // from 1 on expects no change at all.
    project.rekengrid.set_cell(2, row::hall_area, QStringLiteral("100"));
    RecordingMessages messages;
    Workbench bench{project, messages};
    bench.project_opened(1, 1);
    GetParam().run(bench, project);
    // The mark must still be unset after project_opened; the cases that expect false would fail
    // otherwise.
    EXPECT_EQ(static_cast<bool>(project.state.project_modified), GetParam().modifies);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandsMarkTheProject,
    ::testing::Values(
        ModifyingCommand{"PickList",
                         [](Workbench& b, Project&) {
                             b.pick_confirmed(PickKind::wall_material, QStringLiteral("Beton"),
                                              {2, 8}, 1, false);
                         },
                         true},
        ModifyingCommand{"PickListCancelled",
                         [](Workbench& b, Project&) {
                             // An empty text means that no choice was made, so nothing is written.
                             b.pick_confirmed(PickKind::wall_material, QString(), {2, 8}, 1, true);
                         },
                         false},
        ModifyingCommand{"RoomTypeList",
                         [](Workbench& b, Project&) {
                             b.pick_confirmed(PickKind::room_type, QStringLiteral("Tussenvloer"),
                                              {2, 2}, 1, false);
                         },
                         true},
        ModifyingCommand{"FireTypeAssistant",
                         [](Workbench& b, Project&) {
                             b.fire_type_confirmed(2, QStringLiteral("Kantoor"),
                                                   QStringLiteral("----"), 300, 300, 1);
                         },
                         true},
        ModifyingCommand{"Numbering", [](Workbench& b, Project&) { b.number_variants(1); }, true},
        ModifyingCommand{"NumberingNothingToNumber",
                         [](Workbench& b, Project& p) {
                             // Starts at 1 because column 0 holds the labels.
                             for (int c = 1; c < p.rekengrid.col_count(); ++c)
                                 p.rekengrid.set_cell(c, row::hall_area, QString());
                             // Opens again, so that the emptied cells become the starting state
                             // and are not taken for an edit waiting to be stored.
                             b.project_opened(1, 1);
                             b.number_variants(1);
                         },
                         false},
        ModifyingCommand{
            "ClipboardPaste",
            [](Workbench& b, Project&) {
                b.paste_rows(GridKind::ruimtegrid, GridSelection::of_cell({2, 3}), {{"1", "2"}}, 1);
            },
            true},
        ModifyingCommand{"InsertColumns",
                         [](Workbench& b, Project&) {
                             b.insert_columns(GridKind::ruimtegrid, {2, 1, 2, 13}, 1);
                         },
                         true},
        ModifyingCommand{"DeleteColumns",
                         [](Workbench& b, Project&) {
                             b.delete_columns(GridKind::rekengrid, {2, 1, 2, 35}, 1);
                         },
                         true},
        ModifyingCommand{"MenuCut",
                         [](Workbench& b, Project&) {
                             b.edit_command(GridKind::rekengrid, {2, 3, 2, 3}, key_char::ctrl_x, 1);
                         },
                         true},
        ModifyingCommand{"MenuCopy",
                         [](Workbench& b, Project&) {
                             b.edit_command(GridKind::rekengrid, {2, 3, 2, 3}, key_char::ctrl_c, 1);
                         },
                         false},
        ModifyingCommand{
            "MenuUndoWithNothingToUndo",
            [](Workbench& b, Project&) {
                b.edit_command(GridKind::ruimtegrid, {2, 3, 2, 3}, key_char::ctrl_z, 1);
            },
            false},
        ModifyingCommand{
            "MenuUndoOfAStoredEdit",
            [](Workbench& b, Project& p) {
                p.ruimtegrid.set_cell(2, 3, QStringLiteral("9"));
                // Without this stored step the undo would find nothing, as in the case before it,
                // and change no cell.
                b.take_snapshot(GridKind::ruimtegrid, 1);
                // The mark is cleared so that only the undo itself can set it again. Going back to
                // an older text is a change of the project too.
                p.state.project_modified = false; // as after a save
                b.edit_command(GridKind::ruimtegrid, {2, 3, 2, 3}, key_char::ctrl_z, 1);
            },
            true}),
    [](const ::testing::TestParamInfo<ModifyingCommand>& info) { return info.param.name; });

// The menu's undo is the command itself: on a pick-list row it undoes, where the typed key
// opens the list.
TEST_F(KeyCycles, MenuUndoIgnoresTheRowRules) {
    // The same preparation as in UndoKeyOnAPickListRowOpensTheListInstead. There a typed Ctrl+Z in
    // row 8 leaves this text standing; here the command takes it back.
    project.rekengrid.set_cell(2, 3, QStringLiteral("veranderd"));
    bench.take_snapshot(GridKind::rekengrid, 1);
    const KeyPressResult result =
        bench.edit_command(GridKind::rekengrid, {2, 8, 2, 8}, key_char::ctrl_z, 1);
    EXPECT_FALSE(result.open);
    EXPECT_TRUE(result.cells_changed);
    EXPECT_EQ(project.rekengrid.cell(2, 3), place(2, 3));
}

// Holding Delete: the first press stores the emptied cells, the repeats store nothing, so
// one undo brings the cells back.
TEST_F(KeyCycles, RoomGridDeleteRepeatsTakeNoSnapshots) {
    const int slot = bench.history(GridKind::ruimtegrid).current_slot();
    // The last argument tells whether the press is a repeat of a key held down: false for the
    // first, true for those in the loop.
    EXPECT_TRUE(bench.ruimtegrid_key_down({2, 3, 2, 3}, GridKey::delete_key, false, 1, false));
    for (int repeat = 0; repeat < 30; ++repeat)
        bench.ruimtegrid_key_down({2, 3, 2, 3}, GridKey::delete_key, false, 1, true);
    // Thirty repeats add no slot. If each took one, the user would have to undo many identical
    // states before the cell came back.
    EXPECT_EQ(bench.history(GridKind::ruimtegrid).current_slot(), slot + 1);
    ASSERT_TRUE(bench.undo(GridKind::ruimtegrid));
    EXPECT_EQ(project.ruimtegrid.cell(2, 3), place(2, 3));
}

TEST_F(KeyCycles, RightButtonChoiceMarksTheColumn) {
    // The last argument is true for a choice made with the right button, where the choice itself
    // has to clear the calculated mark.
    bench.pick_confirmed(PickKind::wall_material, QStringLiteral("Beton"), {4, 8}, 1, true);
    EXPECT_EQ(project.rekengrid.cell(4, 9), QStringLiteral("1296"));
    EXPECT_FALSE(calculated(project, 4));
    bench.pick_confirmed(PickKind::wall_material, QString(), {5, 8}, 1, true);
    EXPECT_EQ(project.rekengrid.cell(5, 8), place(5, 8)) << "no choice, nothing written";
    EXPECT_TRUE(calculated(project, 5));
}

TEST_F(KeyCycles, ClipboardRowsPasteAsABlock) {
    // A single selected cell is the upper left corner of the paste, whatever the size of the
    // block: "4" lands one column to the right and one row down, in column 3, row 4.
    EXPECT_TRUE(bench.paste_rows(GridKind::rekengrid, GridSelection::of_cell({2, 3}),
                                 {{"1", "2"}, {"3", "4"}}, 1));
    EXPECT_EQ(project.rekengrid.cell(3, 4), QStringLiteral("4"));
    // The selection is three by three and the block two by two, so the paste is refused with a
    // message.
    EXPECT_FALSE(bench.paste_rows(GridKind::rekengrid, {2, 3, 4, 5}, {{"1", "2"}, {"3", "4"}}, 1));
    EXPECT_EQ(messages.shown.last(), QStringLiteral("copie past niet in geselecteerd gebied"));
    // The refused paste stored no step, so one undo takes back the first paste.
    ASSERT_TRUE(bench.undo(GridKind::rekengrid));
    EXPECT_EQ(project.rekengrid.cell(3, 4), place(3, 4));
}

TEST(DragSelection, AnchorAndEndClampToRowAndColumnOne) {
    DragState drag;
    EXPECT_FALSE(drag_to(drag, {3, 3})) << "no drag in progress";
    EXPECT_EQ(press_on_cell(drag, {4, 6}), (GridSelection{4, 6, 4, 6}));
    // The anchor stays at column 4, row 6. Dragging to the left and down gives a selection with
    // its columns put in order, 2 to 4, and rows 6 to 9.
    EXPECT_EQ(drag_to(drag, {2, 9}), (GridSelection{2, 6, 4, 9}));
    // Column 0 and row -1 are both raised to 1, so labels and headers never get into the
    // selection.
    EXPECT_EQ(drag_to(drag, {0, -1}), (GridSelection{1, 1, 4, 6}));
    EXPECT_EQ(release_at(drag, {5, 7}), (GridSelection{4, 6, 5, 7}));
    EXPECT_FALSE(drag.dragging());

    // From the label column the drag starts in column 1.
    press_on_cell(drag, {0, 5});
    EXPECT_EQ(release_at(drag, {3, 5}), (GridSelection{1, 5, 3, 5}));
}

TEST(DragSelection, HeaderClickSelectsTheWholeColumnAndDraggingSeveral) {
    DragState drag;
    // With 36 rows the press selects up to row 34, while the anchor is put on the last row, 35.
    // The first drag or release therefore stretches the selection to 35.
    EXPECT_EQ(press_on_header(drag, 3, 36), (GridSelection{3, 1, 3, 34}));
    EXPECT_EQ(drag.anchor_row, 35);
    EXPECT_EQ(release_at(drag, {3, 0}), (GridSelection{3, 1, 3, 35}));
    press_on_header(drag, 5, 14);
    // The pointer is in header row 0, which is raised to 1, and the anchor is on row 13 of 14.
    // Dragging sideways thus keeps full columns.
    EXPECT_EQ(drag_to(drag, {6, 0}), (GridSelection{5, 1, 6, 13}));
    EXPECT_EQ(release_at(drag, {2, 0}), (GridSelection{2, 1, 5, 13}));
}

TEST(Placement, FormulasOfMenuAndLists) {
    const QPoint window(100, 50);
    const QPoint pages(2, 60);
    // Window, pages and point are added, plus 10 across and 40 down: 100 + 2 + 30 + 10 = 142 and
    // 50 + 60 + 20 + 40 = 170.
    EXPECT_EQ(column_menu_position(window, pages, {30, 20}), QPoint(142, 170));
    // The list at a cell gets 10 both ways: 100 + 2 + 180 + 10 = 292 and 50 + 60 + 144 + 10 = 264.
    EXPECT_EQ(pick_list_position_at_cell(window, pages, {180, 144}), QPoint(292, 264));
    // Here the second point is added as well: 100 + 5 + 2 + 30 + 10 = 147 and 50 + 6 + 60 + 20 +
    // 10 = 146.
    EXPECT_EQ(pick_list_position_at_pointer(window, {5, 6}, pages, {30, 20}), QPoint(147, 146));
}

TEST(Colouring, MarksValuesThatDifferFromThePreviousVariant) {
    StringGrid grid = make_rekengrid();
    // The label column counts too, so 8 gives the columns 1 to 7 used below.
    grid.set_col_count(8);
    const auto set = [&grid](int col, int row, const char* text) {
        grid.set_cell(col, row, QString::fromUtf8(text));
    };
    for (int c = 1; c <= 4; ++c)
        set(c, row::variant_name, "v");
    set(1, 5, "12");
    set(2, 5, "12");  // same as before: plain
    set(3, 5, "14");  // changed: marked
    set(4, 5, "14");  // same as column 3: plain
    set(7, 5, "14");  // columns 5 and 6 empty and unnamed: compared with column 4
    set(2, 10, "20"); // column 1 empty, but named: marked
    set(5, 12, "3");  // column 4 is empty but named: marked
    set(3, 1, "anders");

    EXPECT_FALSE(differs_from_previous(grid, 2, 5));
    EXPECT_TRUE(differs_from_previous(grid, 3, 5));
    EXPECT_FALSE(differs_from_previous(grid, 4, 5));
    // The search goes left past 6 and 5, which are empty and unnamed, and ends at column 4, the
    // first with a value. Both hold "14", so column 7 is not marked.
    EXPECT_EQ(comparison_column(grid, 7, 5), 4);
    EXPECT_FALSE(differs_from_previous(grid, 7, 5));
    EXPECT_TRUE(differs_from_previous(grid, 2, 10));
    EXPECT_EQ(comparison_column(grid, 5, 12), 4) << "stops at a named column";
    EXPECT_TRUE(differs_from_previous(grid, 5, 12));
    StringGrid unnamed = make_rekengrid();
    unnamed.set_cell(4, 6, QStringLiteral("ja"));
    EXPECT_EQ(comparison_column(unnamed, 4, 6), 1) << "never further left than column 1";
    // Column 1 is empty, and a filled cell differs from an empty one.
    EXPECT_TRUE(differs_from_previous(unnamed, 4, 6));
    unnamed.set_cell(1, 6, QStringLiteral("ja"));
    EXPECT_FALSE(differs_from_previous(unnamed, 4, 6));
    EXPECT_FALSE(differs_from_previous(grid, 1, 5)) << "the first variant is never marked";
    EXPECT_FALSE(differs_from_previous(grid, 3, 1)) << "names are never marked";
    EXPECT_FALSE(differs_from_previous(grid, 6, 5)) << "empty cells are never marked";

    set(3, 5, "12 ");
    // Column 2 holds "12" without the trailing space; the texts are not trimmed or read as numbers
    // first.
    EXPECT_TRUE(differs_from_previous(grid, 3, 5)) << "exact comparison";
    set(2, 31, "a");
    set(3, 31, "b");
    EXPECT_FALSE(differs_from_previous(grid, 3, 31)) << "results are not marked";
}

TEST(Colouring, ShadedRowsAndBackgrounds) {
    for (int row = 1; row <= 40; ++row) {
        // The same row numbers run through both grids, because each has its own shaded rows: row 7
        // is shaded in the room grid and not in the rekengrid.
        const bool shaded = row == 2 || row == 11 || row == 25 || row >= 31;
        EXPECT_EQ(row_shaded(GridKind::rekengrid, row), shaded) << row;
        EXPECT_EQ(row_shaded(GridKind::ruimtegrid, row), row == 7) << row;
    }
    EXPECT_EQ(cell_background(GridKind::rekengrid, 3, 17, false), CellBackground::white)
        << "read-only but not shaded";
    EXPECT_EQ(cell_background(GridKind::rekengrid, 3, 17, true), CellBackground::grey);
    EXPECT_EQ(cell_background(GridKind::rekengrid, 3, 31, false), CellBackground::grey);
    // Column 0 and row 0 come before the other rules: row 7 is a shaded row, and the next line
    // passes true, yet both give the fixed background.
    EXPECT_EQ(cell_background(GridKind::ruimtegrid, 0, 7, false), CellBackground::fixed);
    EXPECT_EQ(cell_background(GridKind::ruimtegrid, 4, 0, true), CellBackground::fixed);
}

TEST(ClipboardText, WritesTabsLineEndsAndQuotesWhereNeeded) {
    StringGrid grid(4, 4);
    grid.set_cell(1, 1, QStringLiteral("a"));
    grid.set_cell(2, 1, QStringLiteral("b\tc"));
    grid.set_cell(1, 2, QStringLiteral("\"q\" d"));
    grid.set_cell(2, 2, QStringLiteral("e\nf"));
    // A cell with a tab, line break or quote is put in quotes, and its inner quotes are doubled;
    // the plain "a" stays bare. Each row ends in a line feed, the last one included.
    EXPECT_EQ(block_as_tab_text(grid, {1, 1, 2, 2}),
              QStringLiteral("a\t\"b\tc\"\n\"\"\"q\"\" d\"\t\"e\nf\"\n"));
    EXPECT_EQ(block_as_html(grid, {1, 1, 1, 1}),
              QStringLiteral("<table><tr><td>a</td></tr></table>"));
    // What is written reads back the same.
    const std::vector<QStringList> rows = parse_tab_text(block_as_tab_text(grid, {1, 1, 2, 2}));
    // Two rows and not three: the final line end closes the last row without starting an empty
    // one. The check also guards the indexing below.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (QStringList{"a", "b\tc"}));
    EXPECT_EQ(rows[1], (QStringList{"\"q\" d", "e\nf"}));
}

struct ParseCase {
    QString text;
    std::vector<QStringList> rows;
};

class ParseTabText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTabText, ReadsWhatSpreadsheetsWrite) {
    EXPECT_EQ(parse_tab_text(GetParam().text), GetParam().rows);
}

// A line ends with \r\n, \n or a lone \r, and a last line without one still counts. Empty text
// gives no rows, but an empty line between others is a row with one empty cell. Quotes enclose a
// cell only if they open at its start and close right before a separator or the end, so the texts
// 5" pipe, "open and "a"b keep theirs as ordinary characters.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTabText,
    ::testing::Values(ParseCase{"", {}}, ParseCase{"1,5", {{"1,5"}}},
                      ParseCase{"1\t2\r\n3\t4\r\n", {{"1", "2"}, {"3", "4"}}},
                      ParseCase{"1\t2\n3\t4", {{"1", "2"}, {"3", "4"}}},
                      ParseCase{"a\rb\r", {{"a"}, {"b"}}}, ParseCase{"\t\n", {{"", ""}}},
                      ParseCase{"a\n\nb\n", {{"a"}, {""}, {"b"}}},
                      ParseCase{"\"x\ty\"\tz\n", {{"x\ty", "z"}}},
                      ParseCase{"\"two\r\nlines\"\n", {{"two\r\nlines"}}},
                      ParseCase{"\"he said \"\"ja\"\"\"", {{"he said \"ja\""}}},
                      ParseCase{"5\" pipe\t\"open", {{"5\" pipe", "\"open"}}},
                      ParseCase{"\"a\"b\tc", {{"\"a\"b", "c"}}}));

} // namespace
} // namespace quarvelix
