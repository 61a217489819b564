// Cost of the uncertainty study around the evaluations: the bands and statistics of 10,000
// samples with series of engine length, the same study on the engine itself and through the
// whole model-backed path (cells written, read, checked and calculated as a typed column), and
// the merge of 8 parts of a 100,000-sample study, and a study of evacuation data alone on one
// engine run. Peak memory is the process's resident peak (run
// one benchmark per process, --benchmark_filter, for a figure of that benchmark alone).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <sys/resource.h>

#include "engine/engine.hpp"
#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "studies/study_runner.hpp"
#include "studies/uncertainty/uncertainty.hpp"
#include "studies/uncertainty_samples.hpp"

namespace {

using namespace quarvelix;
using namespace quarvelix::uncertainty;
using quarvelix::uncertainty::UncertaintyResults;

// The order of invoer fixes the order of the values an evaluator receives: v[0] is row 22 (growth
// time), v[1] row 23 (power density in kW/m2) and v[2] row 12 (vent area). fake_hall, engine_hall
// and the row list given to SampleEvaluator rely on it, so change them together.
UncertaintyPlan vented_hall_plan(int samples) {
    UncertaintyPlan plan;
    plan.study.monsters = samples;
    plan.study.zaad = 6068;
    plan.study.invoer = {triangular_input(22, 75, 150, 300), uniform_input(23, 250, 500),
                         normal_input(12, 24, 2, 0.0)};
    // Asks for a blokkade of at least 900 s.
    plan.study.eis = {StudyQuantity::blokkade, true, 900};
    return plan;
}

// Series of engine length whose spread over the samples is that of a real hall: the layer
// descends from 12 m and warms towards a value set by the fire.
SampleOutcome fake_hall(const std::vector<double>& v) {
    // Cheap formulas stand in for the engine. For v = {150, 375, 24} detection comes at 75 s,
    // blockage at 450 + 375 - 240 = 585 s and aset is the 510 s between them. The formulas divide
    // by v[0] and v[2], so neither may be zero.
    SampleOutcome outcome;
    outcome.valid = true;
    const int detection = static_cast<int>(std::lround(v[0] / 2));
    const int blockage = static_cast<int>(std::lround(3 * v[0] + v[1] - 10 * v[2]));
    outcome.times[StudyQuantity::ontdekken] = EventTime::at(detection);
    outcome.times[StudyQuantity::blokkade] = EventTime::at(blockage);
    outcome.times[StudyQuantity::aset] = EventTime::at(blockage - detection);
    outcome.smoke_free_height_m.resize(engine::kFullSamples);
    outcome.layer_temperature_c.resize(engine::kFullSamples);
    for (std::size_t k = 0; k < outcome.smoke_free_height_m.size(); ++k) {
        const double t = static_cast<double>(k);
        // Starts at 12 m and sinks towards 2 m; with v[0] = 150 it is at about 5.7 m after 300 s.
        outcome.smoke_free_height_m[k] = 2.0 + 10.0 * std::exp(-t * t / (v[0] * v[0] * 4.0));
        // The final rise is 0.4 times the power density at 24 m2 of vents, and less with more
        // vents: 375 gives 20 + 150 = 170 degrees in the end, and 48 m2 would halve that rise.
        outcome.layer_temperature_c[k] =
            20.0 + v[1] * 0.4 * (1.0 - std::exp(-t / v[0])) * 24.0 / v[2];
    }
    return outcome;
}

// Growth time, power density and vent area are not set here, as engine_hall fills them in for each
// sample.
engine::Scenario vented_hall() {
    engine::Scenario s;
    s.hall_area = 1000.0;
    s.hall_perimeter = 130.0;
    s.hall_height = 12.0;
    s.b_factor = 1296.0;
    s.inlet_area = 36.0;
    s.exhaust_points = 4;
    s.exhaust_control = "altijd open/aan";
    engine::derive_scenario_fields(s, engine::AdjacentSpace{});
    return s;
}

// The engine with the three values in place, as the study's evaluation will call it.
SampleOutcome engine_hall(const engine::Scenario& base, const std::vector<double>& v) {
    // A copy for each sample, so that the shared base stays as it was.
    engine::Scenario s = base;
    s.growth_time = v[0];
    // The plan draws kW/m2 and the engine takes W/m2: 375 becomes 375000.
    s.power_density = v[1] * 1000.0;
    s.vent_area = v[2];
    engine::AdjacentSpace space;
    engine::SprinklerData sprinkler;
    const auto activation = engine::sprinkler_activation_for(s, sprinkler, space);
    // The activation has to be known before the time loop, which reads it from the sprinkler data.
    sprinkler.t_sprinkler_act = activation.t_sprinkler_act;
    sprinkler.hrr_at_activation = activation.hrr_at_activation;
    const engine::RunResult run = engine::run_variant(s, sprinkler, space);
    SampleOutcome outcome;
    // A run with a non-finite sample still returns its times and series, but is marked as not
    // valid.
    outcome.valid = !run.nonfinite_sample;
    outcome.times = run_times(run);
    // Index 4 is the smoke-free height and 5 the layer temperature, the two series from which the
    // bands are made.
    for (const engine::Sample& sample : run.samples) {
        outcome.smoke_free_height_m.push_back(sample[4]);
        outcome.layer_temperature_c.push_back(sample[5]);
    }
    return outcome;
}

// Linux gives ru_maxrss in kilobytes. It is a high-water mark that does not drop when memory is
// freed, so it also covers whatever the process did before the benchmark.
double peak_resident_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Adds the pages of the height and the temperature histogram at every time step, as a measure of
// how much the bands hold.
std::size_t band_pages(const BandHistograms& bands) {
    std::size_t pages = 0;
    for (std::size_t k = 0; k < bands.times(); ++k)
        pages += bands.height(k).page_count() + bands.temperature(k).page_count();
    return pages;
}

void report(benchmark::State& state, const UncertaintyResults& study) {
    // Counted in units of 1e6 bytes, so 1000 pages show as 1.04, whereas peak_MB below goes by
    // steps of 1024.
    state.counters["band_MB"] = static_cast<double>(band_pages(study.bands)) * 1040.0 / 1e6;
    state.counters["peak_MB"] = peak_resident_mb();
}

// With the engine replaced by fake_hall, what remains is mostly the cost of the study itself:
// drawing samples, filling bands and writing tables.
void BM_TenThousandSamplesFakeEvaluator(benchmark::State& state) {
    const UncertaintyPlan plan = vented_hall_plan(10000);
    for (auto _ : state) {
        const UncertaintyResults study = run_uncertainty(plan, fake_hall, 2);
        // Joining the tables into one string makes sure that each is really built within the
        // measured time.
        benchmark::DoNotOptimize(samenvatting_tsv(study) + kans_tsv(study) +
                                 gevoeligheid_tsv(study) + banden_tsv(study));
        report(state, study);
    }
}
// Process CPU time counts the work of all threads, and real time decides the reported pace; a
// single pass is enough for a study this long.
BENCHMARK(BM_TenThousandSamplesFakeEvaluator)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Same plan and tables as the fake run above, so the difference between the two is what the engine
// costs.
void BM_TenThousandSamplesOnTheEngine(benchmark::State& state) {
    const UncertaintyPlan plan = vented_hall_plan(10000);
    const engine::Scenario base = vented_hall();
    for (auto _ : state) {
        const UncertaintyResults study = run_uncertainty(
            plan, [&](const std::vector<double>& v) { return engine_hall(base, v); }, 2);
        benchmark::DoNotOptimize(samenvatting_tsv(study) + kans_tsv(study) +
                                 gevoeligheid_tsv(study) + banden_tsv(study));
        report(state, study);
    }
}
BENCHMARK(BM_TenThousandSamplesOnTheEngine)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The vented hall of vented_hall() as a project column.
Project vented_hall_project() {
    // The growth time, power density and vent area in these cells are base values, which the study
    // through the model replaces per sample. Power density is in kW/m2 here, as in any project
    // cell.
    Project project;
    StringGrid& g = project.rekengrid;
    const std::pair<int, const char*> cells[] = {{row::variant_name, "Hal RWA"},
                                                 {row::hall_area, "1000"},
                                                 {row::hall_perimeter, "130"},
                                                 {row::hall_height, "12"},
                                                 {row::detection, "ja"},
                                                 {row::sprinkler, "nee"},
                                                 {row::b_factor, "1296"},
                                                 {row::fire_floor_level, "0"},
                                                 {row::fire_location, "Grote ruimte"},
                                                 {row::growth_time, "150"},
                                                 {row::power_density, "500"},
                                                 {row::escape_level, "0"},
                                                 {row::vent_area, "24"},
                                                 {row::inlet_area, "36"},
                                                 {row::exhaust_points, "4"}};
    for (const auto& [r, text] : cells)
        g.set_cell(1, r, QString::fromLatin1(text));
    return project;
}

void BM_TenThousandSamplesThroughTheModel(benchmark::State& state) {
    const Project project = vented_hall_project();
    const UncertaintyPlan plan = vented_hall_plan(10000);
    // The rows stand in the order of the plan's invoer; swapping two would put a growth time in
    // the power density cell without any error. The evaluator is made before the loop, so its
    // preparation is not timed.
    const SampleEvaluator evaluate(project, 1, {22, 23, 12}, QLatin1Char(','));
    for (auto _ : state) {
        const UncertaintyResults study = run_uncertainty(
            plan, [&](const std::vector<double>& v) { return evaluate(v); }, 0);
        // Includes the table of the separate samples, which the two benchmarks above leave out.
        benchmark::DoNotOptimize(monsters_tsv(study) + samenvatting_tsv(study) + kans_tsv(study) +
                                 gevoeligheid_tsv(study) + banden_tsv(study));
        // Shows how many samples the model accepted; a low count would mean that the time was
        // spent on refused inputs instead of engine runs.
        std::size_t valid = 0;
        for (const SampleRecord& record : study.records)
            valid += record.valid ? 1 : 0;
        state.counters["valid"] = static_cast<double>(valid);
        report(state, study);
    }
}
BENCHMARK(BM_TenThousandSamplesThroughTheModel)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The hall with 800 occupants and four exits, the pre-movement times uncertain: every sample
// takes the base's one engine run and works out its escape time alone.
void BM_TenThousandEscapeSamplesOnOneEngineRun(benchmark::State& state) {
    Project project = vented_hall_project();
    EvacuationData data;
    data.method = EvacuationMethod::hydraulisch;
    data.occupants = 800;
    data.alarm_delay_s = 60;
    // Base values for the two pre-movement times, which the study varies through the keys
    // reactie_p1_s and reactie_p99_s.
    data.pre_movement_p1_s = 30;
    data.pre_movement_p99_s = 240;
    data.distance_short_m = 5;
    data.distance_long_m = 60;
    data.largest_exit_unavailable = true;
    data.exits = {{QStringLiteral("Hoofdingang"), 3.6, ExitKind::doorgang},
                  {QStringLiteral("Oost"), 1.2, ExitKind::dubbele_deur},
                  {QStringLiteral("West"), 0.9, ExitKind::enkele_deur},
                  {QStringLiteral("Trap"), 1.3, ExitKind::trap}};
    project.evacuation.set(data);
    UncertaintyPlan plan;
    plan.study.monsters = 10000;
    plan.study.zaad = 800;
    // The ranges do not overlap: the first time stays at or below 60 s and the second at or above
    // 120 s, so no sample can have them the wrong way round.
    plan.study.invoer = {
        uniform_input(StudyTarget::of_key(QStringLiteral("reactie_p1_s")), 15, 60),
        triangular_input(StudyTarget::of_key(QStringLiteral("reactie_p99_s")), 120, 240, 480)};
    // Passes when the margin is not negative.
    plan.study.eis = {StudyQuantity::marge, true, 0};
    // The requirement is on marge, which needs an escape time, so the plan has to ask for escape
    // results.
    plan.with_escape = true;
    // Taken from the plan itself, so that targets and drawn values cannot get out of step.
    std::vector<StudyTarget> targets;
    for (const UncertainInput& input : plan.study.invoer)
        targets.push_back(input.target);
    for (auto _ : state) {
        // Made inside the loop, unlike in the study through the model, so that preparing the base
        // variant counts towards the time.
        const SampleEvaluator evaluate(project, 1, targets, QLatin1Char(','));
        const UncertaintyResults study = run_uncertainty(
            plan, [&](const std::vector<double>& v) { return evaluate(v); }, 0);
        benchmark::DoNotOptimize(monsters_tsv(study) + samenvatting_tsv(study) + kans_tsv(study) +
                                 gevoeligheid_tsv(study) + banden_tsv(study));
        // Samples that meet the requirement, as a check that the outcome stays the same between
        // runs.
        std::size_t passing = 0;
        for (const SampleRecord& record : study.records)
            passing += record.passes ? 1 : 0;
        state.counters["passing"] = static_cast<double>(passing);
        report(state, study);
    }
}
BENCHMARK(BM_TenThousandEscapeSamplesOnOneEngineRun)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Writes the eight parts to disk first and times the merge alone. The peak memory, however, is
// that of the whole process, so it includes the making of the parts.
void BM_MergeEightPartsOf100000(benchmark::State& state) {
    QTemporaryDir root;
    const UncertaintyPlan plan = vented_hall_plan(max_samples);
    QStringList dirs;
    for (int k = 1; k <= 8; ++k) {
        dirs << root.filePath(QStringLiteral("deel%1").arg(k));
        // Parts are numbered from 1 to 8. The results of a part are released once it is written,
        // before the next one is calculated.
        write_part(dirs.back(), run_uncertainty(plan, fake_hall, 2, {k, 8}));
    }
    for (auto _ : state) {
        // An empty text means that the merge succeeded; otherwise the text becomes the error shown
        // for this benchmark.
        const QString error = merge_parts(dirs, root.filePath(QStringLiteral("uit")));
        if (!error.isEmpty())
            state.SkipWithError(error.toStdString().c_str());
    }
    // Adds up the files directly in the part folders, after the timing, to show how much the merge
    // had to read.
    qint64 part_bytes = 0;
    for (const QString& dir : dirs) {
        for (const QFileInfo& file : QDir(dir).entryInfoList(QDir::Files))
            part_bytes += file.size();
    }
    state.counters["parts_MB"] = static_cast<double>(part_bytes) / 1e6;
    state.counters["peak_MB"] = peak_resident_mb();
}
BENCHMARK(BM_MergeEightPartsOf100000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
