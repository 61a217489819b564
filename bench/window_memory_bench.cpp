// The window after "Alle varianten" on 9999 copies of one hall: what it holds resident, and its
// peak while calculating. Target: at most 600 MB, as on the command line.
#include <benchmark/benchmark.h>

#include "demo_hall.hpp"
#include "input/messages.hpp"
#include "resident_memory.hpp"
#include "ui/main_window.hpp"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

using namespace quarvelix;

void BM_WindowMemoryAfterCalculating9999Variants(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("groot.vul"));
    bench::save_demo_hall_copies(path, 9999, false);
    for (auto _ : state) {
        Project project;
        project.state.settings_folder = dir.filePath(QStringLiteral("instellingen"));
        QDir().mkpath(project.state.settings_folder);
        RecordingMessages messages;
        MainWindow window(project, messages);
        window.show();
        window.open_project(path);
        bench::reset_peak_resident();
        window.calculate_all_variants();
        wait_until_calculated(window.document());
        state.counters["piek_MB"] = bench::peak_resident_megabytes();
        state.counters["na_afloop_MB"] = bench::resident_megabytes();
    }
}
BENCHMARK(BM_WindowMemoryAfterCalculating9999Variants)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The recovery file of this window stays out of the user's own state folder.
    const QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
