// Speed of the studies: a design search over 0 to 200 m2 of vents in steps of 0.5 m2 and a
// design map of 100 x 100 points through the command line (reading the study and the project
// included), and a series of 150 variants against the same 150 variants typed.
#include <benchmark/benchmark.h>

#include "command_line_run.hpp"
#include "files/project_file.hpp"
#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "model/calculate.hpp"
#include "studies/variant_series.hpp"

#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace quarvelix;

// A vented hall with a fast fire: it needs some 57 m2 of vents for 15 minutes.
Project vented_hall() {
    Project project;
    StringGrid& g = project.rekengrid;
    g.set_col_count(2);
    const std::pair<int, const char*> cells[] = {
        {row::variant_name, "Hal RWA"}, {row::hall_area, "2000"},
        {row::hall_perimeter, "180"},   {row::hall_height, "10"},
        {row::detection, "ja"},         {row::sprinkler, "nee"},
        {row::b_factor, "1296"},        {row::vent_area, "24"},
        {row::inlet_area, "36"},        {row::exhaust_points, "6"},
        {row::fire_floor_level, "0"},   {row::fire_location, "Grote ruimte"},
        {row::growth_time, "75"},       {row::power_density, "500"},
        {row::escape_level, "0"}};
    for (const auto& [r, text] : cells)
        g.set_cell(1, r, QString::fromLatin1(text));
    return project;
}

void BM_DesignSearch0To200(benchmark::State& state) {
    QTemporaryDir dir;
    Project project = vented_hall();
    save_project_file(project, dir.filePath(QStringLiteral("hal.vul")));
    const QString study = dir.filePath(QStringLiteral("zoek.json"));
    QFile file(study);
    file.open(QIODevice::WriteOnly);
    file.write(R"({"project": "hal.vul", "variant": "Hal RWA", "soort": "zoeken",
        "zoeken": {"rij": 12, "van": 0, "tot": 200, "nauwkeurigheid": 0.5,
                   "meeschalen": [{"rij": 13, "factor": 1.5}],
                   "eis": {"grootheid": "blokkade", "minimaal_s": 900}}})");
    file.close();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::run_quietly({QStringLiteral("--studie"), study}));
}
BENCHMARK(BM_DesignSearch0To200)->Unit(benchmark::kMillisecond)->UseRealTime();

// A design map of 100 x 100 points: vent area (with its inlet) against fire load, on all cores
// through the command line, writing kaart.tsv and grens.tsv. Target: under 15 s on 2 cores.
void BM_DesignMap100x100(benchmark::State& state) {
    QTemporaryDir dir;
    Project project = vented_hall();
    save_project_file(project, dir.filePath(QStringLiteral("hal.vul")));
    const QString study = dir.filePath(QStringLiteral("kaart.json"));
    QFile file(study);
    file.open(QIODevice::WriteOnly);
    file.write(R"({"project": "hal.vul", "variant": "Hal RWA", "soort": "kaart",
        "kaart": {"x": {"rij": 12, "van": 1, "tot": 100, "stap": 1},
                  "y": {"rij": 23, "van": 105, "tot": 600, "stap": 5},
                  "meeschalen": [{"rij": 13, "factor": 1.5}],
                  "eis": {"grootheid": "blokkade", "minimaal_s": 900}}})");
    file.close();
    const QString output = dir.filePath(QStringLiteral("uit"));
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::run_quietly(
            {QStringLiteral("--studie"), study, QStringLiteral("--uitvoer"), output}));
}
BENCHMARK(BM_DesignMap100x100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void calculate(Project& project) {
    SeriesStore store;
    RecordingMessages messages;
    mark_all_for_recalculation(project);
    calculate_all_variants(project, store, messages);
}

void BM_Series150(benchmark::State& state) {
    std::vector<double> values;
    for (int i = 0; i < 150; ++i)
        values.push_back(0.5 * i);
    for (auto _ : state) {
        Project project = vented_hall();
        add_series(project, 1, row::vent_area, values, project.state.decimal_separator);
        calculate(project);
    }
}
BENCHMARK(BM_Series150)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Typed150(benchmark::State& state) {
    Project typed = vented_hall();
    typed.rekengrid.set_col_count(152);
    for (int c = 2; c < 152; ++c) {
        for (int r = 1; r < row::layer_marker; ++r)
            typed.rekengrid.set_cell(c, r, typed.rekengrid.cell(1, r));
        typed.rekengrid.set_cell(c, row::variant_name, QStringLiteral("Getypt %1").arg(c));
        typed.rekengrid.set_cell(c, row::vent_area,
                                 value_text(0.5 * (c - 2), typed.state.decimal_separator));
    }
    for (auto _ : state) {
        Project project = typed;
        calculate(project);
    }
}
BENCHMARK(BM_Typed150)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
