// "Studie" > "Onzekerheidsanalyse...": a small study run offscreen, its charts and its file.
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "model/project_fixture.hpp"
#include "reports/pdf_file.hpp"
#include "reports/report_assembly.hpp"
#include "ui/uncertainty_dialog.hpp"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <qcustomplot.h>
#include <utility>

namespace quarvelix {
namespace {

// Drives the uncertainty dialog as a user would: fill in a study, start it, wait for it, then read
// the charts, tables, labels and buttons. The fixture gives each test a fresh temporary folder,
// project and message recorder, which the dialogs inside one test share. What the dialog tells or
// asks the user lands in messages.shown, so tests read an empty list as success and clear it
// before counting again. Results may be read only after start() and wait_until_done(), and
// outcome() is empty after a cancel or after opening another study. Files are picked through
// replaceable callbacks, so no file dialog has to be answered.
class UncertaintyDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing is written to a
        // path built on a folder that could not be made.
        ASSERT_TRUE(dir.isValid());
        project.state.project_path = dir.filePath(QStringLiteral("hal.vul"));
        // Number 1 is the variant the dialogs below are constructed with. Its vent area of 12 is
        // also the mean of the normal distribution that fill() puts on that row.
        testing::set_variant(project, 1, QStringLiteral("Hal RWA"),
                             {{row::vent_area, QStringLiteral("12")},
                              {row::inlet_area, QStringLiteral("18")},
                              {row::exhaust_points, QStringLiteral("6")}});
    }

    // Enters one valid study with three different distributions. Parameters go by position: min,
    // mode, max, mean, sd. A blank holds the place of one the distribution does not use, and
    // trailing ones may be left out. The inputs are added to what the dialog already has, so
    // calling this twice on one dialog would list the same rows twice, which start() refuses.
    void fill(UncertaintyDialog& dialog, int samples) const {
        dialog.add_input(row::growth_time, Distribution::driehoek,
                         {QStringLiteral("75"), QStringLiteral("150"), QStringLiteral("600")});
        dialog.add_input(row::power_density, Distribution::uniform,
                         {QStringLiteral("250"), QString(), QStringLiteral("500")});
        // By position this is min 1, no mode, no max, mean 12 and sd 3.
        dialog.add_input(
            row::vent_area, Distribution::normaal,
            {QStringLiteral("1"), QString(), QString(), QStringLiteral("12"), QStringLiteral("3")});
        dialog.samples_field()->setText(QString::number(samples));
        dialog.seed_field()->setText(QStringLiteral("6068"));
        // This is the limit the histogram marks with its "eis " line. The text must come back
        // unchanged from a saved study.
        dialog.limit_field()->setText(QStringLiteral("15:00"));
    }

    QTemporaryDir dir;
    Project project;
    RecordingMessages messages;
};

TEST_F(UncertaintyDialogTest, RunsAStudyAndShowsOddsTableAndBands) {
    UncertaintyDialog dialog(project, messages, 1);
    dialog.resize(1000, 860);
    fill(dialog, 24);
    // start() returns while the study is still to be waited for, which lets the next two lines
    // check the buttons in their running state. When it refuses, the reason is in the recorded
    // messages, hence the joined text.
    ASSERT_TRUE(dialog.start()) << messages.shown.join('\n').toStdString();
    EXPECT_FALSE(dialog.start_button()->isEnabled());
    EXPECT_TRUE(dialog.cancel_button()->isEnabled());
    dialog.wait_until_done();
    // Fatal on purpose: the lines below dereference the outcome.
    ASSERT_TRUE(dialog.outcome());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('\n').toStdString();
    EXPECT_EQ(dialog.outcome()->records.size(), 24U);
    // The bar counts samples, not percents: 24 samples end at 24.
    EXPECT_EQ(dialog.progress_bar()->value(), 24);
    EXPECT_TRUE(dialog.odds_label()->text().startsWith(QStringLiteral("De eis wordt gehaald in ")))
        << dialog.odds_label()->text().toStdString();
    EXPECT_TRUE(dialog.odds_label()->text().contains(QStringLiteral("van de 24 geldige monsters")));
    // The cell has an item only when there are results; after a cancelled run the same cell is a
    // nullptr.
    EXPECT_EQ(dialog.percentile_table()->item(1, 0)->text(), QStringLiteral("24"));
    EXPECT_FALSE(dialog.percentile_table()->item(1, 4)->text().isEmpty());

    // Bands: p95 filled down to p5, the median between them, over the 30 minutes.
    for (QCustomPlot* plot : {dialog.height_plot(), dialog.temperature_plot()}) {
        // Fatal because graphs 0, 1 and 2 are dereferenced below, and QCustomPlot returns a null
        // pointer for an index that does not exist. The order is p95, p5, median.
        ASSERT_EQ(plot->graphCount(), 3);
        EXPECT_EQ(plot->graph(0)->channelFillGraph(), plot->graph(1));
        // data() hands out a shared pointer by value. The reference stays valid after that
        // temporary is gone because the graph itself keeps the container alive.
        const auto& p95 = *plot->graph(0)->data();
        const auto& p5 = *plot->graph(1)->data();
        const auto& p50 = *plot->graph(2)->data();
        ASSERT_GT(p50.size(), 1000);
        // A stride of 97 keeps the check short yet spread over the whole time: more than 1000
        // points give at least 11 comparisons (0, 97, ... 970). Points are compared by index, so
        // the three graphs must share one time grid.
        for (int i = 0; i < p50.size(); i += 97) {
            EXPECT_LE(p5.at(i)->value, p50.at(i)->value);
            EXPECT_LE(p50.at(i)->value, p95.at(i)->value);
        }
        EXPECT_NEAR(p50.at(p50.size() - 1)->key, 30.0, 1.0);
    }
    // Samples without a blockage are a bar of their own, never a time.
    const auto without_blockage =
        std::count_if(dialog.outcome()->records.begin(), dialog.outcome()->records.end(),
                      [](const uncertainty::SampleRecord& r) {
                          return r.valid && !r.times[StudyQuantity::blokkade].reached();
                      });
    // Graphs are plottables too in QCustomPlot, so the limit line would be counted along with the
    // bars; the cast keeps only the bar charts.
    const auto bars = [&] {
        int count = 0;
        for (int i = 0; i < dialog.histogram_plot()->plottableCount(); ++i)
            count += qobject_cast<QCPBars*>(dialog.histogram_plot()->plottable(i)) ? 1 : 0;
        return count;
    };
    // With for example 3 of the 24 samples never blocked, the plot holds the bars of the times
    // plus the separate bar, so 2. When every valid sample is blocked there is only 1.
    EXPECT_EQ(bars(), without_blockage > 0 ? 2 : 1);
    EXPECT_EQ(dialog.tornado_plot()->plottableCount(), 1);
    // The limit line is recognised by the start of its name; each comparison adds 0 or 1.
    const auto limit_lines = [&] {
        int lines = 0;
        for (int i = 0; i < dialog.histogram_plot()->graphCount(); ++i)
            lines += dialog.histogram_plot()->graph(i)->name().startsWith(QStringLiteral("eis "));
        return lines;
    };
    // The requirement is on the blockage: its line only on the blockage's histogram.
    EXPECT_EQ(limit_lines(), 1);
    // The item is looked up by its stored enum value, so the order and wording of the choices do
    // not matter. The count that follows runs without an event loop in between, so the histogram
    // must be redrawn within the change signal itself.
    dialog.chart_quantity_box()->setCurrentIndex(
        dialog.chart_quantity_box()->findData(static_cast<int>(StudyQuantity::ontdekken)));
    EXPECT_EQ(limit_lines(), 0);
    // Choosing another quantity for the chart must not move the requirement, which has its own
    // box.
    EXPECT_EQ(dialog.quantity_box()->currentData().toInt(),
              static_cast<int>(StudyQuantity::blokkade));
    EXPECT_TRUE(dialog.start_button()->isEnabled());

    // "Rapport (pdf)...": the first page with the table and histogram, then the bands, then
    // the tornado.
    EXPECT_TRUE(dialog.report_button()->isEnabled());
    const QString pdf = dir.filePath(QStringLiteral("onzekerheid.pdf"));
    dialog.choose_report = [&](const QString&) { return pdf; };
    dialog.write_report();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('\n').toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(pdf_page_count(bytes), 3);
    // Pages are numbered from 0, so this is the second one, with the bands.
    const QImage page = render_pdf_page(bytes, 1, 60);
    EXPECT_GT(page.width(), page.height()); // landscape

    // Saves pictures of the report pages and the chart tabs for viewing by eye, only when the
    // variable names a folder. QImage and QPixmap do not create that folder, and a failed save
    // does not fail the test.
    if (const QByteArray shot = qgetenv("QUARVELIX_SCREENSHOT_DIR"); !shot.isEmpty()) {
        for (int p = 0; p < 3; ++p)
            render_pdf_page(bytes, p, 100)
                .save(QString::fromLocal8Bit(shot) + QStringLiteral("/rapport_%1.png").arg(p));
        for (int tab = 0; tab < dialog.chart_tabs()->count(); ++tab) {
            dialog.chart_tabs()->setCurrentIndex(tab);
            dialog.grab().save(QString::fromLocal8Bit(shot) +
                               QStringLiteral("/onzekerheid_%1.png").arg(tab));
        }
    }
}

TEST_F(UncertaintyDialogTest, CancelLeavesNoResults) {
    // The first, completed run is needed: without earlier results the checks after the cancel
    // would prove nothing about clearing them.
    UncertaintyDialog dialog(project, messages, 1);
    fill(dialog, 4);
    ASSERT_TRUE(dialog.start());
    dialog.wait_until_done();
    ASSERT_TRUE(dialog.outcome());
    // Large enough that the study should still be running when cancel() follows directly; a
    // handful of samples could be done before it.
    dialog.samples_field()->setText(QStringLiteral("5000"));
    ASSERT_TRUE(dialog.start());
    dialog.cancel();
    // The wait is needed after a cancel as well: the checks below describe the state once the run
    // has really ended.
    dialog.wait_until_done();
    EXPECT_FALSE(dialog.outcome());
    // Nothing of the earlier run stays on screen.
    EXPECT_EQ(dialog.percentile_table()->item(1, 0), nullptr);
    EXPECT_EQ(dialog.histogram_plot()->plottableCount(), 0);
    EXPECT_EQ(dialog.tornado_plot()->plottableCount(), 0);
    // Back to 0, not left at the 4 of the completed run.
    EXPECT_EQ(dialog.progress_bar()->value(), 0);
    EXPECT_FALSE(dialog.report_button()->isEnabled());
    EXPECT_TRUE(dialog.odds_label()->text().startsWith(QStringLiteral("Geannuleerd")));
    EXPECT_TRUE(dialog.start_button()->isEnabled());
}

TEST_F(UncertaintyDialogTest, BadFieldsAreRefusedWithAMessage) {
    struct Case {
        int samples;
        QStringList parameters; // of a uniform input on row 22
        QString message;
    };
    // One fault per case: too few samples, a min of 600 above a max of 75, and a min that is not a
    // number. The last shows that the unreadable field is reported by name and row.
    const Case cases[] = {
        {1,
         {QStringLiteral("75"), QString(), QStringLiteral("600")},
         QStringLiteral("Het aantal monsters moet een geheel getal van 2 tot en met 100000 zijn "
                        "(nu 1)")},
        {10,
         {QStringLiteral("600"), QString(), QStringLiteral("75")},
         QStringLiteral("is groter dan")},
        {10,
         {QStringLiteral("abc"), QString(), QStringLiteral("75")},
         QStringLiteral("'abc' is geen geldige getalwaarde (min van rij 22)")},
    };
    for (const Case& c : cases) {
        // The recorder belongs to the fixture and outlives the dialog of each round. Without
        // clearing, the second case would find 2 messages where 1 is expected.
        messages.shown.clear();
        UncertaintyDialog dialog(project, messages, 1);
        dialog.add_input(row::growth_time, Distribution::uniform, c.parameters);
        dialog.samples_field()->setText(QString::number(c.samples));
        EXPECT_FALSE(dialog.start());
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown.first().contains(c.message))
            << messages.shown.first().toStdString();
    }
    messages.shown.clear();
    UncertaintyDialog twice(project, messages, 1);
    // fill() already has an input on the vent area. Adding a second one is accepted; it is start()
    // that refuses the doubled row.
    fill(twice, 10);
    twice.add_input(row::vent_area, Distribution::uniform,
                    {QStringLiteral("1"), QString(), QStringLiteral("2")});
    EXPECT_FALSE(twice.start());
    // value(0) gives an empty string when there is no message, so the check fails normally instead
    // of reading past the end of the list.
    EXPECT_TRUE(messages.shown.value(0).contains(QStringLiteral("meer dan een keer")));
}

TEST_F(UncertaintyDialogTest, SavedStudyOpensIntoTheSameFields) {
    const QString file = dir.filePath(QStringLiteral("studie.json"));
    UncertaintyDialog first(project, messages, 1);
    fill(first, 300);
    // The flag tells whether a path to save to or to open is wanted. Only the direction this test
    // expects gets the file.
    first.choose_file = [&](bool save, const QString&) { return save ? file : QString(); };
    first.save_study();
    ASSERT_TRUE(messages.shown.isEmpty()) << messages.shown.join('\n').toStdString();

    UncertaintyDialog second(project, messages, 1);
    second.choose_file = [&](bool save, const QString&) { return save ? QString() : file; };
    second.open_study();
    ASSERT_TRUE(messages.shown.isEmpty()) << messages.shown.join('\n').toStdString();
    const QTableWidget* a = first.input_table();
    const QTableWidget* b = second.input_table();
    ASSERT_EQ(b->rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        // These two columns hold combo boxes as cell widgets, not items, so they are compared
        // apart from the value columns.
        for (const int c : {UncertaintyDialog::row_column, UncertaintyDialog::distribution_column})
            EXPECT_EQ(static_cast<QComboBox*>(b->cellWidget(r, c))->currentText(),
                      static_cast<QComboBox*>(a->cellWidget(r, c))->currentText());
        for (int c = UncertaintyDialog::min_column; c < UncertaintyDialog::column_count; ++c) {
            // A cell without an item counts as blank, so a parameter the distribution does not use
            // compares equal whether its item is missing or empty.
            const auto text = [&](const QTableWidget* t) {
                return t->item(r, c) ? t->item(r, c)->text() : QString();
            };
            EXPECT_EQ(text(b), text(a)) << r << " " << c;
        }
    }
    EXPECT_EQ(second.samples_field()->text(), QStringLiteral("300"));
    EXPECT_EQ(second.seed_field()->text(), QStringLiteral("6068"));
    EXPECT_EQ(second.limit_field()->text(), QStringLiteral("15:00"));
}

TEST_F(UncertaintyDialogTest, AStudyOpenedAfterARunTakesTheResultsAndTheReportAway) {
    const QString file = dir.filePath(QStringLiteral("ander.json"));
    // Writes a valid study file with 7 samples, to be opened over the finished 4-sample run below.
    UncertaintyDialog other(project, messages, 1);
    fill(other, 7);
    other.choose_file = [&](bool save, const QString&) { return save ? file : QString(); };
    other.save_study();

    UncertaintyDialog dialog(project, messages, 1);
    fill(dialog, 4);
    ASSERT_TRUE(dialog.start());
    dialog.wait_until_done();
    ASSERT_TRUE(dialog.report_button()->isEnabled());
    dialog.choose_file = [&](bool save, const QString&) { return save ? QString() : file; };
    dialog.open_study();
    ASSERT_TRUE(messages.shown.isEmpty()) << messages.shown.join('\n').toStdString();
    EXPECT_FALSE(dialog.outcome());
    EXPECT_FALSE(dialog.report_button()->isEnabled());
    EXPECT_EQ(dialog.percentile_table()->item(0, 0), nullptr);

    // An input typed after a run: the report waits for the next run.
    ASSERT_TRUE(dialog.start());
    dialog.wait_until_done();
    ASSERT_TRUE(dialog.report_button()->isEnabled());
    // Setting the item text sends the same change signal as typing. A min of 100 is still below
    // the mode of 150, so the button goes off because the input changed, not because it is wrong.
    dialog.input_table()->item(0, UncertaintyDialog::min_column)->setText(QStringLiteral("100"));
    EXPECT_FALSE(dialog.report_button()->isEnabled());
}

} // namespace
} // namespace quarvelix

namespace quarvelix {
namespace {

TEST_F(UncertaintyDialogTest, OnlyTheDistributionsOwnParametersCanBeTyped) {
    UncertaintyDialog dialog(project, messages, 1);
    // A uniform distribution uses only min and max, so of these four the 150 (mode) and the 20
    // (mean) must be dropped, not kept in a locked cell.
    dialog.add_input(
        row::growth_time, Distribution::uniform,
        {QStringLiteral("75"), QStringLiteral("150"), QStringLiteral("300"), QStringLiteral("20")});
    const QTableWidget* table = dialog.input_table();
    // Reads the flags at each call, so the same check works again after the distribution has
    // changed.
    const auto editable = [&](int column) {
        return (table->item(0, column)->flags() & Qt::ItemIsEditable) != 0;
    };
    EXPECT_TRUE(editable(UncertaintyDialog::min_column));
    EXPECT_FALSE(editable(UncertaintyDialog::mode_column));
    EXPECT_FALSE(editable(UncertaintyDialog::mean_column));
    EXPECT_TRUE(table->item(0, UncertaintyDialog::mode_column)->text().isEmpty());
    EXPECT_TRUE(table->item(0, UncertaintyDialog::mean_column)->text().isEmpty());
    auto* kinds =
        static_cast<QComboBox*>(table->cellWidget(0, UncertaintyDialog::distribution_column));
    // Changing the choice in code sends the same signal as a user's choice. Mean and sd must open
    // up; the mode stays locked, since a normal distribution has none.
    kinds->setCurrentIndex(kinds->findData(static_cast<int>(Distribution::normaal)));
    EXPECT_TRUE(editable(UncertaintyDialog::mean_column));
    EXPECT_TRUE(editable(UncertaintyDialog::sd_column));
    EXPECT_FALSE(editable(UncertaintyDialog::mode_column));
}

// Closing keeps the results for the next opening, so it asks nothing; only a study that still
// runs is stopped, after a question.
TEST_F(UncertaintyDialogTest, ClosingKeepsTheResultsAndAsksOnlyWhileRunning) {
    UncertaintyDialog dialog(project, messages, 1);
    dialog.show();
    fill(dialog, 4);
    ASSERT_TRUE(dialog.start());
    dialog.wait_until_done();
    // reject() is the path QDialog takes for Escape and for closing the window. It hides the
    // dialog but does not destroy it, so the results can still be read.
    dialog.reject();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.outcome());
    EXPECT_TRUE(dialog.report_button()->isEnabled());

    dialog.show();
    // Enough samples that the study should still be running when reject() is called.
    dialog.samples_field()->setText(QStringLiteral("2000"));
    ASSERT_TRUE(dialog.start());
    // The recorder gives this answer to the next question, so it must be set before reject().
    messages.yes_no_answer = false;
    dialog.reject();
    // The earlier close added nothing, so the one entry is the question itself, which is recorded
    // like a message.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first(), QStringLiteral("De studie rekent nog. Stoppen en sluiten?"));
    EXPECT_TRUE(dialog.isVisible()) << "answered no: it runs on";
    messages.yes_no_answer = true;
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    // The window is gone but the run may still be winding down; its outcome is read only after it
    // has ended.
    dialog.wait_until_done();
    EXPECT_FALSE(dialog.outcome()) << "stopped: no half results";
}

// Tab goes from value to value of the inputs, never into a row or distribution choice where
// typed digits would pick another row; Shift+Tab goes back.
TEST_F(UncertaintyDialogTest, TabMovesFromValueToValue) {
    UncertaintyDialog dialog(project, messages, 1);
    dialog.add_input(row::growth_time, Distribution::uniform,
                     {QStringLiteral("75"), QString(), QStringLiteral("300")});
    dialog.add_input(row::power_density, Distribution::driehoek,
                     {QStringLiteral("250"), QStringLiteral("300"), QStringLiteral("500")});
    dialog.show();
    QTableWidget* table = dialog.input_table();
    table->setFocus();
    table->setCurrentCell(0, UncertaintyDialog::min_column);
    const auto cell = [&] { return std::pair{table->currentRow(), table->currentColumn()}; };
    // Row 0 is uniform, so Tab skips its mode and goes from min to max. From there it passes the
    // locked mean and sd and the two combo boxes of row 1. Row 1 is a triangle, so its mode is a
    // stop too.
    const std::pair<int, int> expected[] = {{0, UncertaintyDialog::max_column},
                                            {1, UncertaintyDialog::min_column},
                                            {1, UncertaintyDialog::mode_column},
                                            {1, UncertaintyDialog::max_column}};
    for (const auto& next : expected) {
        QTest::keyClick(table, Qt::Key_Tab);
        EXPECT_EQ(cell(), next);
    }
    // Qt delivers Shift+Tab as Key_Backtab.
    QTest::keyClick(table, Qt::Key_Backtab);
    // The cast makes this a pair of ints, the type cell() returns.
    EXPECT_EQ(cell(), std::pair(1, static_cast<int>(UncertaintyDialog::mode_column)));
    QTest::keyClicks(table, QStringLiteral("300"));
    auto* rows = static_cast<QComboBox*>(table->cellWidget(1, UncertaintyDialog::row_column));
    EXPECT_EQ(rows->currentData().toInt(), row::power_density) << "typing never picks a row";
}

// Tests the search behind the Tab key without a dialog. It walks in reading order, row after row,
// starting beside the given cell, which itself need not hold a value. At either end it returns
// nothing instead of wrapping round.
TEST(NextValueCell, SkipsWhatIsNoValueAndStopsAtTheEnds) {
    // 2 rows x 4 columns; values at (0,1), (0,3) and (1,2).
    const auto is_value = [](int row, int column) {
        return (row == 0 && (column == 1 || column == 3)) || (row == 1 && column == 2);
    };
    struct Case {
        InputCell from;
        bool forward;
        std::optional<std::pair<int, int>> to;
    };
    // From (0,3) forward, row 0 is used up, (1,0) and (1,1) hold no value and (1,2) is the answer.
    // From (1,2) forward only (1,3) is left, so there is none. The start (-1,-1), Qt's way of
    // saying there is no current cell, gives the first value going forward and the last going
    // back.
    const Case cases[] = {
        {{0, 1}, true, std::pair(0, 3)},   {{0, 3}, true, std::pair(1, 2)},
        {{1, 2}, true, std::nullopt},      {{1, 2}, false, std::pair(0, 3)},
        {{0, 1}, false, std::nullopt},     {{0, 0}, true, std::pair(0, 1)},
        {{-1, -1}, true, std::pair(0, 1)}, {{-1, -1}, false, std::pair(1, 2)},
    };
    for (const Case& c : cases) {
        const std::optional<InputCell> to = next_value_cell(c.from, c.forward, 2, 4, is_value);
        // Fatal when only one side has a value, so that c.to below is dereferenced only when it is
        // set.
        ASSERT_EQ(to.has_value(), c.to.has_value()) << c.from.row << "," << c.from.column;
        if (to) {
            EXPECT_EQ(std::pair(to->row, to->column), *c.to) << c.from.row << "," << c.from.column;
        }
    }
}

// Nothing is drawn over the "Basisvariant" label, and the value columns hold a value.
TEST_F(UncertaintyDialogTest, LabelsAreClearAndValuesFit) {
    UncertaintyDialog dialog(project, messages, 1);
    dialog.resize(1000, 860);
    dialog.add_input(row::growth_time, Distribution::uniform, {});
    // Needed before measuring: showing the dialog lays out its widgets, and until then its
    // children do not count as visible.
    dialog.show();
    QLabel* label = nullptr;
    for (QLabel* candidate : dialog.findChildren<QLabel*>())
        if (candidate->text() == QStringLiteral("Basisvariant"))
            label = candidate;
    ASSERT_NE(label, nullptr);
    // Translated to the dialog's coordinates. The loop below takes direct children only, whose
    // pos() is already in those coordinates, so the rectangles can be compared.
    const QRect label_area(label->mapTo(&dialog, QPoint()), label->size());
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == label || !child->isVisible())
            continue;
        EXPECT_FALSE(QRect(child->pos(), child->size()).intersects(label_area))
            << child->metaObject()->className() << " over the label";
    }
    const QTableWidget* table = dialog.input_table();
    // A long value with sign, five digits and three decimals, measured in the table's own font so
    // the check holds for whatever font the platform offers.
    const int value_width = table->fontMetrics().horizontalAdvance(QStringLiteral("-12345,678"));
    for (const int column : {UncertaintyDialog::min_column, UncertaintyDialog::mode_column,
                             UncertaintyDialog::max_column, UncertaintyDialog::mean_column,
                             UncertaintyDialog::sd_column})
        EXPECT_GT(table->columnWidth(column), value_width) << column;
}

// The study varies rows the fire type fills: the dialog says once what its variants drop.
TEST_F(UncertaintyDialogTest, SaysOnceWhatTheFireTypeOfTheBaseLoses) {
    // Set on the base variant before the dialog is constructed on it.
    project.rekengrid.set_cell(1, row::fire_type, QStringLiteral("Winkel"));
    UncertaintyDialog dialog(project, messages, 1);
    dialog.add_input(row::vent_area, Distribution::uniform, {});
    // The vent area is not filled by the fire type, so the note stays away. isHidden() is used
    // because this dialog is never shown: isVisible() would be false whatever the note's own
    // state.
    EXPECT_TRUE(dialog.choice_note()->isHidden());
    dialog.add_input(row::growth_time, Distribution::uniform, {});
    // The second affected row extends the one note: the text names rows 22 and 23 together instead
    // of repeating itself.
    dialog.add_input(row::power_density, Distribution::uniform, {});
    EXPECT_FALSE(dialog.choice_note()->isHidden());
    EXPECT_EQ(dialog.choice_note()->text(),
              QStringLiteral("Rij 22 en 23 variëren: de varianten van deze studie hebben geen "
                             "brandtype en omschrijving (rij 20 en 21 leeg), zodat de waarden "
                             "van de studie gelden."));
}

} // namespace
} // namespace quarvelix
