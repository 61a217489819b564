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
#include <gtest/gtest.h>
#include <memory>
#include <qcustomplot.h>

namespace quarvelix {
namespace {

class StudyDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        project.state.settings_folder = dir.path();
        const QString path = dir.filePath(QStringLiteral("demo0.vul"));
        QFile::copy(QStringLiteral(QUARVELIX_EXAMPLES_DIR "/demo0.vul"), path);
        window = std::make_unique<MainWindow>(project, messages);
        ASSERT_TRUE(window->open_project(path));
        messages.shown.clear();
    }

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
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&Variantenreeks..."),
                                     QStringLiteral("&Ontwerp zoeken..."),
                                     QStringLiteral("O&nzekerheidsanalyse..."),
                                     QStringLiteral("Ont&werpkaart...")}));
}

TEST_F(StudyDialogs, SeriesGoesIntoTheGridAsOneUndoStep) {
    const StringGrid before = project.rekengrid;
    SeriesDialog dialog(project, messages, 2, window.get());
    EXPECT_EQ(dialog.variant_box()->currentText(), QStringLiteral("RWA 24 m2"));
    EXPECT_EQ(dialog.van_field()->text(), QStringLiteral("24")) << "starts from the base value";
    dialog.van_field()->setText(QStringLiteral("12"));
    dialog.tot_field()->setText(QStringLiteral("13"));
    dialog.stap_field()->setText(QStringLiteral("0,5"));
    dialog.add_clicked();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.shown.join('|').toStdString();
    ASSERT_TRUE(apply_series(window->study_host(), project, messages, dialog.base_column(),
                             *dialog.series()));

    const StringGrid& g = project.rekengrid;
    EXPECT_EQ(g.cell(5, row::variant_name), QStringLiteral("RWA 24 m2 (rij 12: 12)"));
    EXPECT_EQ(g.cell(6, row::variant_name), QStringLiteral("RWA 24 m2 (rij 12: 12,5)"));
    EXPECT_EQ(g.cell(6, row::vent_area), QStringLiteral("12,5"));
    EXPECT_EQ(g.cell(7, row::vent_area), QStringLiteral("13"));
    EXPECT_EQ(g.cell(7, row::inlet_area), before.cell(2, row::inlet_area));
    EXPECT_TRUE(project.state.project_modified);
    const GridModel& model = *window->rekengrid_view()->grid_model();
    EXPECT_EQ(
        model.data(model.index(row::vent_area - 1, 6 - model.first_grid_col()), Qt::DisplayRole)
            .toString(),
        QStringLiteral("12,5"))
        << "the grid shows the new columns";

    ASSERT_TRUE(window->grid_editing()->workbench().undo(GridKind::rekengrid));
    for (int c = 1; c < before.col_count(); ++c)
        for (int r = 0; r < before.row_count(); ++r)
            ASSERT_EQ(project.rekengrid.cell(c, r), before.cell(c, r)) << c << "," << r;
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
    dialog.van_field()->setText(QStringLiteral("0"));
    dialog.tot_field()->setText(QStringLiteral("2000"));
    dialog.stap_field()->setText(QStringLiteral("1"));
    dialog.add_clicked();
    EXPECT_TRUE(messages.shown.last().contains(QStringLiteral("meer dan 1000 waarden")));
    EXPECT_FALSE(dialog.series());
}

TEST_F(StudyDialogs, SeriesStartsOnTheCurrentRowAndFollowsTheChosenRow) {
    SeriesDialog dialog(project, messages, 2, window.get());
    dialog.start_on_row(row::inlet_area);
    EXPECT_EQ(dialog.chosen_row(), row::inlet_area);
    const auto base_value = [&](int row) { return project.rekengrid.cell(2, row).trimmed(); };
    EXPECT_EQ(dialog.van_field()->text(), base_value(row::inlet_area));
    EXPECT_EQ(dialog.tot_field()->text(), base_value(row::inlet_area));
    dialog.row_box()->setCurrentIndex(dialog.row_box()->findData(row::hall_height));
    EXPECT_EQ(dialog.van_field()->text(), base_value(row::hall_height));
    dialog.start_on_row(row::variant_name); // no study row: the choice stays
    EXPECT_EQ(dialog.chosen_row(), row::hall_height);
}

TEST_F(StudyDialogs, StudySavedFromOneDialogOpensInTheOther) {
    const QString file = dir.filePath(QStringLiteral("zoek.json"));
    SearchDialog search(project, messages, 2, window.get());
    EXPECT_TRUE(search.scale_check()->isChecked()) << "inlet scales with the vent area";
    EXPECT_FALSE(search.factor_field()->text().isEmpty());
    search.tot_field()->setText(QStringLiteral("60"));
    search.limit_field()->setText(QStringLiteral("25:00"));
    search.choose_file = [&](bool save, const QString&) { return save ? file : QString(); };
    search.save_study();
    const StudyParse parse = read_study_file(file);
    ASSERT_TRUE(parse.study) << parse.problem.toStdString();
    EXPECT_EQ(parse.study->project, QStringLiteral("demo0.vul"));
    EXPECT_EQ(parse.study->variant, QStringLiteral("RWA 24 m2"));
    EXPECT_EQ(parse.study->zoeken->tot, 60);
    EXPECT_EQ(parse.study->zoeken->eis.limit_s, 1500);
    EXPECT_EQ(parse.study->zoeken->meeschalen.size(), 1U);

    SearchDialog again(project, messages, 1, window.get());
    again.choose_file = [&](bool, const QString&) { return file; };
    again.open_study();
    EXPECT_EQ(again.variant_box()->currentText(), QStringLiteral("RWA 24 m2"));
    EXPECT_EQ(again.tot_field()->text(), QStringLiteral("60"));
    EXPECT_EQ(again.limit_field()->text(), QStringLiteral("25:00"));
    EXPECT_EQ(again.factor_field()->text(), search.factor_field()->text());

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
    dialog.x_van_field()->setText(QStringLiteral("12"));
    dialog.x_tot_field()->setText(QStringLiteral("60"));
    dialog.x_step_field()->setText(QStringLiteral("16"));
    // The fire type of this variant fixes rows 22 and 23: the hall's height varies instead.
    dialog.y_row_box()->setCurrentIndex(dialog.y_row_box()->findData(row::hall_height));
    dialog.y_van_field()->setText(QStringLiteral("6"));
    dialog.y_tot_field()->setText(QStringLiteral("12"));
    dialog.y_step_field()->setText(QStringLiteral("3"));
    dialog.limit_field()->setText(QStringLiteral("20:00"));
    ASSERT_TRUE(dialog.start()) << messages.shown.join('|').toStdString();
    EXPECT_TRUE(dialog.cancel_button()->isEnabled());
    dialog.wait_until_done();
    ASSERT_TRUE(dialog.outcome());
    const MapOutcome& outcome = *dialog.outcome();
    ASSERT_EQ(outcome.points.size(), 12U);

    // The same map as the study computes it apart from the dialog.
    MapStudy map;
    map.x = {row::vent_area, 12, 60, 16};
    map.y = {row::hall_height, 6, 12, 3};
    map.eis = {StudyQuantity::blokkade, true, 1200};
    const VariantRunner runner(project, 2);
    EXPECT_EQ(map_tsv(outcome), map_tsv(design_map(runner, map, QLatin1Char(','))));
    EXPECT_FALSE(dialog.add_button()->isEnabled()) << "no point chosen yet";

    // The tooltip names the point under the mouse; a click chooses it.
    dialog.show();
    MapView* view = dialog.view();
    ASSERT_TRUE(view->point_text);
    EXPECT_TRUE(view->point_text(1, 2).startsWith(QStringLiteral("rij 12 = 28, rij 5 = 12")));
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
              QStringLiteral("RWA 24 m2 (rij 12: 28, rij 5: 12)"));
    EXPECT_EQ(project.rekengrid.cell(5, row::vent_area), QStringLiteral("28"));
    EXPECT_EQ(project.rekengrid.cell(5, row::hall_height), QStringLiteral("12"));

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
    dialog.step_field()->setText(QStringLiteral("0,001"));
    dialog.limit_field()->setText(QStringLiteral("99:00"));
    ASSERT_TRUE(dialog.start());
    dialog.cancel();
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
    EXPECT_FALSE(dialog.start());
    EXPECT_TRUE(messages.shown.last().startsWith(QStringLiteral("De basisvariant heeft fouten")));
}

// Column 1 of demo0.vul has no inlet area: a vent area there fails the checks. Those values are
// shown as "ongeldig" with the reason, so the user does not read them as a result that worsens.
TEST_F(StudyDialogs, ValuesTheChecksRefuseAreShownAsInvalid) {
    SearchDialog dialog(project, messages, 1, window.get());
    dialog.tot_field()->setText(QStringLiteral("20"));
    dialog.step_field()->setText(QStringLiteral("5"));
    ASSERT_TRUE(dialog.start()) << messages.shown.join('|').toStdString();
    dialog.wait_until_done();
    ASSERT_TRUE(dialog.outcome());
    QStringList verdicts;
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
    GridView& grid = *window->rekengrid_view();
    QAction* studie = nullptr;
    for (QAction* menu : window->menuBar()->actions())
        if (menu->text() == QStringLiteral("&Studie"))
            studie = menu;
    ASSERT_NE(studie, nullptr);
    for (const int column : {2, 3}) {
        grid.setCurrentIndex(grid.grid_model()->index_of(column, row::wall_material));
        for (QAction* item : studie->menu()->actions()) {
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
