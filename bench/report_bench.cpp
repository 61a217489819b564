// The report of 100 variants: 12 overview pages and 100 per-variant pages with two vector
// charts each, drawn from their series without a chart page, finished and compressed. `--bewaar
// MAP` also keeps the report, a figure file and a merged report there, with page pictures (PNG at
// 100 dpi) for a look.
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"
#include "model/result_identity.hpp"
#include "model/series_store.hpp"
#include "reports/figure_files.hpp"
#include "reports/report_assembly.hpp"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

using namespace quarvelix;

// A falling smoke layer and a warming one over 1201 seconds, a little different per variant.
Samples variant_series(int column) {
    // Time t runs from 0 to 1 over 1201 samples. Index 1 holds seconds and 2 minutes; 4 is the
    // smoke-free height, falling from 8 to 1.6 m; 5 is the layer temperature, rising from 20
    // degrees to 202 for column 1 and 400 for column 100.
    Samples samples(1201);
    for (int i = 0; i < 1201; ++i) {
        const double t = i / 1200.0;
        engine::Sample& sample = samples[static_cast<std::size_t>(i)];
        sample[1] = i;
        sample[2] = i / 60.0;
        sample[4] = 8 * (1 - 0.8 * t * t);
        sample[5] = 20 + 200 * std::sqrt(t) * (0.9 + 0.01 * column);
    }
    return samples;
}

// Fills inputs and result texts directly, so no engine run is needed. The variants stand in
// columns 1 to 100, hence a column count of 101.
Project hundred_variants() {
    Project project;
    project.state.project_path = QStringLiteral("/data/distributiecentrum.vul");
    project.state.project_name = QStringLiteral("Distributiecentrum");
    project.state.description = QStringLiteral("Brandcompartiment 2");
    project.rekengrid.set_col_count(101);
    for (int c = 1; c <= 100; ++c) {
        StringGrid& grid = project.rekengrid;
        grid.set_cell(c, row::variant_name, QStringLiteral("Variant %1").arg(c));
        // Integer division: columns 1 to 9 get 4000 m2, 10 to 19 get 4100 and column 100 gets
        // 5000. The height cycles through 10 to 13 m.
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

// The series of every variant, as a calculation leaves them.
SeriesStore hundred_series(Project& project) {
    // Seals each column with a fingerprint of its inputs as they are at that moment, so call this
    // after the last change to the cells.
    SeriesStore store;
    for (int c = 1; c <= 100; ++c) {
        store.store(project, c, given_run(variant_series(c), 1201));
        seal_results(project, c, input_fingerprint(project, c));
    }
    return store;
}

// The report gets a pointer to the store, not a copy, so the store has to outlive the build_report
// call. The messages are collected and dropped.
QByteArray build(Project& project, const SeriesStore& store) {
    RecordingMessages messages;
    ReportParts parts;
    parts.options = {true, true, false};
    parts.series = &store;
    return build_report(project, report_header_of(project.state, QStringLiteral("R27c")), parts,
                        messages);
}

void BM_Report100Variants(benchmark::State& state) {
    // Project and series are made before the loop, so the timing covers the report alone.
    Project project = hundred_variants();
    const SeriesStore store = hundred_series(project);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = build(project, store);
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.constData());
    }
    // The size of the last report built, in units of 1024 x 1024 bytes.
    state.counters["pdf_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Report100Variants)->Unit(benchmark::kMillisecond)->Iterations(3);

// Pages count from 0: page 0 is the first overview page and page 12, after the 12 overview pages,
// the first variant page.
void save_png(const QByteArray& pdf, int page, const QString& path) {
    render_pdf_page(pdf, page, 100).save(path);
}

// The three kinds of page, kept for a look.
void keep_examples(const QString& folder) {
    QDir().mkpath(folder);
    Project project = hundred_variants();
    // Replaces the /data path from hundred_variants before any header is made from this state.
    project.state.project_path = QDir(folder).filePath(QStringLiteral("distributiecentrum.vul"));
    const SeriesStore store = hundred_series(project);
    const QByteArray report = build(project, store);
    QFile out(QDir(folder).filePath(QStringLiteral("rapport100.pdf")));
    // If the file cannot be opened, the report is not kept, but the pictures below still come from
    // the copy in memory.
    if (out.open(QIODevice::WriteOnly))
        out.write(report);
    save_png(report, 0, QDir(folder).filePath(QStringLiteral("overzicht.png")));
    save_png(report, 12, QDir(folder).filePath(QStringLiteral("variantblad.png")));

    RecordingMessages messages;
    const ChartPicture chart{plan_variant_chart(project, store, 0, QuantityId::smoke_free_height),
                             {1200, 686},
                             project.state.decimal_separator};
    // The figure goes through a real file: it is written here, and the name that comes back is
    // what read_figure_files opens for the merged report.
    const QString figure = write_figure_file(
        chart, report_header_of(project.state, QStringLiteral("R27c")), messages, {}, false);
    ReportParts parts;
    // Unlike in build, the second option is off and the third on, and the parts carry figures
    // instead of series.
    parts.options = {true, false, true};
    parts.figures = read_figure_files({figure}, messages);
    const QByteArray merged = build_report(
        project, report_header_of(project.state, QStringLiteral("R27c")), parts, messages);
    // Again the first page after the overview, now from the report with the figure.
    save_png(merged, 12, QDir(folder).filePath(QStringLiteral("figuurblad.png")));
}

} // namespace

int main(int argc, char** argv) {
    // Offscreen whatever the environment says, and set before the QApplication, which reads it
    // when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Stops one short of the end so that argv[i + 1] is a real folder argument; a closing --bewaar
    // without a folder is ignored.
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--bewaar")
            keep_examples(QString::fromLocal8Bit(argv[i + 1]));
    // The benchmark library is shown the program name alone, so it does not trip over --bewaar;
    // its own options on the command line are not read either.
    int bench_argc = 1;
    benchmark::Initialize(&bench_argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
