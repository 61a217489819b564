/*
 * Turns a study file and a project into an uncertainty plan, evaluates its samples on the base
 * variant, and reduces the records to the figures and sentences shown to the user. SampleEvaluator
 * has the shape of the plan's EvaluateSample callback: sample values become a variation, the
 * runner turns that into a result, and the result becomes an outcome with times and series. Its
 * threads share one piece of state, the base run's series, which is built once. The functions
 * after it only read finished results and leave invalid samples out of their figures.
 */
#include "studies/uncertainty_samples.hpp"

#include "evacuation/evacuation_section.hpp"
#include "input/catalogue.hpp"
#include "studies/variant_series.hpp"

#include <algorithm>
#include <cstddef>

namespace quarvelix {

namespace {

// Writes each cell as row number, tab, text and newline, so the cells "a" and "" give
// "0\ta\n1\t\n". The row number keeps a text that moves to another row from giving the same
// context.
std::string column_cells(const StringGrid& grid, int column) {
    std::string text;
    for (int r = 0; r < grid.row_count(); ++r)
        text += std::to_string(r) + '\t' + grid.cell(column, r).toStdString() + '\n';
    return text;
}

} // namespace

// The text enters the plan's identity, so a change in its order, headings or line format gives new
// identities, and parts written before the change no longer merge with parts written after it.
std::string uncertainty_context(const StudyFile& study, const Project& project, int base_column) {
    std::string context = study_json(study).toStdString() + "basisvariant\n" +
                          column_cells(project.rekengrid, base_column) + "ruimten\n";
    // Column numbers are not written; the row numbers starting again at 0 mark where the next room
    // column begins.
    for (int c = 0; c < project.ruimtegrid.col_count(); ++c)
        context += column_cells(project.ruimtegrid, c);
    // Parts of a study on other evacuation data have other escape times.
    if (const std::optional<EvacuationData>& evacuation = project.evacuation.data())
        context +=
            (evacuation::section_marker + QLatin1Char('\n') +
             evacuation::section_lines(*evacuation).join(QLatin1Char('\n')) + QLatin1Char('\n'))
                .toStdString();
    return context;
}

// A study file without an "onzekerheid" object gives a default plan with an empty context and
// with_escape false, so the caller has to check the plan before running it.
uncertainty::UncertaintyPlan uncertainty_plan(const StudyFile& study, const Project& project,
                                              int base_column) {
    uncertainty::UncertaintyPlan plan;
    if (!study.onzekerheid)
        return plan;
    plan.study = *study.onzekerheid;
    plan.study_context = uncertainty_context(study, project, base_column);
    plan.with_escape = project.evacuation.has_data();
    return plan;
}

// Pairs value i with target i and stops at the shorter of the two lists, so both must be in the
// plan's order.
StudyVariation sample_variation(const std::vector<StudyTarget>& targets,
                                const std::vector<double>& values, QChar separator) {
    StudyVariation variation;
    for (std::size_t i = 0; i < targets.size() && i < values.size(); ++i)
        add_value(variation, targets[i], values[i], separator);
    return variation;
}

std::vector<StudyTarget> row_targets(const std::vector<int>& rows) {
    std::vector<StudyTarget> targets;
    for (const int row : rows)
        targets.push_back(StudyTarget::of_row(row));
    return targets;
}

// The run mode goes to the runner and is also kept here, because operator() must know whether the
// runner gives samples without cell changes the base's run.
SampleEvaluator::SampleEvaluator(const Project& project, int base_column,
                                 std::vector<StudyTarget> targets, QChar separator,
                                 EngineRuns engine_runs)
    : runner_(project, base_column, engine_runs), targets_(std::move(targets)),
      engine_runs_(engine_runs), separator_(separator) {}

// Builds its variation just as operator() does, so a report on a sample describes the same inputs
// that were evaluated.
StudyResult SampleEvaluator::result(const std::vector<double>& values) const {
    return runner_.run(sample_variation(targets_, values, separator_));
}

namespace {

// Takes entries 4 and 5 of each stored sample as height and temperature. It reads no further than
// the shorter of samples_per_variant and the stored list.
uncertainty::BandSeries band_series(const engine::RunResult& run) {
    uncertainty::BandSeries series;
    const auto stored = static_cast<std::size_t>(run.samples_per_variant);
    series.smoke_free_height_m.reserve(stored);
    series.layer_temperature_c.reserve(stored);
    for (std::size_t k = 0; k < stored && k < run.samples.size(); ++k) {
        series.smoke_free_height_m.push_back(run.samples[k][4]);
        series.layer_temperature_c.push_back(run.samples[k][5]);
    }
    return series;
}

} // namespace

// Call this only with the base's own run: the first caller's run fills the series and the argument
// of later callers is ignored.
std::shared_ptr<const uncertainty::BandSeries>
SampleEvaluator::shared_series(const std::shared_ptr<const engine::RunResult>& run) const {
    // Threads arriving while the series is being made wait here, and afterwards they read it
    // without a lock. Should making it throw, the flag stays unset and the next caller tries
    // again.
    std::call_once(base_series_->made, [&] {
        base_series_->series = std::make_shared<const uncertainty::BandSeries>(band_series(*run));
    });
    return base_series_->series;
}

// Calls the runner itself instead of using result(), since it also needs the engine run for the
// series and the variation's cells to choose between shared and own series.
uncertainty::SampleOutcome SampleEvaluator::operator()(const std::vector<double>& values) const {
    std::shared_ptr<const engine::RunResult> run;
    const StudyVariation variation = sample_variation(targets_, values, separator_);
    const StudyResult result = runner_.run(variation, &run);
    uncertainty::SampleOutcome outcome;
    // The run is read only after this check; an invalid sample goes back with no times and no
    // series.
    if (!result.valid)
        return outcome;
    outcome.valid = true;
    outcome.times = result.times;
    // Samples of evacuation data alone all take the base's run: its series serve them all.
    if (variation.cells.empty() && engine_runs_ == EngineRuns::once_for_base) {
        // Only the series are shared. The times set above are this sample's own, as evacuation
        // values may differ between samples that take one run.
        outcome.shared_series = shared_series(run);
        return outcome;
    }
    // A sample that changes cells fills its own two vectors. The entries and the bound must stay
    // equal to those in band_series, or shared and own series would put different quantities into
    // the same bands.
    const auto stored = static_cast<std::size_t>(run->samples_per_variant);
    outcome.smoke_free_height_m.reserve(stored);
    outcome.layer_temperature_c.reserve(stored);
    for (std::size_t k = 0; k < stored && k < run->samples.size(); ++k) {
        outcome.smoke_free_height_m.push_back(run->samples[k][4]);
        outcome.layer_temperature_c.push_back(run->samples[k][5]);
    }
    return outcome;
}

// Counts the records present, not the study's samples field. With 10 records, 2 of them invalid
// and 6 passing, valid is 8 and the probability 6 / 8 = 0.75. Without a valid record the
// probability and interval keep their defaults, so readers must look at valid first.
RequirementOdds requirement_odds(const uncertainty::UncertaintyResults& study) {
    RequirementOdds odds;
    odds.samples = study.records.size();
    for (const uncertainty::SampleRecord& record : study.records) {
        odds.valid += record.valid ? 1 : 0;
        odds.passing += record.valid && record.passes ? 1 : 0;
    }
    if (odds.valid > 0) {
        odds.probability = static_cast<double>(odds.passing) / static_cast<double>(odds.valid);
        odds.interval = uncertainty::wilson_interval(odds.passing, odds.valid);
    }
    return odds;
}

QString odds_sentence(const RequirementOdds& odds, QChar separator) {
    if (odds.valid == 0)
        return QStringLiteral("Geen enkel monster is geldig; de kans dat de eis wordt gehaald is "
                              "onbekend");
    // Turns a ratio into a percentage with one decimal: 0.75 becomes "75.0" and, with a comma as
    // separator, "75,0".
    const auto percent = [&](double ratio) {
        return QString::number(100.0 * ratio, 'f', 1).replace(QLatin1Char('.'), separator);
    };
    return QStringLiteral("De eis wordt gehaald in %1 van de %2 geldige monsters: %3 % "
                          "(95 %: %4-%5 %)")
        .arg(odds.passing)
        .arg(odds.valid)
        .arg(percent(odds.probability), percent(odds.interval.lower), percent(odds.interval.upper));
}

// Also empty for a study without records, where both counts are 0.
QString invalid_samples_sentence(const RequirementOdds& odds) {
    if (odds.valid == odds.samples)
        return {};
    return QStringLiteral("%1 van de %2 monsters zijn ongeldig: hun waarden halen een "
                          "invoercontrole niet of geven geen rekenuitkomst; ze staan zonder "
                          "resultaten in monsters.tsv en tellen niet mee")
        .arg(odds.samples - odds.valid)
        .arg(odds.samples);
}

// Keeps the order of the records; rank_correlations relies on that to pair times with input
// values.
std::vector<EventTime> valid_times(const uncertainty::UncertaintyResults& results,
                                   StudyQuantity quantity) {
    std::vector<EventTime> times;
    for (const uncertainty::SampleRecord& record : results.records) {
        if (record.valid)
            times.push_back(record.times[quantity]);
    }
    return times;
}

std::vector<std::optional<double>> rank_correlations(const uncertainty::UncertaintyResults& results,
                                                     StudyQuantity quantity) {
    // The quantity's side is the same for each input, so it is built once, before the loop.
    std::vector<double> ranked;
    for (const EventTime time : valid_times(results, quantity))
        ranked.push_back(time.rank_value());
    std::vector<std::optional<double>> correlations;
    for (std::size_t input = 0; input < results.targets.size(); ++input) {
        // Uses the same records and the same valid test as valid_times, so x[i] and ranked[i]
        // belong to one sample. A different filter on either side would pair values of different
        // samples.
        std::vector<double> x;
        for (const uncertainty::SampleRecord& record : results.records)
            if (record.valid)
                x.push_back(record.values[input]);
        // The number of valid samples does not depend on the input, so the list holds either a
        // correlation for each input or none at all.
        correlations.push_back(x.size() < 2 ? std::nullopt
                                            : std::optional(uncertainty::spearman(x, ranked)));
    }
    return correlations;
}

// The flag picks both the histogram and its bins per unit; the two must go together for bin
// numbers to turn into metres or degrees.
BandLines band_lines(const uncertainty::BandHistograms& bands, bool smoke_free_height) {
    BandLines lines;
    const int per_unit = smoke_free_height ? uncertainty::BandHistograms::kHeightBinsPerMetre
                                           : uncertainty::BandHistograms::kTemperatureBinsPerDegree;
    for (std::size_t k = 0; k < bands.times(); ++k) {
        const uncertainty::BinnedCounts& counts =
            smoke_free_height ? bands.height(k) : bands.temperature(k);
        // The 5 % value decides for the whole second: the 50 and 95 % values below are
        // dereferenced on the strength of it.
        const auto p5 = uncertainty::band_percentile(counts, 5, per_unit);
        if (!p5)
            continue;
        // Skipped seconds leave no entry, so an index is not a time: with second 0 empty and 1 and
        // 2 filled, time_s is {1, 2}. The four lists stay equally long.
        lines.time_s.push_back(static_cast<double>(k));
        lines.p5.push_back(*p5);
        lines.p50.push_back(*uncertainty::band_percentile(counts, 50, per_unit));
        lines.p95.push_back(*uncertainty::band_percentile(counts, 95, per_unit));
    }
    return lines;
}

} // namespace quarvelix
