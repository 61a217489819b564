/*
 * Checks the commands that empty a selection, insert or delete columns, number variant names and
 * move on Enter. Both fixtures first write texts that name their own place, such as c3r8, so a
 * cell that moved shows where it came from. A command then changes the project in place, and the
 * checks compare what must stay in step: visible cells, hidden result rows and the flags per
 * column. Selections read left, top, right, bottom, and refusals arrive as recorded messages.
 */
#include "editing/column_state.hpp"
#include "editing/grid_commands.hpp"
#include "grid_fixture.hpp"
#include "input/messages.hpp"

#include "../input/qstring_printer.hpp"

#include <gtest/gtest.h>

namespace quarvelix {
namespace {

using namespace testing_grid;

const QString b_factor_protected =
    QStringLiteral("U kunt de waarde voor de b-factor in deze cel alleen wijzigen als geen "
                   "wandmateriaal is gekozen!");
const QString fire_type_protected =
    QStringLiteral("U kunt de waarde in deze cel(len) alleen wijzigen als geen "
                   "brandtype/omschrijving is ingevuld!");

class DeleteKey : public ::testing::Test {
protected:
    void SetUp() override {
        mark_all_calculated(project);
        // Rows 1 to 29 of four variants get text, so material row 8 and fire type row 20 are
        // filled and protect the rows that depend on them from the start.
        fill_places(project.rekengrid, {1, 1, 4, 29});
    }
    Project project;
    RecordingMessages messages;
};

TEST_F(DeleteKey, MaterialAndBFactorTogetherAreEmptiedInOrder) {
    // The block holds material row 8 and b-factor row 9. Row 9 has to be judged after row 8 is
    // emptied; against the old material it would stay and give a message.
    delete_selection(project, GridKind::rekengrid, {2, 8, 2, 9}, false, messages);
    EXPECT_TRUE(project.rekengrid.cell(2, 8).isEmpty());
    EXPECT_TRUE(project.rekengrid.cell(2, 9).isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DeleteKey, BFactorAloneStaysWhileAMaterialIsChosen) {
    // Starting at row 9 leaves the material out of the block, so both b-factors stay. The refusal
    // does not stop the rest: row 10 is still emptied.
    delete_selection(project, GridKind::rekengrid, {2, 9, 3, 10}, false, messages);
    EXPECT_EQ(project.rekengrid.cell(2, 9), place(2, 9));
    EXPECT_EQ(project.rekengrid.cell(3, 9), place(3, 9));
    EXPECT_TRUE(project.rekengrid.cell(2, 10).isEmpty());
    EXPECT_EQ(messages.shown, QStringList(2, b_factor_protected)) << "one per protected cell";
    // Without a material the b-factor goes.
    project.rekengrid.set_cell(4, 8, QString());
    messages.shown.clear();
    delete_selection(project, GridKind::rekengrid, {4, 9, 4, 9}, false, messages);
    EXPECT_TRUE(project.rekengrid.cell(4, 9).isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DeleteKey, FireTypeRowsWhole) {
    // Row 20 is the fire type that rows 21 to 23 depend on. With all four in the block the
    // protection lifts, so no refusal comes.
    delete_selection(project, GridKind::rekengrid, {2, 20, 2, 23}, false, messages);
    for (int r = 20; r <= 23; ++r)
        EXPECT_TRUE(project.rekengrid.cell(2, r).isEmpty()) << r;
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DeleteKey, RowsBelowTheFireTypeStayWithOneMessagePerCell) {
    // The fire type in row 20 lies outside the block. Rows 21 to 23 in two columns give 3 x 2 = 6
    // refusals, while row 24 is past the protected rows.
    delete_selection(project, GridKind::rekengrid, {2, 21, 3, 24}, false, messages);
    for (int c = 2; c <= 3; ++c) {
        for (int r = 21; r <= 23; ++r)
            EXPECT_EQ(project.rekengrid.cell(c, r), place(c, r));
        EXPECT_TRUE(project.rekengrid.cell(c, 24).isEmpty());
    }
    EXPECT_EQ(messages.shown, QStringList(6, fire_type_protected));
}

TEST_F(DeleteKey, OpenEditorEmptiesNothingButStillMarksTheColumns) {
    const StringGrid before = inputs_of(project.rekengrid);
    // The true argument is the open editor: the cells keep their text, yet selected columns 2 and
    // 3 lose their calculated flag. Column 4 lies outside the block and keeps it.
    delete_selection(project, GridKind::rekengrid, {2, 3, 3, 9}, true, messages);
    EXPECT_EQ(inputs_of(project.rekengrid), before);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(calculated(project, 2));
    EXPECT_FALSE(calculated(project, 3));
    EXPECT_TRUE(has_results(project, 3)) << "kept: their identity tells whether they belong";
    EXPECT_TRUE(calculated(project, 4));
}

TEST_F(DeleteKey, RoomGridHasNoProtectedCells) {
    fill_places(project.ruimtegrid, {1, 1, 3, 13});
    // In the variant grid row 9 is the protected b-factor. The same row number carries no such
    // rule here, so protection depends on the grid kind as well as the row.
    delete_selection(project, GridKind::ruimtegrid, {2, 8, 3, 13}, false, messages);
    for (int r = 8; r <= 13; ++r)
        EXPECT_TRUE(project.ruimtegrid.cell(3, r).isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(checked(project, 2));
    EXPECT_FALSE(checked(project, 3));
    EXPECT_TRUE(checked(project, 4));
    EXPECT_TRUE(calculated(project, 2)) << "rooms do not touch the variant flags here";
}

class ColumnCommands : public ::testing::Test {
protected:
    void SetUp() override {
        fill_places(project.rekengrid, {1, 0, 9, 35});
        for (int c = 1; c < 10; ++c) {
            // Hidden result rows must shift together with the visible cells; otherwise a variant
            // would end up with the results of its neighbour.
            project.set_result_cell(c, row::sprinkler_seconds, place(c, 45));
            project.set_result_cell(c, row::flashover_seconds, place(c, 53));
        }
        fill_places(project.ruimtegrid, {1, 1, 19, 13});
        // Entries past the last column are set too, which lets the tests see how far a command
        // clears the flags.
        project.variant_calculated.assign(column_flag_entries, 1);
        project.space_checked.assign(column_flag_entries, 1);
    }
    Project project;
    RecordingMessages messages;
};

TEST_F(ColumnCommands, InsertMovesColumnsWithTheirHiddenResultRows) {
    // Columns 3 to 4 of the selection give both the place and the number of new columns; its rows
    // play no part. Old columns 3 to 9 land on 5 to 11.
    ASSERT_TRUE(insert_columns(project, GridKind::rekengrid, {3, 5, 4, 7}, messages));
    const StringGrid& grid = project.rekengrid;
    // Ten columns, two inserted, and one spare empty column at the right end.
    EXPECT_EQ(grid.col_count(), 10 + 2 + 1);
    EXPECT_EQ(project.hidden_results.col_count(), 13);
    for (int r = 0; r <= 35; ++r) {
        EXPECT_EQ(grid.cell(2, r), place(2, r));
        EXPECT_TRUE(grid.cell(3, r).isEmpty());
        EXPECT_TRUE(grid.cell(4, r).isEmpty());
        EXPECT_EQ(grid.cell(5, r), place(3, r));
        EXPECT_EQ(grid.cell(11, r), place(9, r));
        EXPECT_TRUE(grid.cell(12, r).isEmpty());
    }
    EXPECT_EQ(project.result_cell(5, row::sprinkler_seconds), place(3, 45));
    EXPECT_EQ(project.result_cell(11, row::flashover_seconds), place(9, 53));
    EXPECT_TRUE(project.result_cell(3, row::flashover_seconds).isEmpty());
    EXPECT_TRUE(project.result_cell(4, row::sprinkler_seconds).isEmpty());
    // Clearing reaches index 13, one past the last column, and includes columns 1 and 2, which did
    // not move.
    for (int c = 1; c <= 13; ++c)
        EXPECT_FALSE(calculated(project, c)) << c;
    EXPECT_TRUE(calculated(project, 14));
    EXPECT_TRUE(project.state.project_modified);
}

TEST_F(ColumnCommands, DeleteMovesColumnsWithTheirHiddenResultRows) {
    // Three of ten columns go, so old column 5 becomes 2 and old column 9 becomes 6. Unlike an
    // insert, this adds no spare column.
    delete_columns(project, GridKind::rekengrid, {2, 1, 4, 1});
    const StringGrid& grid = project.rekengrid;
    EXPECT_EQ(grid.col_count(), 7);
    EXPECT_EQ(project.hidden_results.col_count(), 7);
    EXPECT_EQ(grid.cell(1, 3), place(1, 3));
    EXPECT_EQ(grid.cell(2, 35), place(5, 35));
    EXPECT_EQ(grid.cell(6, 1), place(9, 1));
    EXPECT_EQ(project.result_cell(2, row::sprinkler_seconds), place(5, 45));
    EXPECT_EQ(project.result_cell(6, row::flashover_seconds), place(9, 53));
    for (int c = 1; c <= 7; ++c)
        EXPECT_FALSE(calculated(project, c));
    EXPECT_TRUE(calculated(project, 8));
    EXPECT_TRUE(project.state.project_modified);
}

// A room's checked flag goes where the room goes; a variant whose fire burns in a room that
// moved or went is calculated again, the others keep their results.
TEST_F(ColumnCommands, RoomGridColumnsMoveWithTheirCheckedFlags) {
    for (int v = 1; v < 10; ++v)
        project.set_result_cell(v, row::aset_result, QStringLiteral("5' 0''"));
    // A variant refers to its room by the name in row 1 of the room grid, so the text c1r1 ties
    // variant 1 to room 1.
    project.rekengrid.set_cell(1, row::fire_location, place(1, 1)); // a room that stays
    project.rekengrid.set_cell(2, row::fire_location, place(3, 1)); // moves
    project.rekengrid.set_cell(3, row::fire_location, QStringLiteral("Grote ruimte"));
    // This one cleared flag is a marker to follow: it goes from 3 to 5 on the insert and from 5 to
    // 2 on the delete.
    project.space_checked[3] = 0; // edited since the last calculation
    const int room_count = project.ruimtegrid.col_count();

    // Two rooms come in before room 2, so old rooms 2, 3 and 4 become 4, 5 and 6. The third added
    // column is the spare one at the end.
    ASSERT_TRUE(insert_columns(project, GridKind::ruimtegrid, {2, 2, 3, 2}, messages));
    EXPECT_EQ(project.ruimtegrid.col_count(), room_count + 3);
    EXPECT_EQ(project.ruimtegrid.cell(0, 0), QStringLiteral("Tussenvloer / Aangrenzende ruimte"));
    EXPECT_TRUE(project.ruimtegrid.cell(2, 1).isEmpty());
    EXPECT_EQ(project.ruimtegrid.cell(5, 13), place(3, 13));
    EXPECT_EQ(project.rekengrid.col_count(), 10) << "the variant grid stays";
    EXPECT_TRUE(checked(project, 1));
    EXPECT_FALSE(checked(project, 2)) << "a new room is not checked";
    EXPECT_FALSE(checked(project, 5)) << "the edited room keeps its mark";
    EXPECT_TRUE(checked(project, 4));
    EXPECT_TRUE(checked(project, 6));
    EXPECT_TRUE(calculated(project, 1));
    EXPECT_TRUE(has_results(project, 1));
    EXPECT_FALSE(calculated(project, 2));
    EXPECT_TRUE(has_results(project, 2)) << "kept: their identity tells whether they belong";
    EXPECT_TRUE(calculated(project, 3));
    EXPECT_TRUE(has_results(project, 3));

    // The insert cleared this flag, so it is set again to show that the delete clears it by
    // itself.
    project.variant_calculated[2] = 1;
    project.set_result_cell(2, row::aset_result, QStringLiteral("5' 0''"));
    // Columns 1 to 3 now hold old room 1 and the two new rooms. Afterwards old room 2 stands in
    // column 1 and old room 3 in column 2, so variant 1 loses its room and the room of variant 2
    // moves again.
    delete_columns(project, GridKind::ruimtegrid, {1, 1, 3, 1});
    EXPECT_EQ(project.ruimtegrid.col_count(), room_count);
    EXPECT_EQ(project.ruimtegrid.cell(2, 1), place(3, 1));
    EXPECT_FALSE(checked(project, 2));
    EXPECT_TRUE(checked(project, 1));
    EXPECT_FALSE(calculated(project, 1)) << "its room is gone";
    EXPECT_FALSE(calculated(project, 2));
    EXPECT_TRUE(calculated(project, 3));
    EXPECT_TRUE(project.state.project_modified);
}

TEST_F(ColumnCommands, DeletingEveryColumnKeepsOneEmptyColumn) {
    // Removing nine of ten columns would leave just the headings in column 0, so one empty column
    // is kept and the count ends at 2.
    delete_columns(project, GridKind::rekengrid, {1, 1, 9, 35});
    EXPECT_EQ(project.rekengrid.col_count(), 2);
    for (int r = 0; r <= 35; ++r)
        EXPECT_TRUE(project.rekengrid.cell(1, r).isEmpty());
    EXPECT_TRUE(project.result_cell(1, row::sprinkler_seconds).isEmpty());
    EXPECT_EQ(project.rekengrid.cell(0, row::hall_area).left(11), QStringLiteral("HOGE RUIMTE"));
}

TEST_F(ColumnCommands, InsertNeverGrowsBeyondTheColumnLimit) {
    // Three more columns would make 10001, above the limit. The refusal must come before any cell
    // changes or the project is marked as modified.
    set_column_count(project, GridKind::rekengrid, 9998);
    const StringGrid before = project.rekengrid;
    EXPECT_FALSE(insert_columns(project, GridKind::rekengrid, {5, 1, 7, 1}, messages));
    EXPECT_EQ(messages.shown, QStringList{"De tabel kan niet meer dan 10000 kolommen bevatten; "
                                          "kolommen niet ingevoegd"});
    EXPECT_EQ(project.rekengrid, before);
    EXPECT_FALSE(project.state.project_modified);

    messages.shown.clear();
    // Two columns fit exactly, 9998 + 2 = 10000, so the spare column that an insert otherwise adds
    // is left out.
    ASSERT_TRUE(insert_columns(project, GridKind::rekengrid, {5, 1, 6, 1}, messages));
    EXPECT_EQ(project.rekengrid.col_count(), 10000);
    EXPECT_EQ(project.rekengrid.cell(7, 1), place(5, 1));
    EXPECT_EQ(project.rekengrid.cell(11, 35), place(9, 35));
}

TEST(Nummeren, PrefixesNamesOfVariantsWithAHallArea) {
    StringGrid grid = make_rekengrid();
    grid.set_col_count(12);
    const auto variant = [&grid](int col, const QString& name, const QString& area) {
        grid.set_cell(col, row::variant_name, name);
        grid.set_cell(col, row::hall_area, area);
    };
    variant(1, QStringLiteral("basis"), QStringLiteral("1000"));
    variant(3, QStringLiteral("kantoor"), QStringLiteral("1000"));
    variant(4, QStringLiteral("017_oud_en_nieuw"), QStringLiteral("50"));
    variant(5, QStringLiteral("zonder opp"), QString());
    variant(6, QString(), QStringLiteral("20"));

    // The number is the column minus one, padded to three digits. An old prefix is replaced, not
    // stacked: 017_ in column 4 becomes 003_, and later underscores stay. Column 5 has no hall
    // area and keeps its name, but its number 004 is passed over, so column 6 gets 005.
    nummeren_scenarios(grid);
    EXPECT_EQ(grid.cell(1, row::variant_name), QStringLiteral("000_basis"));
    EXPECT_EQ(grid.cell(3, row::variant_name), QStringLiteral("002_kantoor"));
    EXPECT_EQ(grid.cell(4, row::variant_name), QStringLiteral("003_oud_en_nieuw"));
    EXPECT_EQ(grid.cell(5, row::variant_name), QStringLiteral("zonder opp"));
    EXPECT_EQ(grid.cell(6, row::variant_name), QStringLiteral("005_"));

    const StringGrid once = grid;
    nummeren_scenarios(grid);
    EXPECT_EQ(grid, once) << "numbering twice gives the same names";

    grid.move_column(3, 5);
    nummeren_scenarios(grid);
    EXPECT_EQ(grid.cell(5, row::variant_name), QStringLiteral("004_kantoor"));

    // The last index of 1002 columns is 1001, which gives 1000: numbers may grow to four digits
    // and are not cut.
    grid.set_col_count(1002);
    variant(1001, QStringLiteral("ver"), QStringLiteral("1"));
    nummeren_scenarios(grid);
    EXPECT_EQ(grid.cell(1001, row::variant_name), QStringLiteral("1000_ver"));
}

TEST(Enter, MovesRightAndWrapsGrowingAtTheLastRow) {
    // The last cell is {3, 13}. Enter in column 3 wraps to column 1, not 0, because column 0 is
    // skipped.
    StringGrid grid(4, 14);
    EXPECT_EQ(cell_after_enter(grid, {1, 5}), (GridCell{2, 5}));
    EXPECT_EQ(cell_after_enter(grid, {3, 5}), (GridCell{1, 6}));
    EXPECT_EQ(grid.row_count(), 14);
    // There is no row after 13, so the call itself adds row 14 to the grid before it returns that
    // cell.
    EXPECT_EQ(cell_after_enter(grid, {3, 13}), (GridCell{1, 14}));
    EXPECT_EQ(grid.row_count(), 15);
}

} // namespace
} // namespace quarvelix
