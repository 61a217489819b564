// The main window driven as the user drives it, with recorded messages and answered dialogs.
#include "charts/chart_page.hpp"
#include "charts/section_page.hpp"
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "input/paths.hpp"
#include "input/project.hpp"
#include "input/version.hpp"
#include "reports/figure_files.hpp"
#include "reports/report_assembly.hpp"
#include "ui/error_list_window.hpp"
#include "ui/escape_page.hpp"
#include "ui/facade_picture.hpp"
#include "ui/grid_model.hpp"
#include "ui/grid_view.hpp"
#include "ui/invulbrand.hpp"
#include "ui/invulhulp.hpp"
#include "ui/main_window.hpp"
#include "ui/window_waits.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <qcustomplot.h>
#include <tuple>

namespace quarvelix {

// Puts quotes around the text, so that an empty string or blanks at either end can be seen when it
// is printed. toStdString converts to UTF-8.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// What the user would answer in each dialog. The fixture owns it and AnsweringDialogs refers to
// it, so a test can change an answer between two commands. A path left empty counts as a cancelled
// dialog.
struct DialogAnswers {
    QString open_path;
    QString save_path;
    QString search_text;
    // Counts how often a save path was asked for. A test compares it to tell a save to the current
    // path, which asks nothing, from one that needed the dialog.
    int save_asked = 0;
    QString report_path;
    QString text_path;
    QString proposed; // folder and file the last report or text dialog proposed
};

// Takes the place of the real dialogs. Each method returns at once with the prepared answer, so no
// modal dialog waits for a user who is not there.
class AnsweringDialogs final : public Dialogs {
public:
    explicit AnsweringDialogs(DialogAnswers& answers) : answers_(answers) {}
    QString open_project_path(const QString&) override { return answers_.open_path; }
    // Counts before it answers, so a cancelled dialog is counted as well.
    QString save_project_path(const QString&) override {
        ++answers_.save_asked;
        return answers_.save_path;
    }
    QString search_text() override { return answers_.search_text; }
    // Records folder and file as "folder|file", also when the answer is empty. A test can
    // therefore cancel the dialog and still check what was proposed.
    QString save_report_path(const QString& folder, const QString& file) override {
        answers_.proposed = folder + QLatin1Char('|') + file;
        return answers_.report_path;
    }
    QString save_text_path(const QString& folder, const QString& file) override {
        answers_.proposed = folder + QLatin1Char('|') + file;
        return answers_.text_path;
    }

private:
    // A reference, not a copy: answers set after start() still reach the window. The DialogAnswers
    // must outlive this object.
    DialogAnswers& answers_;
};

// Gives each test its own temporary folder, project, recorded messages and dialog answers. The
// window is made by start(), so a test can first put files in place or change the project.
class WindowTest : public ::testing::Test {
protected:
    // Makes the settings folder but only names the program folder. A test that wants an example
    // project or a help document to be found there has to put it in place before start().
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings = dir.filePath(QStringLiteral("settings"));
        ASSERT_TRUE(QDir().mkpath(settings));
        project.state.settings_folder = settings;
        project.state.program_folder = dir.filePath(QStringLiteral("program"));
    }

    // A copy of an example project under a name of our choice.
    QString example(const QString& name, const QString& as) const {
        const QString target = dir.filePath(as);
        // QFile::copy makes no folders, so those in the chosen name, as in "proj/b.vul", must
        // exist first.
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(QStringLiteral(QUARVELIX_EXAMPLES_DIR "/") + name, target);
        return target;
    }

    void write_recent_list(const QStringList& paths) const {
        QFile file(settings + QStringLiteral("/quarvelixMRU.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((paths.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }

    // Builds the window and runs its start-up step. The dialogs are replaced before the
    // activation, because the activation may already open a project. Calling on_window_activated
    // directly runs that step without the window being shown; tests that need key presses or a
    // layout call show() themselves.
    MainWindow& start(const QStringList& arguments = {}) {
        window = std::make_unique<MainWindow>(project, messages, arguments);
        window->set_dialogs(std::make_unique<AnsweringDialogs>(answers));
        window->on_window_activated();
        return *window;
    }

    // Members are destroyed in reverse order: the window goes first, while the project, messages
    // and answers it works with still exist, and the temporary folder is removed last.
    QTemporaryDir dir;
    QString settings;
    Project project;
    RecordingMessages messages;
    DialogAnswers answers;
    std::unique_ptr<MainWindow> window;
};

// The folder name "met spatie" holds a blank too, but inside a single argument. Both that blank
// and the one put back between the two arguments must end up in the path.
TEST_F(WindowTest, CommandLineArgumentsJoinedWithBlanksOpenTheProject) {
    const QString path =
        example(QStringLiteral("demo0.vul"), QStringLiteral("met spatie/hal A.vul"));
    // The desktop splits "hal A.vul" into two arguments; joined they name the file again.
    const QString folder = QFileInfo(path).absolutePath();
    MainWindow& form = start({folder + QStringLiteral("/hal"), QStringLiteral("A.vul")});

    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
    EXPECT_EQ(project.state.project_name, QStringLiteral("Expositiehal De Vaart"));
    EXPECT_EQ(project.state.project_path, path);
    // "[*]" is Qt's placeholder for the mark of unsaved changes. windowTitle() returns it as
    // written, whether or not the mark is shown.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("hal A.vul[*] - Quarvelix R27c"));
    EXPECT_EQ(form.document().chart_title(),
              QStringLiteral("Expositiehal De Vaart  #  Tentoonstellingshal met natuurlijke "
                             "rookluiken en rookmelders"));
    // Stops here when the list is empty, because first() on an empty list is not allowed.
    ASSERT_FALSE(form.document().recent_files().files.isEmpty());
    EXPECT_EQ(form.document().recent_files().files.first(), QFileInfo(path).absoluteFilePath());
    EXPECT_FALSE(project.state.project_modified);
}

TEST_F(WindowTest, MissingCommandLineFileIsReportedAndNoExampleOpens) {
    // The example lies where a start without a file would find it, so an empty project name at the
    // end shows that a failed argument does not fall back on it.
    example(QStringLiteral("demo0.vul"), QStringLiteral("settings/demo0.vul"));
    const QString missing = dir.filePath(QStringLiteral("weg.vul"));
    // The second argument is a single blank. The message below names the path without blanks
    // behind it, so the joined text is trimmed before use.
    start({missing, QStringLiteral(" ")});

    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first(),
              QStringLiteral("Het openen van bestand: ") + missing +
                  QStringLiteral(" is mislukt\nReden: bestand bestaat niet"));
    EXPECT_TRUE(project.state.project_name.isEmpty());
}

// Started as "quarvelix proj/b.vul": the text file is proposed beside the project, not in
// proj/proj.
TEST_F(WindowTest, RelativeCommandLinePathProposesTheTextFileBesideTheProject) {
    const QString path = example(QStringLiteral("demo0.vul"), QStringLiteral("proj/b.vul"));
    const QString current = QDir::currentPath();
    // The relative path has a meaning only while this is the current folder. It is set back right
    // after the start, so a path kept in relative form would no longer lead to the project.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    MainWindow& form = start({QStringLiteral("proj/b.vul")});
    QDir::setCurrent(current);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
    EXPECT_EQ(project.state.project_path, path);
    form.export_text_file(); // cancelled
    const QString folder = dir.path() + QStringLiteral("/proj/");
    // The file is proposed with its full path, so the folder appears on both sides of the bar. A
    // folder joined twice would show up here as proj/proj.
    EXPECT_EQ(answers.proposed, folder + QLatin1Char('|') + folder + QStringLiteral("b.txt"));
}

// A folder named like a project: the same message whether named on the command line or chosen
// in the menu.
TEST_F(WindowTest, FolderNamedLikeAProjectSaysWhyAlikeFromCommandLineAndMenu) {
    const QString folder = dir.filePath(QStringLiteral("x.vul"));
    ASSERT_TRUE(QDir().mkpath(folder));
    MainWindow& form = start({folder});
    answers.open_path = folder;
    form.choose_and_open_project();
    const QString expected = QStringLiteral("Het openen van bestand: ") + folder +
                             QStringLiteral(" is mislukt\nReden: map in plaats van bestand");
    // The first message comes from the start, the second from the menu command. Comparing the
    // whole list also shows that nothing else was said.
    EXPECT_EQ(messages.shown, (QStringList{expected, expected}));
}

// The example opens when the recent list is empty. The first window saves a list with the example
// on it, and the second window reads that list from the same settings folder.
TEST_F(WindowTest, ExampleOpensOnFirstStartOnly) {
    example(QStringLiteral("demo0.vul"), QStringLiteral("settings/demo0.vul"));
    MainWindow& form = start();
    EXPECT_EQ(project.state.project_name, QStringLiteral("Expositiehal De Vaart"));
    form.close(); // saves the recent list, which now holds the example

    Project second;
    second.state.settings_folder = settings;
    second.state.program_folder = project.state.program_folder;
    // Built directly and not by start(), which would use the fixture's project again and replace
    // the first window. This one works on its own empty project.
    MainWindow again(second, messages);
    again.on_window_activated();
    // demo0.vul still lies in the settings folder, so it is the saved list, and not an absent
    // file, that keeps the example closed.
    EXPECT_TRUE(second.state.project_name.isEmpty());
    EXPECT_EQ(again.document().recent_files().files.size(), 1);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(WindowTest, BecomingActiveAgainNeverRepeatsTheStartUpStep) {
    const QString path = example(QStringLiteral("demo0.vul"), QStringLiteral("demo.vul"));
    MainWindow& form = start({path});
    // A value that is not in the file. If the second activation opened demo.vul again, the name
    // from the file would overwrite it.
    project.state.project_name = QStringLiteral("bewerkt");
    form.on_window_activated();
    EXPECT_EQ(project.state.project_name, QStringLiteral("bewerkt"));
    // The project lies directly in the temporary folder, but opening it from the command line
    // leaves the last project folder at the program folder.
    EXPECT_EQ(project.state.last_project_folder, project.state.program_folder + '/');
}

TEST_F(WindowTest, RowLabelsAndReadOnlyRowsThroughTheModel) {
    MainWindow& form = start();
    const GridModel* model = form.rekengrid_view()->grid_model();
    // The labels are the vertical headers of the model, whose sections count from 0. Label and
    // data are therefore read in different ways: headerData takes the section, while index_of
    // takes the grid's own column and row.
    EXPECT_EQ(model->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(),
              QStringLiteral("VARIANT naam"));
    EXPECT_EQ(model->headerData(16, Qt::Vertical, Qt::DisplayRole).toString(),
              QStringLiteral("BRAND(SCENARIO)"));
    EXPECT_EQ(model->headerData(34, Qt::Vertical, Qt::DisplayRole).toString(),
              QStringLiteral("     Beschikbare vluchttijd [ASET]"));
    // Input rows can be edited and result rows cannot. Both are looked up in column 1, the first
    // variant, so the difference comes from the row alone.
    EXPECT_TRUE(model->flags(model->index_of(1, row::hall_area)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index_of(1, row::detection_result)) & Qt::ItemIsEditable);
    const GridModel* rooms = form.ruimtegrid_view()->grid_model();
    EXPECT_EQ(rooms->headerData(6, Qt::Vertical, Qt::DisplayRole).toString(),
              QStringLiteral("GEVELOPENING (*)"));
    // A heading row in the room grid holds no input, so it must refuse editing like a result row.
    EXPECT_FALSE(rooms->flags(rooms->index_of(1, room_row::opening_heading)) & Qt::ItemIsEditable);
}

TEST_F(WindowTest, EditingAVariantCellHidesItsResults) {
    const QString path = example(QStringLiteral("demo0.vul"), QStringLiteral("demo.vul"));
    start({path});
    calculate_and_wait(*window);
    GridModel* model = window->rekengrid_view()->grid_model();
    // Reads through the model as the view does. A result can be hidden from the user in the model,
    // so looking at the project's cells alone would not show it.
    const auto shown = [model](int col, int row) {
        return model->data(model->index_of(col, row), Qt::DisplayRole).toString();
    };
    // Without a result to begin with, the check further down that it has gone would prove nothing.
    ASSERT_FALSE(shown(1, row::detection_result).isEmpty());
    // Kept to show that an edit in column 1 leaves the results of column 2 alone.
    const QString neighbour = shown(2, row::detection_result);

    EXPECT_FALSE(model->setData(model->index_of(1, row::detection_result), QStringLiteral("x"),
                                Qt::EditRole)); // a result row is not editable
    // One edit has four effects, checked below: the cell gets its text, the variant's results
    // disappear, its calculated mark goes to 0 and the project counts as changed.
    ASSERT_TRUE(
        model->setData(model->index_of(1, row::hall_height), QStringLiteral("15"), Qt::EditRole));
    EXPECT_EQ(project.rekengrid.cell(1, row::hall_height), QStringLiteral("15"));
    EXPECT_TRUE(shown(1, row::detection_result).isEmpty());
    EXPECT_EQ(shown(2, row::detection_result), neighbour);
    // variant_calculated is indexed with the grid column, so entry 1 belongs to the first variant.
    EXPECT_EQ(project.variant_calculated[1], 0);
    EXPECT_TRUE(project.state.project_modified);
}

TEST_F(WindowTest, OpeningTheCalculateMenuMarksEveryVariantStale) {
    MainWindow& form = start();
    // Every mark is set first, so a 0 afterwards can only come from opening the menu.
    std::fill(project.variant_calculated.begin(), project.variant_calculated.end(), 1);
    // Sending the signal has the effect of opening the menu without putting a popup on the screen,
    // which would wait for the user.
    emit form.calculate_menu()->aboutToShow();
    // Starts at 1 because the variants begin in column 1.
    for (int c = 1; c < project.rekengrid.col_count(); ++c)
        EXPECT_EQ(project.variant_calculated[static_cast<std::size_t>(c)], 0) << c;
}

TEST_F(WindowTest, CalculationWritesResultsAndStatus) {
    const QString path = example(QStringLiteral("demo0.vul"), QStringLiteral("demo.vul"));
    MainWindow& form = start({path});
    emit form.calculate_menu()->aboutToShow();
    calculate_and_wait(form);

    EXPECT_EQ(project.state.status, QStringLiteral("Berekening gereed"));
    EXPECT_EQ(form.status_line()->text(), project.state.status);
    const GridModel* model = form.rekengrid_view()->grid_model();
    int named = 0;
    for (int c = 1; c < project.rekengrid.col_count(); ++c) {
        // Columns without a variant name hold no variant, so no results are expected in them.
        if (project.rekengrid.cell(c, row::variant_name).trimmed().isEmpty())
            continue;
        ++named;
        EXPECT_EQ(project.variant_calculated[static_cast<std::size_t>(c)], 1) << c;
        // The result rows lie next to each other, so the loop from the first to the last covers
        // all rows between them.
        for (int r = row::detection_result; r <= row::aset_result; ++r)
            EXPECT_FALSE(project.rekengrid.cell(c, r).isEmpty()) << c << "," << r;
        // The view shows what the calculation wrote.
        EXPECT_EQ(model->data(model->index_of(c, row::aset_result), Qt::DisplayRole).toString(),
                  project.rekengrid.cell(c, row::aset_result));
    }
    // demo0.vul has four named variants. Without this count the loop would also pass if no column
    // had a name and nothing had been checked.
    EXPECT_EQ(named, 4);
    EXPECT_FALSE(form.error_list_window()->isVisible());
    EXPECT_TRUE(form.calculate_menu()->isEnabled());
}

TEST_F(WindowTest, InputErrorsShowTheErrorListAndItsJumpSelectsTheCell) {
    MainWindow& form = start();
    project.rekengrid.set_cell(2, row::variant_name, QStringLiteral("fout"));
    project.rekengrid.set_cell(2, row::hall_area, QStringLiteral("geen getal"));
    // set_cell writes straight into the project, past the model. The views have to be told to read
    // the grids again.
    form.reload_grids();
    calculate_and_wait(form);

    ASSERT_TRUE(project.errors.input_errors);
    EXPECT_TRUE(form.error_list_window()->isVisible());
    // Leaves the table page, so that the jump has to bring it back as well as select the cell.
    form.page_control()->setCurrentIndex(page::grafieken);
    // Find the line about the hall area and jump to it.
    int line = 0;
    // Error lines are numbered from 1 while the container counts from 0, so line n is lines[n -
    // 1]. line stays 0 when nothing matches.
    for (int n = 1; n <= project.errors.count(); ++n)
        if (project.errors.lines[static_cast<std::size_t>(n - 1)].row == row::hall_area)
            line = n;
    ASSERT_GT(line, 0);
    form.jump_to_error(line);
    EXPECT_EQ(form.page_control()->currentIndex(), page::reken_tabel);
    EXPECT_EQ(form.rekengrid_view()->current_cell(), (GridCell{2, row::hall_area}));
}

TEST_F(WindowTest, ErrorListJumpToRoomGridAndEmptyLine) {
    MainWindow& form = start();
    project.errors.clear();
    // The error names its own grid. The jump uses that to choose the page: this one must lead to
    // the room page and to column 3, row 3 there.
    project.errors.add(3, 3, QStringLiteral("tussenvloer"), GridKind::ruimtegrid);
    form.error_list_window()->reload();

    form.jump_to_error(1);
    EXPECT_EQ(form.page_control()->currentIndex(), page::ruimten);
    EXPECT_EQ(form.ruimtegrid_view()->current_cell(), (GridCell{3, 3}));

    // Moves to a page that neither grid uses. A jump that wrongly did something would change it.
    form.page_control()->setCurrentIndex(page::grafieken);
    form.jump_to_error(2); // the empty line at the end
    EXPECT_EQ(form.page_control()->currentIndex(), page::grafieken);
}

TEST_F(WindowTest, ErrorJumpScrollsOnlyWhenTheColumnIsOutOfReach) {
    // Done before start(), so the window is built with the 60 columns and column 40 exists to
    // scroll to.
    project.rekengrid.set_col_count(60);
    MainWindow& form = start();
    form.show();
    // Lets the window lay itself out. Which column is leftmost has a meaning only when the view
    // has its real size.
    QCoreApplication::processEvents();
    project.errors.clear();
    project.errors.add(40, 5, QStringLiteral("ver weg"), GridKind::rekengrid);
    project.errors.add(12, 5, QStringLiteral("dichtbij"), GridKind::rekengrid);
    GridView* view = form.rekengrid_view();

    form.jump_to_error(1);
    // Column 40 is far outside the view, so it is scrolled to the left edge and not merely into
    // sight.
    EXPECT_EQ(view->leftmost_column(), 40);
    EXPECT_EQ(view->current_cell(), (GridCell{40, 5}));

    // The first jump left column 40 at the edge. Starting from column 9 puts column 12 within
    // reach, so a change of the leftmost column would show needless scrolling.
    view->set_leftmost_column(9);
    form.jump_to_error(2); // 12 - 9 = 3: no scrolling
    EXPECT_EQ(view->leftmost_column(), 9);
    EXPECT_EQ(view->current_cell(), (GridCell{12, 5}));
}

// Walks from the last page to the first and presses once too often at both ends. A control that
// wraps around would land on the opposite page.
TEST_F(WindowTest, CtrlPageKeysStopAtTheEnds) {
    MainWindow& form = start();
    form.show();
    // Key presses go by focus and the active window, so the test cannot go on until the window
    // really is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTabWidget* pages = form.page_control();
    pages->setCurrentIndex(page::ontvluchting);
    QTest::keyClick(&form, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), page::ontvluchting);
    QTest::keyClick(&form, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), page::doorsnede);
    QTest::keyClick(&form, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), page::grafieken);
    QTest::keyClick(&form, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), page::ruimten);
    QTest::keyClick(&form, Qt::Key_PageUp, Qt::ControlModifier);
    // The press before this one already reached the first page. This one must leave it there.
    QTest::keyClick(&form, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), page::reken_tabel);
    // Pages are numbered from 0 and ontvluchting is the last, so the number of tabs is one more
    // than its index.
    EXPECT_EQ(pages->count(), page::ontvluchting + 1) << "every page is a tab the user sees";
}

// find_text asks for a term and keeps it in search_term, and find_next searches on with the kept
// term. The page in front decides which grid is searched.
TEST_F(WindowTest, SearchFindsWrapsAndReports) {
    MainWindow& form = start();
    project.rekengrid.set_cell(1, row::variant_name, QStringLiteral("Basis"));
    project.rekengrid.set_cell(3, row::description, QStringLiteral("Opslag pallets"));
    form.reload_grids();

    answers.search_text = QStringLiteral("pallet");
    // The cell holds "Opslag pallets", so a term that is only part of the text must be found.
    form.find_text();
    EXPECT_EQ(form.search_term, QStringLiteral("pallet"));
    EXPECT_EQ(form.rekengrid_view()->current_cell(), (GridCell{3, row::description}));
    // The column of the cell that was found becomes the leftmost one: column 3 here.
    EXPECT_EQ(form.rekengrid_view()->leftmost_column(), 3);
    form.find_next(); // wraps around onto the same cell
    EXPECT_EQ(form.rekengrid_view()->current_cell(), (GridCell{3, row::description}));
    EXPECT_TRUE(messages.shown.isEmpty());

    form.page_control()->setCurrentIndex(page::grafieken); // the room grid is searched
    form.find_next();
    // The term occurs in the calculation grid but not in the room grid, so this message shows that
    // the search moved along with the page.
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("Zoekterm pallet niet gevonden")});

    answers.search_text.clear(); // the box was cancelled
    form.find_text();
    // The empty answer has replaced the old term. The two blanks in the message are those on
    // either side of the empty term.
    EXPECT_EQ(messages.shown.last(), QStringLiteral("Zoekterm  niet gevonden"));
}

TEST_F(WindowTest, RecentMenuCaptionsAndLimit) {
    QStringList paths;
    // Makes bestand0 to bestand30, which is 31 paths: one more than the list keeps.
    for (int i = 0; i < 31; ++i)
        paths.append(QStringLiteral("/p/bestand%1.vul").arg(i));
    MainWindow& form = start();
    const QList<QAction*> empty = form.recent_menu()->actions();
    ASSERT_EQ(empty.size(), 1);
    EXPECT_EQ(empty.first()->text(), QStringLiteral("&Bestanden"));

    // Each path is put on top, so the list ends in reverse order: bestand30 is the first entry,
    // and the oldest, bestand0, has dropped off.
    for (const QString& path : paths)
        form.document().recent_files().add(path);
    const QList<QAction*> actions = form.recent_menu()->actions();
    ASSERT_EQ(actions.size(), 32); // anchor, separator, 30 entries
    EXPECT_TRUE(actions[1]->isSeparator());
    // Entry n stands at index n + 1, behind the anchor and the separator. Index 11 is entry 10,
    // bestand21, the last with a number. Index 12 is entry 11, bestand20, which gets two blanks in
    // place of one.
    EXPECT_EQ(actions[2]->text(), QStringLiteral("&1 /p/bestand30.vul"));
    EXPECT_EQ(actions[11]->text(), QStringLiteral("&10 /p/bestand21.vul"));
    EXPECT_EQ(actions[12]->text(), QStringLiteral("  /p/bestand20.vul"));
    EXPECT_EQ(actions.last()->text(), QStringLiteral("  /p/bestand1.vul"));
}

TEST_F(WindowTest, RecentEntryMissingOrCancelled) {
    MainWindow& form = start();
    project.state.project_modified = true;
    messages.yes_no_cancel_answer = Answer::cancel;
    form.open_recent_project(QStringLiteral("/nergens/x.vul"));
    // Cancel ends the command at the question. The absence of a second message shows that the file
    // was not even looked for.
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("Wijzigingen opslaan ?")});
    EXPECT_TRUE(project.state.project_modified);

    messages.yes_no_cancel_answer = Answer::no;
    form.open_recent_project(QStringLiteral("/nergens/x.vul"));
    // With No the command goes on and finds no file. The carriage return is part of the expected
    // text.
    EXPECT_EQ(messages.shown.last(),
              QStringLiteral("Bestand /nergens/x.vul\r kan niet worden gevonden"));
    EXPECT_TRUE(project.state.project_modified) << "the changed project is still there";
}

TEST_F(WindowTest, RecentEntryOpensAndMovesToTheTop) {
    const QString path = example(QStringLiteral("winkelcentrum.vul"), QStringLiteral("w.vul"));
    MainWindow& form = start();
    form.document().recent_files().add(path);
    // Added later, so it stands above w.vul. The menu is then: anchor, separator, ander.vul,
    // w.vul.
    form.document().recent_files().add(QStringLiteral("/p/ander.vul"));
    QList<QAction*> actions = form.recent_menu()->actions();
    ASSERT_EQ(actions.size(), 4);
    // Triggers the menu item itself, so the link from the item to its path is tested too.
    actions[3]->trigger(); // the second entry: w.vul
    EXPECT_EQ(project.state.project_name, QStringLiteral("Winkelcentrum Zuidplein"));
    // Opening an entry from the second place moves it up instead of listing it twice or leaving it
    // where it was.
    EXPECT_EQ(form.document().recent_files().files.first(), path);
}

TEST_F(WindowTest, OpenAsksToSaveAChangedProjectAndReportsFailure) {
    MainWindow& form = start();
    const QString broken = dir.filePath(QStringLiteral("kapot.vul"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A file that begins properly and then breaks off at a line that is no number, so reading
    // starts and fails halfway.
    file.write("bestandsversie: 1.2\r\nnaam\r\nomschrijving\r\ngeen getal\r\n");
    // Closing writes out what is still buffered, so the window reads the complete text.
    file.close();

    project.state.project_modified = true;
    messages.yes_no_answer = false;
    answers.open_path = broken;
    form.choose_and_open_project();
    // The order matters: the question about the changed project comes before the new file is read,
    // so it is asked even though the opening fails afterwards.
    EXPECT_EQ(messages.shown, (QStringList{QStringLiteral("Huidig (gewijzigde) bestand opslaan? "),
                                           QStringLiteral("Het openen van bestand: ") + broken +
                                               QStringLiteral(" is mislukt\nReden: geen "
                                                              "volledig projectbestand")}));
    EXPECT_EQ(answers.save_asked, 0);
}

TEST_F(WindowTest, AFailedSaveSaysWhyAfterTheFixedText) {
    MainWindow& form = start();
    // The folder in this path does not exist. Saving reports that and does not make the folder.
    answers.save_path = dir.filePath(QStringLiteral("geen_map/hal.vul"));
    form.save_as();
    answers.save_path = settings; // a folder's name
    form.save_as();
    EXPECT_EQ(messages.shown,
              (QStringList{QStringLiteral("Het opslaan van bestand: ") +
                               dir.filePath(QStringLiteral("geen_map/hal.vul")) +
                               QStringLiteral(" is mislukt\nReden: map bestaat niet"),
                           QStringLiteral("Het opslaan van bestand: ") + settings +
                               QStringLiteral(" is mislukt\nReden: map in plaats van bestand")}));
}

TEST_F(WindowTest, SaveUsesCurrentPathAndSaveAsMakesTheNewFileCurrent) {
    const QString path = example(QStringLiteral("demo0.vul"), QStringLiteral("demo.vul"));
    MainWindow& form = start();

    form.save(); // no current path: asks as "Opslaan als" does; cancelled
    EXPECT_EQ(answers.save_asked, 1);

    answers.save_path = dir.filePath(QStringLiteral("nieuw.vul"));
    project.state.project_modified = true;
    form.save_as();
    EXPECT_EQ(project.state.project_path, answers.save_path);
    EXPECT_FALSE(project.state.project_modified);
    EXPECT_TRUE(QFile::exists(answers.save_path));
    EXPECT_EQ(form.document().recent_files().files.first(), answers.save_path);

    // Opens a project with a path, so that the save below has a current file to write to.
    ASSERT_TRUE(form.open_project(path));
    project.state.project_modified = true;
    form.save();
    // Still the two from before: one for the cancelled save and one for save_as. This save did not
    // ask.
    EXPECT_EQ(answers.save_asked, 2); // written to demo.vul without a dialog
    EXPECT_FALSE(project.state.project_modified);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(WindowTest, HelpReportsAMissingDocument) {
    MainWindow& form = start();
    form.show_help();
    ASSERT_EQ(messages.shown.size(), 1);
    // The message names both places that were searched, the program folder first. cleanPath takes
    // out the "..", so "program/../share/quarvelix" is expected as "share/quarvelix" beside the
    // program folder.
    const QString folder = QDir(project.state.program_folder).absolutePath();
    EXPECT_EQ(messages.shown.first(),
              QStringLiteral("Het helpbestand helpbestandquarvelix.pdf is niet gevonden. "
                             "Gezocht in:\n") +
                  folder + QStringLiteral("/helpbestandquarvelix.pdf\n") +
                  QDir::cleanPath(folder + QStringLiteral("/../share/quarvelix")) +
                  QStringLiteral("/helpbestandquarvelix.pdf"));
}

// An installed program keeps its help document and example project in ../share/quarvelix.
TEST_F(WindowTest, InstalledProgramFindsItsHelpAndExample) {
    project.state.program_folder = dir.filePath(QStringLiteral("usr/bin"));
    example(QStringLiteral("demo0.vul"), QStringLiteral("usr/share/quarvelix/examples/demo0.vul"));
    QFile help(dir.filePath(QStringLiteral("usr/share/quarvelix/helpbestandquarvelix.pdf")));
    // An empty file is enough here: the help command has to find it, and the opener set below
    // records its name without reading it.
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();

    MainWindow& form = start();
    EXPECT_EQ(project.state.project_name, QStringLiteral("Expositiehal De Vaart"));
    form.show_help();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();

    // Opened with the desktop's program; when that fails the user hears of it.
    QStringList opened;
    bool opens = true;
    // The opener records the file and returns what opens says, so the test decides whether opening
    // succeeds. It holds references to local variables and must be taken away before they go out
    // of scope.
    set_document_opener([&](const QString& file) {
        opened.append(file);
        return opens;
    });
    // The opener is called while this variable is unset. It is set again below, so that later
    // tests in the same process open nothing on the desktop.
    qunsetenv("QUARVELIX_NO_OPEN");
    form.show_help();
    opens = false;
    form.show_help();
    qputenv("QUARVELIX_NO_OPEN", "1");
    set_document_opener(nullptr);
    // Two calls, one that succeeded and one that failed, both with the full path. The show_help
    // before the opener was set is not among them.
    EXPECT_EQ(opened, QStringList(2, help.fileName()));
    // Only the failed opening gives a message, so exactly one is expected.
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("Het helpbestand ") + help.fileName() +
                                          QStringLiteral(" kon niet worden geopend; is er een "
                                                         "programma voor PDF-bestanden?")});
}

// The captions with their mnemonics, and the usual keys of a desktop program.
TEST_F(WindowTest, MenuTreeCaptionsAndShortcuts) {
    MainWindow& form = start();
    QStringList captions;
    for (QAction* action : form.menuBar()->actions())
        captions.append(action->text());
    EXPECT_EQ(captions, (QStringList{"&Bestand", "Be&werk", "&Zoek", "Be&rekenen", "&Studie",
                                     "&Help", "&Info"}));

    QStringList bestand;
    QMenu* file_menu = form.menuBar()->actions().first()->menu();
    for (QAction* action : file_menu->actions())
        bestand.append(action->text());
    EXPECT_EQ(bestand, (QStringList{"&Nieuw", "&Open", "&Recent", "Op&slaan", "Opslaan &als",
                                    "&Printen", "S&luiten"}));
    // The indexes follow the captions just checked: 0 is Nieuw, 1 Open, 3 Opslaan, 4 Opslaan als
    // and 5 Printen. An item put in between moves those behind it.
    const QList<QAction*> items = file_menu->actions();
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(items[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(items[3]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(items[4]->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // Printen is a submenu, so the key belongs to its first item and not to the item in the menu
    // above it.
    EXPECT_EQ(items[5]->menu()->actions().first()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(form.calculate_menu()->actions().first()->shortcut(), QKeySequence(Qt::Key_F9));
    const QList<QAction*> zoek = form.menuBar()->actions()[2]->menu()->actions();
    ASSERT_EQ(zoek.size(), 2);
    EXPECT_EQ(zoek[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(zoek[1]->shortcut(), QKeySequence(Qt::Key_F3));
}

// F9 is "Alle varianten" without opening the menu: every variant is calculated again.
TEST_F(WindowTest, F9CalculatesEveryVariant) {
    const QString path = example(QStringLiteral("demo0.vul"), QStringLiteral("demo.vul"));
    MainWindow& form = start({path});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    project.variant_calculated[1] = 1; // would be skipped by a plain calculate command
    // Sent to the grid, not to the window: the shortcut must work while the focus is in the table.
    QTest::keyClick(form.rekengrid_view(), Qt::Key_F9);
    EXPECT_TRUE(form.document().calculating()) << "the window stays usable while the engines run";
    // The run goes on after the key press returns, so status and results can be read only after
    // this wait.
    wait_until_calculated(form.document());
    EXPECT_EQ(project.state.status, QStringLiteral("Berekening gereed"));
    EXPECT_FALSE(project.rekengrid.cell(1, row::aset_result).isEmpty());
}

TEST_F(WindowTest, OpenCalculatesAndDrawsEveryVariantAndARecalculationKeepsTheMarks) {
    answers.open_path = example(QStringLiteral("demo0.vul"), QStringLiteral("demo.vul"));
    MainWindow& form = start();
    ChartPage* chart = form.chart_page();
    // Opening through the menu starts the calculation by itself. The test gives no calculate
    // command and only waits.
    form.choose_and_open_project();
    wait_until_calculated(form.document());
    ASSERT_EQ(chart->variant_count(), 4);
    EXPECT_EQ(chart->plan().lines.size(), 4u);
    // Entry 4 is the last of the four variants, so the run went on to the end.
    EXPECT_EQ(project.variant_calculated[4], 1);
    EXPECT_EQ(project.state.status, QStringLiteral("Berekening gereed"));
    EXPECT_EQ(chart->title_box()->currentText(), form.document().chart_title());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();

    // The chart list counts from 0, so this takes away the mark of the second variant.
    chart->set_checked(1, false);
    // Without this the variants still count as calculated, and the run would have nothing to do
    // anew.
    form.mark_all_for_recalculation();
    calculate_and_wait(form);
    // Four variants less the one without a mark. The list was not filled afresh, or all four lines
    // would be back.
    EXPECT_EQ(chart->plan().lines.size(), 3u);
    EXPECT_FALSE(chart->variant_list()[1].checked);
    EXPECT_TRUE(chart->variant_list()[2].checked);
}

// "Grafiek naar pdf" prints the chart as the page shows it, drawn apart from the page: the
// page keeps its marks, its quantity and its zoom.
TEST_F(WindowTest, AFigureFileIsTheChartAsShownAndLeavesThePageAsItWas) {
    answers.open_path = example(QStringLiteral("demo0.vul"), QStringLiteral("demo.vul"));
    MainWindow& form = start();
    form.choose_and_open_project();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.page_control()->setCurrentIndex(page::grafieken);
    ChartPage& chart = *form.chart_page();
    chart.set_checked(1, false);
    chart.quantity_box()->setCurrentText(QStringLiteral("Brandvermogen"));
    // Draws at once, so that the axes have their final size and range before a rectangle in pixels
    // is turned into a zoom.
    chart.chart()->replot(QCustomPlot::rpImmediateRefresh);
    chart.zoom_to(QRect(QPoint(100, 100), QPoint(400, 300)));
    // The file is only to be written, not opened in another program.
    chart.open_pdf_box()->setChecked(false);
    // Kept to compare with the axis after the figure has been made. A page drawn again from
    // scratch would lose the zoom.
    const QCPRange zoomed = chart.chart()->xAxis->range();

    QString written;
    // The path arrives through the callback, so written stays empty until the figure is finished.
    // That is why the test waits before it looks.
    form.save_chart_figure([&](const QString& path) { written = path; });
    wait_until_calculated(form.document());
    // The name is that of the project file with a four-digit number, in the folder of the project.
    ASSERT_EQ(written, dir.filePath(QStringLiteral("demo_0001.pdf")));
    EXPECT_TRUE(chart.zoomed());
    EXPECT_EQ(chart.chart()->xAxis->range(), zoomed);
    EXPECT_EQ(chart.plan().quantity, QuantityId::fire_power);
    EXPECT_EQ(chart.plan().lines.size(), 3u);

    // The same picture written directly: the figures agree below their header, which holds
    // the minute of printing.
    const QString direct =
        write_figure_file(chart.picture_as_shown(), report_header_of(project.state, version_code),
                          messages, {}, false);
    const auto chart_area = [](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QImage page = render_pdf_page(file.readAll(), 0, 50);
        // Cuts off the top 40 rows of pixels, which hold the header. Two files printed in
        // different minutes would otherwise differ there.
        return page.copy(0, 40, page.width(), page.height() - 40);
    };
    const QImage figure = chart_area(written);
    // Two empty images compare as equal, so without this check a failed rendering could pass as
    // agreement.
    ASSERT_FALSE(figure.isNull());
    EXPECT_TRUE(figure == chart_area(direct));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
}

TEST_F(WindowTest, RecentProjectStartsTheChartListAgainWithEveryVariantChecked) {
    const QString first = example(QStringLiteral("demo0.vul"), QStringLiteral("demo.vul"));
    const QString second =
        example(QStringLiteral("sporthal_oud.vul"), QStringLiteral("sporthal.vul"));
    MainWindow& form = start();
    form.open_recent_project(first);
    // Leaves the first project without a single mark. If marks were carried over, the second
    // project would draw fewer than its two lines.
    form.chart_page()->uncheck_all();
    form.open_recent_project(second);
    ASSERT_EQ(form.chart_page()->variant_count(), 2);
    EXPECT_EQ(form.chart_page()->plan().lines.size(), 2u);
    EXPECT_EQ(form.chart_page()->variant_list()[0].text, QStringLiteral("Sporthal"));
}

TEST_F(WindowTest, StartUpProjectIsCalculatedWhenTheChartPageIsFirstShown) {
    const QString path = example(QStringLiteral("demo0.vul"), QStringLiteral("demo.vul"));
    MainWindow& form = start({path});
    // The list is still empty although the project is open: it is filled when the chart page is
    // shown.
    EXPECT_EQ(form.chart_page()->variant_count(), 0);
    EXPECT_EQ(project.variant_calculated[1], 0) << "opening at start-up calculates nothing";

    form.page_control()->setCurrentIndex(page::grafieken);
    EXPECT_TRUE(form.chart_page()->chart_shown_once);
    // Showing the page returns with the lines already drawn, so no separate wait is needed here.
    EXPECT_EQ(form.chart_page()->plan().lines.size(), 4u);
    EXPECT_EQ(project.variant_calculated[1], 1);

    // Input errors while every variant is calculated: the chart is not redrawn.
    form.page_control()->setCurrentIndex(page::reken_tabel);
    // Set by hand, while the variants are already calculated. Showing the page then has no run to
    // start and only the flag to act on.
    project.errors.input_errors = true;
    form.page_control()->setCurrentIndex(page::grafieken);
    EXPECT_EQ(form.status_line()->text(),
              QStringLiteral("Fouten in de invoer: grafiek is niet \"Up-to-Date\"!"));
    EXPECT_TRUE(form.error_list_window()->isVisible());
    // Application modal: the list has to be closed before the user can go on in another window.
    // The test hides it for that reason before it ends.
    EXPECT_EQ(form.error_list_window()->windowModality(), Qt::ApplicationModal);
    form.error_list_window()->hide();
}

TEST_F(WindowTest, SectionPageStandsBesideTheChartsAndShowsTheCalculatedVariants) {
    const QString path = example(QStringLiteral("demo0.vul"), QStringLiteral("demo.vul"));
    MainWindow& form = start({path});
    QTabWidget* pages = form.page_control();
    // The blanks behind the word are part of the caption and are compared as well.
    EXPECT_EQ(pages->tabText(page::doorsnede), QStringLiteral("Doorsnede    "));
    // Fixes the place of the page: directly to the right of the charts.
    EXPECT_EQ(pages->tabText(page::grafieken + 1), pages->tabText(page::doorsnede));

    // Shown first, it calculates what is not current, as the charts do.
    pages->setCurrentIndex(page::doorsnede);
    wait_until_calculated(form.document());
    EXPECT_EQ(project.variant_calculated[1], 1);
    SectionPage* section = form.section_page();
    ASSERT_EQ(section->variant_box()->count(), 4);
    ASSERT_TRUE(section->scene().has_value());
    EXPECT_EQ(section->time_slider()->maximum(), 1800);

    // A changed variant has no section until it is calculated again.
    section->choose_variant(3);
    ASSERT_TRUE(section->scene().has_value());
    EXPECT_LT(section->scene()->hall.eaves, section->scene()->hall.ridge); // its sloping roof
    // Another page is in front first. With the section page in front, this test could not tell the
    // cleared state from a page that had calculated again.
    pages->setCurrentIndex(page::reken_tabel);
    project.clear_results(4);
    section->refresh_variants();
    EXPECT_FALSE(section->scene().has_value());
    // Coming back to the page is enough to calculate the cleared variant and to give it a section
    // again.
    pages->setCurrentIndex(page::doorsnede);
    wait_until_calculated(form.document());
    EXPECT_EQ(project.variant_calculated[4], 1);
    EXPECT_TRUE(section->scene().has_value());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
}

// The escape page follows the open project: its form shows the file's evacuation data, its
// table the named variants, and a new project empties it.
TEST_F(WindowTest, EscapePageFollowsTheOpenProject) {
    const QString path =
        example(QStringLiteral("ontvluchting.vul"), QStringLiteral("ontvluchting.vul"));
    MainWindow& form = start({path});
    wait_until_calculated(form.document());
    QTabWidget* pages = form.page_control();
    EXPECT_EQ(pages->tabText(page::ontvluchting), QStringLiteral("Ontvluchting    "));
    EXPECT_EQ(pages->tabText(page::doorsnede + 1), pages->tabText(page::ontvluchting));
    EscapePage* escape = form.escape_page();
    ASSERT_TRUE(project.evacuation.has_data());
    // The table has one row for each exit in the file. data() may be used because the line above
    // has made sure that there is data.
    EXPECT_EQ(escape->exits_table()->rowCount(),
              static_cast<int>(project.evacuation.data()->exits.size()));
    EXPECT_EQ(escape->problems_label()->text(),
              QStringLiteral("De ontvluchtingsgegevens zijn bruikbaar."));
    const EscapeTableModel& table = *escape->results_model();
    ASSERT_EQ(table.rowCount(), 4);

    // A calculation in the window fills the table as the command line's ontvluchting.tsv.
    calculate_and_wait(form);
    // Row and column count from 0, so row 0 is the first variant. The numbers are compared as
    // shown, with a decimal comma.
    const auto cell = [&](int row, int column) {
        return table.data(table.index(row, column)).toString();
    };
    EXPECT_EQ(cell(0, 1), QStringLiteral("204"));
    EXPECT_EQ(cell(0, 6), QStringLiteral("569,3"));
    EXPECT_EQ(cell(2, 8), QStringLiteral("-207,3"));
    EXPECT_EQ(cell(3, 10), QStringLiteral("nee"));
    // One line in the timeline with a point for each of the four variants.
    ASSERT_EQ(escape->timeline()->graphCount(), 1);
    EXPECT_EQ(escape->timeline()->graph(0)->dataCount(), 4) << "the ASET of every variant";
    // "Tijdlijn naar pdf" numbers its file beside the project, as the charts do.
    const QString figure = form.save_timeline_figure();
    EXPECT_TRUE(figure.endsWith(QStringLiteral("/ontvluchting_0001.pdf"))) << figure.toStdString();
    EXPECT_TRUE(QFile::exists(figure));

    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();

    form.start_new_project();
    EXPECT_EQ(escape->exits_table()->rowCount(), 0);
    EXPECT_TRUE(escape->problems_label()->text().contains(QStringLiteral("nog geen")));
    // Without a project there is nothing to draw: the returned path is empty and a message tells
    // the user why.
    EXPECT_TRUE(form.save_timeline_figure().isEmpty());
    EXPECT_EQ(messages.shown.last(),
              QStringLiteral("Er is nog geen tijdlijn: bereken de "
                             "varianten en vul de ontvluchtingsgegevens in"));
}

// Checks that the document exists and begins with the "%PDF-" mark of a PDF file. It does not look
// at the contents.
TEST(HelpDocument, BuiltNextToTheProgram) {
    QFile document(QStringLiteral(QUARVELIX_HELP_DOCUMENT));
    ASSERT_TRUE(document.open(QIODevice::ReadOnly));
    EXPECT_TRUE(document.read(5) == "%PDF-");
}

// Choosing a recent project while the changed one is saved under a new name: the save puts
// the new name on top of the recent list, which moves (or reallocates) the entry the chosen
// path came from. The chosen project must open all the same.
TEST_F(WindowTest, RecentEntryOpensAfterSavingUnderANewName) {
    const QString chosen = example(QStringLiteral("winkelcentrum.vul"), QStringLiteral("w.vul"));
    const QString other = example(QStringLiteral("demo0.vul"), QStringLiteral("d.vul"));
    MainWindow& form = start();
    // Written directly to get an exact starting order, with the project to be chosen in second
    // place.
    form.document().recent_files().files = {other, chosen};
    form.document().recent_files().files.squeeze(); // no spare room: the next add reallocates
    project.state.project_modified = true;
    messages.yes_no_cancel_answer = Answer::yes;
    answers.save_path = dir.filePath(QStringLiteral("bewaard.vul"));

    // click counts from 0, so 1 is the second entry.
    form.document().recent_files().click(1); // w.vul, as its menu item does
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("Wijzigingen opslaan ?")});
    EXPECT_TRUE(QFile::exists(answers.save_path));
    EXPECT_EQ(project.state.project_name, QStringLiteral("Winkelcentrum Zuidplein"));
    EXPECT_EQ(project.state.project_path, chosen);
    // The save puts bewaard.vul on top: bewaard, w, d in some order would show a wrong step. From
    // d, w the list becomes bewaard, d, w, and opening w.vul moves it up: w, bewaard, d.
    EXPECT_EQ(form.document().recent_files().files,
              (QStringList{chosen, answers.save_path, other}));
}

// Every calculate command writes a new error list, so its window starts on the first line.
TEST_F(WindowTest, NewInputCheckStartsTheErrorListOnItsFirstLine) {
    MainWindow& form = start();
    project.rekengrid.set_cell(2, row::variant_name, QStringLiteral("fout"));
    project.rekengrid.set_cell(2, row::hall_area, QStringLiteral("geen getal"));
    // A second faulty cell, so that the list has at least two lines and a line other than the
    // first can be chosen.
    project.rekengrid.set_cell(2, row::hall_perimeter, QStringLiteral("ook geen"));
    form.reload_grids();
    calculate_and_wait(form);
    ASSERT_GE(project.errors.count(), 2);
    ErrorListWindow* list = form.error_list_window();
    // The list is a grid as well: column 0, row 2 is its second line.
    list->list_view()->select_cell({0, 2});
    ASSERT_EQ(list->selected_line(), 2);

    list->show_list(); // showing again keeps the line
    EXPECT_EQ(list->selected_line(), 2);
    // The input is still wrong, so the list appears again, but as a new one. The line chosen in
    // the old list must not be kept.
    calculate_and_wait(form);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->selected_line(), 1);
}

TEST_F(WindowTest, ErrorListClosesBeforeTheRunStarts) {
    const QString path = example(QStringLiteral("demo0.vul"), QStringLiteral("demo.vul"));
    MainWindow& form = start({path});
    ErrorListWindow* list = form.error_list_window();
    list->show_list(); // left open from an earlier command
    QList<bool> open_while_running;
    // The window's own handler. It is called from the new one, so the status line goes on working
    // during the test.
    const auto repaint_status = project.state.status_changed;
    // Looks at the list at each change of status. The run reports its progress through the status,
    // so this shows whether the list was open at those moments.
    project.state.status_changed = [&](const QString& text) {
        open_while_running.append(list->isVisible());
        repaint_status(text);
    };
    emit form.calculate_menu()->aboutToShow();
    calculate_and_wait(form);

    // An empty record contains no true either, so without this check the next one could pass
    // without having seen anything.
    ASSERT_FALSE(open_while_running.isEmpty());
    EXPECT_FALSE(open_while_running.contains(true));
    EXPECT_EQ(project.state.status, QStringLiteral("Berekening gereed"));
    EXPECT_FALSE(list->isVisible());
}

// The page keys reach the focused control as Escape: an open cell editor closes as Escape
// closes it (the typing is dropped) and then the page changes.
TEST_F(WindowTest, CtrlPageKeysEndTheCellEditorAsEscapeDoes) {
    MainWindow& form = start();
    project.rekengrid.set_cell(1, row::hall_area, QStringLiteral("100"));
    form.reload_grids();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    GridView* view = form.rekengrid_view();
    view->setFocus();
    view->select_cell({1, row::hall_area});
    // Opens the editor on the selected cell. It takes the focus, which is how the next line gets
    // hold of it.
    view->edit(view->currentIndex());
    // A QPointer becomes null when the widget is deleted, so it can be tested safely after the
    // editor has closed.
    QPointer<QWidget> editor = QApplication::focusWidget();
    ASSERT_TRUE(editor);
    // Makes sure that the focus is in an editor and not still on the grid, or the typing below
    // would go elsewhere.
    ASSERT_NE(editor.data(), view);
    QTest::keyClicks(editor, QStringLiteral("999"));

    QTest::keyClick(editor, Qt::Key_PageDown, Qt::ControlModifier);
    // The view hands its editor over for later deletion. Such deletions wait for the event loop,
    // which does not run here, so they are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor);
    EXPECT_EQ(project.rekengrid.cell(1, row::hall_area), QStringLiteral("100"));
    EXPECT_EQ(form.page_control()->currentIndex(), page::ruimten);
}

// Closing a changed project: Yes saves as "Opslaan" does and closes only when the project
// was written, No closes, Cancel stays.
struct CloseCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    bool modified;
    Answer answer;
    const char* save_as; // the answer of the save dialog: "" cancels, a path in a missing
                         // folder fails
    bool closes;
    // Whether the file exists afterwards. Closing without saving is possible, so this is apart
    // from closes.
    bool saved;
};

// Joins the fixture with the table of cases: the fixture gives the window, GetParam() the case.
class WindowCloseTest : public WindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(WindowCloseTest, ChangedProjectAsksToSave) {
    const CloseCase& c = GetParam();
    MainWindow& form = start();
    form.show();
    project.state.project_name = QStringLiteral("hal");
    project.state.project_modified = c.modified;
    messages.yes_no_cancel_answer = c.answer;
    const QString target = QString::fromUtf8(c.save_as);
    // An empty answer has to stay empty to count as cancelled. Joined to the folder it would
    // become a path.
    answers.save_path = target.isEmpty() ? QString() : dir.filePath(target);

    EXPECT_EQ(form.close(), c.closes);
    EXPECT_EQ(form.isVisible(), !c.closes);
    // value(0) gives an empty text when there were no messages, so a question that was not asked
    // fails the test instead of breaking it off.
    if (c.modified)
        EXPECT_EQ(messages.shown.value(0), QStringLiteral("Wijzigingen opslaan ?"));
    else
        EXPECT_TRUE(messages.shown.isEmpty());
    // In the case No a path is ready but must not be used, so the file has to be absent. An empty
    // path is left out because it names no file.
    EXPECT_EQ(!answers.save_path.isEmpty() && QFile::exists(answers.save_path), c.saved);
    // Only a successful save takes the mark away. With No the window closes while the project
    // still counts as changed: true && !false is true.
    EXPECT_EQ(project.state.project_modified, c.modified && !c.saved);
    // The recent list is written only when the window really closes.
    EXPECT_EQ(QFile::exists(settings + QStringLiteral("/quarvelixMRU.txt")), c.closes);
}

// The unchanged project gets Cancel as its answer. If the question were asked after all, the
// window would stay open and the case would fail.
INSTANTIATE_TEST_SUITE_P(
    Answers, WindowCloseTest,
    ::testing::Values(CloseCase{"Unchanged", false, Answer::cancel, "", true, false},
                      CloseCase{"YesSaved", true, Answer::yes, "hal.vul", true, true},
                      CloseCase{"YesSaveCancelled", true, Answer::yes, "", false, false},
                      CloseCase{"YesSaveFailed", true, Answer::yes, "weg/hal.vul", false, false},
                      CloseCase{"No", true, Answer::no, "hal.vul", true, false},
                      CloseCase{"Cancel", true, Answer::cancel, "hal.vul", false, false}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

// The project was opened from a file, so Yes writes to that file without a dialog. A second
// project then reads it back, which shows that the new name is in the file and not just in memory.
TEST_F(WindowTest, SavingOnCloseUsesTheCurrentPath) {
    const QString path = example(QStringLiteral("demo0.vul"), QStringLiteral("demo.vul"));
    MainWindow& form = start({path});
    form.show();
    project.state.project_name = QStringLiteral("Gewijzigde hal");
    project.state.project_modified = true;
    messages.yes_no_cancel_answer = Answer::yes;
    EXPECT_TRUE(form.close());
    EXPECT_EQ(answers.save_asked, 0);
    Project reopened;
    reopened.state.settings_folder = settings;
    reopened.state.program_folder = project.state.program_folder;
    MainWindow again(reopened, messages, {path});
    again.on_window_activated();
    EXPECT_EQ(reopened.state.project_name, QStringLiteral("Gewijzigde hal"));
}

TEST_F(WindowTest, RoomPageShowsTheOpeningsPictureLeftOfTheNotes) {
    MainWindow& form = start();
    form.page_control()->setCurrentIndex(page::ruimten);
    form.show();
    // Lets the layout run. Before that the positions compared below are not yet final.
    QCoreApplication::processEvents();
    QWidget* page = form.page_control()->currentWidget();
    auto* picture = page->findChild<FacadeOpeningsPicture*>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->sizeHint(), QSize(441, 345));
    // Twice the width gives twice the height: 882 is 2 x 441 and 690 is 2 x 345. The picture keeps
    // its proportions when the page gets wider.
    EXPECT_EQ(picture->heightForWidth(882), 690);
    QLabel* caption = nullptr;
    QLabel* first_note = nullptr;
    // The labels are found by their text, so a change in one of these two texts leaves its pointer
    // null and the checks below stop the test.
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Toelichting schematisering meerdere gevelopeningen"))
            caption = label;
        if (label->text() == QStringLiteral("(*) Toelichting tussenvloeren:"))
            first_note = label;
    }
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(first_note, nullptr);
    // The caption may not be smaller than the notes. The 0.01 allows for rounding in the point
    // sizes.
    EXPECT_GT(caption->font().pointSizeF(), first_note->font().pointSizeF() - 0.01);
    // mapTo brings the corners into the coordinates of the page, so widgets in different
    // containers can be compared: first the caption above the picture, then the right edge of the
    // picture left of the notes.
    EXPECT_LT(caption->mapTo(page, QPoint()).y(), picture->mapTo(page, QPoint()).y());
    EXPECT_LT(picture->mapTo(page, QPoint(picture->width(), 0)).x(),
              first_note->mapTo(page, QPoint()).x());

    // Drawn, not blank: some dark pixels of lines and text.
    const QImage image = picture->grab().toImage();
    // Looks at every second pixel in both directions, a quarter of them. A pixel counts as dark
    // when its grey value is below 100, on a scale from 0 to 255.
    int dark = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(dark, 200);
}

// Every command that replaces the project asks about a changed one; Cancel, or a save that
// is cancelled or fails, leaves the project and its changes where they are.
struct ReplaceCase {
    const char* name;
    Answer answer;
    const char* save_as; // "" cancels the save dialog, a path in a missing folder fails
    // True when the new project takes the place of the changed one. For Yes this requires that the
    // save has succeeded.
    bool replaced;
};

// The parameter is a pair: the command to give and the answer to its question. Each command is
// tried with each answer.
class ReplacingAChangedProject
    : public WindowTest,
      public ::testing::WithParamInterface<std::tuple<const char*, ReplaceCase>> {};

TEST_P(ReplacingAChangedProject, KeepsItUnlessTheUserLetsItGo) {
    const QString command = QString::fromUtf8(std::get<0>(GetParam()));
    const ReplaceCase& c = std::get<1>(GetParam());
    const QString other = example(QStringLiteral("winkelcentrum.vul"), QStringLiteral("w.vul"));
    MainWindow& form = start();
    // A name that the replacing projects do not have in this cell. Whether it is still there tells
    // which project is open.
    project.rekengrid.set_cell(1, row::variant_name, QStringLiteral("mijn variant"));
    project.state.project_modified = true;
    messages.yes_no_cancel_answer = c.answer;
    const QString target = QString::fromUtf8(c.save_as);
    answers.save_path = target.isEmpty() ? QString() : dir.filePath(target);
    answers.open_path = other;

    // Nieuw and Open ask with this text, the recent list with its own, which is set further down.
    QString question = QStringLiteral("Huidig (gewijzigde) bestand opslaan? ");
    if (command == QStringLiteral("Nieuw"))
        form.start_new_project();
    else if (command == QStringLiteral("Open"))
        form.choose_and_open_project();
    else {
        form.open_recent_project(other);
        question = QStringLiteral("Wijzigingen opslaan ?");
    }
    EXPECT_EQ(messages.shown.value(0), question);
    EXPECT_EQ(project.rekengrid.cell(1, row::variant_name) != QStringLiteral("mijn variant"),
              c.replaced);
    // A project that stays must also keep its mark of changes. Losing it would let a later close
    // drop the changes without a question.
    EXPECT_EQ(static_cast<bool>(project.state.project_modified), !c.replaced);
    EXPECT_EQ(form.isWindowModified(), !c.replaced);
}

// Three commands times five answers make fifteen tests.
INSTANTIATE_TEST_SUITE_P(
    Commands, ReplacingAChangedProject,
    ::testing::Combine(::testing::Values("Nieuw", "Open", "Recent"),
                       ::testing::Values(ReplaceCase{"Cancel", Answer::cancel, "hal.vul", false},
                                         ReplaceCase{"YesSaveCancelled", Answer::yes, "", false},
                                         ReplaceCase{"YesSaveFailed", Answer::yes, "weg/hal.vul",
                                                     false},
                                         ReplaceCase{"YesSaved", Answer::yes, "hal.vul", true},
                                         ReplaceCase{"No", Answer::no, "", true})),
    [](const auto& info) {
        // Puts command and case together, for example NieuwCancel, so that each name is unique.
        return std::string(std::get<0>(info.param)) + std::get<1>(info.param).name;
    });

// "Nieuw" after an opened project: the empty project of a start without a file, with a
// history of its own.
TEST_F(WindowTest, NieuwGivesTheEmptyProjectOfAStartWithoutAFile) {
    const QString path = example(QStringLiteral("demo0.vul"), QStringLiteral("demo.vul"));
    MainWindow& form = start({path});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Left over from an earlier check of the input. The new project must not take it along.
    project.errors.input_errors = true;
    QTest::keyClick(form.rekengrid_view(), Qt::Key_N, Qt::ControlModifier);

    // A project as it is built by default, used as the measure for what an empty project holds.
    const Project fresh;
    EXPECT_EQ(project.rekengrid, fresh.rekengrid);
    EXPECT_EQ(project.ruimtegrid, fresh.ruimtegrid);
    EXPECT_EQ(project.materiaalgrid, fresh.materiaalgrid);
    EXPECT_FALSE(project.errors.input_errors);
    EXPECT_TRUE(project.state.project_name.isEmpty());
    EXPECT_TRUE(project.state.project_path.isEmpty());
    EXPECT_FALSE(project.state.file_date.isValid());
    // The settings folder belongs to the program and not to the project, so a new project leaves
    // it alone.
    EXPECT_EQ(project.state.settings_folder, settings);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quarvelix R27c[*]"));
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_EQ(form.chart_page()->variant_count(), 0);
    // The model has one column less than the grid, because the column with the labels is shown as
    // header.
    EXPECT_EQ(form.rekengrid_view()->grid_model()->columnCount(), fresh.rekengrid.col_count() - 1);
    // Undo must not reach back past the new project, or it would bring cells of demo0.vul into it.
    QTest::keyClick(form.rekengrid_view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(messages.shown, QStringList{"geen un-do beschikbaar"});
    EXPECT_EQ(project.rekengrid, fresh.rekengrid);
}

// The title names the project's file and marks unsaved changes; a save is confirmed.
TEST_F(WindowTest, TitleFollowsTheFileAndItsChanges) {
    const QString path = example(QStringLiteral("demo0.vul"), QStringLiteral("demo.vul"));
    MainWindow& form = start();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quarvelix R27c[*]"));
    ASSERT_TRUE(form.open_project(path));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("demo.vul[*] - Quarvelix R27c"));
    EXPECT_FALSE(form.isWindowModified());

    GridModel* model = form.rekengrid_view()->grid_model();
    // Edits through the model, as typing in the cell does, so the title has to learn of the change
    // from the edit itself.
    ASSERT_TRUE(
        model->setData(model->index_of(1, row::hall_height), QStringLiteral("15"), Qt::EditRole));
    EXPECT_TRUE(form.isWindowModified());
    form.save();
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_EQ(form.status_line()->text(), QStringLiteral("Opgeslagen: ") + path);

    answers.save_path = dir.filePath(QStringLiteral("kopie.vul"));
    project.state.project_name = QStringLiteral("ander");
    project.state.project_modified = true;
    // Setting the state is enough: the window follows project_modified without a further call.
    EXPECT_TRUE(form.isWindowModified());
    form.save_as();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("kopie.vul[*] - Quarvelix R27c"));
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_EQ(form.status_line()->text(), QStringLiteral("Opgeslagen: ") + answers.save_path);
}

// A fresh account: no settings folder yet. The first save of the list makes it, and the next
// start shows the project under "Recent". A plain file in its place: the list lives on for
// the session, nothing is said.
class RecentOnAFreshAccount : public WindowTest {
protected:
    void SetUp() override {
        // Comes first, because the paths below lie in the temporary folder that it checks.
        WindowTest::SetUp();
        config = dir.filePath(QStringLiteral("home/.config"));
        old_config = qgetenv("XDG_CONFIG_HOME");
        // Leads the program's choice of a settings folder into the temporary folder, so the test
        // does not touch the settings of the user who runs it. It must be set before start().
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        project.state.settings_folder.clear(); // the program's own choice
    }
    // Later tests in the same process must not be left with a folder that has been removed. A
    // variable that was not set comes back as an empty one.
    void TearDown() override { qputenv("XDG_CONFIG_HOME", old_config); }

    // Gives the captions in menu order. The separator has no text and appears as an empty string
    // between the anchor and the first entry.
    QStringList recent_captions(MainWindow& form) const {
        QStringList captions;
        for (QAction* action : form.recent_menu()->actions())
            captions.append(action->text());
        return captions;
    }

    QString config;
    QByteArray old_config;
};

TEST_F(RecentOnAFreshAccount, TheSettingsFolderIsMadeAndTheListSurvivesARestart) {
    MainWindow& form = start();
    // With no folder set, the start fills in its own choice below the configuration folder.
    ASSERT_EQ(project.state.settings_folder, config + QStringLiteral("/veltrano"));
    answers.save_path = dir.filePath(QStringLiteral("magazijn.vul"));
    form.save_as();
    // Closing writes the list, and only then is the first window taken away. The second start must
    // get the list from the file.
    ASSERT_TRUE(form.close());
    window.reset();

    QFile list(config + QStringLiteral("/veltrano/quarvelixMRU.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // One path on a line in the local 8-bit encoding, with a carriage return and line feed behind
    // the last one too.
    EXPECT_EQ(list.readAll(), answers.save_path.toLocal8Bit() + "\r\n");
    EXPECT_TRUE(QFileInfo(config).isDir());

    // Gets no settings folder either. It must arrive at the same place by itself through the
    // environment variable.
    Project second;
    second.state.program_folder = project.state.program_folder;
    MainWindow again(second, messages);
    again.on_window_activated();
    EXPECT_EQ(recent_captions(again),
              (QStringList{"&Bestanden", "", QStringLiteral("&1 ") + answers.save_path}));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
}

TEST_F(RecentOnAFreshAccount, AFileInThePlaceOfTheFolderKeepsTheListForTheSession) {
    ASSERT_TRUE(QDir().mkpath(config));
    // A plain file with the name of the settings folder, so that the folder cannot be made and the
    // list cannot be written.
    QFile blocker(config + QStringLiteral("/veltrano"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MainWindow& form = start();
    form.show();
    answers.save_path = dir.filePath(QStringLiteral("magazijn.vul"));
    // Saves three times under the same name. The list must hold that name once and no save may
    // complain about the settings folder.
    for (int save = 0; save < 3; ++save)
        form.save_as();
    EXPECT_EQ(recent_captions(form),
              (QStringList{"&Bestanden", "", QStringLiteral("&1 ") + answers.save_path}));
    // The list cannot be written at this point, but that must not keep the window open.
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
    // The file in the way is left as it was, neither removed nor replaced by a folder.
    EXPECT_TRUE(QFileInfo(config + QStringLiteral("/veltrano")).isFile());
}

TEST_F(WindowTest, PickDialogsAreCreatedOnceAndShareOnePairOfValues) {
    MainWindow& form = start();
    PickListDialog* list = form.invulhulp();
    FireTypeAssistant* assistant = form.invulbrand();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(assistant, nullptr);
    // The form is the parent, so Qt deletes both dialogs together with it.
    EXPECT_EQ(list->parent(), &form);
    EXPECT_EQ(assistant->parent(), &form);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Kies uit de lijst"));
    EXPECT_EQ(assistant->windowTitle(), QStringLiteral("Brandtype kiezen"));
    // Set before a project is opened, to see below whether the shared values outlast the change of
    // project.
    form.pick_values().pick_value = QStringLiteral("Beton");
    form.open_project(example(QStringLiteral("demo0.vul"), QStringLiteral("demo.vul")));
    EXPECT_EQ(form.invulhulp(), list); // kept across projects
    EXPECT_EQ(form.pick_values().pick_value, QStringLiteral("Beton"));
}

} // namespace
} // namespace quarvelix
