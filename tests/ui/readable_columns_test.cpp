// Columns the user can read: numbers in the fixed row, widths by dragging, whole texts as tool
// tips, and the window's size, place and widths kept for the next start.
#include "files/project_file.hpp"
#include "files/window_settings.hpp"
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"
#include "model/calculate.hpp"
#include "model/project_fixture.hpp"
#include "model/result_identity.hpp"
#include "model/series_store.hpp"
#include "reports/report_pages.hpp"
#include "reports/text_export.hpp"
#include "ui/dialogs.hpp"
#include "ui/error_list_window.hpp"
#include "ui/grid_model.hpp"
#include "ui/grid_view.hpp"
#include "ui/main_window.hpp"
#include "ui/window_waits.hpp"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace quarvelix {
namespace {

// Checks the columns of the main window's grids and of the error list, and what the window keeps
// between starts. The fixture's start() builds a MainWindow over a small project; closing that
// window leaves a settings file, and the next start() with the same settings folder reads it.
// Column edges are dragged with mouse events sent straight to the header, so the real resize code
// runs. A second project without a window serves as the reference for saved and exported files.
QByteArray contents(const QString& path) {
    QFile file(path);
    // A file that cannot be opened looks the same as an empty one, so callers first assert that
    // writing it succeeded.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    // The left button is the one the event is about, while `buttons` is what is still held down; a
    // release therefore passes NoButton.
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    // sendEvent() delivers before it returns and does not take ownership, so the event can live on
    // the stack and its effect can be checked at once.
    QCoreApplication::sendEvent(target, &event);
}

// Drags the right edge of a column's header by dx pixels.
void drag_column_edge(QTableView* view, int column, int dx) {
    QHeaderView* header = view->horizontalHeader();
    // The last pixel that still belongs to the column: a section at 160 that is 100 wide gives 160
    // + 100 - 1 = 259.
    const int edge = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
    const QPoint from(edge, header->height() / 2);
    QWidget* target = header->viewport();
    mouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // Both moves are measured from the point of the press, so for 90 pixels they go to 45 and then
    // 90, and the total is dx.
    mouse(target, QEvent::MouseMove, from + QPoint(dx / 2, 0), Qt::LeftButton);
    mouse(target, QEvent::MouseMove, from + QPoint(dx, 0), Qt::LeftButton);
    mouse(target, QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::NoButton);
}

class ReadableColumns : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        fill(project);
        project.state.settings_folder = dir.filePath(QStringLiteral("instellingen"));
        project.state.program_folder = dir.filePath(QStringLiteral("programma"));
    }

    // Static and given its project, so that a second project can be filled with the same contents.
    static void fill(Project& p) {
        testing::set_variant(p, 1, QStringLiteral("Basis"));
        testing::set_variant(p, 2, QStringLiteral("Met sprinkler"));
        testing::set_room(p, 1, QStringLiteral("Kantoor"), {});
    }

    MainWindow& start() {
        // The new window is built before the assignment destroys an old one. A test that needs the
        // old one gone first calls window.reset().
        window = std::make_unique<MainWindow>(project, messages);
        window->on_window_activated();
        return *window;
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    Project project;
    RecordingMessages messages;
    // Declared last and so destroyed first, while the project and messages it was built with still
    // exist.
    std::unique_ptr<MainWindow> window;
};

TEST_F(ReadableColumns, TheFixedRowShowsColumnNumbersThatGoNowhereElse) {
    MainWindow& form = start();
    form.show();
    form.grab(); // the headers are drawn
    for (GridView* view : {form.rekengrid_view(), form.ruimtegrid_view()}) {
        const GridModel* model = view->grid_model();
        EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QStringLiteral("1"));
        EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QStringLiteral("3"));
        // The numbers come from headerData() alone, where section 2 reads "3". The grid's own top
        // row must stay empty, apart from its corner cell, or they would end up in files.
        for (int col = 0; col < model->grid().col_count(); ++col)
            EXPECT_TRUE(model->grid().cell(col, 0).isEmpty() || col == 0) << col;
    }

    // Saved file, text export and report are those of the same project without a window.
    Project bare;
    fill(bare);
    SeriesStore bare_store;
    RecordingMessages bare_messages;
    // Both projects are calculated, one through the window and one directly, so that their results
    // can be compared too.
    calculate_and_wait(form);
    calculate_all_variants(bare, bare_store, bare_messages, {});
    ASSERT_TRUE(save_project_file(project, path(QStringLiteral("venster.vul"))));
    ASSERT_TRUE(save_project_file(bare, path(QStringLiteral("kaal.vul"))));
    EXPECT_EQ(contents(path(QStringLiteral("venster.vul"))),
              contents(path(QStringLiteral("kaal.vul"))));
    ASSERT_TRUE(write_text_export(path(QStringLiteral("venster.txt")), project,
                                  form.document().series_store(), messages));
    ASSERT_TRUE(
        write_text_export(path(QStringLiteral("kaal.txt")), bare, bare_store, bare_messages));
    EXPECT_EQ(contents(path(QStringLiteral("venster.txt"))),
              contents(path(QStringLiteral("kaal.txt"))));
    // The two columns that fill() gave a variant name.
    for (const int col : {1, 2}) {
        const auto texts = [col](const Project& p) {
            QStringList cells;
            for (const TableCell& cell : summary_table(p, col))
                cells.append(cell.text);
            return cells;
        };
        EXPECT_EQ(texts(project), texts(bare)) << col;
    }
}

TEST_F(ReadableColumns, DraggingAHeaderEdgeWidensTheColumnAndTheWidthStays) {
    MainWindow& form = start();
    form.show();
    GridView* view = form.rekengrid_view();
    const int before = view->columnWidth(1);
    drag_column_edge(view, 1, 90);
    EXPECT_EQ(view->columnWidth(1), before + 90);
    // The drag was a resize, not a column selection.
    EXPECT_EQ(view->selection_range().left, view->selection_range().right);

    form.reload_grids(); // as after an open
    EXPECT_EQ(view->columnWidth(1), before + 90);
    // `before` was measured on column 1. The two columns start equally wide, so column 0 must
    // still have that width.
    EXPECT_EQ(view->columnWidth(0), before);

    GridView* list = form.error_list_window()->list_view();
    form.error_list_window()->show_list();
    const int message = list->columnWidth(2);
    drag_column_edge(list, 2, -300);
    EXPECT_EQ(list->columnWidth(2), message - 300);
    // Filling the list again must not put the dragged width back to its default.
    form.error_list_window()->reload(ErrorListWindow::first_line);
    EXPECT_EQ(list->columnWidth(2), message - 300);
}

TEST_F(ReadableColumns, ACutOffCellShowsItsWholeTextAsToolTip) {
    const QString result = QStringLiteral("Rooklaag blijft boven de vluchtweg tot het einde");
    project.rekengrid.set_cell(1, row::layer_marker, result);
    // Comes after the last change to the project, since the fingerprint is taken from the project
    // as it is at this moment.
    seal_results(project, 1, input_fingerprint(project, 1)); // as a calculation leaves it
    MainWindow& form = start();
    form.show();
    GridView* view = form.rekengrid_view();
    // index_of() takes grid coordinates, in which column 0 is the fixed one; grid column 1 is
    // therefore column 0 of the view, the one resized below.
    const QModelIndex cell = view->grid_model()->index_of(1, row::layer_marker);
    view->setColumnWidth(0, 60);
    EXPECT_EQ(view->cut_off_text(cell), result);
    view->setColumnWidth(0, 600);
    EXPECT_TRUE(view->cut_off_text(cell).isEmpty());
    // A text that fits gives an empty answer, so a short name gets no tool tip.
    EXPECT_TRUE(view->cut_off_text(view->grid_model()->index_of(1, row::variant_name)).isEmpty());

    const QString long_message = QString(200, QLatin1Char('x'));
    project.errors.add(1, 5, long_message, GridKind::rekengrid);
    form.error_list_window()->show_list();
    GridView* list = form.error_list_window()->list_view();
    // No column is narrowed here: 200 characters do not fit the width the list has by itself.
    EXPECT_EQ(list->cut_off_text(list->grid_model()->index_of(2, 1)), long_message);
}

TEST_F(ReadableColumns, EscapeClosesTheErrorList) {
    MainWindow& form = start();
    ErrorListWindow* list = form.error_list_window();
    list->show_list();
    ASSERT_TRUE(list->isVisible());
    // The key goes to the grid inside the window, where the focus is when a user reads the list.
    QTest::keyClick(list->list_view(), Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
}

TEST_F(ReadableColumns, SizePlaceAndWidthsComeBackAtTheNextStart) {
    {
        MainWindow& form = start();
        form.setGeometry(30, 40, 700, 500);
        form.rekengrid_view()->setColumnWidth(2, 333);
        form.error_list_window()->list_view()->setColumnWidth(2, 500);
        form.close();
        // The first window is closed and destroyed before the second is built, so what comes back
        // can only have been read from the file.
        window.reset();
    }
    const QString file = window_settings_path(project.state.settings_folder);
    ASSERT_TRUE(QFile::exists(file));
    MainWindow& again = start();
    EXPECT_EQ(again.geometry(), QRect(30, 40, 700, 500));
    EXPECT_EQ(again.rekengrid_view()->columnWidth(2), 333);
    EXPECT_EQ(again.error_list_window()->list_view()->columnWidth(2), 500);
}

TEST_F(ReadableColumns, ABrokenOrMissingSettingsFileLeavesTheDefaults) {
    const QString file = window_settings_path(project.state.settings_folder);
    // An empty file, raw bytes, and a readable file with unusable values such as a width of -5.
    // The second gives its length because it begins with a zero byte, where QByteArray would
    // otherwise stop.
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("\x00\xff[hoofdvenster\nx=\x01", 16),
          QByteArray("[hoofdvenster]\nx=a\ny=b\nbreedte=-5\nhoogte=1e9\n[kolombreedtes]\n"
                     "rekengrid=\"-1,x\"\n")}) {
        // The fixture only names the settings folder; it must exist before the file can be opened
        // for writing.
        QDir().mkpath(project.state.settings_folder);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        // Closed before the window starts, so that all bytes are on disk when it reads them.
        out.close();
        MainWindow& form = start();
        EXPECT_EQ(form.size(), QSize(1393, 786));
        EXPECT_EQ(form.rekengrid_view()->columnWidth(0), 160);
        // Ends this window before the next round rewrites the file.
        window.reset();
    }
    // With no file at all the window opens at the same default size as with a broken one.
    QFile::remove(file);
    EXPECT_EQ(start().size(), QSize(1393, 786));
}

} // namespace
} // namespace quarvelix
