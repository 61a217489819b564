// The "Studie" menu: the series and search dialogs, driven as the user drives them.
#include "editing/workbench.hpp"
#include "files/project_file.hpp"
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "input/numbers.hpp"
#include "ui/grid_editing.hpp"
#include "ui/grid_model.hpp"
#include "ui/grid_view.hpp"
#include "ui/main_window.hpp"
#include "ui/map_dialog.hpp"
#include "ui/modal_answer.hpp"
#include "ui/study_commands.hpp"
#include "ui/study_dialogs.hpp"
#include "ui/uncertainty_dialog.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <qcustomplot.h>

namespace quarvelix {
namespace {

// Each test runs against a real MainWindow that has opened its own copy of demo0.vul. The window,
// the dialogs and the test work on the same project and messages, so a test can change a grid cell
// directly and then see how a dialog reacts. Column 2 of the example, "RWA 24 m2", is the base in
// nearly all tests. Columns 1 to 4 are taken, so an added variant lands in column 5.
class StudyDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // directory or an opened project.
        ASSERT_TRUE(dir.isValid());
        // Set before the window is constructed, so the window never works with another settings
        // folder than the temporary one.
        project.state.settings_folder = dir.path();
        const QString path = dir.filePath(QStringLiteral("demo0.vul"));
        // The tests open a copy, so the example itself stays as it is. The result of the copy is
        // not looked at here: if it fails, open_project has no file and the assertion below
        // reports it.
        QFile::copy(QStringLiteral(QUARVELIX_EXAMPLES_DIR "/demo0.vul"), path);
        window = std::make_unique<MainWindow>(project, messages);
        ASSERT_TRUE(window->open_project(path));
        // Messages from opening the project are dropped, because the tests count on an empty list:
        // they check isEmpty() or a size of exactly 1 after their own actions.
        messages.shown.clear();
    }

    // An item of the "Studie" menu.
    QAction* study_item(const QString& text) const {
        // The top-level entries of a menu bar are actions too, each with its menu behind menu().
        // Texts are compared whole, so the caller passes the ampersand of the shortcut and the
        // trailing dots as well.
        for (QAction* menu : window->menuBar()->actions())
            if (menu->text() == QStringLiteral("&Studie"))
                for (QAction* item : menu->menu()->actions())
                    if (item->text() == text)
                        return item;
        // ASSERT macros return without a value and cannot be used in a function that returns one,
        // hence a plain recorded failure followed by a null pointer.
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }

    // Chooses the cell (column, row) of the variant grid, as a click would.
    void choose_cell(int column, int row) const {
        // The view counts in model indexes, which leave out the heading row and the first grid
        // columns. index_of translates, so the tests can keep using grid columns and rows.
        GridView& grid = *window->rekengrid_view();
        grid.setCurrentIndex(grid.grid_model()->index_of(column, row));
    }

    QString path() const { return dir.filePath(QStringLiteral("demo0.vul")); }

    // Members are destroyed in reverse order: the window goes first, while the messages and the
    // project it was built on still exist, and the directory with the opened file goes last. Keep
    // this order when adding members.
    QTemporaryDir dir;
    Project project;
    RecordingMessages messages;
    std::unique_ptr<MainWindow> window;
};

TEST_F(StudyDialogs, MenuHasTheFourStudies) {
    QStringList captions;
    for (QAction* menu : window->menuBar()->actions())
        if (menu->text() == QStringLiteral("&Studie"))
            for (QAction* action : menu->menu()->actions())
                captions.append(action->text());
    // The whole list is compared, so a new, missing or moved item in the menu fails here and this
    // list has to change with it.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&Variantenreeks..."),
                                     QStringLiteral("&Ontwerp zoeken..."),
                                     QStringLiteral("O&nzekerheidsanalyse..."),
                                     QStringLiteral("Ont&werpkaart...")}));
}

// Run, Sluiten, open again from the menu: the same study with its results, until another
// project is opened.
TEST_F(StudyDialogs, DialogsKeepTheirStudyAndResultsUntilTheProjectIsReplaced) {
    // One row per kept dialog. The loop below is the same for all of them, and these functions
    // hold what differs: how to run the study, how to see that it has results, and where the
    // commands object keeps the dialog.
    struct Case {
        QString item;
        std::function<void(QDialog&)> run; // a field changed and a study run to its end
        std::function<bool(QDialog&)> has_results;
        std::function<QDialog*()> kept;
    };
    // The kept functions below capture this reference and ask again on each call, so they give the
    // dialog of that moment and not the one from when the table was built.
    StudyCommands& commands = window->study_commands();
    const Case cases[] = {
        {QStringLiteral("&Ontwerp zoeken..."),
         [](QDialog& dialog) {
             // The cast is unchecked: it holds because the menu item in the same row opens this
             // type of dialog. Item and cast must be changed together.
             auto& search = static_cast<SearchDialog&>(dialog);
             // Column 2 has a vent area of 24, which gives a default range of 12 to 48. A step of
             // 6 makes that 7 values, where the default step of 0,5 would make 73.
             search.step_field()->setText(QStringLiteral("6"));
             // Inside a lambda ASSERT only leaves the lambda. The loop goes on, and has_results
             // then reports the missing outcome.
             ASSERT_TRUE(search.start());
             search.wait_until_done();
         },
         [](QDialog& dialog) {
             auto& search = static_cast<SearchDialog&>(dialog);
             return search.outcome().has_value() && search.table()->rowCount() > 0 &&
                    search.plot()->graphCount() > 0;
         },
         [&] { return static_cast<QDialog*>(commands.search_dialog()); }},
        {QStringLiteral("Ont&werpkaart..."),
         [](QDialog& dialog) {
             auto& map = static_cast<MapDialog&>(dialog);
             // Coarse steps keep the run short and leave the 4 points that has_results expects
             // below.
             map.x_step_field()->setText(QStringLiteral("40"));
             map.y_step_field()->setText(QStringLiteral("300"));
             ASSERT_TRUE(map.start());
             map.wait_until_done();
         },
         [](QDialog& dialog) {
             const auto& map = static_cast<MapDialog&>(dialog);
             return map.outcome().has_value() && map.outcome()->points.size() == 4;
         },
         [&] { return static_cast<QDialog*>(commands.map_dialog()); }},
        {QStringLiteral("O&nzekerheidsanalyse..."),
         [](QDialog& dialog) {
             auto& uncertain = static_cast<UncertaintyDialog&>(dialog);
             // A uniform distribution has only a lowest and a highest value, here 100 and 200, so
             // the middle text stays empty. Four samples are enough to get an outcome and a report
             // button that is enabled.
             uncertain.add_input(row::growth_time, Distribution::uniform,
                                 {QStringLiteral("100"), QString(), QStringLiteral("200")});
             uncertain.samples_field()->setText(QStringLiteral("4"));
             ASSERT_TRUE(uncertain.start());
             uncertain.wait_until_done();
         },
         [](QDialog& dialog) {
             const auto& uncertain = static_cast<UncertaintyDialog&>(dialog);
             return uncertain.outcome().has_value() && uncertain.report_button()->isEnabled();
         },
         [&] { return static_cast<QDialog*>(commands.uncertainty_dialog()); }},
    };
    // Each round goes through four steps: run and close, open again, replace the project, open
    // afresh. Because a round ends on a newly opened project, the next dialog starts from the
    // unchanged example.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        choose_cell(2, row::vent_area);
        {
            // trigger() does not return until the modal dialog is closed, so the handler has to be
            // in place before it and has to close the dialog itself. The braces end this handler's
            // life before the next one is made.
            ModalAnswer first([&](QDialog& dialog) {
                auto& study = static_cast<StudyDialogBase&>(dialog);
                // 26:00 is the mark by which the rounds below tell the dialogs apart: a kept
                // dialog still shows it, a new one shows the default of 15:00.
                study.limit_field()->setText(QStringLiteral("26:00"));
                c.run(dialog);
                EXPECT_TRUE(c.has_results(dialog)) << messages.shown.join('|').toStdString();
                dialog.reject(); // Sluiten
            });
            study_item(c.item)->trigger();
        }
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
        // Taken after the dialog was closed: a pointer that is not null shows that Sluiten hides
        // the dialog without giving it up. The next opening must produce this same object.
        QDialog* const kept = c.kept();
        ASSERT_NE(kept, nullptr);
        // From another cell: the kept study stays on its own base.
        choose_cell(3, row::hall_area);
        {
            ModalAnswer again([&](QDialog& dialog) {
                EXPECT_EQ(&dialog, kept);
                auto& study = static_cast<StudyDialogBase&>(dialog);
                EXPECT_EQ(study.limit_field()->text(), QStringLiteral("26:00"));
                // The current cell is now in column 3, so a dialog that followed the grid would
                // show another name here. The kept one holds on to column 2.
                EXPECT_EQ(study.variant_box()->currentText(), QStringLiteral("RWA 24 m2"));
                EXPECT_TRUE(c.has_results(dialog));
                dialog.reject();
            });
            study_item(c.item)->trigger();
        }
        // The same file is opened again, which still counts as replacing the project. From here on
        // kept is not to be used; the commands object is asked again.
        ASSERT_TRUE(window->open_project(path()));
        EXPECT_EQ(c.kept(), nullptr) << "an opened project starts afresh";
        {
            ModalAnswer afresh([&](QDialog& dialog) {
                auto& study = static_cast<StudyDialogBase&>(dialog);
                EXPECT_EQ(study.limit_field()->text(), QStringLiteral("15:00"));
                EXPECT_FALSE(c.has_results(dialog));
                dialog.reject();
            });
            study_item(c.item)->trigger();
        }
    }
}

// A kept dialog opened again lists the variants the project has now, on the base it had while
// that still exists; its answer goes to the variant it was found for, or nowhere.
TEST_F(StudyDialogs, AKeptDialogFollowsTheProjectsVariants) {
    // Built directly, without the menu, so the test itself calls show_current_variants, the step
    // that brings a dialog's list of variants up to date. The add_answer callback is set by the
    // test to see which column, if any, an answer is sent to.
    SearchDialog dialog(project, messages, 2, window.get());
    dialog.step_field()->setText(QStringLiteral("6"));
    dialog.limit_field()->setText(QStringLiteral("26:00"));
    ASSERT_TRUE(dialog.start());
    dialog.wait_until_done();
    // The rest of the test needs an answer to add, so a run that finds none stops here.
    ASSERT_TRUE(dialog.outcome() && dialog.outcome()->answer);
    const QString range =
        dialog.van_field()->text() + QLatin1Char('-') + dialog.tot_field()->text();

    project.rekengrid.set_cell(3, row::variant_name, QStringLiteral("Hernoemd"));
    dialog.show_current_variants(3);
    EXPECT_NE(dialog.variant_box()->findText(QStringLiteral("Hernoemd")), -1);
    // The old name of column 3 must be gone: the list is built anew, not added to.
    EXPECT_EQ(dialog.variant_box()->findText(QStringLiteral("RWA 48 m2 altijd open")), -1);
    EXPECT_EQ(dialog.variant_box()->currentText(), QStringLiteral("RWA 24 m2"));
    EXPECT_EQ(dialog.van_field()->text() + QLatin1Char('-') + dialog.tot_field()->text(), range)
        << "the fields stay as they were";

    // The base gone: the dialog starts on the current column, from that variant's values.
    project.rekengrid.set_cell(2, row::variant_name, QStringLiteral("Weg"));
    dialog.show_current_variants(3);
    EXPECT_EQ(dialog.variant_box()->currentText(), QStringLiteral("Hernoemd"));
    // The range runs from half the base value: 24 gave 12 before, and the 48 of column 3 gives 24
    // now. So the fields were filled again, unlike after the first call.
    EXPECT_EQ(dialog.van_field()->text(), QStringLiteral("24")) << "half of its 48 m2";
    int added = 0;
    // Counts its calls and returns true, so added stays 0 only if the dialog never gets as far as
    // the callback.
    dialog.add_answer = [&](int, const SearchStudy&, double) { return ++added > 0; };
    dialog.add_answer_clicked();
    // The box shows "Hernoemd" by now, but the outcome was found for "RWA 24 m2". The answer is
    // not passed on to the variant that happens to be selected.
    EXPECT_EQ(added, 0);
    EXPECT_EQ(messages.shown.last(),
              QStringLiteral("De variant \"RWA 24 m2\" staat niet meer in het project"));
    // Back under its name in another column: the answer goes there.
    project.rekengrid.set_cell(3, row::variant_name, QStringLiteral("RWA 24 m2"));
    // show_current_variants is not called again, so the column must be looked up in the project at
    // the moment of the click.
    int column = 0;
    dialog.add_answer = [&](int base, const SearchStudy&, double) {
        column = base;
        return true;
    };
    dialog.add_answer_clicked();
    EXPECT_EQ(column, 3);
}

// The search starts on the row of the current cell, with a range around its value; the row
// lists show each label without the grid's runs of blanks.
TEST_F(StudyDialogs, SearchStartsOnTheCurrentRowWithARangeFromItsValue) {
    choose_cell(2, row::growth_time);
    ModalAnswer answer([&](QDialog& dialog) {
        auto& search = static_cast<SearchDialog&>(dialog);
        EXPECT_EQ(search.chosen_row(), row::growth_time);
        // The fire type's 150 s: from 75 to 300 in steps of 5.
        EXPECT_EQ(search.van_field()->text(), QStringLiteral("75"));
        // The range is half to double the base value: 150 gives 75 to 300, and the vent area of 24
        // further down gives 12 to 48.
        EXPECT_EQ(search.tot_field()->text(), QStringLiteral("300"));
        EXPECT_EQ(search.step_field()->text(), QStringLiteral("5"));
        // Row 22 gets its value from the fire type, and varying it drops that choice, which the
        // note tells the user. isVisible() works here because the dialog is on screen while the
        // handler runs.
        EXPECT_TRUE(search.choice_note()->isVisible());
        EXPECT_TRUE(search.choice_note()->text().startsWith(QStringLiteral("Rij 22 varieert")));
        // Each entry carries its grid row as item data, so rows are found by number and not by
        // their place in the list.
        QComboBox* rows = search.row_box();
        EXPECT_EQ(rows->itemText(rows->findData(row::hall_area)),
                  QStringLiteral("3  HOGE RUIMTE Opp [m2]"));
        EXPECT_EQ(rows->itemText(rows->findData(row::growth_time)),
                  QStringLiteral("22  Tijdconstante (Ta) [s]"));
        // Choosing another row fills the range and step again from that row's base value, as the
        // next three checks show.
        rows->setCurrentIndex(rows->findData(row::vent_area));
        EXPECT_EQ(search.van_field()->text(), QStringLiteral("12"));
        EXPECT_EQ(search.tot_field()->text(), QStringLiteral("48"));
        EXPECT_EQ(search.step_field()->text(), QStringLiteral("0,5"));
        EXPECT_FALSE(search.choice_note()->isVisible()) << "row 12 drops no choice";
        dialog.reject();
    });
    study_item(QStringLiteral("&Ontwerp zoeken..."))->trigger();
}

// The map starts on rows it may vary with values the grid takes: its defaults run as they are.
TEST_F(StudyDialogs, MapRunsOnItsDefaults) {
    MapDialog dialog(project, messages, 2, QLatin1Char(','), window.get());
    // The rows for both axes and the row that scales along are all limited to what row_may_vary
    // accepts, so no choice in the dialog can name a row the study has to refuse.
    for (QComboBox* rows : {dialog.row_box(), dialog.y_row_box(), dialog.scale_row_box()})
        for (int i = 0; i < rows->count(); ++i)
            EXPECT_TRUE(row_may_vary(rows->itemData(i).toInt())) << rows->itemText(i).toStdString();
    ASSERT_TRUE(dialog.start()) << messages.shown.join('|').toStdString();
    dialog.wait_until_done();
    ASSERT_TRUE(dialog.outcome());
    EXPECT_TRUE(std::all_of(dialog.outcome()->points.begin(), dialog.outcome()->points.end(),
                            [](const MapPoint& point) { return point.result.valid; }));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
}

TEST_F(StudyDialogs, SeriesGoesIntoTheGridAsOneUndoStep) {
    // A copy, not a reference: it is what the undo is compared with at the end.
    const StringGrid before = project.rekengrid;
    SeriesDialog dialog(project, messages, 2, window.get());
    EXPECT_EQ(dialog.variant_box()->currentText(), QStringLiteral("RWA 24 m2"));
    EXPECT_EQ(dialog.van_field()->text(), QStringLiteral("24")) << "starts from the base value";
    // From 12 to 13 in steps of 0,5 gives three values, 12, 12,5 and 13, which become columns 5, 6
    // and 7.
    dialog.van_field()->setText(QStringLiteral("12"));
    dialog.tot_field()->setText(QStringLiteral("13"));
    dialog.stap_field()->setText(QStringLiteral("0,5"));
    // The dialog only checks the fields, stores the series and accepts. The grid does not change
    // until apply_series is called with that series and the base column.
    dialog.add_clicked();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.shown.join('|').toStdString();
    ASSERT_TRUE(apply_series(window->study_host(), project, messages, dialog.base_column(),
                             *dialog.series()));

    const StringGrid& g = project.rekengrid;
    EXPECT_EQ(g.cell(5, row::variant_name), QStringLiteral("RWA 24 m2 (rij 12: 12)"));
    EXPECT_EQ(g.cell(6, row::variant_name), QStringLiteral("RWA 24 m2 (rij 12: 12,5)"));
    EXPECT_EQ(g.cell(6, row::vent_area), QStringLiteral("12,5"));
    EXPECT_EQ(g.cell(7, row::vent_area), QStringLiteral("13"));
    // Rows outside the series come from the base unchanged: the inlet area does not grow with the
    // vent area here.
    EXPECT_EQ(g.cell(7, row::inlet_area), before.cell(2, row::inlet_area));
    EXPECT_TRUE(project.state.project_modified);
    const GridModel& model = *window->rekengrid_view()->grid_model();
    // Model row 0 is grid row 1, so the vent area in row 12 is model row 11, and grid column 6
    // shifts by the first column the view shows.
    EXPECT_EQ(
        model.data(model.index(row::vent_area - 1, 6 - model.first_grid_col()), Qt::DisplayRole)
            .toString(),
        QStringLiteral("12,5"))
        << "the grid shows the new columns";

    // One undo has to take back all three columns.
    ASSERT_TRUE(window->grid_editing()->workbench().undo(GridKind::rekengrid));
    for (int c = 1; c < before.col_count(); ++c)
        for (int r = 0; r < before.row_count(); ++r)
            ASSERT_EQ(project.rekengrid.cell(c, r), before.cell(c, r)) << c << "," << r;
    // The grid may be wider than before the series, beyond the columns compared above, so the
    // remaining columns are only checked for having no name.
    for (int c = 5; c < project.rekengrid.col_count(); ++c)
        EXPECT_TRUE(project.rekengrid.cell(c, row::variant_name).isEmpty()) << c;
}

TEST_F(StudyDialogs, WrongFieldsAreNamedAndNothingIsAdded) {
    SeriesDialog dialog(project, messages, 2, window.get());
    dialog.van_field()->setText(QStringLiteral("abc"));
    dialog.add_clicked();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(
        messages.shown.first().contains(QStringLiteral("'abc' is geen geldige getalwaarde")));
    // 0 to 2000 in steps of 1 is 2001 values, over the limit of 1000. The numbers themselves are
    // valid, so this reaches the check on the count.
    dialog.van_field()->setText(QStringLiteral("0"));
    dialog.tot_field()->setText(QStringLiteral("2000"));
    dialog.stap_field()->setText(QStringLiteral("1"));
    dialog.add_clicked();
    EXPECT_TRUE(messages.shown.last().contains(QStringLiteral("meer dan 1000 waarden")));
    EXPECT_FALSE(dialog.series());
}

// A study of evacuation data is not shown as if it varied a row of the grid.
TEST_F(StudyDialogs, AStudyOfEvacuationDataIsNotOpenedAsARow) {
    const QString file = QStringLiteral(QUARVELIX_EXAMPLES_DIR "/ontvluchting_breedte.json");
    SearchDialog search(project, messages, 2, window.get());
    // Compared after open_study: a refused file must be turned down before any field is filled
    // from it.
    const QString before = search.tot_field()->text();
    search.choose_file = [&](bool, const QString&) { return file; };
    search.open_study();
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_TRUE(messages.shown.last().startsWith(
        QStringLiteral("Deze studie varieert ontvluchtingsgegevens of de breedte van een uitgang")))
        << messages.shown.last().toStdString();
    EXPECT_TRUE(messages.shown.last().contains(QStringLiteral("quarvelix --studie")));
    EXPECT_EQ(search.tot_field()->text(), before) << "the fields stay as they were";
}

TEST_F(StudyDialogs, SeriesStartsOnTheCurrentRowAndFollowsTheChosenRow) {
    SeriesDialog dialog(project, messages, 2, window.get());
    dialog.start_on_row(row::inlet_area);
    EXPECT_EQ(dialog.chosen_row(), row::inlet_area);
    // Grid cells can have blanks around their text and the fields do not, so the cell is trimmed
    // before comparing.
    const auto base_value = [&](int row) { return project.rekengrid.cell(2, row).trimmed(); };
    EXPECT_EQ(dialog.van_field()->text(), base_value(row::inlet_area));
    // A series starts with van and tot both at the base value, whereas the search starts with half
    // to double of it.
    EXPECT_EQ(dialog.tot_field()->text(), base_value(row::inlet_area));
    dialog.row_box()->setCurrentIndex(dialog.row_box()->findData(row::hall_height));
    EXPECT_EQ(dialog.van_field()->text(), base_value(row::hall_height));
    dialog.start_on_row(row::variant_name); // no study row: the choice stays
    EXPECT_EQ(dialog.chosen_row(), row::hall_height);
}

TEST_F(StudyDialogs, StudySavedFromOneDialogOpensInTheOther) {
    const QString file = dir.filePath(QStringLiteral("zoek.json"));
    // The study makes a full round: typed into one search dialog, written to a file, read back as
    // data, then opened in a second search dialog and offered to a series dialog.
    SearchDialog search(project, messages, 2, window.get());
    EXPECT_TRUE(search.scale_check()->isChecked()) << "inlet scales with the vent area";
    EXPECT_FALSE(search.factor_field()->text().isEmpty());
    search.tot_field()->setText(QStringLiteral("60"));
    search.limit_field()->setText(QStringLiteral("25:00"));
    // Gives the file only when asked for a name to save under. When asked for one to open, the
    // empty string means nothing was chosen.
    search.choose_file = [&](bool save, const QString&) { return save ? file : QString(); };
    search.save_study();
    const StudyParse parse = read_study_file(file);
    ASSERT_TRUE(parse.study) << parse.problem.toStdString();
    // The study file lies in the same folder as the project, so the file name alone is enough to
    // find it.
    EXPECT_EQ(parse.study->project, QStringLiteral("demo0.vul"));
    EXPECT_EQ(parse.study->variant, QStringLiteral("RWA 24 m2"));
    EXPECT_EQ(parse.study->zoeken->tot, 60);
    // The limit is stored in seconds: 25:00 is 25 × 60 = 1500.
    EXPECT_EQ(parse.study->zoeken->eis.limit_s, 1500);
    EXPECT_EQ(parse.study->zoeken->meeschalen.size(), 1U);

    // Starts on column 1 on purpose: the variant name shown after opening can then only come from
    // the file.
    SearchDialog again(project, messages, 1, window.get());
    again.choose_file = [&](bool, const QString&) { return file; };
    again.open_study();
    EXPECT_EQ(again.variant_box()->currentText(), QStringLiteral("RWA 24 m2"));
    EXPECT_EQ(again.tot_field()->text(), QStringLiteral("60"));
    EXPECT_EQ(again.limit_field()->text(), QStringLiteral("25:00"));
    EXPECT_EQ(again.factor_field()->text(), search.factor_field()->text());

    // The file holds a search and no series, so the series dialog refuses it with a message.
    SeriesDialog series(project, messages, 1, window.get());
    series.choose_file = [&](bool, const QString&) { return file; };
    series.open_study();
    EXPECT_EQ(messages.shown.last(), QStringLiteral("Dit studiebestand bevat geen variantenreeks"));

    // Elsewhere the study names the project by its whole path; without a project file there
    // is nothing to name.
    const QString elsewhere = dir.filePath(QStringLiteral("studies/zoek.json"));
    QDir().mkpath(dir.filePath(QStringLiteral("studies")));
    search.choose_file = [&](bool, const QString&) { return elsewhere; };
    search.save_study();
    EXPECT_EQ(read_study_file(elsewhere).study->project, project.state.project_path);
    // Unsaved changes: the study would run on the file, not on the grid. Saving is asked first.
    QFile::remove(elsewhere);
    // The flag is set by hand, without changing a cell, since it alone decides whether saving the
    // project is asked first.
    project.state.project_modified = true;
    int saves = 0;
    search.save_project = [&] { ++saves; };
    search.save_study();
    EXPECT_TRUE(messages.shown.last().startsWith(
        QStringLiteral("Het studiebestand verwijst naar het projectbestand")));
    EXPECT_EQ(saves, 0) << "answered no";
    EXPECT_FALSE(QFile::exists(elsewhere));
    messages.yes_no_answer = true;
    search.save_study();
    // The callback was called but left the project marked as modified. The dialog looks at the
    // flag again afterwards, so a save that failed or was cancelled writes no study.
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(QFile::exists(elsewhere)) << "the project is still not saved";
    search.save_project = [&] { project.state.project_modified = false; };
    search.save_study();
    EXPECT_TRUE(QFile::exists(elsewhere));
}

TEST_F(StudyDialogs, SearchShowsValuesChartAndAddsTheAnswer) {
    SearchDialog dialog(project, messages, 2, window.get());
    dialog.resize(980, 680);
    dialog.tot_field()->setText(QStringLiteral("60"));
    dialog.limit_field()->setText(QStringLiteral("27:00"));
    ASSERT_TRUE(dialog.start()) << messages.shown.join('|').toStdString();
    // start() returns while the search is still running, so the buttons can be checked in between.
    // The outcome is there only after wait_until_done.
    EXPECT_FALSE(dialog.start_button()->isEnabled());
    EXPECT_TRUE(dialog.cancel_button()->isEnabled());
    dialog.wait_until_done();

    ASSERT_TRUE(dialog.outcome());
    const SearchOutcome& outcome = *dialog.outcome();
    ASSERT_TRUE(outcome.answer);
    EXPECT_TRUE(outcome.steady);
    EXPECT_EQ(dialog.table()->rowCount(), static_cast<int>(outcome.evaluated.size()));
    EXPECT_TRUE(dialog.outcome_label()->text().contains(value_text(*outcome.answer, ',')));
    EXPECT_EQ(dialog.plot()->graphCount(), 3)
        << "the results, the requirement line and the answer's mark, named in the legend";
    EXPECT_EQ(dialog.plot()->itemCount(), 0) << "no label inside the plot";
    EXPECT_TRUE(dialog.add_button()->isEnabled());
    dialog.show();
    dialog.grab().save(dir.filePath(QStringLiteral("zoeken.png")));
    // The picture above disappears with the temporary directory. Setting this variable to a path
    // keeps one to look at.
    if (qEnvironmentVariableIsSet("QUARVELIX_SCREENSHOT"))
        dialog.grab().save(qEnvironmentVariable("QUARVELIX_SCREENSHOT"));

    // The table as zoeken.tsv (the name gets its extension) and the search as a report.
    dialog.choose_table = [&](const QString&) { return dir.filePath(QStringLiteral("tabel")); };
    dialog.save_table_button()->click();
    QFile table(dir.filePath(QStringLiteral("tabel.tsv")));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(table.readAll()), search_tsv(outcome));
    dialog.choose_report = [&](const QString&) { return dir.filePath(QStringLiteral("zoek")); };
    dialog.report_button()->click();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("zoek.pdf"))));

    // "Als variant toevoegen" adds the answer and the dialog stays open for the next.
    dialog.add_answer = [&](int column, const SearchStudy& search, double answer) {
        return add_search_answer(window->study_host(), project, messages, column, search, answer);
    };
    dialog.add_button()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(project.rekengrid.cell(5, row::variant_name), QStringLiteral("RWA 24 m2 (minimaal)"));
    EXPECT_EQ(project.rekengrid.cell(5, row::vent_area), value_text(*outcome.answer, ','));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
}

TEST_F(StudyDialogs, MapShowsEveryPointAndAddsTheChosenOne) {
    MapDialog dialog(project, messages, 2, QLatin1Char(','), window.get());
    dialog.resize(1000, 860);
    // 12 to 60 in steps of 16 gives 12, 28, 44 and 60. The second axis keeps its default range of
    // 200 to 500, which in steps of 150 gives three values, so the map has 4 × 3 = 12 points.
    dialog.x_van_field()->setText(QStringLiteral("12"));
    dialog.x_tot_field()->setText(QStringLiteral("60"));
    dialog.x_step_field()->setText(QStringLiteral("16"));
    // The fire type of this variant fills row 23; the map varies it all the same and says so.
    EXPECT_EQ(dialog.y_row_box()->currentData().toInt(), row::power_density);
    // isHidden() rather than isVisible(): the dialog has not been shown yet, and until then
    // isVisible() is false for every widget in it.
    EXPECT_FALSE(dialog.choice_note()->isHidden());
    EXPECT_TRUE(dialog.choice_note()->text().startsWith(QStringLiteral("Rij 23 varieert")))
        << dialog.choice_note()->text().toStdString();
    dialog.y_step_field()->setText(QStringLiteral("150"));
    dialog.limit_field()->setText(QStringLiteral("20:00"));
    ASSERT_TRUE(dialog.start()) << messages.shown.join('|').toStdString();
    EXPECT_TRUE(dialog.cancel_button()->isEnabled());
    dialog.wait_until_done();
    ASSERT_TRUE(dialog.outcome());
    const MapOutcome& outcome = *dialog.outcome();
    ASSERT_EQ(outcome.points.size(), 12U);

    // The same map as the study computes it apart from the dialog.
    MapStudy map;
    map.x = {StudyTarget::of_row(row::vent_area), 12, 60, 16};
    map.y = {StudyTarget::of_row(row::power_density), 200, 500, 150};
    // 20:00 from the field, in seconds: 20 × 60 = 1200.
    map.eis = {StudyQuantity::blokkade, true, 1200};
    const VariantRunner runner(project, 2);
    // Comparing the text tables covers all points at once, so fields read wrongly by the dialog
    // show up as a difference.
    EXPECT_EQ(map_tsv(outcome), map_tsv(design_map(runner, map, QLatin1Char(','))));
    EXPECT_FALSE(dialog.add_button()->isEnabled()) << "no point chosen yet";

    // The tooltip names the point under the mouse; a click chooses it.
    dialog.show();
    MapView* view = dialog.view();
    ASSERT_TRUE(view->point_text);
    // The indexes count from 0 along each axis: x 1 is 12 + 16 = 28, and y 2 is 200 + 2 × 150 =
    // 500.
    EXPECT_TRUE(view->point_text(1, 2).startsWith(QStringLiteral("rij 12 = 28, rij 23 = 500")));
    dialog.choose_point(1, 2);
    EXPECT_TRUE(dialog.add_button()->isEnabled());
    dialog.grab().save(dir.filePath(QStringLiteral("kaart.png")));
    if (qEnvironmentVariableIsSet("QUARVELIX_MAP_SCREENSHOT"))
        dialog.grab().save(qEnvironmentVariable("QUARVELIX_MAP_SCREENSHOT"));

    dialog.add_point = [&](int column, const Variation& variation, const QString& name) {
        return add_map_point(window->study_host(), project, messages, column, variation, name);
    };
    dialog.add_button()->click();
    EXPECT_EQ(project.rekengrid.cell(5, row::variant_name),
              QStringLiteral("RWA 24 m2 (rij 12: 28, rij 23: 500)"));
    EXPECT_EQ(project.rekengrid.cell(5, row::vent_area), QStringLiteral("28"));
    EXPECT_EQ(project.rekengrid.cell(5, row::power_density), QStringLiteral("500"));
    // The fire type would fill row 23 with its own value, so the new variant has that choice
    // cleared to keep the 500 of the chosen point. The wall material is simply taken over from the
    // base.
    EXPECT_TRUE(project.rekengrid.cell(5, row::fire_type).isEmpty());
    EXPECT_TRUE(project.rekengrid.cell(5, row::description).isEmpty());
    EXPECT_EQ(project.rekengrid.cell(5, row::wall_material), QStringLiteral("Beton"));

    dialog.choose_report = [&](const QString&) { return dir.filePath(QStringLiteral("kaart")); };
    dialog.report_button()->click();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("kaart.pdf"))));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();

    // Stoppen leaves no map.
    ASSERT_TRUE(dialog.start());
    dialog.cancel();
    dialog.wait_until_done();
    EXPECT_FALSE(dialog.outcome());
}

TEST_F(StudyDialogs, CancelStopsTheSearchAndABadBaseIsRefused) {
    SearchDialog dialog(project, messages, 2, window.get());
    // 12 to 48 in steps of 0,001 is 36001 values, so the run is still busy when cancel() is
    // called.
    dialog.step_field()->setText(QStringLiteral("0,001"));
    dialog.limit_field()->setText(QStringLiteral("99:00"));
    ASSERT_TRUE(dialog.start());
    dialog.cancel();
    // cancel() only asks the run to stop. The state of the screen is settled after this wait, so
    // the checks come after it.
    dialog.wait_until_done();
    EXPECT_TRUE(dialog.start_button()->isEnabled());
    // Stopped: nothing of the run on screen, and the bar is not full.
    EXPECT_FALSE(dialog.outcome());
    EXPECT_EQ(dialog.table()->rowCount(), 0);
    EXPECT_EQ(dialog.plot()->graphCount(), 0);
    EXPECT_EQ(dialog.progress_bar()->value(), 0);
    EXPECT_TRUE(dialog.outcome_label()->text().startsWith(QStringLiteral("Gestopt")));
    EXPECT_FALSE(dialog.add_button()->isEnabled());

    project.rekengrid.set_cell(2, row::hall_area, QStringLiteral("abc"));
    // A base that fails the checks is refused before a run begins, so there is nothing to wait for
    // here.
    EXPECT_FALSE(dialog.start());
    EXPECT_TRUE(messages.shown.last().startsWith(QStringLiteral("De basisvariant heeft fouten")));
}

// Column 1 of demo0.vul has no inlet area: a vent area there fails the checks. Those values are
// shown as "ongeldig" with the reason, so the user does not read them as a result that worsens.
TEST_F(StudyDialogs, ValuesTheChecksRefuseAreShownAsInvalid) {
    SearchDialog dialog(project, messages, 1, window.get());
    // The range starts at this variant's own vent area of 0, which gives the five values 0, 5, 10,
    // 15 and 20. Only 0 passes without an inlet area, hence the 4 out of 5 in the message below.
    dialog.tot_field()->setText(QStringLiteral("20"));
    dialog.step_field()->setText(QStringLiteral("5"));
    ASSERT_TRUE(dialog.start()) << messages.shown.join('|').toStdString();
    dialog.wait_until_done();
    ASSERT_TRUE(dialog.outcome());
    QStringList verdicts;
    // The verdict is in the last column of the table, found by count so that another column in
    // front of it does not matter.
    for (int r = 0; r < dialog.table()->rowCount(); ++r)
        verdicts.append(dialog.table()->item(r, dialog.table()->columnCount() - 1)->text());
    EXPECT_EQ(verdicts.count(QStringLiteral("ongeldig")), verdicts.size() - 1)
        << verdicts.join('|').toStdString();
    EXPECT_NE(verdicts.first(), QStringLiteral("ongeldig")) << "a vent area of 0 is valid";
    EXPECT_TRUE(dialog.outcome_label()->text().contains(
        QStringLiteral("4 van de 5 waarden geven invoerfouten, bijvoorbeeld 5: ")))
        << dialog.outcome_label()->text().toStdString();
}

// The dialogs start from the variant of the grid's current cell, whichever grid column the
// view shows first.
TEST_F(StudyDialogs, DialogsStartFromTheCurrentColumn) {
    QAction* studie = nullptr;
    for (QAction* menu : window->menuBar()->actions())
        if (menu->text() == QStringLiteral("&Studie"))
            studie = menu;
    ASSERT_NE(studie, nullptr);
    for (const int column : {2, 3}) {
        // The first opening for this project: kept dialogs stay on the base they had.
        ASSERT_TRUE(window->open_project(path()));
        // The row plays no part here, only the column counts: it has to reach all four dialogs.
        choose_cell(column, row::wall_material);
        for (QAction* item : studie->menu()->actions()) {
            // Stays empty if no dialog comes up, and then the comparison below fails as well,
            // since both columns have a name.
            QString base;
            ModalAnswer answer([&base](QDialog& dialog) {
                base = static_cast<StudyDialogBase&>(dialog).variant_box()->currentText();
                dialog.reject();
            });
            item->trigger();
            EXPECT_EQ(base, project.rekengrid.cell(column, row::variant_name))
                << item->text().toStdString();
        }
    }
}

} // namespace
} // namespace quarvelix
