// Speed of whole projects: opening and saving a project of 5000 columns, calculating a
// project of 990 variants through the command line (opening included), and telling for 990
// variants whether their results still belong to their inputs (as every save and every
// calculate command does).
#include <benchmark/benchmark.h>

#include "command_line_run.hpp"
#include "files/project_file.hpp"
#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "model/result_identity.hpp"
#include "study_project.hpp"

#include <QTemporaryDir>

namespace {

using namespace quarvelix;
using bench::study;

void BM_OpenAndSave5000Columns(benchmark::State& state) {
    QTemporaryDir dir;
    Project project = study(4990);
    const QString path = dir.filePath(QStringLiteral("groot.vul"));
    save_project_file(project, path);
    for (auto _ : state) {
        Project opened;
        benchmark::DoNotOptimize(open_project_file(opened, path));
        benchmark::DoNotOptimize(save_project_file(opened, path));
    }
}
BENCHMARK(BM_OpenAndSave5000Columns)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Calculate990Variants(benchmark::State& state) {
    QTemporaryDir dir;
    Project project = study(990);
    const QString path = dir.filePath(QStringLiteral("studie.vul"));
    save_project_file(project, path);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::run_quietly({QStringLiteral("--bereken"), path}));
}
BENCHMARK(BM_Calculate990Variants)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ResultsBelongFor990Variants(benchmark::State& state) {
    Project project = study(990);
    for (int c = 1; c < project.rekengrid.col_count(); ++c)
        project.set_result_cell(c, row::aset_result, QStringLiteral("10' 00\"    (= 600 s )"));
    adopt_stored_results(project);
    for (auto _ : state) {
        int belonging = 0;
        for (int c = 1; c < project.rekengrid.col_count(); ++c)
            belonging += results_belong(project, c) ? 1 : 0;
        benchmark::DoNotOptimize(belonging);
    }
}
BENCHMARK(BM_ResultsBelongFor990Variants)->Unit(benchmark::kMillisecond);

} // namespace
