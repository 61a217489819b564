// Big projects through the command line, each against its target:
// - the resident memory of "--bereken" on 9999 copies of one hall: at most 600 MB at its peak;
// - the time of "--bereken" on 990 variants of one hall against an uncertainty study of 990
//   samples of the same hall, which costs the engine the same: at most 1.1 times as long.
#include <benchmark/benchmark.h>

#include "command_line_run.hpp"
#include "demo_hall.hpp"
#include "resident_memory.hpp"

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

using namespace quarvelix;

// An uncertainty study of the hall's power density over the range the 990 variants take.
constexpr const char* study_990 = R"({"project": "hal.vul", "variant": "RWA 24 m2 1",
    "soort": "onzekerheid",
    "onzekerheid": {"monsters": 990, "zaad": 6068,
                    "invoer": [{"rij": 23, "verdeling": "uniform", "min": 250, "max": 500}],
                    "eis": {"grootheid": "blokkade", "minimaal_s": 900}}})";

void BM_PeakMemoryOf9999Variants(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("groot.vul"));
    bench::save_demo_hall_copies(path, 9999, false);
    for (auto _ : state) {
        bench::reset_peak_resident();
        benchmark::DoNotOptimize(bench::run_quietly({QStringLiteral("--bereken"), path}));
        state.counters["piek_MB"] = bench::peak_resident_megabytes();
        state.counters["na_afloop_MB"] = bench::resident_megabytes();
    }
}
BENCHMARK(BM_PeakMemoryOf9999Variants)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

struct HallAndStudy {
    QTemporaryDir dir;
    QString project = dir.filePath(QStringLiteral("varianten.vul"));
    QString study = dir.filePath(QStringLiteral("studie.json"));

    HallAndStudy() {
        bench::save_demo_hall_copies(project, 990, true);
        bench::save_demo_hall_copies(dir.filePath(QStringLiteral("hal.vul")), 1, false);
        bench::write_text(study, study_990);
    }
};

void BM_Calculate990VariantsOfOneHall(benchmark::State& state) {
    const HallAndStudy files;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::run_quietly({QStringLiteral("--bereken"), files.project}));
}
BENCHMARK(BM_Calculate990VariantsOfOneHall)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Study990SamplesOfOneHall(benchmark::State& state) {
    const HallAndStudy files;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::run_quietly({QStringLiteral("--studie"), files.study}));
}
BENCHMARK(BM_Study990SamplesOfOneHall)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both in turn, so that a busy machine slows them alike: "verhouding" is the figure to hold.
void BM_Calculate990AgainstStudy990(benchmark::State& state) {
    const HallAndStudy files;
    double plain_ms = 0;
    double study_ms = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(bench::run_quietly({QStringLiteral("--bereken"), files.project}));
        plain_ms += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        benchmark::DoNotOptimize(bench::run_quietly({QStringLiteral("--studie"), files.study}));
        study_ms += static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
    state.counters["verhouding"] = study_ms > 0 ? plain_ms / study_ms : 0;
}
BENCHMARK(BM_Calculate990AgainstStudy990)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace
