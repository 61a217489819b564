// Build tool: draws the model against the measured smoke layer of the full-scale hall fire
// tests with the program's own variant chart, and writes the comparison tables.
// Usage: quarvelix_validatie PROJECT.vul REEKSMAP METINGMAP UITMAP
//   REEKSMAP  the reeks_<kolom>.tsv files of `quarvelix --bereken PROJECT.vul --uitvoer`
//   METINGMAP BE2_Case_<n>_layer.csv for the n-th variant of the project
//   UITMAP    receives vtt_proef_<n>.pdf and .png, vergelijking.tsv and vergelijking.md
#include "charts/variant_chart.hpp"
#include "files/project_file.hpp"
#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "input/text_file.hpp"
#include "validation/comparison.hpp"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

using namespace quarvelix;
using namespace quarvelix::validation;

namespace {

// 64 MiB, the limit handed to read_file_bytes for series and measured files alike.
constexpr qint64 max_input_bytes = 64LL * 1024 * 1024;
// One panel of a figure, in chart pixels; the PNG is drawn at twice this resolution.
constexpr int panel_width = 640;
// Two panels are stacked in a figure, which makes it 640 by 680 chart pixels and the PNG 1280 by
// 1360.
constexpr int panel_height = 340;
constexpr int png_scale = 2;
// The tests last about eight minutes; the last measured point is at 8 minutes.
constexpr double shown_minutes = 8.5;

// One named variant with its measurement, filled in by main. Number and column part ways when a
// column without a name is skipped: with names in columns 1 and 3, the second test has number 2,
// column 3 and position 1.
struct Test {
    int number = 0;   // 1, 2, 3: the n-th variant and BE2_Case_<n>
    int column = 0;   // of rekengrid
    int position = 0; // in the variant list of the charts
    QString name;
    QString fire; // the fire's description, row 21
    std::vector<MeasuredPoint> measured;
    std::vector<ComparedPoint> compared;
};

// Prints the message and nothing more; the caller chooses whether to stop and with which exit
// code.
void fail(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

std::optional<QByteArray> read_input(const QString& path) {
    auto bytes = read_file_bytes(path, max_input_bytes);
    if (!bytes)
        fail(QStringLiteral("kan %1 niet lezen").arg(path));
    return bytes;
}

// The chart as the chart page draws it with one variant checked and one quantity, and the
// measured points added as markers without a line.
class Panel {
public:
    // `measured` holds one value per point of test.measured, in the same order, and must not be
    // empty. The plan is drawn first; the styling, markers and axis ranges are then laid over the
    // drawn chart.
    Panel(const Project& project, const SeriesStore& store, const Test& test, QuantityId quantity,
          QVector<double> measured)
        : chart_(plot_, project.state.decimal_separator) {
        const Quantity& shown = quantity_of(quantity);
        ChartPlan plan = plan_variant_chart(project, store, test.position, quantity);
        const TitleLines title = split_title(QStringLiteral("VTT-proef %1: %2 # %3")
                                                 .arg(test.number)
                                                 .arg(shown.caption.toLower(), test.fire));
        plan.title = title.line0 + QLatin1Char('\n') + title.line1;
        chart_.draw(plan);

        QCustomPlot* chart = &plot_;
        chart->setViewport(QRect(0, 0, panel_width, panel_height));
        // A figure for print: smooth lines, and the model as a line without its markers.
        chart->setNotAntialiasedElements(QCP::aeNone);
        chart->setAntialiasedElements(QCP::aeAll);
        // The plan is made for a single variant and quantity, so its first line is the model's; it
        // must hold at least one.
        const DrawnSeries& line = plan.lines.front();
        QCPGraph* model = chart->graph(line.series);
        model->setScatterStyle(QCPScatterStyle::ssNone);
        QPen pen = model->pen();
        pen.setWidthF(2);
        model->setPen(pen);
        model->setName(QStringLiteral("model: ") + line.title);

        // The graphs with index below series_pool_size belong to the chart's own series. Adding
        // until the count is one higher gives the measured points an index of their own, so they
        // do not overwrite a model line.
        while (chart->graphCount() <= series_pool_size)
            chart->addGraph();
        QCPGraph* points = chart->graph(series_pool_size);
        QVector<double> minutes;
        // The time axis is in minutes, the file in seconds: 120 s is drawn at 2.
        for (const MeasuredPoint& m : test.measured)
            minutes.append(m.time_s / 60.0);
        // The last argument tells QCustomPlot that the times are already sorted, so it skips
        // sorting. That holds because read_measured refuses a file whose times do not rise.
        points->setData(minutes, measured, true);
        points->setLineStyle(QCPGraph::lsNone);
        points->setScatterStyle(
            QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::black, 1.5), QBrush(Qt::white), 9));
        points->setName(QStringLiteral("meting (VTT)"));
        points->setVisible(true);

        // Both curves within the shown time, from the quantity's floor as on the page, with
        // room above the highest marker and right of the last one.
        double hi = *std::max_element(measured.begin(), measured.end());
        // Starts from the highest marker and lets the model raise it. Model values after 8.5
        // minutes are passed over, as a later peak outside the picture would only flatten the
        // curves in it.
        for (int i = 0; i < line.points.x.size(); ++i)
            if (line.points.x[i] <= shown_minutes)
                hi = std::max(hi, line.points.y[i]);
        const AxisRange range = value_axis_range(shown.floor, hi);
        // Adds a twentieth of the range at the top: an axis from 0 to 20 runs to 21.
        chart->yAxis->setRange(range.lower, range.upper + 0.05 * (range.upper - range.lower));
        chart->xAxis->setRange(0, shown_minutes);
        chart->axisRect()->setMinimumMargins(QMargins(40, 0, 24, 35));
        // The legend is fitted to the plan's lines; the measured points join it afterwards.
        chart_.fit(QSize(panel_width, panel_height));
        chart->replot(QCustomPlot::rpImmediateRefresh);
        points->addToLegend();
        // Columns are filled first and wrap after two, so the model and the measurement stand side
        // by side; the true also rearranges the entries already there.
        chart->legend->setWrap(2);
        chart->legend->setFillOrder(QCPLegend::foColumnsFirst, true);
    }

    // `top` is in chart pixels. The shift is undone afterwards, so the next panel's position
    // counts from the top of the figure again.
    void draw(QCPPainter& painter, int top) {
        painter.save();
        painter.translate(0, top);
        plot_.toPainter(&painter, panel_width, panel_height);
        painter.restore();
    }

private:
    // Members are constructed in the order of declaration, and chart_ is built on plot_, so plot_
    // must stay first.
    QCustomPlot plot_;
    VariantChart chart_;
};

// The figure takes the panels in turn, each drawn on its own chart.
template <typename Paint>
bool write_figure(const QString& pdf_path, const QString& png_path, const Paint& paint) {
    // `paint` is called once for the PDF and once for the PNG, in the same 640 by 680 coordinates,
    // so it must be able to draw the figure more than once.
    const int height = 2 * panel_height;
    bool ok = true;
    {
        // QSaveFile writes beside the target and replaces it only on commit, so a failed run
        // leaves an earlier figure as it was.
        QSaveFile file(pdf_path);
        ok = file.open(QIODevice::WriteOnly);
        if (ok) {
            QPdfWriter writer(&file);
            writer.setCreator(QStringLiteral("Quarvelix"));
            writer.setTitle(QFileInfo(pdf_path).completeBaseName());
            writer.setResolution(96);
            writer.setPageLayout(
                QPageLayout(QPageSize(QSizeF(panel_width, height), QPageSize::Point, QString(),
                                      QPageSize::ExactMatch),
                            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
            QCPPainter painter(&writer);
            // Keeps the curves as vectors; without the second mode QCustomPlot may paint parts
            // from cached pixmaps, which would blur in print.
            painter.setMode(QCPPainter::pmVectorized);
            painter.setMode(QCPPainter::pmNoCaching);
            // The page is 640 by 680 points, which at 96 dots per inch is about 853 by 907 device
            // pixels. The window maps chart coordinates onto the whole page; without it the figure
            // would fill only three quarters of the width and height.
            painter.setWindow(0, 0, panel_width, height);
            paint(painter);
            ok = painter.end();
        }
        // The painter and the writer are gone by now, so the PDF is complete before the file takes
        // its final name.
        ok = ok && file.commit();
    }
    QImage image(panel_width * png_scale, height * png_scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QCPPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The panels keep their own coordinates and come out at double resolution, with text and
        // line widths scaled along.
        painter.scale(png_scale, png_scale);
        paint(painter);
    }
    QSaveFile png(png_path);
    // The painter has ended with its block, as the image must be finished before it is saved.
    // After a failed PDF the PNG is not written, because the chain stops at the first false.
    ok = ok && png.open(QIODevice::WriteOnly) && image.save(&png, "PNG") && png.commit();
    if (!ok)
        fail(QStringLiteral("kan %1 niet schrijven").arg(pdf_path));
    return ok;
}

QString dutch(double value, int decimals) {
    return format_fixed(value, decimals, QLatin1Char(','));
}

// Differences carry their sign; one that rounds to zero carries none.
QString signed_dutch(double value, int decimals) {
    const QString text = dutch(value, decimals);
    // Compares the printed texts and not the values: 0.004 with two decimals prints as 0,00 and
    // gets no plus, while 0.12 becomes +0,12.
    const bool zero = text == dutch(0.0, decimals);
    return text.startsWith(QLatin1Char('-')) || zero ? text : QStringLiteral("+") + text;
}

// Numbers have a point here, for other programs to read, and a comma in the markdown. Differences
// come from the unrounded values, so they can deviate from the columns beside them: 5.006 against
// 5.004 shows 5.01 and 5.00 with a difference of 0.00.
QByteArray comparison_tsv(const std::vector<Test>& tests) {
    QString text =
        QStringLiteral("proef\ttijd_s\thoogte_meting_m\thoogte_model_m\thoogte_verschil_m"
                       "\tT_meting_C\tT_model_C\tT_verschil_C\n");
    for (const Test& test : tests)
        for (const ComparedPoint& p : test.compared)
            text += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\n")
                        .arg(test.number)
                        .arg(p.time_s)
                        .arg(format_fixed(p.measured_height_m, 2, QLatin1Char('.')),
                             format_fixed(p.model_height_m, 2, QLatin1Char('.')),
                             format_fixed(p.height_difference(), 2, QLatin1Char('.')),
                             format_fixed(p.measured_temperature_c, 1, QLatin1Char('.')),
                             format_fixed(p.model_temperature_c, 1, QLatin1Char('.')),
                             format_fixed(p.temperature_difference(), 1, QLatin1Char('.')));
    return text.toUtf8();
}

QByteArray comparison_markdown(const std::vector<Test>& tests) {
    QString text =
        QStringLiteral("| proef | tijd [s] | hoogte meting [m] | hoogte model [m] | verschil [m] | "
                       "T meting [°C] | T model [°C] | verschil [°C] |\n"
                       "|---|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const Test& test : tests)
        for (const ComparedPoint& p : test.compared)
            text += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 |\n")
                        .arg(test.number)
                        .arg(p.time_s)
                        .arg(dutch(p.measured_height_m, 2), dutch(p.model_height_m, 2),
                             signed_dutch(p.height_difference(), 2),
                             dutch(p.measured_temperature_c, 1), dutch(p.model_temperature_c, 1),
                             signed_dutch(p.temperature_difference(), 1));
    // These bounds are also the defaults of mean_differences, which the rows below use, so the
    // caption and the averages stay in step.
    text +=
        QStringLiteral("\nGemiddeld verschil (model min meting) over %1 tot en met %2 s:\n\n"
                       "| proef | meetpunten | rookvrije hoogte [m] | rooklaagtemperatuur [°C] |\n"
                       "|---|---:|---:|---:|\n")
            .arg(window_from_s)
            .arg(window_to_s);
    for (const Test& test : tests) {
        const MeanDifferences mean = mean_differences(test.compared);
        text += QStringLiteral("| %1 | %2 | %3 | %4 |\n")
                    .arg(test.number)
                    .arg(mean.points)
                    .arg(signed_dutch(mean.height_m, 2), signed_dutch(mean.temperature_c, 1));
    }
    return text.toUtf8();
}

} // namespace

// Reads and compares all tests before it draws anything, so a bad input file stops the run without
// output. Exit codes: 64 for a wrong call, 2 when the project does not open, 1 when an input
// cannot be used or an output cannot be written, and 0 otherwise.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The program name counts as well, so four paths make five.
    if (arguments.size() != 5) {
        fail(QStringLiteral("gebruik: quarvelix_validatie PROJECT.vul REEKSMAP METINGMAP UITMAP"));
        return 64;
    }
    const QDir series_dir(arguments[2]);
    const QDir measured_dir(arguments[3]);
    const QDir out_dir(arguments[4]);

    // Cell texts (the fire's description in the titles) as a Dutch reader expects them.
    Project project(QLatin1Char(','));
    if (!open_project_file(project, arguments[1])) {
        fail(QStringLiteral("Het openen van bestand: %1 is mislukt").arg(arguments[1]));
        return 2;
    }
    SeriesStore store;
    std::vector<Test> tests;
    // The series file goes by grid column, the measured file by the count of named variants: with
    // names in columns 1 and 3, the second test reads reeks_3.tsv and BE2_Case_2_layer.csv.
    for (int c = 1; c < project.rekengrid.col_count(); ++c) {
        const QString name = project.rekengrid.cell(c, row::variant_name).trimmed();
        if (name.isEmpty())
            continue;
        Test test;
        test.number = static_cast<int>(tests.size()) + 1;
        test.column = c;
        test.position = test.number - 1;
        test.name = name;
        test.fire = project.rekengrid.cell(c, row::description).trimmed();
        const QString series_path = series_dir.filePath(QStringLiteral("reeks_%1.tsv").arg(c));
        const QString measured_path =
            measured_dir.filePath(QStringLiteral("BE2_Case_%1_layer.csv").arg(test.number));
        const auto series_bytes = read_input(series_path);
        const auto measured_bytes = read_input(measured_path);
        // Tested after both reads, so one run reports both files when both are unreadable.
        if (!series_bytes || !measured_bytes)
            return 1;
        QString error;
        auto samples = read_series(*series_bytes, &error);
        if (!samples) {
            fail(series_path + QStringLiteral(": ") + error);
            return 1;
        }
        auto measured = read_measured(*measured_bytes, &error);
        if (!measured) {
            fail(measured_path + QStringLiteral(": ") + error);
            return 1;
        }
        test.measured = std::move(*measured);
        // Must come before the samples are moved into the store below.
        test.compared = compare(test.measured, *samples);
        // Taken in a statement of its own: within the call the arguments have no fixed order, and
        // the size could be read after the move.
        const int stored = static_cast<int>(samples->size());
        store.store(project, c, given_run(std::move(*samples), stored));
        tests.push_back(std::move(test));
    }

    bool ok = true;
    for (const Test& test : tests) {
        QVector<double> heights;
        QVector<double> temperatures;
        // Panel pairs these values with the measured times by index, so they are gathered in the
        // order of test.measured.
        for (const MeasuredPoint& m : test.measured) {
            heights.append(m.height_m);
            temperatures.append(m.upper_c);
        }
        const QString base = out_dir.filePath(QStringLiteral("vtt_proef_%1").arg(test.number));
        // The new result stands before the &&, so the figure is still made after an earlier one
        // failed, and `ok` stays false once it has been. The tables below follow the same pattern.
        ok = write_figure(base + QStringLiteral(".pdf"), base + QStringLiteral(".png"),
                          [&](QCPPainter& painter) {
                              // The temporary panel lives to the end of the statement, so its
                              // chart exists while it is being drawn.
                              Panel(project, store, test, QuantityId::smoke_free_height, heights)
                                  .draw(painter, 0);
                              Panel(project, store, test, QuantityId::layer_temperature,
                                    temperatures)
                                  .draw(painter, panel_height);
                          }) &&
             ok;
    }
    ok = write_file_safely(out_dir.filePath(QStringLiteral("vergelijking.tsv")),
                           comparison_tsv(tests)) &&
         ok;
    ok = write_file_safely(out_dir.filePath(QStringLiteral("vergelijking.md")),
                           comparison_markdown(tests)) &&
         ok;
    for (const Test& test : tests) {
        const MeanDifferences mean = mean_differences(test.compared);
        // Signed, with three and two decimals: the same form as the values pinned in the
        // validation test.
        std::printf("proef %d: rookvrije hoogte %+.3f m, rooklaagtemperatuur %+.2f C (%d punten)\n",
                    test.number, mean.height_m, mean.temperature_c, mean.points);
    }
    return ok ? 0 : 1;
}
