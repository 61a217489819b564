// The window's decisions that need no widgets: search order, the error list's jump and
// scroll rule, page navigation and the edit cycle.
#include "input/catalogue.hpp"
#include "input/project.hpp"
#include "ui/edit_cycle.hpp"
#include "ui/error_jump.hpp"
#include "ui/navigation.hpp"
#include "ui/search.hpp"

#include <gtest/gtest.h>

namespace quarvelix {
namespace {

// 4 columns (labels + 3), 5 rows (heading + 4).
StringGrid search_grid() {
    StringGrid grid(4, 5);
    grid.set_cell(0, 2, QStringLiteral("hal label"));   // labels are never searched
    grid.set_cell(2, 0, QStringLiteral("hal heading")); // nor is row 0
    grid.set_cell(1, 1, QStringLiteral("Hal A"));
    grid.set_cell(1, 3, QStringLiteral("grote HAL"));
    grid.set_cell(2, 2, QStringLiteral("Sporthal"));
    grid.set_cell(3, 4, QStringLiteral("xyz"));
    return grid;
}

TEST(ZoekVolgende, VisitsColumnByColumnAndWrapsAround) {
    const StringGrid grid = search_grid();
    struct Case {
        GridCell from;
        QString term;
        std::optional<GridCell> found;
    };
    const Case cases[] = {
        {{1, 1}, QStringLiteral("hal"), GridCell{1, 3}},   // below the start in its column
        {{1, 3}, QStringLiteral("hal"), GridCell{2, 2}},   // then the next column from row 1
        {{2, 2}, QStringLiteral("hal"), GridCell{1, 1}},   // wraps to column 1
        {{3, 4}, QStringLiteral("XYZ"), GridCell{3, 4}},   // wrap reaches the start cell itself
        {{1, 1}, QStringLiteral("label"), std::nullopt},   // column 0 is not searched
        {{1, 1}, QStringLiteral("heading"), std::nullopt}, // row 0 is not searched
        {{1, 1}, QString(), std::nullopt},                 // an empty term matches nothing
        {{2, 1}, QStringLiteral("hal a"), GridCell{1, 1}}, // case-insensitive, found on wrap
    };
    for (const Case& c : cases) {
        const auto found = zoek_volgende(grid, c.from, c.term);
        EXPECT_EQ(found, c.found) << c.term.toStdString() << " from " << c.from.col << ","
                                  << c.from.row;
    }
}

TEST(ZoekVolgende, NotFoundMessageKeepsTheBlanks) {
    EXPECT_EQ(not_found_message(QString()), QStringLiteral("Zoekterm  niet gevonden"));
    EXPECT_EQ(not_found_message(QStringLiteral("rook")),
              QStringLiteral("Zoekterm rook niet gevonden"));
}

TEST(ErrorJump, PageAndCellOfTheLineNothingBeyondTheLines) {
    ErrorList list;
    list.add(7, 12, QStringLiteral("fout"), GridKind::rekengrid);
    list.add(3, 3, QStringLiteral("tussenvloer"), GridKind::ruimtegrid);

    const ErrorJump first = error_jump(list, 1);
    EXPECT_EQ(first.page, GridKind::rekengrid);
    EXPECT_TRUE(first.select);
    EXPECT_EQ(first.col, 7);
    EXPECT_EQ(first.row, 12);

    const ErrorJump room = error_jump(list, 2);
    EXPECT_EQ(room.page, GridKind::ruimtegrid);
    EXPECT_TRUE(room.select);
    EXPECT_EQ(room.col, 3);
    EXPECT_EQ(room.row, 3);

    for (const int beyond : {0, 3}) {
        const ErrorJump empty = error_jump(list, beyond);
        EXPECT_FALSE(empty.page.has_value()) << beyond;
        EXPECT_FALSE(empty.select) << beyond;
    }
}

TEST(ErrorJump, ZeroColumnSwitchesPageButSelectsNothing) {
    ErrorList list;
    list.add(0, 5, QStringLiteral("fout"), GridKind::ruimtegrid);
    const ErrorJump jump = error_jump(list, 1);
    EXPECT_EQ(jump.page, GridKind::ruimtegrid);
    EXPECT_FALSE(jump.select);
}

TEST(ScrollLeftmost, MovesOnlyBeyondFourColumnsOrToTheLeft) {
    struct Case {
        int col, leftmost, expected;
    };
    const Case cases[] = {
        {40, 1, 40}, {12, 9, 9}, {13, 9, 9}, {14, 9, 14}, {5, 9, 5}, {9, 9, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scroll_leftmost(c.col, c.leftmost), c.expected) << c.col << " " << c.leftmost;
}

TEST(NeighbourPage, NeverWrapsAndSkipsHiddenPages) {
    const std::vector<bool> shown{true, true, true, false};
    EXPECT_EQ(neighbour_page(shown, 0, 1), 1);
    EXPECT_EQ(neighbour_page(shown, 2, 1), -1); // chart page: the hidden page is no target
    EXPECT_EQ(neighbour_page(shown, 0, -1), -1);
    EXPECT_EQ(neighbour_page(shown, 2, -1), 1);
    EXPECT_EQ(neighbour_page({true, false, true}, 0, 1), 2);
}

TEST(EditCycle, ReadOnlyRows) {
    for (int row = 1; row < 40; ++row) {
        const bool expected = row == 2 || row == 11 || row == 17 || row == 25 || row >= 31;
        EXPECT_EQ(row_read_only(GridKind::rekengrid, row), expected) << row;
    }
    for (int row = 1; row < ruimtegrid_rows; ++row)
        EXPECT_EQ(row_read_only(GridKind::ruimtegrid, row), row == 7) << row;
}

// The edit marks its variant for the next calculation; the results stay, hidden by their
// identity as long as they do not belong (see the result identity tests).
TEST(EditCycle, VariantEditMarksItsVariantOnly) {
    Project project;
    for (int c : {1, 2}) {
        project.rekengrid.set_cell(c, row::detection_result, QStringLiteral("1' 30''"));
        project.set_result_cell(c, row::aset_seconds, QStringLiteral("300"));
        project.variant_calculated[static_cast<std::size_t>(c)] = 1;
    }
    variant_cell_edited(project, 2);
    EXPECT_TRUE(project.state.project_modified);
    EXPECT_EQ(project.variant_calculated[2], 0);
    EXPECT_EQ(project.variant_calculated[1], 1);
    EXPECT_EQ(project.rekengrid.cell(1, row::detection_result), QStringLiteral("1' 30''"));
}

TEST(EditCycle, RoomEditMarksTheRoomUnchecked) {
    Project project;
    project.space_checked[3] = 1;
    project.variant_calculated[1] = 1;
    room_cell_edited(project, 3);
    EXPECT_EQ(project.space_checked[3], 0);
    EXPECT_EQ(project.variant_calculated[1], 1);
    EXPECT_TRUE(project.state.project_modified);
    room_cell_edited(project, 20000); // beyond the flag table: no crash
}

} // namespace
} // namespace quarvelix
