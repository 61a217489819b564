#include "model/calculate.hpp"

#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "input/text.hpp"
#include "input/text_file.hpp"
#include "input/validation.hpp"
#include "model/parallel.hpp"
#include "model/read_variant.hpp"
#include "model/result_identity.hpp"
#include "model/result_rows.hpp"
#include "model/step_file.hpp"

#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <span>

namespace quarvelix {

namespace {

// What reading and checking one variant produced, kept until the runs are done so that
// messages and error lines come out in the order of a serial calculation.
struct VariantStep {
    int column = 0;
    QString name;
    QStringList messages;
    ErrorList consistency_errors;
    bool consistent = false;
    bool ends_run = false; // refused or unreadable: the command stops after this variant
    std::optional<VariantReading> reading;
    QByteArray inputs; // the fingerprint of what was read
    bool ran = false;
    engine::RunResult result; // its samples are in `finished`, its step lines in `step_file`
    FinishedRun finished;
    QByteArray step_file; // formatted where the engine ran, written in column order
};

void invalidate_variants_of_changed_spaces(Project& project) {
    for (int c = 1; c < project.ruimtegrid.col_count() && c < column_flag_entries; ++c) {
        const QString name = project.ruimtegrid.cell(c, room_row::name);
        if (project.space_checked[static_cast<std::size_t>(c)] != 0 || name.isEmpty())
            continue;
        project.space_checked[static_cast<std::size_t>(c)] = 1;
        for (int v = 1; v < project.rekengrid.col_count() && v < column_flag_entries; ++v) {
            if (project.rekengrid.cell(v, row::fire_location) == name) {
                project.variant_calculated[static_cast<std::size_t>(v)] = 0;
                project.clear_results(v);
            }
        }
    }
}

// Reads and checks one variant; false when the run must end here.
bool prepare_variant(Project& project, VariantStep& step, CalculateEnd& end) {
    step.inputs = input_fingerprint(project, step.column);
    RecordingMessages recorded;
    try {
        VariantReading reading = read_variant(project, step.column, recorded);
        step.messages = recorded.shown;
        if (!reading.accepted) {
            step.ends_run = true;
            end = CalculateEnd::refused;
            return false;
        }
        step.consistent =
            check_consistent(project.rekengrid, step.column, reading.scenario, reading.space,
                             project.state.decimal_separator, step.consistency_errors);
        if (step.consistent)
            step.reading = std::move(reading);
        return true;
    } catch (const ConversionError& error) {
        step.messages = recorded.shown;
        step.messages.append(error.message());
        step.ends_run = true;
        end = CalculateEnd::conversion_error;
        return false;
    }
}

int stored_samples(const engine::RunResult& result) {
    return result.nonfinite_sample ? *result.nonfinite_sample : result.samples_per_variant;
}

// Steps whose engines run together, among all the run's engine runs.
struct EngineBatch {
    std::span<VariantStep> steps;
    std::size_t runs_before = 0;
    std::size_t runs_in_all = 0;
    QChar separator; // of the step files
};

std::size_t engine_runs_of(std::span<const VariantStep> steps) {
    return static_cast<std::size_t>(std::count_if(
        steps.begin(), steps.end(), [](const VariantStep& step) { return step.reading; }));
}

// Only the last runs keep their samples, as many as the store keeps: the others would be let
// go the moment they are stored, and thousands of them would not fit in memory meanwhile.
void run_engines(const EngineBatch& batch, const CalculateOptions& options,
                 const std::atomic<bool>* cancel) {
    std::vector<VariantStep*> jobs;
    for (VariantStep& step : batch.steps)
        if (step.reading)
            jobs.push_back(&step);
    const engine::RunOptions run_options{options.write_step_file};
    std::mutex progress_lock;
    std::size_t finished = batch.runs_before;
    const auto run = [&](std::size_t i) {
        if (cancel != nullptr && *cancel)
            return;
        VariantStep& step = *jobs[i];
        const VariantReading& reading = *step.reading;
        step.result =
            engine::run_variant(reading.scenario, reading.sprinkler, reading.space, run_options);
        step.finished =
            finish_run({reading.scenario, reading.sprinkler, reading.space},
                       std::move(step.result.samples), stored_samples(step.result),
                       batch.runs_before + i + options.kept_series >= batch.runs_in_all);
        if (options.write_step_file) {
            // Formatting takes longer than the run: it is done on all cores, and the text is
            // smaller than the numbers.
            step.step_file = encode_lines(step_file_lines(step.result.step_lines, batch.separator));
            step.result.step_lines = std::vector<engine::StepLine>();
        }
        step.ran = true;
        if (options.progress) {
            const std::scoped_lock lock(progress_lock);
            options.progress(static_cast<int>(++finished), static_cast<int>(batch.runs_in_all));
        }
    };
    parallel_for(jobs.size(), thread_count(jobs.size(), options.threads), run);
}

bool write_step_file(const Project& project, const VariantStep& step, Messages& messages) {
    const QString path =
        step_file_path(project.state.last_project_folder, project.state.project_path,
                       step.reading->scenario.variant_name);
    if (!write_file_safely(path, step.step_file)) {
        messages.show_message(QStringLiteral("Fout bij het aanmaken van bestand: ") + path);
        return false;
    }
    return true;
}

void abort_non_finite(Project& project, const VariantStep& step) {
    project.errors.add(step.column, row::variant_name,
                       QStringLiteral("Berekening afgebroken: de invoer geeft een ongeldige "
                                      "rekenuitkomst in variant : ") +
                           QString::fromStdString(step.reading->scenario.variant_name),
                       GridKind::rekengrid);
    project.clear_results(step.column);
    project.variant_calculated[static_cast<std::size_t>(step.column)] = 0;
}

void write_run_results(Project& project, const VariantStep& step) {
    const engine::RunResult& result = step.result;
    project.rekengrid.set_cell(step.column, row::layer_marker,
                               layer_marker_text(result.layer_uncertain));
    project.state.note_status(QStringLiteral("Busy: vluchten ") + step.name);
    write_result_rows(project, step.column, result.criteria, step.reading->sprinkler,
                      result.events.t_flashover);
}

// The inputs changed while its engine ran: the outcome is kept under the inputs it was
// calculated from, so it is shown only once an undo brings those back. Results that belong to
// the column's inputs of now are never replaced by it.
void keep_outdated_results(Project& project, SeriesStore& store, VariantStep& step) {
    if (!step.consistent || !step.ran || step.result.nonfinite_sample ||
        results_belong(project, step.column))
        return;
    store.store(project, step.column, std::move(step.finished));
    write_run_results(project, step);
    seal_results(project, step.column, step.inputs);
}

// Hands the outcome of one variant to the project in the order a serial run has.
bool finish_variant(Project& project, SeriesStore& store, VariantStep& step, Messages& messages,
                    const CalculateOptions& options, const QElapsedTimer& clock,
                    CalculateOutcome& outcome) {
    project.state.note_status(step.name + QStringLiteral(" lezen gegevens"));
    for (const QString& message : step.messages)
        messages.show_message(message);
    project.errors.append(step.consistency_errors);
    if (step.ends_run)
        return true;
    // Its inputs changed while the engines ran (the column may even hold another variant
    // now): the outcome of the old inputs is not handed over.
    if (input_fingerprint(project, step.column) != step.inputs) {
        project.variant_calculated[static_cast<std::size_t>(step.column)] = 0;
        keep_outdated_results(project, store, step);
        return true;
    }
    if (!step.consistent) {
        project.variant_calculated[static_cast<std::size_t>(step.column)] = 0;
        project.clear_results(step.column);
        return true;
    }
    if (!step.ran) { // stopped before its run
        project.variant_calculated[static_cast<std::size_t>(step.column)] = 0;
        return true;
    }
    project.state.note_status(QStringLiteral("Vultijd berekening:") + step.name + QLatin1Char(' ') +
                              format_fixed(static_cast<double>(clock.elapsed()) / 60000.0, 2,
                                           project.state.decimal_separator) +
                              QStringLiteral(" min"));
    if (options.write_step_file && !write_step_file(project, step, messages)) {
        outcome.end = CalculateEnd::step_file_error;
        return false;
    }
    store.store(project, step.column, std::move(step.finished));
    if (step.result.nonfinite_sample) {
        abort_non_finite(project, step);
        return true;
    }
    write_run_results(project, step);
    seal_results(project, step.column, step.inputs);
    outcome.calculated_columns.push_back(step.column);
    return true;
}

// False when the run ends before the steps after these.
bool finish_variants(Project& project, SeriesStore& store, Messages& messages,
                     std::span<VariantStep> steps, const CalculateOptions& options,
                     const QElapsedTimer& clock, CalculateOutcome& outcome, bool& stopped) {
    for (VariantStep& step : steps) {
        stopped = stopped || (step.reading && !step.ran);
        if (!finish_variant(project, store, step, messages, options, clock, outcome))
            return false;
    }
    return true;
}

// Short enough for the status line; the variants not run keep only results that still belong
// to their inputs, as the manual says.
QString stopped_status(std::size_t calculated, std::size_t to_calculate) {
    return QStringLiteral("Berekening gestopt: %1 van %2 varianten berekend")
        .arg(calculated)
        .arg(to_calculate);
}

void conclude(Project& project, CalculateEnd end, bool stopped, std::size_t to_calculate,
              CalculateOutcome& outcome) {
    if (end != CalculateEnd::finished) {
        outcome.end = end;
        return;
    }
    if (stopped) {
        outcome.end = CalculateEnd::stopped;
        project.state.set_status(stopped_status(outcome.calculated_columns.size(), to_calculate));
        return;
    }
    project.state.set_status(!project.errors.empty()
                                 ? QStringLiteral("Er zijn fouten in de berekening opgetreden")
                                 : finished_status);
}

// Not calculated since the menu was opened, or holding results its inputs no longer give. A
// variant that ended a run (refused, unreadable) keeps its flag and is passed over, as before.
bool needs_calculation(const Project& project, int column) {
    return project.variant_calculated[static_cast<std::size_t>(column)] == 0 ||
           holds_stale_results(project, column);
}

} // namespace

void mark_all_for_recalculation(Project& project) {
    const int last = std::min(project.rekengrid.col_count(), column_flag_entries);
    for (int c = 1; c < last; ++c)
        project.variant_calculated[static_cast<std::size_t>(c)] = 0;
}

struct CalculationRun::Steps {
    CalculateOptions options;
    QChar separator;
    bool input_errors = false;
    QElapsedTimer clock;
    std::vector<VariantStep> steps;
    CalculateEnd end = CalculateEnd::finished;
};

CalculationRun::CalculationRun(Project& project, const CalculateOptions& options)
    : steps_(std::make_unique<Steps>()) {
    steps_->options = options;
    steps_->separator = project.state.decimal_separator;
    check_invoer(project);
    if (options.clears_changed_rooms)
        invalidate_variants_of_changed_spaces(project);
    steps_->input_errors = project.errors.input_errors != 0;
    if (steps_->input_errors)
        return;
    steps_->clock.start();
    CalculateEnd& end = steps_->end;
    const int last = std::min(project.rekengrid.col_count(), column_flag_entries);
    for (int c = 1; c < last && end == CalculateEnd::finished; ++c) {
        const QString name = trim_spaces(project.rekengrid.cell(c, row::variant_name));
        if (name.isEmpty() || !needs_calculation(project, c) || (options.only && !options.only(c)))
            continue;
        project.variant_calculated[static_cast<std::size_t>(c)] = 1;
        VariantStep& step = steps_->steps.emplace_back();
        step.column = c;
        step.name = name;
        prepare_variant(project, step, end);
    }
}

CalculationRun::~CalculationRun() = default;

void CalculationRun::run(const std::atomic<bool>* cancel) {
    const std::size_t runs = engine_runs_of(steps_->steps);
    run_engines({steps_->steps, 0, runs, steps_->separator}, steps_->options, cancel);
}

int CalculationRun::engine_runs() const {
    return static_cast<int>(engine_runs_of(steps_->steps));
}

CalculateOutcome CalculationRun::finish(Project& project, SeriesStore& store, Messages& messages) {
    return finish_in_batches(project, store, messages,
                             std::max<std::size_t>(steps_->steps.size(), 1), false);
}

CalculateOutcome CalculationRun::run_and_finish(Project& project, SeriesStore& store,
                                                Messages& messages) {
    // A batch of variants at a time: the time series of the step files are held for a batch,
    // and the cores wait for each other only once per batch.
    constexpr std::size_t batch_size = 256;
    return finish_in_batches(project, store, messages, batch_size, true);
}

CalculateOutcome CalculationRun::finish_in_batches(Project& project, SeriesStore& store,
                                                   Messages& messages, std::size_t batch_size,
                                                   bool run_first) {
    CalculateOutcome outcome;
    if (steps_->input_errors) {
        outcome.end = CalculateEnd::input_errors;
    } else {
        const std::span<VariantStep> steps(steps_->steps);
        const std::size_t runs = engine_runs_of(steps);
        std::size_t runs_before = 0;
        bool stopped = false;
        bool going = true;
        for (std::size_t first = 0; first < steps.size() && going; first += batch_size) {
            const std::span<VariantStep> batch =
                steps.subspan(first, std::min(batch_size, steps.size() - first));
            if (run_first)
                run_engines({batch, runs_before, runs, steps_->separator}, steps_->options,
                            nullptr);
            runs_before += engine_runs_of(batch);
            going = finish_variants(project, store, messages, batch, steps_->options, steps_->clock,
                                    outcome, stopped);
            for (VariantStep& step : batch) // written or never to be: let go
                step.step_file = QByteArray();
        }
        if (going)
            conclude(project, steps_->end, stopped, runs, outcome);
    }
    project.state.set_status(project.state.status);
    // Runs whose results were cleared or replaced hold memory no curve may use.
    store.release_unnamed(project);
    return outcome;
}

CalculateOutcome calculate_all_variants(Project& project, SeriesStore& store, Messages& messages,
                                        const CalculateOptions& options) {
    CalculateOptions with_store = options;
    with_store.kept_series = store.kept_series();
    CalculationRun calculation(project, with_store);
    return calculation.run_and_finish(project, store, messages);
}

void note_changed_inputs(Project& project) {
    if (project.state.status != finished_status)
        return;
    for (int c = 1; c < project.rekengrid.col_count(); ++c)
        if (!trim_spaces(project.rekengrid.cell(c, row::variant_name)).isEmpty() &&
            !results_belong(project, c)) {
            project.state.set_status(inputs_changed_status);
            return;
        }
}

bool show_error_list_after(const Project& project, const CalculateOutcome& outcome) {
    return outcome.end == CalculateEnd::input_errors ||
           (outcome.end == CalculateEnd::finished && !project.errors.empty());
}

} // namespace quarvelix
