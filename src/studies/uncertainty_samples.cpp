#include "studies/uncertainty_samples.hpp"

#include "input/catalogue.hpp"
#include "studies/variant_series.hpp"

#include <algorithm>
#include <cstddef>

namespace quarvelix {

namespace {

uncertainty::DistributionKind sampling_kind(Distribution distribution) {
    switch (distribution) {
    case Distribution::uniform:
        return uncertainty::DistributionKind::uniform;
    case Distribution::driehoek:
        return uncertainty::DistributionKind::triangular;
    case Distribution::normaal:
        break;
    }
    return uncertainty::DistributionKind::normal;
}

uncertainty::Quantity sampling_quantity(StudyQuantity quantity) {
    switch (quantity) {
    case StudyQuantity::ontdekken:
        return uncertainty::Quantity::detection;
    case StudyQuantity::blokkade:
        return uncertainty::Quantity::blockage;
    case StudyQuantity::aset:
        break;
    }
    return uncertainty::Quantity::aset;
}

// Whole seconds as rows 50 to 52 hold them; none for a text that is not one.
std::optional<int> whole_seconds(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::string column_cells(const StringGrid& grid, int column) {
    std::string text;
    for (int r = 0; r < grid.row_count(); ++r)
        text += std::to_string(r) + '\t' + grid.cell(column, r).toStdString() + '\n';
    return text;
}

} // namespace

uncertainty::UncertainInput sampling_input(const UncertainInput& input) {
    uncertainty::UncertainInput sampled;
    sampled.row = input.row;
    sampled.kind = sampling_kind(input.verdeling);
    sampled.min = input.min;
    sampled.max = input.max;
    sampled.mode = input.modus;
    sampled.mean = input.gemiddelde;
    sampled.sd = input.sd;
    return sampled;
}

uncertainty::Requirement sampling_requirement(const Requirement& requirement) {
    return {sampling_quantity(requirement.quantity), requirement.at_least, requirement.limit_s};
}

std::string uncertainty_context(const StudyFile& study, const Project& project, int base_column) {
    std::string context = study_json(study).toStdString() + "basisvariant\n" +
                          column_cells(project.rekengrid, base_column) + "ruimten\n";
    for (int c = 0; c < project.ruimtegrid.col_count(); ++c)
        context += column_cells(project.ruimtegrid, c);
    return context;
}

uncertainty::UncertaintyPlan uncertainty_plan(const StudyFile& study, const Project& project,
                                              int base_column) {
    uncertainty::UncertaintyPlan plan;
    if (!study.onzekerheid)
        return plan;
    const UncertaintyStudy& uncertain = *study.onzekerheid;
    plan.samples = uncertain.monsters;
    plan.seed = uncertain.zaad;
    for (const UncertainInput& input : uncertain.invoer)
        plan.inputs.push_back(sampling_input(input));
    plan.requirement = sampling_requirement(uncertain.eis);
    plan.study_context = uncertainty_context(study, project, base_column);
    return plan;
}

Variation sample_variation(const std::vector<int>& rows, const std::vector<double>& values,
                           QChar separator) {
    Variation variation;
    for (std::size_t i = 0; i < rows.size() && i < values.size(); ++i)
        variation.emplace_back(rows[i], value_text(values[i], separator));
    return variation;
}

SampleEvaluator::SampleEvaluator(const Project& project, int base_column, std::vector<int> rows,
                                 QChar separator)
    : runner_(project, base_column), rows_(std::move(rows)), separator_(separator) {}

StudyResult SampleEvaluator::result(const std::vector<double>& values) const {
    return runner_.run(sample_variation(rows_, values, separator_));
}

uncertainty::SampleOutcome SampleEvaluator::operator()(const std::vector<double>& values) const {
    engine::RunResult run;
    const StudyResult result = runner_.run(sample_variation(rows_, values, separator_), &run);
    uncertainty::SampleOutcome outcome;
    const std::optional<int> detection = whole_seconds(result.detection_s);
    const std::optional<int> blockage = whole_seconds(result.blockage_s);
    const std::optional<int> aset = whole_seconds(result.aset_s);
    if (!result.valid || !detection || !blockage || !aset)
        return outcome;
    outcome.valid = true;
    outcome.detection_s = *detection;
    outcome.blockage_s = *blockage;
    outcome.aset_s = *aset;
    const auto stored = static_cast<std::size_t>(run.samples_per_variant);
    outcome.smoke_free_height_m.reserve(stored);
    outcome.layer_temperature_c.reserve(stored);
    for (std::size_t k = 0; k < stored && k < run.samples.size(); ++k) {
        outcome.smoke_free_height_m.push_back(run.samples[k][4]);
        outcome.layer_temperature_c.push_back(run.samples[k][5]);
    }
    return outcome;
}

RequirementOdds requirement_odds(const uncertainty::UncertaintyStudy& study) {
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
    const auto percent = [&](double ratio) {
        return QString::number(100.0 * ratio, 'f', 1).replace(QLatin1Char('.'), separator);
    };
    return QStringLiteral("De eis wordt gehaald in %1 van de %2 geldige monsters: %3 % "
                          "(95 %: %4-%5 %)")
        .arg(odds.passing)
        .arg(odds.valid)
        .arg(percent(odds.probability), percent(odds.interval.lower), percent(odds.interval.upper));
}

QString invalid_samples_sentence(const RequirementOdds& odds) {
    if (odds.valid == odds.samples)
        return {};
    return QStringLiteral("%1 van de %2 monsters zijn ongeldig: hun waarden halen een "
                          "invoercontrole niet of geven geen rekenuitkomst; ze staan zonder "
                          "resultaten in monsters.tsv en tellen niet mee")
        .arg(odds.samples - odds.valid)
        .arg(odds.samples);
}

std::vector<double> valid_results(const uncertainty::UncertaintyStudy& study,
                                  uncertainty::Quantity quantity) {
    std::vector<double> values;
    for (const uncertainty::SampleRecord& record : study.records) {
        if (!record.valid)
            continue;
        values.push_back(quantity == uncertainty::Quantity::detection  ? record.detection_s
                         : quantity == uncertainty::Quantity::blockage ? record.blockage_s
                                                                       : record.aset_s);
    }
    return values;
}

std::vector<double> rank_correlations(const uncertainty::UncertaintyStudy& study,
                                      uncertainty::Quantity quantity) {
    const std::vector<double> results = valid_results(study, quantity);
    std::vector<double> correlations;
    for (std::size_t input = 0; input < study.rows.size(); ++input) {
        std::vector<double> x;
        for (const uncertainty::SampleRecord& record : study.records)
            if (record.valid)
                x.push_back(record.values[input]);
        correlations.push_back(uncertainty::spearman(x, results));
    }
    return correlations;
}

Histogram histogram_of(const std::vector<double>& values, int bins) {
    Histogram histogram;
    if (values.empty() || bins < 1)
        return histogram;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    histogram.start = *low;
    const bool flat = !(*high > *low);
    histogram.width = flat ? 1.0 : (*high - *low) / bins;
    histogram.counts.assign(flat ? 1 : static_cast<std::size_t>(bins), 0);
    for (const double v : values) {
        const auto bin = static_cast<std::size_t>((v - histogram.start) / histogram.width);
        ++histogram.counts[std::min(bin, histogram.counts.size() - 1)];
    }
    return histogram;
}

BandLines band_lines(const uncertainty::BandHistograms& bands, bool smoke_free_height) {
    BandLines lines;
    const int per_unit = smoke_free_height ? uncertainty::BandHistograms::kHeightBinsPerMetre
                                           : uncertainty::BandHistograms::kTemperatureBinsPerDegree;
    for (std::size_t k = 0; k < bands.times(); ++k) {
        const uncertainty::BinnedCounts& counts =
            smoke_free_height ? bands.height(k) : bands.temperature(k);
        const auto p5 = uncertainty::band_percentile(counts, 5, per_unit);
        if (!p5)
            continue;
        lines.time_s.push_back(static_cast<double>(k));
        lines.p5.push_back(*p5);
        lines.p50.push_back(*uncertainty::band_percentile(counts, 50, per_unit));
        lines.p95.push_back(*uncertainty::band_percentile(counts, 95, per_unit));
    }
    return lines;
}

} // namespace quarvelix
