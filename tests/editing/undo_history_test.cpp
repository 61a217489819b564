/*
 * Checks the stepping back and forward through stored grid states, first on the history alone and
 * then through the workbench that keeps one history for each grid. A snapshot is taken after an
 * edit, so the newest one equals the grid on screen and an undo needs an older one before it. A
 * step copies a stored state back into the caller's grid, with its hidden rows where given, and
 * hands back the stored scroll position. The workbench also clears the calculated flags after a
 * successful step.
 */
#include "editing/undo_history.hpp"
#include "editing/workbench.hpp"
#include "grid_fixture.hpp"
#include "input/messages.hpp"

#include "../input/qstring_printer.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace quarvelix {
namespace {

using namespace testing_grid;

const QString no_undo = QStringLiteral("geen un-do beschikbaar");
const QString no_redo = QStringLiteral("geen re-do beschikbaar");

// The text in cell (1, 1) identifies a state, so one cell tells which snapshot came back.
StringGrid grid_saying(const QString& text) {
    StringGrid grid(3, 3);
    grid.set_cell(1, 1, text);
    return grid;
}

TEST(UndoHistory, FreshHistoryHasNothingToUndoOrRedo) {
    UndoHistory history;
    StringGrid grid = grid_saying(QStringLiteral("nu"));
    RecordingMessages messages;
    // The single snapshot is the present state itself. With nothing older or newer stored, both
    // steps refuse with their own message and leave the grid alone.
    history.take_snapshot(grid, 1);
    EXPECT_FALSE(history.undo_step(grid, nullptr, messages));
    EXPECT_FALSE(history.redo_step(grid, nullptr, messages));
    EXPECT_EQ(messages.shown, (QStringList{no_undo, no_redo}));
    EXPECT_EQ(grid.cell(1, 1), QStringLiteral("nu"));
}

TEST(UndoHistory, RingKeepsTwentyUndoStepsAfterTwentyFiveEdits) {
    UndoHistory history;
    StringGrid grid;
    RecordingMessages messages;
    for (int edit = 0; edit < 25; ++edit) {
        grid = grid_saying(QString::number(edit));
        history.take_snapshot(grid, 1);
    }
    // After 25 snapshots the grid says 24, and twenty steps back end at 24 - 20 = 4. The history
    // therefore holds 21 states, the present one plus twenty older, and states 0 to 3 have been
    // overwritten.
    for (int step = 1; step <= 20; ++step) {
        ASSERT_TRUE(history.undo_step(grid, nullptr, messages)) << step;
        EXPECT_EQ(grid.cell(1, 1), QString::number(24 - step));
    }
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(history.undo_step(grid, nullptr, messages));
    EXPECT_EQ(messages.shown, QStringList{no_undo});
    EXPECT_EQ(grid.cell(1, 1), QStringLiteral("4"));
    // All the way forward again.
    for (int step = 1; step <= 20; ++step)
        ASSERT_TRUE(history.redo_step(grid, nullptr, messages));
    EXPECT_EQ(grid.cell(1, 1), QStringLiteral("24"));
    EXPECT_FALSE(history.redo_step(grid, nullptr, messages));
}

TEST(UndoHistory, ANewSnapshotAfterUndoCutsOffRedo) {
    UndoHistory history;
    StringGrid grid;
    RecordingMessages messages;
    for (const char* text : {"a", "b", "c"}) {
        grid = grid_saying(QString::fromLatin1(text));
        history.take_snapshot(grid, 1);
    }
    ASSERT_TRUE(history.undo_step(grid, nullptr, messages));
    ASSERT_TRUE(history.undo_step(grid, nullptr, messages));
    EXPECT_EQ(grid.cell(1, 1), QStringLiteral("a"));
    grid = grid_saying(QStringLiteral("x"));
    // Two undos stand at a, so x takes the place after it and b and c can no longer be reached.
    // Undoing x must give a and not b.
    history.take_snapshot(grid, 1);
    EXPECT_FALSE(history.redo_step(grid, nullptr, messages));
    EXPECT_EQ(messages.shown, QStringList{no_redo});
    ASSERT_TRUE(history.undo_step(grid, nullptr, messages));
    EXPECT_EQ(grid.cell(1, 1), QStringLiteral("a"));
}

TEST(UndoHistory, RestoresShapeScrollPositionAndHiddenRows) {
    UndoHistory history;
    StringGrid grid(10, 36);
    StringGrid hidden(10, 5);
    hidden.set_cell(4, 0, QStringLiteral("77"));
    // The hidden rows go into the same snapshot as the grid. Stored apart, an undo could bring
    // back a grid whose results belong to another state.
    history.take_snapshot(grid, 3, &hidden);
    grid.set_col_count(20);
    grid.set_row_count(40);
    hidden.set_col_count(20);
    hidden.set_cell(4, 0, QString());
    history.take_snapshot(grid, 12, &hidden);

    RecordingMessages messages;
    // The result doubles as success and scroll position. It comes from the state being restored: 3
    // from the first snapshot, then 12 from the second on redo.
    EXPECT_EQ(history.undo_step(grid, &hidden, messages), 3);
    EXPECT_EQ(grid.col_count(), 10);
    EXPECT_EQ(grid.row_count(), 36);
    EXPECT_EQ(hidden.col_count(), 10);
    EXPECT_EQ(hidden.cell(4, 0), QStringLiteral("77"));
    EXPECT_EQ(history.redo_step(grid, &hidden, messages), 12);
    EXPECT_EQ(grid.col_count(), 20);
}

TEST(UndoHistory, ResetForgetsEverything) {
    UndoHistory history;
    StringGrid grid = grid_saying(QStringLiteral("oud"));
    RecordingMessages messages;
    history.take_snapshot(grid, 1);
    history.take_snapshot(grid, 1);
    history.reset_history();
    EXPECT_TRUE(history.fresh_history());
    grid = grid_saying(QStringLiteral("nieuw"));
    history.take_snapshot(grid, 1);
    // Storing starts at slot 0 again, and the two states saved before the reset must not be
    // reachable from there.
    EXPECT_EQ(history.current_slot(), 0);
    EXPECT_FALSE(history.undo_step(grid, nullptr, messages));
    EXPECT_EQ(grid.cell(1, 1), QStringLiteral("nieuw"));
}

class WorkbenchUndo : public ::testing::Test {
protected:
    // Opening stores the first state of both grids. Without it, the first edit in a test would
    // have nothing to go back to.
    void SetUp() override { bench.project_opened(1, 1); }
    Project project;
    RecordingMessages messages;
    // Members are built in the order they are declared, so bench has to come after the project and
    // messages it is given.
    Workbench bench{project, messages};
};

TEST_F(WorkbenchUndo, OpeningAProjectStartsBothHistoriesAgain) {
    project.rekengrid.set_cell(1, 1, QStringLiteral("eerste"));
    bench.take_snapshot(GridKind::rekengrid, 1);
    project.ruimtegrid.set_cell(1, 1, QStringLiteral("ruimte"));
    bench.take_snapshot(GridKind::ruimtegrid, 1);
    // Each grid had a step to undo until now. Opening again makes the present content the first
    // state, so the room name stays.
    bench.project_opened(1, 1); // another project
    EXPECT_FALSE(bench.undo(GridKind::ruimtegrid));
    EXPECT_FALSE(bench.redo(GridKind::rekengrid));
    EXPECT_EQ(messages.shown, (QStringList{no_undo, no_redo}));
    EXPECT_EQ(project.ruimtegrid.cell(1, 1), QStringLiteral("ruimte"));
}

TEST_F(WorkbenchUndo, AnyUndoOrRedoMarksEveryVariantNotCalculated) {
    project.ruimtegrid.set_cell(2, 1, QStringLiteral("zaal"));
    bench.take_snapshot(GridKind::ruimtegrid, 1);
    // Flags are set by hand before each step, so a cleared flag can come from that step alone. The
    // step is in the room grid, yet it clears the variants' flags, since rooms feed their
    // calculation.
    project.variant_calculated.assign(column_flag_entries, 1);
    ASSERT_TRUE(bench.undo(GridKind::ruimtegrid));
    EXPECT_EQ(std::count(project.variant_calculated.begin(), project.variant_calculated.end(), 1),
              0);
    project.variant_calculated.assign(column_flag_entries, 1);
    ASSERT_TRUE(bench.redo(GridKind::ruimtegrid));
    EXPECT_FALSE(calculated(project, 9));
    // A refused undo leaves the flags alone.
    project.variant_calculated.assign(column_flag_entries, 1);
    EXPECT_FALSE(bench.redo(GridKind::ruimtegrid));
    EXPECT_TRUE(calculated(project, 9));
}

TEST_F(WorkbenchUndo, PickListChoiceIsOneStepThatRedoBringsBack) {
    StringGrid& grid = project.rekengrid;
    grid.set_cell(2, row::wall_material, QStringLiteral("Beton"));
    grid.set_cell(2, row::b_factor, QStringLiteral("1296"));
    // The cells above were set directly, past the workbench, so this state must be stored by hand
    // for the undo to find it.
    bench.take_snapshot(GridKind::rekengrid, 1); // Beton stored

    // Confirming stores its own snapshot after both cells are written. Name and b-factor thus go
    // back in one undo, and the second redo at the end is refused because no extra state was
    // stored.
    bench.pick_confirmed(PickKind::wall_material, QStringLiteral("Staal (7850 kg/m3)"), {2, 8}, 1,
                         false);
    EXPECT_EQ(grid.cell(2, row::wall_material), QStringLiteral("Staal (7850 kg/m3)"));
    EXPECT_EQ(grid.cell(2, row::b_factor), QStringLiteral("13422"));

    // Ctrl+Z brings the previous material and its b-factor back.
    ASSERT_TRUE(bench.undo(GridKind::rekengrid));
    EXPECT_EQ(grid.cell(2, row::wall_material), QStringLiteral("Beton"));
    EXPECT_EQ(grid.cell(2, row::b_factor), QStringLiteral("1296"));
    // Ctrl+Y brings the choice again.
    ASSERT_TRUE(bench.redo(GridKind::rekengrid));
    EXPECT_EQ(grid.cell(2, row::wall_material), QStringLiteral("Staal (7850 kg/m3)"));
    EXPECT_EQ(grid.cell(2, row::b_factor), QStringLiteral("13422"));
    EXPECT_FALSE(bench.redo(GridKind::rekengrid));
}

TEST_F(WorkbenchUndo, ColumnGrowthOfAPasteIsUndoneWithTheScrollPosition) {
    bench.take_snapshot(GridKind::rekengrid, 2);
    bench.copy_buffer.store_rows({{"a", "b", "c"}});
    // Three values pasted from column 9 need columns up to 11, so 9 + 3 = 12 columns, and five
    // spare ones bring the count to 17.
    const KeyPressResult pasted =
        bench.key_press(GridKind::rekengrid, GridSelection::of_cell({9, 3}), key_char::ctrl_v, 7);
    ASSERT_TRUE(pasted.cells_changed);
    EXPECT_EQ(project.rekengrid.col_count(), 9 + 3 + 5);
    const KeyPressResult undone =
        bench.key_press(GridKind::rekengrid, GridSelection::of_cell({9, 3}), key_char::ctrl_z, 7);
    // The view returns to 2, stored with the older snapshot, and not to the 7 passed with the key
    // press. The hidden rows must shrink back to ten columns along with the grid.
    EXPECT_EQ(undone.scroll_to, 2);
    EXPECT_EQ(project.rekengrid.col_count(), 10);
    EXPECT_EQ(project.hidden_results.col_count(), 10);
    EXPECT_TRUE(project.rekengrid.cell(9, 3).isEmpty());
}

} // namespace
} // namespace quarvelix
