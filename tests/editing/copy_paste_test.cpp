/*
 * Checks copying, cutting and pasting of cell blocks in the two grids of a project, together with
 * the refusals and their messages. A block goes from a grid into a CopyBuffer and from there into
 * a grid, which may grow on the way; the clipboard route through Workbench is held to the same row
 * rules. Selections are written left, top, right, bottom with both ends included. Cells count from
 * 1, while row_count and col_count include index 0. Test texts are made from cell positions, so a
 * shifted block shows up as a wrong text.
 */
#include "editing/column_state.hpp"
#include "editing/copy_paste.hpp"
#include "editing/workbench.hpp"
#include "grid_fixture.hpp"
#include "input/messages.hpp"

#include "../input/qstring_printer.hpp"

#include <gtest/gtest.h>

namespace quarvelix {
namespace {

using namespace testing_grid;

// Expected when a block is just row 8 or just row 9 of the main grid. The whole text is compared,
// so rewording it in the program means rewording it here.
const QString materials_refusal =
    QStringLiteral("Als u materiaalgegevens wilt kopiëren, moet u ook de twee rijen met "
                   "\"materiaal\" en \"b-factor\" kopiëren");
// Concerns rows 20 to 23 of the main grid; the Selections cases fix which blocks trigger it.
const QString fire_type_refusal =
    QStringLiteral("Als u het brandtype wilt kopiëren, moet u alle vier rijen \"brandtype\", "
                   "\"omschrijving\", \"tijdconstante\" en \"verm. dichtheid\" selecteren");

// Rows are inclusive. The tests fix the columns at 2 and 3, so just the rows vary between cases.
struct CopyCase {
    int top;
    int bottom;
    QString refusal; // empty: copied
};

class CopyRefusals : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyRefusals, MainGridRefusesPartialMaterialAndFireTypeRows) {
    const CopyCase& test = GetParam();
    Project project;
    fill_places(project.rekengrid, {1, 1, 3, 35});
    CopyBuffer buffer;
    // The selection under test starts in column 2, so the first text in the buffer tells whether
    // this block survived or was replaced.
    buffer.store(project.rekengrid, {1, 1, 1, 1}); // an earlier copy
    RecordingMessages messages;
    const GridSelection selection{2, test.top, 3, test.bottom};

    const bool copied =
        copy_selection(project.rekengrid, GridKind::rekengrid, selection, buffer, messages);

    if (test.refusal.isEmpty()) {
        EXPECT_TRUE(copied);
        EXPECT_TRUE(messages.shown.isEmpty());
        // Both ends count: rows 20 to 23 give 23 - 20 + 1 = 4.
        EXPECT_EQ(buffer.height(), test.bottom - test.top + 1);
        EXPECT_EQ(buffer.text(1, 1), place(2, test.top));
    } else {
        EXPECT_FALSE(copied);
        EXPECT_EQ(messages.shown, QStringList{test.refusal});
        EXPECT_EQ(buffer.text(1, 1), place(1, 1)) << "the earlier block stays";
    }
    // The room grid has no such rows.
    RecordingMessages room_messages;
    // The rows refused above must pass here, so a rule that ignored the GridKind would fail in the
    // refused cases.
    EXPECT_TRUE(
        copy_selection(project.ruimtegrid, GridKind::ruimtegrid, selection, buffer, room_messages));
}

// "Kopiëren naar klembord" and "Plakken van klembord" refuse the blocks Ctrl+C refuses, with
// its messages; a refused paste writes nothing.
TEST_P(CopyRefusals, ClipboardItemsRefuseTheSameBlocks) {
    const CopyCase& test = GetParam();
    Project project;
    fill_places(project.rekengrid, {1, 1, 3, 35});
    RecordingMessages messages;
    Workbench bench(project, messages);
    const GridSelection selection{2, test.top, 3, test.bottom};

    // A refusal here already shows its message, which is one of the two expected after the paste.
    EXPECT_EQ(bench.clipboard_copy_allowed(GridKind::rekengrid, selection), test.refusal.isEmpty());
    // One row of texts per selected row, so that a paste from a single cell covers the same rows:
    // for 20 to 22, three rows land on 20, 21 and 22.
    const std::vector<QStringList> rows(static_cast<std::size_t>(selection.height()),
                                        QStringList{"x", "y"});
    const StringGrid before = project.rekengrid;
    const bool pasted =
        bench.paste_rows(GridKind::rekengrid, GridSelection::of_cell({2, test.top}), rows, 1);
    if (test.refusal.isEmpty()) {
        EXPECT_TRUE(pasted);
        EXPECT_TRUE(messages.shown.isEmpty());
        // The bottom row is read because it proves that the full height was written.
        EXPECT_EQ(project.rekengrid.cell(2, test.bottom), QStringLiteral("x"));
    } else {
        EXPECT_FALSE(pasted);
        EXPECT_EQ(messages.shown, (QStringList{test.refusal, test.refusal}));
        EXPECT_EQ(project.rekengrid, before);
    }
    RecordingMessages room_messages;
    Workbench room_bench(project, room_messages);
    EXPECT_TRUE(room_bench.clipboard_copy_allowed(GridKind::ruimtegrid, selection));
}

// The source is one row high but is repeated over the selection. Rows 8 and 9 together form a
// complete pair and pass, whereas a single row 8 would be refused. Rows 20 to 22 are three of the
// four fire type rows and are refused.
TEST(ClipboardPaste, OneRowIntoSeveralRowsIsJudgedByTheRowsItLandsOn) {
    Project project;
    RecordingMessages messages;
    Workbench bench(project, messages);
    EXPECT_TRUE(bench.paste_rows(GridKind::rekengrid, {2, 8, 2, 9}, {{"1"}}, 1));
    EXPECT_FALSE(bench.paste_rows(GridKind::rekengrid, {2, 20, 2, 22}, {{"1"}}, 1));
    // One message in total, so the accepted paste stayed silent.
    EXPECT_EQ(messages.shown, QStringList{fire_type_refusal});
}

// The cases sit on the edges of the rule. Rows 8 and 9 are refused alone, but 7 to 8 and 9 to 10
// pass with one half of the pair. Around the fire type, 19 to 20 and 22 to 24 are refused, while
// 18 to 21 passes: it is four rows high, although it holds just rows 20 and 21 of the four.
INSTANTIATE_TEST_SUITE_P(
    Selections, CopyRefusals,
    ::testing::Values(CopyCase{8, 8, materials_refusal}, CopyCase{9, 9, materials_refusal},
                      CopyCase{8, 9, {}}, CopyCase{9, 10, {}}, CopyCase{7, 8, {}},
                      CopyCase{20, 23, {}}, CopyCase{20, 22, fire_type_refusal},
                      CopyCase{21, 21, fire_type_refusal}, CopyCase{22, 24, fire_type_refusal},
                      CopyCase{18, 21, {}}, CopyCase{24, 24, {}},
                      CopyCase{19, 20, fire_type_refusal}, CopyCase{1, 35, {}}));

TEST(CopyBuffer, HoldsWidthHeightAndCells) {
    // The sizes include index 0, so the usable cells run from (1, 1) to (5, 7), exactly the area
    // filled next.
    StringGrid grid(6, 8);
    fill_places(grid, {1, 1, 5, 7});
    CopyBuffer buffer;
    // Columns 2 to 4 and rows 3 to 4 make a block of 3 by 2. Positions in the buffer start again
    // at 1, so buffer (3, 2) is grid cell (4, 4).
    buffer.store(grid, {2, 3, 4, 4});
    EXPECT_EQ(buffer.width(), 3);
    EXPECT_EQ(buffer.height(), 2);
    EXPECT_EQ(buffer.text(1, 1), place(2, 3));
    EXPECT_EQ(buffer.text(3, 2), place(4, 4));
    EXPECT_EQ(buffer.text(4, 1), QString()) << "outside the block";

    CopyBuffer single;
    single.store(grid, {5, 7, 5, 7});
    EXPECT_EQ(single.width(), 1);
    EXPECT_EQ(single.height(), 1);
    EXPECT_EQ(single.text(1, 1), place(5, 7));
}

TEST(Cut, EmptiesTheBlockAndMarksItsColumns) {
    Project project;
    mark_all_calculated(project);
    fill_places(project.rekengrid, {1, 3, 4, 6});
    CopyBuffer buffer;
    cut_selection(project, GridKind::rekengrid, {2, 3, 3, 6}, buffer);
    // Buffer (2, 4) is column 2 + 2 - 1 = 3 and row 3 + 4 - 1 = 6, the last cell of the block. Its
    // text must be stored before the cell is emptied.
    EXPECT_EQ(buffer.text(2, 4), place(3, 6));
    for (int c = 2; c <= 3; ++c) {
        for (int r = 3; r <= 6; ++r)
            EXPECT_TRUE(project.rekengrid.cell(c, r).isEmpty());
        EXPECT_FALSE(calculated(project, c));
        EXPECT_TRUE(has_results(project, c)) << "kept: their identity tells whether they belong";
    }
    EXPECT_EQ(project.rekengrid.cell(4, 3), place(4, 3));
    EXPECT_TRUE(calculated(project, 4));
    EXPECT_TRUE(has_results(project, 1));

    // A cut in the room grid takes away the checked mark of its own columns, 5 and 6 here, not the
    // calculated mark.
    cut_selection(project, GridKind::ruimtegrid, {5, 2, 6, 2}, buffer);
    EXPECT_FALSE(checked(project, 5));
    EXPECT_FALSE(checked(project, 6));
    EXPECT_TRUE(checked(project, 7));
    EXPECT_TRUE(calculated(project, 4)) << "a room cut leaves the variants alone";
}

// The tests share one project, buffer and message recorder. SetUp sets the marks first, so a
// missing mark afterwards proves that the paste removed it.
class Paste : public ::testing::Test {
protected:
    void SetUp() override { mark_all_calculated(project); }

    // Copies a block of `cols` x `rows` place texts taken from column 1 of a scratch grid.
    void copy_block(int cols, int rows) {
        // One extra column and row make room for index 0; the block itself starts at (1, 1).
        StringGrid source(cols + 1, rows + 1);
        for (int i = 1; i <= cols; ++i)
            for (int j = 1; j <= rows; ++j)
                source.set_cell(i, j, QStringLiteral("b%1_%2").arg(i).arg(j));
        buffer.store(source, {1, 1, cols, rows});
    }
    // Must build the same text as copy_block, since the tests compare pasted cells with it.
    static QString block_text(int i, int j) { return QStringLiteral("b%1_%2").arg(i).arg(j); }

    // The recorder is not emptied between calls, so a test that expects one message from a later
    // paste has to clear it first.
    bool paste(GridKind kind, const GridSelection& selection) {
        return paste_selection(project, kind, selection, buffer, messages);
    }

    Project project;
    CopyBuffer buffer;
    RecordingMessages messages;
};

TEST_F(Paste, BlockIntoASingleCellNearTheLastColumnGrowsTheGridByFiveSpare) {
    copy_block(3, 2);
    const int last = project.rekengrid.col_count() - 1; // 9
    const int left = last - 1; // two columns left: the block passes the last by one
    ASSERT_TRUE(paste(GridKind::rekengrid, GridSelection::of_cell({left, 4})));
    // The block ends in column 8 + 3 - 1 = 10, which needs a col_count of 11; five spare columns
    // make 16.
    EXPECT_EQ(project.rekengrid.col_count(), left + 3 + 5);
    // hidden_results has to grow along with the main grid.
    EXPECT_EQ(project.hidden_results.col_count(), project.rekengrid.col_count());
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j)
            EXPECT_EQ(project.rekengrid.cell(left + i - 1, 4 + j - 1), block_text(i, j));
    // The written columns beyond the selection are marked too.
    for (int c = left; c <= left + 2; ++c)
        EXPECT_FALSE(calculated(project, c)) << c;
    EXPECT_TRUE(calculated(project, left - 1));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(Paste, BlockIntoASelectionOfItsOwnSize) {
    copy_block(2, 3);
    ASSERT_TRUE(paste(GridKind::rekengrid, {4, 10, 5, 12}));
    EXPECT_EQ(project.rekengrid.cell(5, 12), block_text(2, 3));
    // The block ends in column 5, inside the grid, so no spare columns are added.
    EXPECT_EQ(project.rekengrid.col_count(), 10);
}

TEST_F(Paste, OneValueFillsTheWholeSelection) {
    copy_block(1, 1);
    ASSERT_TRUE(paste(GridKind::rekengrid, {2, 3, 5, 12}));
    int filled = 0;
    for (int c = 2; c <= 5; ++c)
        for (int r = 3; r <= 12; ++r)
            filled += project.rekengrid.cell(c, r) == block_text(1, 1) ? 1 : 0;
    EXPECT_EQ(filled, 40);
    EXPECT_TRUE(project.rekengrid.cell(6, 3).isEmpty());
    EXPECT_TRUE(project.rekengrid.cell(2, 13).isEmpty());
}

TEST_F(Paste, ARowFillsEverySelectedRowWhateverTheSelectionsWidth) {
    copy_block(3, 1);
    ASSERT_TRUE(paste(GridKind::rekengrid, {2, 4, 3, 8}));
    for (int r = 4; r <= 8; ++r)
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(project.rekengrid.cell(1 + i, r), block_text(i, 1));
    EXPECT_TRUE(project.rekengrid.cell(5, 4).isEmpty());
    // The row is three wide and starts in column 2, so it reaches column 4 while the selection
    // stops at 3. Marks must follow the written columns.
    EXPECT_FALSE(calculated(project, 4)) << "column 4 lies beyond the selection but was written";
    EXPECT_TRUE(calculated(project, 5));
}

TEST_F(Paste, ARowNearTheLastColumnGrows) {
    copy_block(4, 1);
    ASSERT_TRUE(paste(GridKind::rekengrid, {8, 3, 9, 4}));
    // Columns 8 to 11 are written, so the count is 12 with index 0, plus five spare: 17.
    EXPECT_EQ(project.rekengrid.col_count(), 8 + 4 + 5);
    EXPECT_EQ(project.rekengrid.cell(11, 4), block_text(4, 1));
}

TEST_F(Paste, AColumnFillsEverySelectedColumnWhateverTheSelectionsHeight) {
    copy_block(1, 3);
    // The selection is one row high, yet the column writes rows 5 to 7 in each of columns 2 to 4.
    ASSERT_TRUE(paste(GridKind::rekengrid, {2, 5, 4, 5}));
    for (int c = 2; c <= 4; ++c)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(project.rekengrid.cell(c, 4 + j), block_text(1, j));
}

TEST_F(Paste, BlockIntoASelectionOfAnotherSizeIsRefused) {
    // A block of 2 by 2 against a selection of 3 by 3: not a single value, row or column that
    // could be repeated, and not the same size.
    copy_block(2, 2);
    // Just the inputs are compared, because the marks do change even though the paste is refused.
    const StringGrid before = inputs_of(project.rekengrid);
    for (const GridKind kind : {GridKind::rekengrid, GridKind::ruimtegrid}) {
        messages.shown.clear();
        EXPECT_FALSE(paste(kind, {2, 3, 4, 5}));
        EXPECT_EQ(messages.shown, QStringList{"copie past niet in geselecteerd gebied"});
    }
    EXPECT_EQ(inputs_of(project.rekengrid), before);
    // The selection's columns were marked before the refusal.
    EXPECT_FALSE(calculated(project, 2));
    EXPECT_FALSE(checked(project, 4));
}

TEST_F(Paste, MainGridRefusesToPassItsLastRow) {
    copy_block(1, 3);
    const StringGrid before = inputs_of(project.rekengrid);
    // Three rows from 34 would end on row 36. The main grid has 35 rows and, unlike the room grid,
    // does not add any.
    EXPECT_FALSE(paste(GridKind::rekengrid, GridSelection::of_cell({2, 34})));
    EXPECT_EQ(messages.shown,
              QStringList{"Selectie past niet in de tabel; plakken niet uitgevoerd"});
    EXPECT_EQ(inputs_of(project.rekengrid), before);
    messages.shown.clear();
    EXPECT_TRUE(paste(GridKind::rekengrid, GridSelection::of_cell({2, 33}))) << "ends on row 35";
}

TEST_F(Paste, RoomGridGrowsRowsButNotColumns) {
    copy_block(2, 4);
    ASSERT_TRUE(paste(GridKind::ruimtegrid, GridSelection::of_cell({3, 12})));
    // Rows 12 to 15 plus index 0 give 16, so rows grow without spares.
    EXPECT_EQ(project.ruimtegrid.row_count(), 16);
    EXPECT_EQ(project.ruimtegrid.cell(4, 15), block_text(2, 4));
    EXPECT_FALSE(checked(project, 3));
    EXPECT_FALSE(checked(project, 4)) << "written beyond the selection";
    EXPECT_TRUE(checked(project, 5));

    // Too wide: refused, but rows added on the way stay.
    copy_block(3, 6);
    messages.shown.clear();
    const int last = project.ruimtegrid.col_count() - 1;
    // The three columns end at last + 1, one too far, while the six rows run from 13 to 18 and
    // take the row count to 19.
    EXPECT_FALSE(paste(GridKind::ruimtegrid, GridSelection::of_cell({last - 1, 13})));
    EXPECT_EQ(messages.shown, QStringList{"de copie gegevens passen niet in de tabel..."});
    EXPECT_EQ(project.ruimtegrid.col_count(), last + 1);
    EXPECT_EQ(project.ruimtegrid.row_count(), 19);
    EXPECT_TRUE(project.ruimtegrid.cell(last - 1, 13).isEmpty());
}

TEST_F(Paste, BlocksCrossBetweenTheGrids) {
    fill_places(project.ruimtegrid, {1, 1, 3, 6});
    ASSERT_TRUE(
        copy_selection(project.ruimtegrid, GridKind::ruimtegrid, {2, 3, 3, 6}, buffer, messages));
    ASSERT_TRUE(paste(GridKind::rekengrid, GridSelection::of_cell({5, 10})));
    EXPECT_EQ(project.rekengrid.cell(6, 13), place(3, 6));

    fill_places(project.rekengrid, {1, 20, 2, 23});
    // All four fire type rows are taken, since the main grid would refuse fewer of them.
    ASSERT_TRUE(
        copy_selection(project.rekengrid, GridKind::rekengrid, {1, 20, 2, 23}, buffer, messages));
    ASSERT_TRUE(paste(GridKind::ruimtegrid, GridSelection::of_cell({7, 1})));
    EXPECT_EQ(project.ruimtegrid.cell(8, 4), place(2, 23));
}

// Unlike a block of the wrong size, an empty buffer changes no marks and shows no message.
TEST_F(Paste, NothingCopiedYetDoesNothing) {
    const StringGrid before = project.rekengrid;
    EXPECT_FALSE(paste(GridKind::rekengrid, {1, 1, 3, 3}));
    EXPECT_EQ(project.rekengrid, before);
    EXPECT_TRUE(calculated(project, 1));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(Paste, NeverGrowsTheMainGridBeyondTheColumnLimit) {
    set_column_count(project, GridKind::rekengrid, 9998);
    copy_block(3, 1);
    const StringGrid before = project.rekengrid;
    // Columns 9998 to 10000 would need a col_count of 10001, one above the limit.
    EXPECT_FALSE(paste(GridKind::rekengrid, GridSelection::of_cell({9998, 3})));
    EXPECT_EQ(messages.shown, QStringList{"De tabel kan niet meer dan 10000 kolommen bevatten; "
                                          "plakken niet uitgevoerd"});
    EXPECT_EQ(project.rekengrid, before);

    // A block that fits gets what spare columns the limit leaves.
    messages.shown.clear();
    EXPECT_TRUE(paste(GridKind::rekengrid, GridSelection::of_cell({9997, 3})));
    // Column 9999 already brings the count to 10000. The usual five spare columns would make
    // 10005, so none are added.
    EXPECT_EQ(project.rekengrid.col_count(), 10000);
    EXPECT_EQ(project.rekengrid.cell(9999, 3), block_text(3, 1));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(CopyBufferRows, ShortRowsAreFilledUp) {
    CopyBuffer buffer;
    // The widest row sets the width, and the missing cells of the second row read as empty.
    buffer.store_rows({{"a", "b", "c"}, {"d"}});
    EXPECT_EQ(buffer.width(), 3);
    EXPECT_EQ(buffer.height(), 2);
    EXPECT_EQ(buffer.text(3, 1), QStringLiteral("c"));
    EXPECT_EQ(buffer.text(1, 2), QStringLiteral("d"));
    EXPECT_EQ(buffer.text(2, 2), QString());

    CopyBuffer none;
    none.store_rows({});
    EXPECT_FALSE(none.filled());
}

} // namespace
} // namespace quarvelix
