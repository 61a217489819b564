#include "studies/uncertainty/uncertainty.hpp"

#include "model/parallel.hpp"
#include "studies/uncertainty/number_text.hpp"

#include <QCryptographicHash>
#include <charconv>
#include <cmath>
#include <exception>
#include <mutex>
#include <set>

namespace quarvelix::uncertainty {

namespace {

std::string input_label(const UncertainInput& input) {
    return "Rij " + std::to_string(input.row) + ": ";
}

std::string parameter_text(const char* name, double value) {
    return std::string(name) + " (" + shortest_text(value) + ")";
}

bool all_finite(const UncertainInput& input) {
    const bool bounds =
        (!input.min || std::isfinite(*input.min)) && (!input.max || std::isfinite(*input.max));
    return bounds && std::isfinite(input.mode) && std::isfinite(input.mean) &&
           std::isfinite(input.sd);
}

std::string check_range(const UncertainInput& input) {
    if (input.min && input.max && *input.min > *input.max)
        return input_label(input) + parameter_text("min", *input.min) + " is groter dan " +
               parameter_text("max", *input.max);
    return {};
}

std::string check_input(const UncertainInput& input) {
    if (!all_finite(input))
        return input_label(input) + "een parameter is geen eindig getal";
    const char* name = distribution_name(input.kind);
    if (input.kind != DistributionKind::normal && (!input.min || !input.max))
        return input_label(input) + "de verdeling " + name + " vraagt min en max";
    if (std::string range = check_range(input); !range.empty())
        return range;
    if (input.kind == DistributionKind::triangular &&
        (input.mode < *input.min || input.mode > *input.max))
        return input_label(input) + parameter_text("modus", input.mode) + " ligt niet tussen " +
               parameter_text("min", *input.min) + " en " + parameter_text("max", *input.max);
    if (input.kind == DistributionKind::normal) {
        if (!(input.sd > 0.0))
            return input_label(input) + "sd moet groter dan 0 zijn (nu " + shortest_text(input.sd) +
                   ")";
        if (!(truncated_mass(input) > 0.0))
            return input_label(input) +
                   "de afkapping met min en max laat van de normale verdeling geen kans over";
    }
    return {};
}

bool meets(const Requirement& requirement, const SampleRecord& record) {
    const int value = requirement.quantity == Quantity::detection  ? record.detection_s
                      : requirement.quantity == Quantity::blockage ? record.blockage_s
                                                                   : record.aset_s;
    return requirement.at_least ? value >= requirement.limit_s : value <= requirement.limit_s;
}

std::string canonical_input(const UncertainInput& input) {
    std::string text = "rij " + std::to_string(input.row) + " " + distribution_name(input.kind);
    const auto add = [&](const char* name, std::optional<double> value) {
        if (value)
            text += std::string(" ") + name + " " + shortest_text(*value);
    };
    add("min", input.min);
    add("max", input.max);
    if (input.kind == DistributionKind::triangular)
        add("modus", input.mode);
    if (input.kind == DistributionKind::normal) {
        add("gemiddelde", input.mean);
        add("sd", input.sd);
    }
    return text + "\n";
}

std::vector<int> part_numbers(int samples, Part part) {
    std::vector<int> numbers;
    if (part.count < 1 || part.index < 1 || part.index > part.count)
        return numbers;
    for (int i = part.index; i <= samples; i += part.count)
        numbers.push_back(i);
    return numbers;
}

} // namespace

const char* quantity_name(Quantity quantity) {
    switch (quantity) {
    case Quantity::detection:
        return "ontdekken";
    case Quantity::blockage:
        return "blokkade";
    case Quantity::aset:
        return "aset";
    }
    return "";
}

std::string check_plan(const UncertaintyPlan& plan) {
    if (plan.samples < 2 || plan.samples > kMaxSamples)
        return "Het aantal monsters moet tussen 2 en " + std::to_string(kMaxSamples) +
               " liggen (nu " + std::to_string(plan.samples) + ")";
    if (plan.inputs.empty())
        return "Er is geen onzekere invoer opgegeven";
    std::set<int> rows;
    for (const UncertainInput& input : plan.inputs) {
        if (!rows.insert(input.row).second)
            return "Rij " + std::to_string(input.row) +
                   " is meer dan een keer als onzekere invoer opgegeven";
        if (std::string problem = check_input(input); !problem.empty())
            return problem;
    }
    if (!std::isfinite(plan.requirement.limit_s))
        return "De grens van de eis is geen eindig getal";
    return {};
}

std::optional<Part> parse_part(std::string_view text) {
    const auto slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const auto whole = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size())
            return std::nullopt;
        return value;
    };
    const auto k = whole(text.substr(0, slash));
    const auto n = whole(text.substr(slash + 1));
    if (!k || !n || *k < 1 || *k > *n)
        return std::nullopt;
    return Part{*k, *n};
}

std::string plan_identity(const UncertaintyPlan& plan) {
    std::string text = "quarvelix onzekerheid 1\nmonsters " + std::to_string(plan.samples) +
                       "\nzaad " + std::to_string(plan.seed) + "\n";
    for (const UncertainInput& input : plan.inputs)
        text += canonical_input(input);
    text += std::string("eis ") + quantity_name(plan.requirement.quantity) +
            (plan.requirement.at_least ? " minimaal_s " : " maximaal_s ") +
            shortest_text(plan.requirement.limit_s) + "\n" + plan.study_context;
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256);
    return hash.toHex().toStdString();
}

UncertaintyStudy run_uncertainty(const UncertaintyPlan& plan, const EvaluateSample& evaluate,
                                 unsigned threads, Part part, const Progress& progress,
                                 const std::atomic<bool>* cancel) {
    UncertaintyStudy study;
    study.identity = plan_identity(plan);
    study.samples = plan.samples;
    study.part = part;
    for (const UncertainInput& input : plan.inputs)
        study.rows.push_back(input.row);

    // The whole plan in every part, so a part's samples are those of one run.
    const std::size_t inputs = plan.inputs.size();
    const std::vector<double> values =
        sample_values(plan.seed, static_cast<std::size_t>(plan.samples), plan.inputs);
    const std::vector<int> numbers = part_numbers(plan.samples, part);
    study.records.resize(numbers.size());

    std::mutex mutex;
    int done = 0;
    std::exception_ptr failure;
    std::atomic<bool> stop{false};
    // Series wait for the bands in batches (counts add in any order, so the batching does not
    // show in the result).
    constexpr std::size_t kBandBatch = 256;
    std::vector<BandSeries> pending;
    const auto total = static_cast<int>(numbers.size());
    parallel_for(numbers.size(), thread_count(numbers.size(), threads), [&](std::size_t r) {
        if (stop || (cancel != nullptr && cancel->load()))
            return;
        SampleRecord& record = study.records[r];
        record.number = numbers[r];
        const auto first =
            values.begin() +
            static_cast<std::ptrdiff_t>(static_cast<std::size_t>(record.number - 1) * inputs);
        record.values.assign(first, first + static_cast<std::ptrdiff_t>(inputs));
        SampleOutcome outcome;
        try {
            outcome = evaluate(record.values);
        } catch (...) {
            const std::lock_guard lock(mutex);
            if (!failure)
                failure = std::current_exception();
            stop = true;
            return;
        }
        record.valid = outcome.valid;
        if (outcome.valid) {
            record.detection_s = outcome.detection_s;
            record.blockage_s = outcome.blockage_s;
            record.aset_s = outcome.aset_s;
            record.passes = meets(plan.requirement, record);
        }
        const std::lock_guard lock(mutex);
        if (outcome.valid) {
            pending.push_back(
                {std::move(outcome.smoke_free_height_m), std::move(outcome.layer_temperature_c)});
            if (pending.size() == kBandBatch) {
                study.bands.add(pending);
                pending.clear();
            }
        }
        ++done;
        if (progress)
            progress(done, total);
    });
    if (failure)
        std::rethrow_exception(failure);
    study.bands.add(pending);
    study.cancelled = done < total;
    return study;
}

} // namespace quarvelix::uncertainty
