/*
 * Turns a variation of a base variant into study results: it writes the varied cell texts into a
 * one-variant grid, puts that through the same checks and reading as a calculation, runs the
 * engine and reduces its outcome to event times. Escape times are added afterwards, since
 * evacuation values do not reach the engine; this lets variations without cell changes share one
 * stored base run. Refused input comes back as an invalid result with a message. Batches run in
 * parallel over a const runner, whose only state filled in later is that base run, guarded by a
 * once flag.
 */
#include "studies/study_runner.hpp"

#include "engine/engine.hpp"
#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "input/text.hpp"
#include "input/validation.hpp"
#include "model/parallel.hpp"
#include "model/read_variant.hpp"
#include "studies/filled_rows.hpp"
#include "studies/variant_series.hpp"

#include <algorithm>
#include <cmath>

namespace quarvelix {

namespace {

// The first second past the calculated half hour: an activation at 1800 is still a time, one at
// 1801 is not reached.
constexpr double sprinkler_never_s = 1801;

// Keeps column 0 and all row numbers and moves the chosen variant to column 1, so the checks and
// the reader can be given column 1 whichever variant was the base.
StringGrid single_column(const StringGrid& rekengrid, int column) {
    StringGrid grid(2, rekengrid.row_count());
    for (int r = 0; r < rekengrid.row_count(); ++r) {
        grid.set_cell(0, r, rekengrid.cell(0, r));
        grid.set_cell(1, r, rekengrid.cell(column, r));
    }
    return grid;
}

QString first_error(const ErrorList& errors) {
    return errors.empty() ? QString() : errors.lines.front().message;
}

// Reads and checks column 1 of `grid` as the calculate command does; on success `reading`
// holds what the engine needs.
bool read_and_check(const StringGrid& grid, const StringGrid& rooms, QChar separator,
                    ErrorList& errors, QStringList& messages, VariantReading& reading) {
    check_scenarios(grid, rooms, separator, errors);
    // Reading starts only on a grid without field errors, and `messages` is then still untouched.
    if (!errors.empty())
        return false;
    RecordingMessages recorded;
    try {
        reading = read_variant(grid, rooms, 1, separator, recorded);
    } catch (const ConversionError& error) {
        // What the reader reported before the failure stays in front, so the conversion error is
        // the first message only when nothing preceded it.
        messages = recorded.shown;
        messages.append(error.message());
        return false;
    }
    messages = recorded.shown;
    // A message alone is enough to refuse the variant, even when the reader accepted it.
    if (!reading.accepted || !messages.isEmpty())
        return false;
    return check_consistent(grid, 1, reading.scenario, reading.space, separator, errors);
}

} // namespace

// Leaves rset and marge at not reached; add_escape fills them when there are usable evacuation
// data.
RunTimes run_times(const engine::RunResult& run) {
    // The engine holds a far-away instant for an event that did not happen; any instant at or
    // beyond it is no instant.
    const auto time_before = [](double seconds, double never) {
        // The limit is tested before rounding. Halves go to the even second in the default
        // rounding mode: 300.5 becomes 300 and 301.5 becomes 302.
        return seconds < never ? EventTime::at(static_cast<int>(std::nearbyint(seconds)))
                               : EventTime::not_reached();
    };
    const auto time = [&](double seconds) { return time_before(seconds, engine::kNotOccurred); };
    const engine::Criteria& criteria = run.criteria;
    RunTimes times;
    times[StudyQuantity::ontdekken] = time(criteria.detection_time);
    times[StudyQuantity::blokkade] = time(criteria.blockage_time);
    // Never beyond 20 minutes minus detection: always a time.
    times[StudyQuantity::aset] = EventTime::at(static_cast<int>(std::nearbyint(criteria.aset)));
    // Activation after the calculated half hour does not happen; row 44 shows "-" for it.
    times[StudyQuantity::sprinkler] = time_before(run.t_sprinkler_act, sprinkler_never_s);
    times[StudyQuantity::vlamoverslag] = time(run.events.t_flashover);
    return times;
}

// Column 0 is not searched, which frees 0 to mean "none". An empty name matches nothing, so a
// column without a name is not found by accident.
int find_variant(const StringGrid& rekengrid, const QString& name) {
    const QString wanted = trim_spaces(name);
    for (int c = 1; c < rekengrid.col_count(); ++c)
        if (!wanted.isEmpty() && trim_spaces(rekengrid.cell(c, row::variant_name)) == wanted)
            return c;
    return 0;
}

BaseCheck check_base_variant(const Project& project, int column) {
    BaseCheck check;
    check_aangrenzend(project.ruimtegrid, project.state.decimal_separator, check.errors);
    if (check.errors.empty()) {
        // Kept apart from the room errors, so that only lines about the variant get the base
        // column's number.
        ErrorList variant_errors;
        VariantReading reading;
        read_and_check(single_column(project.rekengrid, column), project.ruimtegrid,
                       project.state.decimal_separator, variant_errors, check.messages, reading);
        // The lines were written for column 1 of the copy: they belong to the base column.
        for (ErrorLine& line : variant_errors.lines)
            line.column = column;
        check.errors.append(variant_errors);
    }
    return check;
}

void add_value(StudyVariation& variation, const StudyTarget& target, double value,
               QChar separator) {
    if (target.is_row())
        variation.cells.emplace_back(target.row, value_text(value, separator));
    else
        variation.evacuation.push_back({target, value});
}

// Takes its own copies of the base column, the rooms and the evacuation data, so runs do not
// depend on the project afterwards. The unvaried escape inputs are checked once here; they stay
// empty when the data are refused.
VariantRunner::VariantRunner(const Project& project, int base_column, EngineRuns engine_runs)
    : base_(single_column(project.rekengrid, base_column)), rooms_(project.ruimtegrid),
      separator_(project.state.decimal_separator), evacuation_(project.evacuation.data()),
      engine_runs_(engine_runs) {
    if (evacuation_)
        base_escape_ = evacuation::check_evacuation(*evacuation_).inputs;
}

VariantRunner::EngineOutcome VariantRunner::run_engine(const Variation& cells) const {
    // Each run writes in its own copy; `base_` stays unchanged for runs on other threads.
    StringGrid grid = base_;
    for (const auto& [row, text] : with_choices_dropped(cells))
        grid.set_cell(1, row, text);
    EngineOutcome outcome;
    StudyResult& result = outcome.result;
    ErrorList errors;
    QStringList messages;
    VariantReading reading;
    if (!read_and_check(grid, rooms_, separator_, errors, messages, reading)) {
        // Messages and errors are not both filled: messages come only after error-free field
        // checks, and the consistency check runs only without messages.
        result.problem = messages.isEmpty() ? first_error(errors) : messages.first();
        return outcome;
    }
    auto run = std::make_shared<engine::RunResult>(
        engine::run_variant(reading.scenario, reading.sprinkler, reading.space));
    if (run->nonfinite_sample) {
        result.problem = QStringLiteral("Berekening afgebroken: de invoer geeft een ongeldige "
                                        "rekenuitkomst in variant : ") +
                         QString::fromStdString(reading.scenario.variant_name);
        return outcome;
    }
    result.valid = true;
    result.times = run_times(*run);
    outcome.run = std::move(run);
    return outcome;
}

// Threads that arrive during the first run wait for it. The outcome is returned as a copy, so
// escape times added for one variation do not end up in the stored base; the engine run itself is
// shared.
VariantRunner::EngineOutcome VariantRunner::base_outcome() const {
    std::call_once(base_run_->made, [this] { base_run_->outcome = run_engine({}); });
    return base_run_->outcome;
}

// Without values the inputs checked in the constructor serve. With values the whole set is checked
// again, so a variation can also make refused project data usable. If there are no usable inputs
// and no values, the result stays valid with rset and marge not reached.
void VariantRunner::add_escape(StudyResult& result, const std::vector<TargetValue>& values) const {
    if (!result.valid || !evacuation_)
        return;
    std::optional<evacuation::EscapeInputs> inputs = base_escape_;
    if (!values.empty()) {
        evacuation::CheckedEvacuation checked =
            evacuation::check_evacuation(with_evacuation_values(*evacuation_, values));
        if (!checked.inputs) {
            // Values the checks refuse say nothing about the escape: the run has no result.
            result = StudyResult{};
            result.problem = checked.problems.front();
            return;
        }
        inputs = checked.inputs;
    }
    if (inputs)
        add_escape_times(result.times, *inputs);
}

StudyResult VariantRunner::run(const StudyVariation& variation,
                               std::shared_ptr<const engine::RunResult>* engine_run) const {
    // No cells also covers the unvaried base and variations of evacuation data alone.
    const bool reuse_base = variation.cells.empty() && engine_runs_ == EngineRuns::once_for_base;
    EngineOutcome outcome = reuse_base ? base_outcome() : run_engine(variation.cells);
    add_escape(outcome.result, variation.evacuation);
    // Tested after the escape step, which can still invalidate the result; the caller's pointer is
    // then left as it was.
    if (engine_run != nullptr && outcome.result.valid)
        *engine_run = std::move(outcome.run);
    return outcome.result;
}

std::vector<StudyResult> VariantRunner::run_all(const std::vector<StudyVariation>& variations,
                                                const RunControl& control) const {
    std::vector<StudyResult> results(variations.size());
    // With 4 threads a chunk is 32 variations, so 100 of them go as 32, 32, 32 and 4, with
    // progress reported at 32, 64, 96 and 100.
    const std::size_t threads = thread_count(variations.size(), control.threads);
    // In chunks, so progress and a cancel are seen while the cores stay busy.
    const std::size_t chunk = threads * 8;
    for (std::size_t first = 0; first < variations.size() && !control.cancelled(); first += chunk) {
        const std::size_t count = std::min(chunk, variations.size() - first);
        // Each task writes only its own element of the presized vector, so the order is kept
        // without a lock. Cancel is tested again per task, so that the rest of a chunk is skipped
        // too.
        parallel_for(count, threads, [&](std::size_t i) {
            if (!control.cancelled())
                results[first + i] = run(variations[first + i]);
        });
        if (control.progress)
            control.progress(static_cast<int>(first + count), static_cast<int>(variations.size()));
    }
    return results;
}

} // namespace quarvelix
