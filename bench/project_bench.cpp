// Speed of whole projects: opening and saving a project of 5000 columns, and calculating a
// project of 990 variants through the command line (opening included).
#include <benchmark/benchmark.h>

#include "app/command_line.hpp"
#include "files/project_file.hpp"
#include "input/catalogue.hpp"
#include "input/numbers.hpp"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

using namespace quarvelix;

// Variants that differ in hall size, exhaust and sprinklers, as a real comparison study does.
Project study(int variants) {
    Project project;
    project.rekengrid.set_col_count(variants + 1);
    for (int c = 1; c <= variants; ++c) {
        StringGrid& g = project.rekengrid;
        const int kind = c % 4;
        g.set_cell(c, row::variant_name, QStringLiteral("Variant %1").arg(c));
        g.set_cell(c, row::hall_area, QString::number(1000 + 10 * c));
        g.set_cell(c, row::hall_perimeter, QStringLiteral("200"));
        g.set_cell(c, row::hall_height, QString::number(8 + c % 7));
        g.set_cell(c, row::detection, QStringLiteral("ja"));
        g.set_cell(c, row::sprinkler, kind == 3 ? QStringLiteral("ja") : QStringLiteral("nee"));
        g.set_cell(c, row::b_factor, QStringLiteral("1296"));
        g.set_cell(c, row::slope_from, kind == 2 ? QStringLiteral("6") : QString());
        if (kind == 1 || kind == 2) {
            g.set_cell(c, row::vent_area, QStringLiteral("12"));
            g.set_cell(c, row::inlet_area, QStringLiteral("18"));
            g.set_cell(c, row::exhaust_points, QStringLiteral("6"));
        }
        g.set_cell(c, row::fire_location, QStringLiteral("Grote ruimte"));
        g.set_cell(c, row::growth_time, kind == 0 ? QStringLiteral("150") : QStringLiteral("300"));
        g.set_cell(c, row::power_density, QStringLiteral("500"));
        if (kind == 3) {
            g.set_cell(c, row::rti, QStringLiteral("50"));
            g.set_cell(c, row::activation_temp, QStringLiteral("68"));
        }
    }
    return project;
}

void BM_OpenAndSave5000Columns(benchmark::State& state) {
    QTemporaryDir dir;
    Project project = study(4990);
    const QString path = dir.filePath(QStringLiteral("groot.vul"));
    opslaanbestand(project, path);
    for (auto _ : state) {
        Project opened;
        benchmark::DoNotOptimize(open_bestand(opened, path));
        benchmark::DoNotOptimize(opslaanbestand(opened, path));
    }
}
BENCHMARK(BM_OpenAndSave5000Columns)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Calculate990Variants(benchmark::State& state) {
    QTemporaryDir dir;
    Project project = study(990);
    const QString path = dir.filePath(QStringLiteral("studie.vul"));
    opslaanbestand(project, path);
    for (auto _ : state) {
        QString out;
        QString err;
        QTextStream out_stream(&out);
        QTextStream err_stream(&err);
        benchmark::DoNotOptimize(
            run_command_line({QStringLiteral("--bereken"), path}, out_stream, err_stream));
    }
}
BENCHMARK(BM_Calculate990Variants)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    set_decimal_separator(QLatin1Char(','));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
