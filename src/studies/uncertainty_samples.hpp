#pragma once

// The "onzekerheid" study on a project: the plan of a study file and the evaluation of a sample
// through the same reading, checks and engine run as a calculated variant column.

#include "input/project.hpp"
#include "studies/study_file.hpp"
#include "studies/study_runner.hpp"
#include "studies/uncertainty/statistics.hpp"
#include "studies/uncertainty/uncertainty.hpp"

#include <QChar>
#include <QString>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quarvelix {

// What makes this study differ from any other with the same plan: the normalized study file
// and the base variant's and the rooms' cells. Parts of other studies so never merge.
std::string uncertainty_context(const StudyFile& study, const Project& project, int base_column);

// The plan of the study's "onzekerheid" object; check it with uncertainty_problem.
uncertainty::UncertaintyPlan uncertainty_plan(const StudyFile& study, const Project& project,
                                              int base_column);

// What a sample writes into the base variant: cell texts as the shortest text that reads back,
// with `separator`, and evacuation values.
StudyVariation sample_variation(const std::vector<StudyTarget>& targets,
                                const std::vector<double>& values, QChar separator);
std::vector<StudyTarget> row_targets(const std::vector<int>& rows);

// Evaluates samples of one base variant; safe to call from several threads at once.
class SampleEvaluator {
public:
    SampleEvaluator(const Project& project, int base_column, std::vector<StudyTarget> targets,
                    QChar separator, EngineRuns engine_runs = EngineRuns::once_for_base);
    SampleEvaluator(const Project& project, int base_column, const std::vector<int>& rows,
                    QChar separator)
        : SampleEvaluator(project, base_column, row_targets(rows), separator) {}

    uncertainty::SampleOutcome operator()(const std::vector<double>& values) const;
    // The runner's result of the same cell texts, for reports of a sample.
    StudyResult result(const std::vector<double>& values) const;

private:
    // The series of the base's one engine run, when every sample takes that run.
    std::shared_ptr<const uncertainty::BandSeries>
    shared_series(const std::shared_ptr<const engine::RunResult>& run) const;

    VariantRunner runner_;
    std::vector<StudyTarget> targets_;
    EngineRuns engine_runs_;
    struct BaseSeries {
        std::once_flag made;
        std::shared_ptr<const uncertainty::BandSeries> series;
    };
    std::shared_ptr<BaseSeries> base_series_ = std::make_shared<BaseSeries>();
    QChar separator_;
};

// How many valid samples meet the requirement, with the 95 % Wilson interval of the ratio.
struct RequirementOdds {
    std::size_t samples = 0;
    std::size_t valid = 0;
    std::size_t passing = 0;
    double probability = 0.0;
    uncertainty::Interval interval;
};
RequirementOdds requirement_odds(const uncertainty::UncertaintyResults& results);

// "De eis wordt gehaald in 973 van de 1000 geldige monsters: 97,3 % (95 %: 96,9-97,6 %)", with
// `separator`; a sentence of its own when no sample is valid.
QString odds_sentence(const RequirementOdds& odds, QChar separator);
// "2 van de 1000 monsters zijn ongeldig ...", empty when every sample is valid.
QString invalid_samples_sentence(const RequirementOdds& odds);

// What the dialog and the report pages show.
// One result of the valid samples, in sample order.
std::vector<EventTime> valid_times(const uncertainty::UncertaintyResults& results,
                                   StudyQuantity quantity);
// Spearman's rank correlation of each input with `quantity`, in the plan's order (an event
// that did not happen ranking above every instant); none with fewer than two valid samples.
std::vector<std::optional<double>> rank_correlations(const uncertainty::UncertaintyResults& results,
                                                     StudyQuantity quantity);

// The 5, 50 and 95 % band of the smoke-free height (m) or the layer temperature (degC) per
// stored second that holds a value.
struct BandLines {
    std::vector<double> time_s;
    std::vector<double> p5;
    std::vector<double> p50;
    std::vector<double> p95;
};
BandLines band_lines(const uncertainty::BandHistograms& bands, bool smoke_free_height);

} // namespace quarvelix
