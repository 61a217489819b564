/*
 * Turns an uncertainty plan into sample records and band histograms. The sample values of the
 * whole plan are generated up front, after which the workers evaluate only the samples that belong
 * to the requested part. Each worker writes to record slots that no other worker touches, while
 * the progress count, the first failure and the merged histograms are shared and have a mutex
 * each. The results also carry an identity, a hash of the plan's text that leaves out the part, so
 * the parts of one plan have the same identity.
 */
#include "studies/uncertainty/uncertainty.hpp"

#include "input/version.hpp"
#include "model/parallel.hpp"
#include "studies/uncertainty/number_text.hpp"

#include <QCryptographicHash>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <mutex>

namespace quarvelix::uncertainty {

namespace {

// Builds one line of the text that plan_identity hashes. Absent bounds are left out, and the mode,
// mean and standard deviation are written only for the distribution that uses them, so a leftover
// value in an unused field does not change the identity.
std::string canonical_input(const UncertainInput& input) {
    const StudyTarget& target = input.target;
    const std::string named =
        target.is_row() ? "rij " + std::to_string(target.row) : target_column(target).toStdString();
    std::string text = named + " " + distribution_key(input.verdeling).toStdString();
    const auto add = [&](const char* name, std::optional<double> value) {
        if (value)
            text += std::string(" ") + name + " " + shortest_text(*value);
    };
    add("min", input.min);
    add("max", input.max);
    if (input.verdeling == Distribution::driehoek)
        add("modus", input.modus);
    if (input.verdeling == Distribution::normaal) {
        add("gemiddelde", input.gemiddelde);
        add("sd", input.sd);
    }
    return text + "\n";
}

// Deals the 1-based sample numbers out in turn: 10 samples with part 2 of 3 give 2, 5 and 8. The
// parts 1 to count are therefore disjoint and together cover the plan. An invalid part, or an
// index above the number of samples, gives an empty list.
std::vector<int> part_numbers(int samples, Part part) {
    std::vector<int> numbers;
    if (part.count < 1 || part.index < 1 || part.index > part.count)
        return numbers;
    for (int i = part.index; i <= samples; i += part.count)
        numbers.push_back(i);
    return numbers;
}

} // namespace

// Reads text such as "2/3" as index 2 of 3. The split is at the first slash, so in "1/2/3" the
// second number would be "2/3", which is refused because digits must run to the end. The check
// that k is at least 1 and at most n also rules out zero or negative counts.
std::optional<Part> parse_part(std::string_view text) {
    const auto slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const auto whole = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops at the first character it cannot use and still reports success, hence
        // the comparison of end with the end of the text.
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
    const UncertaintyStudy& study = plan.study;
    // The program's version too: another version may calculate other results.
    std::string text = "quarvelix onzekerheid 2\nversie " + version_code.toStdString() +
                       "\nmonsters " + std::to_string(study.monsters) + "\nzaad " +
                       std::to_string(study.zaad) + "\n";
    // The order of the inputs counts: an input's position selects its random stream, so swapping
    // two inputs gives other samples and must give another identity.
    for (const UncertainInput& input : study.invoer)
        text += canonical_input(input);
    text += "eis " + quantity_key(study.eis.quantity).toStdString() +
            (study.eis.at_least ? " minimaal_s " : " maximaal_s ") +
            shortest_text(study.eis.limit_s) + "\n" + plan.study_context;
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256);
    return hash.toHex().toStdString();
}

// Cancelling keeps what was finished: records that were not reached stay as resize made them and
// the result is marked cancelled. An exception from an evaluation instead discards everything and
// is rethrown here.
UncertaintyResults run_uncertainty(const UncertaintyPlan& plan, const EvaluateSample& evaluate,
                                   unsigned threads, Part part, const Progress& progress,
                                   const std::atomic<bool>* cancel) {
    UncertaintyResults study;
    study.identity = plan_identity(plan);
    study.samples = plan.study.monsters;
    study.part = part;
    study.with_escape = plan.with_escape;
    for (const UncertainInput& input : plan.study.invoer)
        study.targets.push_back(input.target);

    // The whole plan in every part, so a part's samples are those of one run.
    const std::size_t inputs = plan.study.invoer.size();
    const std::vector<double> values = sample_values(
        plan.study.zaad, static_cast<std::size_t>(plan.study.monsters), plan.study.invoer);
    const std::vector<int> numbers = part_numbers(plan.study.monsters, part);
    // Sized before the workers start, so that they can fill separate elements without a lock and
    // without the vector moving.
    study.records.resize(numbers.size());

    std::mutex failure_mutex;
    std::exception_ptr failure;
    std::mutex progress_mutex;
    int done = 0;
    std::mutex bands_mutex;
    std::atomic<bool> stop{false};
    // Each worker takes a run of consecutive samples and keeps their bands to itself; only the
    // finished run's histograms are merged under a lock (counts add in any order, so neither
    // the runs nor the merging show in the result).
    const auto total = static_cast<int>(numbers.size());
    const std::size_t workers = thread_count(numbers.size(), threads);
    // Aims at about eight runs per worker, so that a slow run does not hold up the end. With 1000
    // samples and 4 workers a run has 1000 / 32 = 31 samples, which makes 33 runs, the last one of
    // 8. The cap of 256 limits how many series a run holds before they become histograms.
    const std::size_t run_length = std::clamp<std::size_t>(numbers.size() / (workers * 8), 1, 256);
    const std::size_t runs = (numbers.size() + run_length - 1) / run_length;
    // Series that several samples share, with the number of samples that share them.
    using SharedSeries =
        std::map<const BandSeries*, std::pair<std::shared_ptr<const BandSeries>, std::uint32_t>>;
    const auto evaluate_sample = [&](std::size_t r, std::vector<BandSeries>& series,
                                     SharedSeries& shared) {
        SampleRecord& record = study.records[r];
        record.number = numbers[r];
        // Sample numbers start at 1 while the values are stored per sample from 0: with 3 inputs,
        // sample 5 starts at element 12.
        const auto first =
            values.begin() +
            static_cast<std::ptrdiff_t>(static_cast<std::size_t>(record.number - 1) * inputs);
        record.values.assign(first, first + static_cast<std::ptrdiff_t>(inputs));
        SampleOutcome outcome = evaluate(record.values);
        record.valid = outcome.valid;
        // An invalid sample keeps its number and input values but adds nothing to the bands.
        if (!outcome.valid)
            return;
        record.times = outcome.times;
        record.passes = plan.study.eis.met_by(record.times);
        if (outcome.shared_series) {
            // Keyed by address, with the shared pointer stored beside it: as long as the entry
            // holds the series, its address cannot be reused for another one and be counted as the
            // same.
            auto& [kept, count] = shared[outcome.shared_series.get()];
            kept = outcome.shared_series;
            ++count;
            return;
        }
        series.push_back(
            {std::move(outcome.smoke_free_height_m), std::move(outcome.layer_temperature_c)});
    };
    parallel_for(runs, std::min(workers, runs), [&](std::size_t run) {
        std::vector<BandSeries> series;
        SharedSeries shared;
        const std::size_t end = std::min(numbers.size(), (run + 1) * run_length);
        for (std::size_t r = run * run_length; r < end; ++r) {
            // Leaves the loop rather than the function, so the bands of the samples already
            // evaluated in this run are still merged.
            if (stop || (cancel != nullptr && cancel->load()))
                break;
            try {
                evaluate_sample(r, series, shared);
            } catch (...) {
                const std::lock_guard lock(failure_mutex);
                if (!failure)
                    failure = std::current_exception();
                stop = true;
                return;
            }
            // Held during the callback too, so calls to progress do not overlap and the count they
            // receive rises by one each time. A slow callback holds up the other workers.
            const std::lock_guard lock(progress_mutex);
            ++done;
            if (progress)
                progress(done, total);
        }
        BandHistograms bands;
        bands.add(series);
        for (const auto& [key, kept] : shared)
            bands.add(*kept.first, kept.second);
        const std::lock_guard lock(bands_mutex);
        study.bands.merge(bands);
    });
    if (failure)
        std::rethrow_exception(failure);
    // Judged by the count and not by the flag: a cancel that arrives after the last sample leaves
    // a complete result.
    study.cancelled = done < total;
    return study;
}

} // namespace quarvelix::uncertainty
