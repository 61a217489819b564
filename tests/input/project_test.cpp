/*
 * Tests the state behind the program's screens: result cells per column, the status text, the list
 * of input errors and the messages printed when no one can answer. The project tests fill cells,
 * clear one column and look at what survived around it. The error tests follow lines from being
 * added, through the table that displays them, to a merge of two lists.
 */
#include "input/catalogue.hpp"
#include "input/error_list.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"

#include "qstring_printer.hpp"

#include <gtest/gtest.h>

using namespace quarvelix;

namespace {
constexpr int visible_results[] = {31, 32, 33, 34, 35};

// Writes one text in both groups of result rows, so that a later empty cell can only come from
// clearing.
void fill_results(Project& project, int col, const QString& text) {
    for (const int r : visible_results)
        project.set_result_cell(col, r, text);
    for (const int r : hidden_result_rows)
        project.set_result_cell(col, r, text);
}
} // namespace

TEST(ProjectState, ClearResultsEmptiesVisibleAndHiddenRowsOfOneColumn) {
    Project project;
    // Row 30 lies directly above the first visible result row, so clearing one row too many would
    // show up here.
    project.rekengrid.set_cell(2, 30, QStringLiteral("keep"));
    project.rekengrid.set_cell(2, row::variant_name, QStringLiteral("V2"));
    fill_results(project, 2, QStringLiteral("x"));
    fill_results(project, 3, QStringLiteral("y"));
    // Proves that the fill arrived; without it the checks for empty cells could pass on a grid
    // that was never written.
    EXPECT_EQ(project.result_cell(2, row::flashover_seconds), QStringLiteral("x"));

    project.clear_results(2);
    for (const int r : visible_results)
        EXPECT_EQ(project.result_cell(2, r), QString()) << r;
    for (const int r : hidden_result_rows)
        EXPECT_EQ(project.result_cell(2, r), QString()) << r;
    EXPECT_EQ(project.rekengrid.cell(2, 30), QStringLiteral("keep"));
    EXPECT_EQ(project.rekengrid.cell(2, row::variant_name), QStringLiteral("V2"));
    // Column 3 was filled in the same way and has to keep both groups of rows.
    EXPECT_EQ(project.result_cell(3, 33), QStringLiteral("y"));
    EXPECT_EQ(project.result_cell(3, row::detection_seconds), QStringLiteral("y"));
}

TEST(ProjectState, ClearResultsOnAShortGridDoesNothing) {
    Project project;
    // With 31 rows the grid ends at row 30, just before the first result row at 31. Clearing then
    // leaves everything alone, including the result cell set below.
    project.rekengrid.set_row_count(31);
    project.rekengrid.set_cell(1, 30, QStringLiteral("keep"));
    project.set_result_cell(1, row::aset_seconds, QStringLiteral("keep"));
    project.clear_results(1);
    EXPECT_EQ(project.rekengrid.cell(1, 30), QStringLiteral("keep"));
    EXPECT_EQ(project.result_cell(1, row::aset_seconds), QStringLiteral("keep"));
}

// Setting the status both stores the text and passes it to the callback, exactly once per call.
TEST(ProjectState, SetStatusNotifies) {
    ProjectState state;
    QStringList seen;
    state.status_changed = [&seen](const QString& text) { seen.append(text); };
    state.set_status(QStringLiteral("Berekening gereed"));
    EXPECT_EQ(state.status, QStringLiteral("Berekening gereed"));
    EXPECT_EQ(seen, QStringList{"Berekening gereed"});
}

TEST(ErrorListTable, ShowsOneRowPerLineWithTheGridInWordsAndResets) {
    ErrorList errors;
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(errors.input_errors);
    // An empty list still has a heading and one blank row. Real lines take the place of the blank
    // one, so five errors give 1 + 5 = 6 rows, not 7.
    EXPECT_EQ(error_table(errors).row_count(), 2) << "one empty line under the headings";

    for (int i = 1; i <= 5; ++i)
        errors.add(i, 10 + i, QStringLiteral("fout %1").arg(i),
                   i % 2 ? GridKind::rekengrid : GridKind::ruimtegrid);
    EXPECT_TRUE(errors.input_errors);
    const StringGrid table = error_table(errors);
    EXPECT_EQ(table.row_count(), 6);
    EXPECT_EQ(table.cell(2, 0), QStringLiteral("omschrijving foutieve invoer"));
    EXPECT_EQ(table.cell(0, 2), QStringLiteral("2"));
    EXPECT_EQ(table.cell(1, 2), QStringLiteral("12"));
    EXPECT_EQ(table.cell(2, 2), QStringLiteral("fout 2"));
    EXPECT_EQ(table.cell(3, 2), QStringLiteral("Ruimten"));
    EXPECT_EQ(table.cell(3, 5), QStringLiteral("Reken tabel"));

    // Clearing must also reset the flag that adding a line had set, not just remove the lines.
    errors.clear();
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(errors.input_errors);
}

// Questions are printed and answered with no at once, without waiting for input. The carriage
// return and the line feed each become a blank, which explains the two blanks after "Opslaan?";
// the shown list keeps the original text with its line break.
TEST(StderrMessagesTest, PrintsOneLineAndAnswersNo) {
    StderrMessages messages;
    testing::internal::CaptureStderr();
    messages.show_message(QStringLiteral("Het openen van bestand: x.vul is mislukt"));
    const bool yes = messages.ask_yes_no(QStringLiteral("Opslaan?\r\nJa of nee"));
    const Answer answer = messages.ask_yes_no_cancel(QStringLiteral("Doorgaan?"));
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(yes);
    EXPECT_EQ(answer, Answer::no);
    EXPECT_EQ(printed,
              "Het openen van bestand: x.vul is mislukt\nOpslaan?  Ja of nee\nDoorgaan?\n");
    EXPECT_EQ(messages.shown, (QStringList{"Het openen van bestand: x.vul is mislukt",
                                           "Opslaan?\r\nJa of nee", "Doorgaan?"}));
}

namespace quarvelix {
namespace {

// Lines are placed behind the existing ones in the order they were added, without sorting: column
// 4 stays ahead of column 2. Each keeps its own position and grid.
TEST(ErrorListTest, AppendedLinesContinueTheNumberingAndKeepTheirTable) {
    ErrorList list;
    list.add(1, 3, QStringLiteral("eerste"), GridKind::rekengrid);
    ErrorList later;
    later.add(4, 18, QStringLiteral("tweede"), GridKind::rekengrid);
    later.add(2, 3, QStringLiteral("derde"), GridKind::ruimtegrid);
    list.append(later);
    EXPECT_EQ(list.lines,
              (std::vector<ErrorLine>{{1, 3, QStringLiteral("eerste"), GridKind::rekengrid},
                                      {4, 18, QStringLiteral("tweede"), GridKind::rekengrid},
                                      {2, 3, QStringLiteral("derde"), GridKind::ruimtegrid}}));
}

} // namespace
} // namespace quarvelix
