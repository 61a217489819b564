// The main window driven as the user drives it, with recorded messages and answered dialogs.
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"
#include "ui/error_list_window.hpp"
#include "ui/grid_model.hpp"
#include "ui/grid_view.hpp"
#include "ui/main_window.hpp"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace quarvelix {

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

struct DialogAnswers {
    QString open_path;
    QString save_path;
    QString search_text;
    int save_asked = 0;
};

class AnsweringDialogs final : public Dialogs {
public:
    explicit AnsweringDialogs(DialogAnswers& answers) : answers_(answers) {}
    QString open_project_path(const QString&) override { return answers_.open_path; }
    QString save_project_path(const QString&) override {
        ++answers_.save_asked;
        return answers_.save_path;
    }
    QString search_text() override { return answers_.search_text; }

private:
    DialogAnswers& answers_;
};

class WindowTest : public ::testing::Test {
protected:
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
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(QStringLiteral(QUARVELIX_EXAMPLES_DIR "/") + name, target);
        return target;
    }

    void write_recent_list(const QStringList& paths) const {
        QFile file(settings + QStringLiteral("/quarvelixMRU.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((paths.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }

    TStartform& start(const QStringList& arguments = {}) {
        window = std::make_unique<TStartform>(project, messages, arguments);
        window->set_dialogs(std::make_unique<AnsweringDialogs>(answers));
        window->FormActivate();
        return *window;
    }

    QTemporaryDir dir;
    QString settings;
    Project project;
    RecordingMessages messages;
    DialogAnswers answers;
    std::unique_ptr<TStartform> window;
};

TEST_F(WindowTest, CommandLineArgumentsJoinedWithBlanksOpenTheProject) {
    const QString path =
        example(QStringLiteral("demo0.vul"), QStringLiteral("met spatie/hal A.vul"));
    // The desktop splits "hal A.vul" into two arguments; joined they name the file again.
    const QString folder = QFileInfo(path).absolutePath();
    TStartform& form = start({folder + QStringLiteral("/hal"), QStringLiteral("A.vul")});

    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
    EXPECT_EQ(project.state.project_name, QStringLiteral("Expositiehal De Vaart"));
    EXPECT_EQ(project.state.project_path, path);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quarvelix R27c"));
    EXPECT_EQ(form.chart_title(),
              QStringLiteral("Expositiehal De Vaart  #  Tentoonstellingshal met natuurlijke "
                             "rookluiken en rookmelders"));
    ASSERT_FALSE(form.recent_files().Files.isEmpty());
    EXPECT_EQ(form.recent_files().Files.first(), QFileInfo(path).absoluteFilePath());
    EXPECT_FALSE(project.state.project_modified);
}

TEST_F(WindowTest, MissingCommandLineFileIsReportedAndNoExampleOpens) {
    example(QStringLiteral("demo0.vul"), QStringLiteral("settings/demo0.vul"));
    const QString missing = dir.filePath(QStringLiteral("weg.vul"));
    start({missing, QStringLiteral(" ")});

    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first(), QStringLiteral("Bestand niet gevonden") + missing +
                                          QStringLiteral("---; open het bestand vanuit Quarvelix"));
    EXPECT_TRUE(project.state.project_name.isEmpty());
}

TEST_F(WindowTest, ExampleOpensOnFirstStartOnly) {
    example(QStringLiteral("demo0.vul"), QStringLiteral("settings/demo0.vul"));
    TStartform& form = start();
    EXPECT_EQ(project.state.project_name, QStringLiteral("Expositiehal De Vaart"));
    form.close(); // saves the recent list, which now holds the example

    Project second;
    second.state.settings_folder = settings;
    second.state.program_folder = project.state.program_folder;
    TStartform again(second, messages);
    again.FormActivate();
    EXPECT_TRUE(second.state.project_name.isEmpty());
    EXPECT_EQ(again.recent_files().Files.size(), 1);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(WindowTest, BecomingActiveAgainNeverRepeatsTheStartUpStep) {
    const QString path = example(QStringLiteral("demo0.vul"), QStringLiteral("demo.vul"));
    TStartform& form = start({path});
    project.state.project_name = QStringLiteral("bewerkt");
    form.FormActivate();
    EXPECT_EQ(project.state.project_name, QStringLiteral("bewerkt"));
    EXPECT_EQ(project.state.last_project_folder, project.state.program_folder + '/');
}

TEST_F(WindowTest, RowLabelsAndReadOnlyRowsThroughTheModel) {
    TStartform& form = start();
    const GridModel* model = form.rekengrid_view()->grid_model();
    EXPECT_EQ(model->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(),
              QStringLiteral("VARIANT naam"));
    EXPECT_EQ(model->headerData(16, Qt::Vertical, Qt::DisplayRole).toString(),
              QStringLiteral("BRAND(SCENARIO)"));
    EXPECT_EQ(model->headerData(34, Qt::Vertical, Qt::DisplayRole).toString(),
              QStringLiteral("     Beschikbare vluchttijd [ASET]"));
    EXPECT_TRUE(model->flags(model->index_of(1, row::hall_area)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index_of(1, row::detection_result)) & Qt::ItemIsEditable);
    const GridModel* rooms = form.ruimtegrid_view()->grid_model();
    EXPECT_EQ(rooms->headerData(6, Qt::Vertical, Qt::DisplayRole).toString(),
              QStringLiteral("GEVELOPENING (*)"));
    EXPECT_FALSE(rooms->flags(rooms->index_of(1, room_row::opening_heading)) & Qt::ItemIsEditable);
}

TEST_F(WindowTest, EditingAVariantCellClearsItsResults) {
    const QString path = example(QStringLiteral("demo0.vul"), QStringLiteral("demo.vul"));
    start({path});
    project.rekengrid.set_cell(1, row::detection_result, QStringLiteral("2' 00''"));
    project.variant_calculated[1] = 1;
    GridModel* model = window->rekengrid_view()->grid_model();

    EXPECT_FALSE(model->setData(model->index_of(1, row::detection_result), QStringLiteral("x"),
                                Qt::EditRole)); // a result row is not editable
    ASSERT_TRUE(
        model->setData(model->index_of(1, row::hall_height), QStringLiteral("15"), Qt::EditRole));
    EXPECT_EQ(project.rekengrid.cell(1, row::hall_height), QStringLiteral("15"));
    EXPECT_TRUE(project.rekengrid.cell(1, row::detection_result).isEmpty());
    EXPECT_EQ(project.variant_calculated[1], 0);
    EXPECT_TRUE(project.state.project_modified);
}

TEST_F(WindowTest, OpeningTheCalculateMenuMarksEveryVariantStale) {
    TStartform& form = start();
    std::fill(project.variant_calculated.begin(), project.variant_calculated.end(), 1);
    emit form.calculate_menu()->aboutToShow();
    for (int c = 1; c < project.rekengrid.col_count(); ++c)
        EXPECT_EQ(project.variant_calculated[static_cast<std::size_t>(c)], 0) << c;
}

TEST_F(WindowTest, CalculationWritesResultsAndStatus) {
    const QString path = example(QStringLiteral("demo0.vul"), QStringLiteral("demo.vul"));
    TStartform& form = start({path});
    emit form.calculate_menu()->aboutToShow();
    form.totaal1Click();

    EXPECT_EQ(project.state.status, QStringLiteral("Berekening gereed.."));
    EXPECT_EQ(form.status_line()->text(), project.state.status);
    const GridModel* model = form.rekengrid_view()->grid_model();
    int named = 0;
    for (int c = 1; c < project.rekengrid.col_count(); ++c) {
        if (project.rekengrid.cell(c, row::variant_name).trimmed().isEmpty())
            continue;
        ++named;
        EXPECT_EQ(project.variant_calculated[static_cast<std::size_t>(c)], 1) << c;
        for (int r = row::detection_result; r <= row::aset_result; ++r)
            EXPECT_FALSE(project.rekengrid.cell(c, r).isEmpty()) << c << "," << r;
        // The view shows what the calculation wrote.
        EXPECT_EQ(model->data(model->index_of(c, row::aset_result), Qt::DisplayRole).toString(),
                  project.rekengrid.cell(c, row::aset_result));
    }
    EXPECT_EQ(named, 4);
    EXPECT_FALSE(form.error_list_window()->isVisible());
    EXPECT_TRUE(form.calculate_menu()->isEnabled());
}

TEST_F(WindowTest, InputErrorsShowTheErrorListAndItsJumpSelectsTheCell) {
    TStartform& form = start();
    project.rekengrid.set_cell(2, row::variant_name, QStringLiteral("fout"));
    project.rekengrid.set_cell(2, row::hall_area, QStringLiteral("geen getal"));
    form.reload_grids();
    form.totaal1Click();

    ASSERT_TRUE(project.errors.input_errors);
    EXPECT_TRUE(form.error_list_window()->isVisible());
    form.page_control()->setCurrentIndex(page::grafieken);
    // Find the line about the hall area and jump to it.
    int line = 0;
    for (int n = 1; n <= project.errors.counter; ++n)
        if (project.errors.foutgrid.cell(1, n) == QStringLiteral("3"))
            line = n;
    ASSERT_GT(line, 0);
    form.jump_to_error(line);
    EXPECT_EQ(form.page_control()->currentIndex(), page::reken_tabel);
    EXPECT_EQ(form.rekengrid_view()->current_cell(), (GridCell{2, row::hall_area}));
}

TEST_F(WindowTest, ErrorListJumpToRoomGridAndEmptyLine) {
    TStartform& form = start();
    project.errors.clear();
    project.errors.add(3, 3, QStringLiteral("tussenvloer"), Table::ruimtegrid);
    form.error_list_window()->reload();

    form.jump_to_error(1);
    EXPECT_EQ(form.page_control()->currentIndex(), page::ruimten);
    EXPECT_EQ(form.ruimtegrid_view()->current_cell(), (GridCell{3, 3}));

    form.page_control()->setCurrentIndex(page::grafieken);
    form.jump_to_error(2); // the empty line at the end
    EXPECT_EQ(form.page_control()->currentIndex(), page::grafieken);
}

TEST_F(WindowTest, ErrorJumpScrollsOnlyWhenTheColumnIsOutOfReach) {
    project.rekengrid.set_col_count(60);
    TStartform& form = start();
    form.show();
    QCoreApplication::processEvents();
    project.errors.clear();
    project.errors.add(40, 5, QStringLiteral("ver weg"), Table::rekengrid);
    project.errors.add(12, 5, QStringLiteral("dichtbij"), Table::rekengrid);
    GridView* view = form.rekengrid_view();

    form.jump_to_error(1);
    EXPECT_EQ(view->leftmost_column(), 40);
    EXPECT_EQ(view->current_cell(), (GridCell{40, 5}));

    view->set_leftmost_column(9);
    form.jump_to_error(2); // 12 - 9 = 3: no scrolling
    EXPECT_EQ(view->leftmost_column(), 9);
    EXPECT_EQ(view->current_cell(), (GridCell{12, 5}));
}

TEST_F(WindowTest, CtrlPageKeysStopAtTheEnds) {
    TStartform& form = start();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTabWidget* pages = form.page_control();
    pages->setCurrentIndex(page::grafieken);
    QTest::keyClick(&form, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), page::grafieken);
    QTest::keyClick(&form, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), page::ruimten);
    QTest::keyClick(&form, Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), page::reken_tabel);
    EXPECT_FALSE(pages->isTabVisible(page::materiaal));
}

TEST_F(WindowTest, SearchFindsWrapsAndReports) {
    TStartform& form = start();
    project.rekengrid.set_cell(1, row::variant_name, QStringLiteral("Basis"));
    project.rekengrid.set_cell(3, row::description, QStringLiteral("Opslag pallets"));
    form.reload_grids();

    answers.search_text = QStringLiteral("pallet");
    form.zoekClick();
    EXPECT_EQ(form.search_term, QStringLiteral("pallet"));
    EXPECT_EQ(form.rekengrid_view()->current_cell(), (GridCell{3, row::description}));
    EXPECT_EQ(form.rekengrid_view()->leftmost_column(), 3);
    form.zoek_opnieuwClick(); // wraps around onto the same cell
    EXPECT_EQ(form.rekengrid_view()->current_cell(), (GridCell{3, row::description}));
    EXPECT_TRUE(messages.shown.isEmpty());

    form.page_control()->setCurrentIndex(page::grafieken); // the room grid is searched
    form.zoek_opnieuwClick();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("Zoekterm pallet niet gevonden")});

    answers.search_text.clear(); // the box was cancelled
    form.zoekClick();
    EXPECT_EQ(messages.shown.last(), QStringLiteral("Zoekterm  niet gevonden"));
}

TEST_F(WindowTest, RecentMenuCaptionsAndLimit) {
    QStringList paths;
    for (int i = 0; i < 31; ++i)
        paths.append(QStringLiteral("/p/bestand%1.vul").arg(i));
    TStartform& form = start();
    const QList<QAction*> empty = form.recent_menu()->actions();
    ASSERT_EQ(empty.size(), 1);
    EXPECT_EQ(empty.first()->text(), QStringLiteral("Bestanden"));

    for (const QString& path : paths)
        form.recent_files().Add(path);
    const QList<QAction*> actions = form.recent_menu()->actions();
    ASSERT_EQ(actions.size(), 32); // anchor, separator, 30 entries
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), QStringLiteral("&1 /p/bestand30.vul"));
    EXPECT_EQ(actions[11]->text(), QStringLiteral("&10 /p/bestand21.vul"));
    EXPECT_EQ(actions[12]->text(), QStringLiteral("  /p/bestand20.vul"));
    EXPECT_EQ(actions.last()->text(), QStringLiteral("  /p/bestand1.vul"));
}

TEST_F(WindowTest, RecentEntryMissingOrCancelled) {
    TStartform& form = start();
    project.state.project_modified = true;
    messages.yes_no_cancel_answer = Answer::cancel;
    form.MRUFiles1Click(QStringLiteral("/nergens/x.vul"));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("Wijzigingen opslaan ?")});
    EXPECT_TRUE(project.state.project_modified);

    messages.yes_no_cancel_answer = Answer::no;
    form.MRUFiles1Click(QStringLiteral("/nergens/x.vul"));
    EXPECT_EQ(messages.shown.last(),
              QStringLiteral("Bestand /nergens/x.vul\r kan niet worden gevonden"));
    EXPECT_FALSE(project.state.project_modified);
}

TEST_F(WindowTest, RecentEntryOpensAndMovesToTheTop) {
    const QString path = example(QStringLiteral("winkelcentrum.vul"), QStringLiteral("w.vul"));
    TStartform& form = start();
    form.recent_files().Add(path);
    form.recent_files().Add(QStringLiteral("/p/ander.vul"));
    QList<QAction*> actions = form.recent_menu()->actions();
    ASSERT_EQ(actions.size(), 4);
    actions[3]->trigger(); // the second entry: w.vul
    EXPECT_EQ(project.state.project_name, QStringLiteral("Winkelcentrum Zuidplein"));
    EXPECT_EQ(form.recent_files().Files.first(), path);
}

TEST_F(WindowTest, OpenAsksToSaveAChangedProjectAndReportsFailure) {
    TStartform& form = start();
    const QString broken = dir.filePath(QStringLiteral("kapot.vul"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bestandsversie: 1.2\r\nnaam\r\nomschrijving\r\ngeen getal\r\n");
    file.close();

    project.state.project_modified = true;
    messages.yes_no_answer = false;
    answers.open_path = broken;
    form.Open1Click();
    EXPECT_EQ(messages.shown, (QStringList{QStringLiteral("Huidig (gewijzigde) bestand opslaan? "),
                                           QStringLiteral("Het openen van bestand: ") + broken +
                                               QStringLiteral(" is mislukt")}));
    EXPECT_EQ(answers.save_asked, 0);
}

TEST_F(WindowTest, SaveUsesCurrentPathAndSaveAsMakesTheNewFileCurrent) {
    const QString path = example(QStringLiteral("demo0.vul"), QStringLiteral("demo.vul"));
    TStartform& form = start();

    form.Opslaan1Click(); // no current path: asks as "Opslaan als" does; cancelled
    EXPECT_EQ(answers.save_asked, 1);

    answers.save_path = dir.filePath(QStringLiteral("nieuw.vul"));
    project.state.project_modified = true;
    form.Opslaan_alsClick();
    EXPECT_EQ(project.state.project_path, answers.save_path);
    EXPECT_FALSE(project.state.project_modified);
    EXPECT_TRUE(QFile::exists(answers.save_path));
    EXPECT_EQ(form.recent_files().Files.first(), answers.save_path);

    ASSERT_TRUE(form.open_project(path));
    project.state.project_modified = true;
    form.Opslaan1Click();
    EXPECT_EQ(answers.save_asked, 2); // written to demo.vul without a dialog
    EXPECT_FALSE(project.state.project_modified);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(WindowTest, HelpReportsAMissingDocument) {
    TStartform& form = start();
    form.helpClick();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first(),
              QStringLiteral("Het helpbestand ") + project.state.program_folder +
                  QStringLiteral("/helpbestandquarvelix.pdf is niet gevonden."));
}

// An installed program keeps its help document and example project in ../share/quarvelix.
TEST_F(WindowTest, InstalledProgramFindsItsHelpAndExample) {
    project.state.program_folder = dir.filePath(QStringLiteral("usr/bin"));
    example(QStringLiteral("demo0.vul"), QStringLiteral("usr/share/quarvelix/examples/demo0.vul"));
    QFile help(dir.filePath(QStringLiteral("usr/share/quarvelix/helpbestandquarvelix.pdf")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();

    TStartform& form = start();
    EXPECT_EQ(project.state.project_name, QStringLiteral("Expositiehal De Vaart"));
    form.helpClick();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
}

TEST_F(WindowTest, CommandsNotYetBuiltSaySo) {
    TStartform& form = start();
    form.nummerenClick();
    form.pdfbestand1Click();
    form.Asciibestand1Click();
    EXPECT_EQ(messages.shown, QStringList(3, QStringLiteral("Nog niet beschikbaar")));
}

TEST_F(WindowTest, MenuTreeCaptionsAndShortcuts) {
    TStartform& form = start();
    QStringList captions;
    for (QAction* action : form.menuBar()->actions())
        captions.append(action->text());
    EXPECT_EQ(captions, (QStringList{"Bestand", "Bewerk", "Zoek", "Berekenen", "Help", "Info"}));

    QStringList bestand;
    for (QAction* action : form.menuBar()->actions().first()->menu()->actions())
        bestand.append(action->text());
    EXPECT_EQ(bestand,
              (QStringList{"Open", "Recent", "Opslaan", "Opslaan als", "Printen", "Sluiten"}));
    const QList<QAction*> zoek = form.menuBar()->actions()[2]->menu()->actions();
    ASSERT_EQ(zoek.size(), 2);
    EXPECT_EQ(zoek[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(zoek[1]->shortcut(), QKeySequence(Qt::Key_F3));
}

TEST(HelpDocument, BuiltNextToTheProgram) {
    QFile document(QStringLiteral(QUARVELIX_HELP_DOCUMENT));
    ASSERT_TRUE(document.open(QIODevice::ReadOnly));
    EXPECT_TRUE(document.read(5) == "%PDF-");
}

} // namespace
} // namespace quarvelix
