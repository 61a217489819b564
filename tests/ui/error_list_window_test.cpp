/*
 * Tests the window that lists input errors and jumps to the place of a chosen one. A fixture fills
 * the list with three errors, shows the window and records the line numbers that it passes to its
 * jump callback. The tests then click, turn the wheel or reload, and compare the recorded lines
 * with the selection. Lines in the view count from 1, while errors.lines counts from 0.
 */
#include "ui/error_list_window.hpp"
#include "ui/grid_model.hpp"
#include "ui/grid_view.hpp"

#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace quarvelix {
namespace {

// Members are built in the order of declaration, so errors exists before the window that is given
// it and is destroyed after it.
class ErrorListWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        errors.clear();
        errors.add(2, 3, QStringLiteral("eerste"), GridKind::rekengrid);
        errors.add(4, 5, QStringLiteral("tweede"), GridKind::ruimtegrid);
        errors.add(6, 7, QStringLiteral("derde"), GridKind::rekengrid);
        // The callback is set before the list is shown, and the record is emptied afterwards so
        // that a jump made while opening does not count in a test.
        window.jump = [this](int line) { jumps.push_back(line); };
        window.show_list();
        jumps.clear();
    }

    // Gives the centre of the first cell of a line in viewport coordinates, the ones a click on
    // the viewport needs. The window has to be shown first for the cell to have its place.
    QPoint centre_of_line(int line) const {
        GridView* view = window.list_view();
        return view->visualRect(view->grid_model()->index_of(0, line)).center();
    }

    // Sends the event straight to the viewport and returns after it is handled. One notch is 120;
    // a negative delta turns down.
    void turn_wheel(int delta) {
        QWidget* viewport = window.list_view()->viewport();
        QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
    }

    ErrorList errors;
    ErrorListWindow window{errors, nullptr};
    std::vector<int> jumps;
};

TEST_F(ErrorListWindowTest, LayoutTextsAndNoEditing) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Invoerfouten"));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    bool label_found = false;
    for (const QLabel* label : window.findChildren<QLabel*>())
        label_found |= label->text() == QStringLiteral("Er zitten fouten in de invoer; klik om "
                                                       "de betreffende tabel te selecteren");
    EXPECT_TRUE(label_found);
    GridView* view = window.list_view();
    const GridModel* model = view->grid_model();
    // Every heading fits its column ("kolom" was clipped once).
    for (int c = 0; c < 4; ++c) {
        const QString heading = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (c == 2) // the message column is the wide one
            continue;
        // The 8 pixels leave room for the margins around the heading.
        EXPECT_LE(view->horizontalHeader()->fontMetrics().horizontalAdvance(heading) + 8,
                  view->columnWidth(c))
            << heading.toStdString();
    }
    // The table is named in words; the list itself keeps the code.
    EXPECT_EQ(model->data(model->index_of(3, 1), Qt::DisplayRole).toString(),
              QStringLiteral("Reken tabel"));
    EXPECT_EQ(model->data(model->index_of(3, 2), Qt::DisplayRole).toString(),
              QStringLiteral("Ruimten"));
    EXPECT_EQ(errors.lines[1].grid, GridKind::ruimtegrid);
    EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("omschrijving foutieve invoer"));
    EXPECT_EQ(model->data(model->index_of(0, 2), Qt::DisplayRole).toString(), QStringLiteral("4"));
    EXPECT_FALSE(model->flags(model->index_of(2, 1)) & Qt::ItemIsEditable);
}

TEST_F(ErrorListWindowTest, ClickJumpsToTheClickedLineAndSelectsTheWholeRow) {
    QTest::mouseClick(window.list_view()->viewport(), Qt::LeftButton, {}, centre_of_line(2));
    // One click may cause more than one jump, so only the last is compared.
    ASSERT_FALSE(jumps.empty());
    EXPECT_EQ(jumps.back(), 2);
    // selectedRows counts a row only when all its columns are selected.
    EXPECT_EQ(window.list_view()->selectionModel()->selectedRows().size(), 1);
}

TEST_F(ErrorListWindowTest, WheelJumpsToTheSelectedLineThenMovesOn) {
    // Selecting a cell from code makes no jump. Each turn first jumps to the selected line and
    // then moves the selection: down from 1 and 2 to 3, then up from 3 to 2. The jumps are 1, 2, 3
    // and the selection ends on 2.
    window.list_view()->select_cell({0, 1});
    turn_wheel(-120); // down
    turn_wheel(-120);
    turn_wheel(120); // up
    EXPECT_EQ(jumps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(window.selected_line(), 2);
}

TEST_F(ErrorListWindowTest, SelectionSurvivesAReload) {
    window.list_view()->select_cell({0, 3});
    // A reload refills the list, so the selected line has to be put back; jumping afterwards shows
    // that the restored line is also the one in use.
    window.reload();
    EXPECT_EQ(window.selected_line(), 3);
    window.jump_to_selected_error();
    EXPECT_EQ(jumps.back(), 3);
}

} // namespace
} // namespace quarvelix
