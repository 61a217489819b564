// The chart page driven as the user and the report pages drive it, offscreen.
#include "charts/chart_page.hpp"

#include "chart_fixture.hpp"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace quarvelix {
namespace {

using testing::constant_samples;
using testing::name_columns;
using testing::samples;
using testing::store_full;

// Drives a real ChartPage over a project and store that the test fills itself. The two callbacks
// of the page are replaced by counters, so a test sees whether a calculation or the error list was
// asked for without either taking place.
class ChartPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed size keeps the layout of the chart, and with it the pixel positions used by the
        // tests, the same for each test.
        page.resize(1000, 650);
        // Stands in for a calculation that finishes at once: it counts the call and runs the
        // follow-up directly. The follow-up may be empty, and calling an empty std::function would
        // throw.
        page.calculate = [this](std::function<void()> then) {
            ++calculated;
            if (then)
                then();
        };
        page.show_error_list = [this] { ++error_lists; };
    }

    // Named variants with constant series (value = column number) in every slot.
    void variants(const QStringList& names) {
        name_columns(project, names);
        for (int c = 1; c <= names.size(); ++c) {
            store_full(store, project, c, constant_samples(c));
            // Marks the column as calculated, which storing a series through the fixture does not
            // do by itself. Without it the page would see variants that still need a run.
            project.variant_calculated[static_cast<std::size_t>(c)] = 1;
        }
        // Comes last, because the list of the page is built from the names in the grid.
        page.update_checkboxen();
    }

    // Entries are list positions from 0, so entry 0 is column 1 when no column is left unnamed.
    // The marks are cleared first, so afterwards exactly the given entries are ticked and
    // check({}) leaves none.
    void check(std::initializer_list<int> entries) {
        page.uncheck_all();
        for (const int entry : entries)
            page.set_checked(entry, true);
    }

    // Draws and lays the chart out now, so pixels and axis values agree.
    void draw() {
        page.draw_checked_variants();
        page.chart()->replot(QCustomPlot::rpImmediateRefresh);
    }

    // Reads the marks from the variant list behind the page, not from the check boxes. Tests that
    // care about both look at the items of variantbox() as well.
    std::vector<bool> marks() const {
        std::vector<bool> result;
        for (const VariantEntry& entry : page.variant_list())
            result.push_back(entry.checked);
        return result;
    }

    QCPRange value_range() const { return page.chart()->yAxis->range(); }

    // The page is given the three objects above it, so they are declared first: members are built
    // in this order and destroyed in reverse, which lets the page go before what it was given.
    Project project;
    SeriesStore store;
    RecordingMessages messages;
    ChartPage page{project, store, messages};
    int calculated = 0;
    int error_lists = 0;
};

TEST_F(ChartPageTest, PanelHoldsTheQuantitiesAndTheCommandsOfThePage) {
    // The box offers the whole quantity table, with index 0 selected at the start. No variant has
    // been set up and nothing drawn, so the chart has no graphs yet. The next test finds the full
    // pool after its first draw.
    ASSERT_EQ(page.quantity_box()->count(), 11);
    EXPECT_EQ(page.quantity_box()->currentText(), QStringLiteral("Rookvrije laag"));
    EXPECT_EQ(page.quantity_box()->itemText(10), QStringLiteral("Pluim temperatuur"));
    EXPECT_TRUE(page.print_button()->isEnabled());
    EXPECT_EQ(page.print_button()->text(), QStringLiteral("Grafiek naar pdf"));
    EXPECT_TRUE(page.open_pdf_box()->isChecked());
    EXPECT_EQ(page.filter_box()->placeholderText(),
              QStringLiteral("filter(s) op variantnaam; filters scheiden met spaties"));
    EXPECT_EQ(page.chart()->graphCount(), 0) << "prepared without series";
}

TEST_F(ChartPageTest, DrawsEachCheckedVariantOnItsSeriesWithItsLegendEntry) {
    variants({"A", "B", "C"});
    check({0, 2});
    draw();
    QCustomPlot* chart = page.chart();
    ASSERT_EQ(chart->graphCount(), series_pool_size);
    // Graph numbers are line numbers and these start at 1, so graph 0 stays hidden. Entry 2 is the
    // second ticked one and lands on graph 2. Graph 3 exists in the pool but has no line to show.
    EXPECT_FALSE(chart->graph(0)->visible());
    EXPECT_EQ(chart->graph(1)->name(), QStringLiteral("A  "));
    EXPECT_EQ(chart->graph(2)->name(), QStringLiteral("C  "));
    EXPECT_EQ(chart->graph(2)->data()->size(), 61);
    EXPECT_DOUBLE_EQ(chart->graph(2)->data()->at(0)->value, 3.0);
    EXPECT_FALSE(chart->graph(3)->visible());
    EXPECT_EQ(chart->legend->itemCount(), 2);
    // The colour goes with the list position of C, which is 2, and not with its place among the
    // drawn lines.
    EXPECT_EQ(chart->graph(2)->pen().color(), QColor(0x00, 0x80, 0x00)) << "position 2 is green";
    EXPECT_EQ(chart->xAxis->label(), QStringLiteral("Tijd [min] ===>"));
    EXPECT_EQ(chart->yAxis->label(), QStringLiteral("Rookvrije laag [m] ==>"));
    // The drawn points end at 1200 s, which is 20 minutes. The values are 1 and 3 and the floor is
    // 0, so the value axis is that of 0 to 3 with its margin.
    EXPECT_DOUBLE_EQ(chart->xAxis->range().upper, 20.0);
    const AxisRange expected = value_axis_range(0, 3);
    EXPECT_DOUBLE_EQ(value_range().lower, expected.lower);
    EXPECT_DOUBLE_EQ(value_range().upper, expected.upper);

    // With nothing ticked the graphs of the earlier draw have to be hidden and the legend emptied,
    // otherwise the old curves would stay on the chart.
    check({});
    draw();
    EXPECT_EQ(chart->legend->itemCount(), 0);
    EXPECT_FALSE(chart->graph(1)->visible());
}

TEST_F(ChartPageTest, ALongLegendGivesWayToTheLines) {
    QStringList names;
    // 149 names fill the chart exactly to its limit, so each variant is drawn and just the legend
    // has to give in.
    for (int i = 0; i < 149; ++i)
        names.append(QStringLiteral("Variant %1").arg(i));
    variants(names);
    page.show();
    page.check_all_variants();
    page.chart()->replot(QCustomPlot::rpImmediateRefresh);
    QCustomPlot* chart = page.chart();
    // The plan keeps all 149 lines while the legend shows a part of them. The plot area has to
    // keep more than half of the chart's height.
    EXPECT_EQ(page.plan().lines.size(), 149u);
    EXPECT_GT(chart->legend->itemCount(), 0);
    EXPECT_LT(chart->legend->itemCount(), 149);
    EXPECT_GT(chart->axisRect()->height(), chart->height() / 2);

    page.uncheck_all_variants();
    page.set_checked(5, true);
    page.draw_checked_variants();
    // Shortening the legend must not last: with a single line drawn, its entry is back.
    EXPECT_EQ(chart->legend->itemCount(), 1);
}

TEST_F(ChartPageTest, ZoomIsKeptAcrossARedrawAndUndoneByQuantityAndReset) {
    variants({"A", "B"});
    check({0, 1});
    page.show();
    draw();
    const QRect plot = page.chart()->axisRect()->rect();
    // The rectangle is in pixels of the chart. From the centre to the bottom right corner it
    // covers a quarter of the plot, so both axes shrink to about half their range.
    page.zoom_to(QRect(plot.center(), plot.bottomRight()));
    ASSERT_TRUE(page.zoomed());
    const QCPRange zoomed = value_range();
    EXPECT_LT(zoomed.size(), value_axis_range(0, 2).upper - value_axis_range(0, 2).lower);

    draw();
    EXPECT_EQ(value_range(), zoomed) << "a redraw keeps the zoom";

    // Another quantity has another value range, so the old zoom is dropped. The values are 1 and 2
    // and the floor is 20: the range is 1 to 20, and its margin is 19 x 0.015 = 0.285.
    page.quantity_box()->setCurrentIndex(1);
    EXPECT_FALSE(page.zoomed());
    EXPECT_DOUBLE_EQ(value_range().lower, value_axis_range(1, 20).lower)
        << "Rooklaag temperatuur from 1 up to its floor of 20";

    page.zoom_to(QRect(plot.center(), plot.bottomRight()));
    page.findChild<QPushButton*>(QStringLiteral("reset_zoom_button"))->click();
    EXPECT_FALSE(page.zoomed());
    EXPECT_DOUBLE_EQ(value_range().upper, value_axis_range(1, 20).upper);

    // A rectangle of one pixel would blow the axes up to almost nothing, so it is ignored and the
    // full range stays.
    page.zoom_to(QRect(plot.center(), QSize(1, 1)));
    EXPECT_FALSE(page.zoomed()) << "a click is no zoom rectangle";
}

TEST_F(ChartPageTest, DraggingARectangleWithTheMouseZoomsAndAClickFocusesTheList) {
    variants({"A", "B"});
    check({0, 1});
    page.show();
    page.activateWindow();
    // A widget has focus only in an active window, so without this wait the last expectation could
    // fail whatever the page does.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    draw();
    QCustomPlot* chart = page.chart();
    // Sends the mouse events straight to the chart. The left button is the one that causes the
    // event, while `buttons` is the set held down afterwards, hence empty at the release.
    const auto send = [chart](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), chart->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(chart, &event);
    };
    // Converts axis values to pixels, which works only after the draw above has laid out the axes.
    // Pixel rows count downwards, so the higher value 1.8 is the top edge of the rectangle.
    const QPoint from(static_cast<int>(chart->xAxis->coordToPixel(5)),
                      static_cast<int>(chart->yAxis->coordToPixel(1.8)));
    const QPoint to(static_cast<int>(chart->xAxis->coordToPixel(10)),
                    static_cast<int>(chart->yAxis->coordToPixel(1.2)));
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    ASSERT_TRUE(page.zoomed());
    // Whole pixels cannot hit 5 and 1.8 exactly, so a small tolerance is allowed. After the
    // release the keyboard focus is on the variant list.
    EXPECT_NEAR(chart->xAxis->range().lower, 5, 0.05);
    EXPECT_NEAR(chart->yAxis->range().upper, 1.8, 0.01);
    EXPECT_TRUE(page.variantbox()->hasFocus());
}

TEST_F(ChartPageTest, CheckMarksStayWithTheirPositionsAcrossARecalculation) {
    variants({"A", "B", "C"});
    check({0, 2});
    // Plays a calculation that renames a column while it runs and then updates and draws the page
    // itself. Its follow-up is not used. The rename shows that marks are kept by position: matched
    // by name, they would be lost for a renamed variant.
    page.calculate = [this](const std::function<void()>&) {
        ++calculated;
        project.rekengrid.set_cell(2, 1, QStringLiteral("B nieuw"));
        page.update_checkboxen();
        page.draw_checked_variants();
    };
    page.calculate_and_redraw();
    EXPECT_EQ(calculated, 1);
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(page.variantbox()->item(1)->text(), QStringLiteral("B nieuw"));
    // The check box in the list has to agree with the mark kept behind it.
    EXPECT_EQ(page.variantbox()->item(2)->checkState(), Qt::Checked);
}

TEST_F(ChartPageTest, MakeChartOnAnEmptyListChecksEveryVariant) {
    // Names the columns without updating the page, so its list is still empty when the command
    // starts. The command has to fill the list and tick it. No results are stored, yet both
    // variants get a line in the plan.
    name_columns(project, {"A", "B"});
    page.calculate_and_redraw();
    EXPECT_EQ(calculated, 1);
    EXPECT_EQ(marks(), (std::vector<bool>{true, true}));
    EXPECT_EQ(page.plan().lines.size(), 2u);
}

TEST_F(ChartPageTest, InputErrorsWithEveryVariantCalculatedShowTheErrorListOnly) {
    variants({"A"});
    project.rekengrid.set_col_count(5); // empty columns are no variants
    // Columns 2 to 4 have no name, so the one named variant being calculated is enough to count as
    // complete. Both ways in, the command and showing the page, then open the error list without
    // calculating, which makes two calls.
    project.errors.input_errors = true;
    page.calculate_and_redraw();
    page.on_page_shown();
    EXPECT_EQ(calculated, 0);
    EXPECT_EQ(error_lists, 2);
    EXPECT_EQ(project.state.status,
              QStringLiteral("Fouten in de invoer: grafiek is niet \"Up-to-Date\"!"));
    // The page was refused, so this does not count as the first showing and a later one can still
    // tick the variants.
    EXPECT_FALSE(page.chart_shown_once);

    // With a variant still to calculate the command runs and reports the errors itself.
    project.variant_calculated[1] = 0;
    page.on_page_shown();
    EXPECT_EQ(calculated, 1);
    EXPECT_EQ(error_lists, 2);
    EXPECT_EQ(project.state.status, QString());
}

TEST_F(ChartPageTest, FirstShowTicksTheVariantsLaterShowsKeepTheMarks) {
    variants({"A", "B", "C"});
    page.on_page_shown();
    EXPECT_TRUE(page.chart_shown_once);
    EXPECT_EQ(marks(), (std::vector<bool>{true, true, true}));
    page.set_checked(1, false);
    page.on_page_shown();
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, true}));
    // Showing the page asks for a calculation each time, even with the variants marked as
    // calculated. The ticks are set at the first showing alone, so B stays unticked afterwards.
    EXPECT_EQ(calculated, 2);
}

// What is ticked is drawn: the filter, "Alle varianten" and a click all stop at the lines the
// chart draws, and say so.
TEST_F(ChartPageTest, TickingStopsAtTheDrawnLinesAndTellsTheUser) {
    const QString too_many = QStringLiteral("aantal lijnen overschreden; beperk selectie verder");
    QStringList names;
    // 152 variants called "hal" and one "kantoor", so a filter on "h" matches three more than the
    // 149 lines a chart draws.
    for (int i = 0; i < 152; ++i)
        names.append(QStringLiteral("hal %1").arg(i));
    names.append(QStringLiteral("kantoor"));
    variants(names);
    QTest::keyClicks(page.filter_box(), QStringLiteral("h"));
    EXPECT_EQ(messages.shown, QStringList{too_many});
    const std::vector<bool> filtered = marks();
    EXPECT_EQ(std::count(filtered.begin(), filtered.end(), true), 149);
    EXPECT_EQ(page.plan().lines.size(), 149u) << "every ticked variant is drawn";

    // The messages pile up, so they are cleared before each step that compares them with a list of
    // one.
    messages.shown.clear();
    // Sets the text in one go and follows it with a single key release in place of typing. Two
    // words have to match, in either case: "hal" and "15" together leave four variants, well under
    // the limit, so no message appears.
    page.filter_box()->setText(QStringLiteral("HAL 15"));
    QTest::keyRelease(page.filter_box(), Qt::Key_5);
    EXPECT_TRUE(messages.shown.isEmpty());
    const std::vector<bool> after = marks();
    EXPECT_EQ(std::count(after.begin(), after.end(), true), 4) << "15, 115, 150 and 151";
    EXPECT_TRUE(after[115]);
    EXPECT_FALSE(after[152]);

    // The button empties the filter as well, as a filter text next to a fully ticked list would
    // not describe it. Positions 0 to 148 are now ticked.
    page.findChild<QPushButton*>(QStringLiteral("check_all_button"))->click();
    EXPECT_TRUE(page.filter_box()->text().isEmpty());
    EXPECT_EQ(messages.shown, QStringList{too_many});
    const std::vector<bool> all = marks();
    EXPECT_EQ(std::count(all.begin(), all.end(), true), 149);
    EXPECT_EQ(page.plan().lines.size(), 149u);

    messages.shown.clear();
    // The limit is already reached, so the click is refused: the box springs back and the message
    // appears. Leaving the box ticked would show a variant as drawn that is not.
    page.variantbox()->item(150)->setCheckState(Qt::Checked);
    EXPECT_EQ(messages.shown, QStringList{too_many});
    EXPECT_EQ(page.variantbox()->item(150)->checkState(), Qt::Unchecked) << "as it is drawn";
    EXPECT_FALSE(marks()[150]);
    // Brings the count to 148, so that ticking position 150 makes it 149 again, which is allowed.
    // The limit looks at the number of ticks and not at the position.
    page.variantbox()->item(0)->setCheckState(Qt::Unchecked);
    page.variantbox()->item(150)->setCheckState(Qt::Checked);
    EXPECT_TRUE(marks()[150]) << "room again after one is unticked";

    page.findChild<QPushButton*>(QStringLiteral("uncheck_all_button"))->click();
    const std::vector<bool> none = marks();
    EXPECT_EQ(std::count(none.begin(), none.end(), true), 0);
    EXPECT_TRUE(page.plan().lines.empty());
}

TEST_F(ChartPageTest, TogglingACheckMarkRedraws) {
    variants({"A", "B"});
    check({});
    page.draw_checked_variants();
    // Changes the box itself, as a click does, and does not call draw afterwards. The new plan can
    // therefore come only from the page reacting to the change. Item 1 is column 2.
    page.variantbox()->item(1)->setCheckState(Qt::Checked);
    ASSERT_EQ(page.plan().lines.size(), 1u);
    EXPECT_EQ(page.plan().lines[0].column, 2);
}

TEST_F(ChartPageTest, HoverOverAPointShowsItsReadoutAndLeavingRemovesIt) {
    variants({"Hal A"});
    check({0});
    page.show();
    draw();
    QCustomPlot* chart = page.chart();
    // 5 minutes is 300 s, a multiple of 20, so a drawn point lies exactly there. It is in the left
    // half of the chart, so the box opens to the right.
    const QPoint near(static_cast<int>(chart->xAxis->coordToPixel(5.0)),
                      static_cast<int>(chart->yAxis->coordToPixel(1.0)));
    page.show_readout_at(near);
    const std::optional<Readout>& readout = page.chart()->readout();
    ASSERT_TRUE(readout.has_value());
    EXPECT_EQ(readout->lines[0].text, QStringLiteral("Variant  : Hal A     "));
    EXPECT_EQ(readout->lines[1].text, QStringLiteral("Tijd       : 05' 00\"  "));
    EXPECT_EQ(readout->lines[2].text, QStringLiteral("Waarde : 01,00    "));
    EXPECT_EQ(readout->box.left(), near.x() + 5);

    // 19 minutes is 1140 s, again a drawn point, but in the right half, so the box starts 145
    // pixels to the left of the cursor.
    const QPoint right(static_cast<int>(chart->xAxis->coordToPixel(19.0)), near.y());
    page.show_readout_at(right);
    ASSERT_TRUE(page.chart()->readout().has_value());
    EXPECT_EQ(page.chart()->readout()->box.left(), right.x() - 145);

    // 200 pixels lower no point is near, and the readout shown before has to go instead of staying
    // behind.
    page.show_readout_at(near + QPoint(0, 200));
    EXPECT_FALSE(page.chart()->readout().has_value());
}

TEST_F(ChartPageTest, TitleBoxSetsTheFirstTwoTitleLines) {
    page.set_title_text(QStringLiteral("Hal  #  variant"));
    // The title is one text element in the top cell of the plot layout. The two lines are joined
    // by a line break, with the blanks around the hash kept. A title without a hash gets no break.
    auto* title = qobject_cast<QCPTextElement*>(page.chart()->plotLayout()->element(0, 0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Hal  \n  variant"));
    page.title_box()->setCurrentText(QStringLiteral("alleen"));
    EXPECT_EQ(title->text(), QStringLiteral("alleen"));

    // Added in the order b, a, b and listed as a, b, b: the list is sorted and keeps duplicates.
    // Adding must not change the text that is being shown.
    for (const char* used : {"b", "a", "b"})
        page.add_title_to_list(QString::fromUtf8(used));
    QStringList list;
    for (int i = 0; i < page.title_box()->count(); ++i)
        list.append(page.title_box()->itemText(i));
    EXPECT_EQ(list, (QStringList{"a", "b", "b"}));
    EXPECT_EQ(page.title_box()->currentText(), QStringLiteral("alleen"));
}

TEST_F(ChartPageTest, TheQuantityIsTheBoxEntryAndATypedTextDrawsZerosUnderItsOwnWording) {
    variants({"A"});
    check({0});
    struct Case {
        const char* text;
        QuantityId quantity;
        const char* axis_title;
    };
    // Only the exact text of an entry selects its quantity. Another case or one trailing blank
    // already makes it a typed text, which draws zeros and is used unchanged as the axis title.
    // Neighbouring rows differ in text, so each one is a real change of the box.
    const Case cases[] = {
        {"Rooklaag temperatuur", QuantityId::layer_temperature, "Rooklaag temperatuur [\"C] ==>"},
        {"==", QuantityId::zeros, "=="},
        {"rookvrije laag", QuantityId::zeros, "rookvrije laag"},
        {"Rookvrije laag ", QuantityId::zeros, "Rookvrije laag "},
        {"Temperatuur", QuantityId::zeros, "Temperatuur"},
        {"Pluim temperatuur", QuantityId::plume_temperature, "Pluim temperatuur [\"C] ==>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        page.quantity_box()->setCurrentText(QString::fromUtf8(c.text));
        EXPECT_EQ(page.quantity(), c.quantity);
        EXPECT_EQ(page.plan().quantity, c.quantity) << "the change redraws";
        EXPECT_EQ(page.chart()->yAxis->label(), QString::fromUtf8(c.axis_title));
        const ChartPoints& points = page.plan().lines.at(0).points;
        // The stored value is 1 in the slots the fixture fills, so a first point of 0 can come
        // only from the zeros quantity.
        EXPECT_EQ(points.y.front() == 0, c.quantity == QuantityId::zeros);
    }
}

TEST_F(ChartPageTest, AxisNumbersUseTheSeparatorOfTheGridAndTheReadout) {
    name_columns(project, {QStringLiteral("A")});
    // A ramp that reaches 1.5 x 1200 / 1800 = 1.0 at the end of the drawn time. The axis is short
    // enough to need decimals in its labels. With whole numbers alone the separator would not show
    // up.
    store_full(store, project, 1, samples(1801, [](int i, int) { return 1.5 * i / 1800; }));
    project.variant_calculated[1] = 1;
    page.update_checkboxen();
    check({0});
    draw();
    const QVector<QString> labels = page.chart()->yAxis->tickVectorLabels();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QString& label) {
        return label.contains(QLatin1Char(','));
    })) << labels.join(QLatin1Char(' ')).toStdString();
    for (const QString& label : labels)
        EXPECT_FALSE(label.contains(QLatin1Char('.'))) << label.toStdString();
}

// What the page shows and the picture of it painted without the page, both through the
// component's vector recording, pixel by pixel.
QImage painted(const std::function<void(QPainter&, const QRectF&)>& paint, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Without this fill, places that nothing is painted on
    // could differ between two images that were painted alike.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

TEST_F(ChartPageTest, ThePictureAsShownHasThePixelsOfThePagesChart) {
    QStringList names;
    for (int i = 0; i < 12; ++i)
        names.append(QStringLiteral("Variant %1").arg(i));
    variants(names);
    page.show();
    page.set_title_text(QStringLiteral("Hal  #  brand bij de ingang"));
    check({0, 3, 4, 11});
    // Draws first, so that the page's chart and the picture taken from it rest on the same state.
    // Both are painted at the same size, because another size would change the layout and rule out
    // an exact comparison.
    const auto compare = [&](const char* what) {
        SCOPED_TRACE(what);
        draw();
        const QSize size = page.chart()->size();
        const ChartPicture picture = page.picture_as_shown();
        EXPECT_EQ(picture.pixels, size);
        EXPECT_EQ(picture.plan.title, QStringLiteral("Hal  \n  brand bij de ingang"));
        const QImage shown =
            painted([&](QPainter& painter,
                        const QRectF& target) { paint_plot(*page.chart(), size, painter, target); },
                    size);
        const QImage headless =
            painted([&](QPainter& painter,
                        const QRectF& target) { paint_chart_picture(picture, painter, target); },
                    size);
        EXPECT_TRUE(shown == headless);
    };
    compare("as drawn");
    page.quantity_box()->setCurrentText(QStringLiteral("Brandvermogen"));
    compare("another quantity");
    // The zoom is part of what the page shows, so the picture has to carry it along. The draw
    // inside `compare` keeps it.
    page.zoom_to(QRect(QPoint(200, 100), QPoint(500, 300)));
    ASSERT_TRUE(page.zoomed());
    compare("zoomed");
}

TEST_F(ChartPageTest, SavesPngAndPdfAndReportsAFailedSaveWithItsPath) {
    variants({"A"});
    check({0});
    draw();
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("grafiek.png"));
    // The extension in capitals must still select the PDF format, which the first bytes of the
    // file confirm below.
    const QString pdf = dir.filePath(QStringLiteral("grafiek.PDF"));
    ASSERT_TRUE(page.save_chart(png));
    ASSERT_TRUE(page.save_chart(pdf));
    QFile png_file(png);
    ASSERT_TRUE(png_file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(png_file.readAll().startsWith("\x89PNG"));
    QFile pdf_file(pdf);
    ASSERT_TRUE(pdf_file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf_file.readAll().startsWith("%PDF"));
    EXPECT_TRUE(messages.shown.isEmpty());

    page.copy_chart();
    // The copied image has the size of the chart on the page, pixel for pixel.
    EXPECT_EQ(QApplication::clipboard()->image().size(), page.chart()->size());

    // The folders in this path do not exist, so the file cannot be created. The save has to return
    // false, name the full path in its message and leave no file behind.
    const QString missing = dir.filePath(QStringLiteral("geen/map/grafiek.png"));
    EXPECT_FALSE(page.save_chart(missing));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("Het opslaan van grafiek: ") + missing +
                                          QStringLiteral(" is mislukt")});
    EXPECT_FALSE(QFile::exists(missing));
}

} // namespace
} // namespace quarvelix
