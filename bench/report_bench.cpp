// The report of 100 variants: 12 overview pages and 100 per-variant pages with two vector
// charts each, drawn, finished and compressed. `--bewaar MAP` also keeps the report, a
// figure file and a merged report there, with page pictures (PNG at 100 dpi) for a look.
#include "charts/chart_surface.hpp"
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"
#include "reports/figure_files.hpp"
#include "reports/report_assembly.hpp"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

using namespace quarvelix;

// Draws what the chart page draws for one variant: frame, axes with ticks and labels, a
// two-line title, a legend and one series of 1201 samples with a marker every 20 seconds.
class BenchChart final : public ChartSurface {
public:
    ChartSelection selection() const override { return {}; }
    void restore(const ChartSelection&) override {}
    int variant_count() const override { return 100; }
    void set_checked(int entry, bool checked) override {
        if (checked)
            entry_ = entry;
    }
    void uncheck_all() override {}
    void select_quantity(int index) override { quantity_ = index; }
    void undo_zoom() override {}
    void redraw() override {}
    void detach(QSize size) override { size_ = size; }
    void reattach() override { size_ = QSize(1200, 686); }
    void set_title(const QString&) override {}
    QSize chart_size() const override { return size_; }

    void paint(QPainter& painter, const QRectF& target) override {
        painter.save();
        painter.translate(target.topLeft());
        painter.scale(target.width() / size_.width(), target.height() / size_.height());
        const QRectF plot(60, 50, size_.width() - 80, size_.height() - 130);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawRect(QRectF(QPointF(0, 0), QSizeF(size_)));
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(plot);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(13);
        painter.setFont(font);
        for (int i = 0; i <= 10; ++i) {
            const double x = plot.left() + plot.width() * i / 10;
            const double y = plot.bottom() - plot.height() * i / 10;
            painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
            painter.drawLine(QPointF(plot.left() - 4, y), QPointF(plot.left(), y));
            painter.drawText(QPointF(x - 6, plot.bottom() + 18), QString::number(2 * i));
            painter.drawText(QPointF(plot.left() - 40, y + 4),
                             QString::number(quantity_ == 0 ? 1.2 * i : 30.0 * i, 'f', 1));
        }
        painter.drawText(QPointF(plot.center().x() - 50, plot.bottom() + 36),
                         QStringLiteral("Tijd [min] ===>"));
        font.setBold(true);
        font.setPixelSize(15);
        painter.setFont(font);
        painter.drawText(QPointF(plot.center().x() - 120, 20),
                         QStringLiteral("Distributiecentrum"));
        painter.drawText(QPointF(plot.center().x() - 120, 38),
                         QStringLiteral("Brandcompartiment 2"));
        QPainterPath series;
        for (int i = 0; i <= 1200; ++i) {
            const double t = i / 1200.0;
            const double v =
                quantity_ == 0 ? 1 - 0.8 * t * t : std::sqrt(t) * (0.9 + 0.01 * entry_);
            const QPointF point(plot.left() + plot.width() * t, plot.bottom() - plot.height() * v);
            if (i == 0)
                series.moveTo(point);
            else
                series.lineTo(point);
            if (i % 20 == 0)
                painter.fillRect(QRectF(point - QPointF(1.5, 1.5), QSizeF(3, 3)), Qt::red);
        }
        painter.setPen(QPen(Qt::red, 1));
        painter.drawPath(series);
        painter.drawLine(QPointF(20, size_.height() - 25), QPointF(60, size_.height() - 25));
        painter.drawText(QPointF(66, size_.height() - 20),
                         QStringLiteral("Variant %1  ").arg(entry_ + 1));
        painter.restore();
    }

private:
    QSize size_{1200, 686};
    int entry_ = 0;
    int quantity_ = 0;
};

Project hundred_variants() {
    Project project;
    project.state.project_path = QStringLiteral("/data/distributiecentrum.vul");
    project.state.project_name = QStringLiteral("Distributiecentrum");
    project.state.description = QStringLiteral("Brandcompartiment 2");
    project.rekengrid.set_col_count(101);
    for (int c = 1; c <= 100; ++c) {
        StringGrid& grid = project.rekengrid;
        grid.set_cell(c, row::variant_name, QStringLiteral("Variant %1").arg(c));
        grid.set_cell(c, row::hall_area, QString::number(4000 + 100 * (c / 10)));
        grid.set_cell(c, row::hall_perimeter, QStringLiteral("280"));
        grid.set_cell(c, row::hall_height, QString::number(10 + c % 4));
        grid.set_cell(c, row::detection, QStringLiteral("ja"));
        grid.set_cell(c, row::sprinkler, c % 2 ? QStringLiteral("ja") : QStringLiteral("nee"));
        grid.set_cell(c, row::wall_material, QStringLiteral("Beton"));
        grid.set_cell(c, row::fire_location, QStringLiteral("Grote ruimte"));
        grid.set_cell(c, row::growth_time, QStringLiteral("300"));
        grid.set_cell(c, row::power_density, QStringLiteral("500"));
        grid.set_cell(c, row::layer_marker, QStringLiteral("Rooklaag"));
        grid.set_cell(c, row::detection_result, QStringLiteral("04' 12\"  Detectie hal"));
        grid.set_cell(c, row::aset_result, QStringLiteral("07' 00\"    (= 420 s )"));
    }
    return project;
}

QByteArray build(Project& project, BenchChart& chart) {
    RecordingMessages messages;
    ReportParts parts;
    parts.options = {true, true, false};
    parts.chart = &chart;
    return build_report(project, report_header_of(project.state, QStringLiteral("R27c")), parts,
                        messages);
}

void BM_Report100Variants(benchmark::State& state) {
    Project project = hundred_variants();
    BenchChart chart;
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = build(project, chart);
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.constData());
    }
    state.counters["pdf_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Report100Variants)->Unit(benchmark::kMillisecond)->Iterations(3);

void save_png(const QByteArray& pdf, int page, const QString& path) {
    render_pdf_page(pdf, page, 100).save(path);
}

// The three kinds of page, kept for a look.
void keep_examples(const QString& folder) {
    QDir().mkpath(folder);
    Project project = hundred_variants();
    project.state.project_path = QDir(folder).filePath(QStringLiteral("distributiecentrum.vul"));
    BenchChart chart;
    const QByteArray report = build(project, chart);
    QFile out(QDir(folder).filePath(QStringLiteral("rapport100.pdf")));
    if (out.open(QIODevice::WriteOnly))
        out.write(report);
    save_png(report, 0, QDir(folder).filePath(QStringLiteral("overzicht.png")));
    save_png(report, 12, QDir(folder).filePath(QStringLiteral("variantblad.png")));

    RecordingMessages messages;
    const QString figure = write_figure_file(
        chart, report_header_of(project.state, QStringLiteral("R27c")), messages, {}, false);
    ReportParts parts;
    parts.options = {true, false, true};
    parts.figures = read_figure_files({figure}, messages);
    const QByteArray merged = build_report(
        project, report_header_of(project.state, QStringLiteral("R27c")), parts, messages);
    save_png(merged, 12, QDir(folder).filePath(QStringLiteral("figuurblad.png")));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--bewaar")
            keep_examples(QString::fromLocal8Bit(argv[i + 1]));
    int bench_argc = 1;
    benchmark::Initialize(&bench_argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
