/*
 * Keeps the runs behind the calculated columns and hands out their time series, running the engine
 * again for a series that was let go. Storing a run gives it a new key, written into the project,
 * and each reader goes from the column to that key and on to the run. Readers first check that the
 * column's results still belong. The lock guards the two lists of kept samples, not the runs or
 * the key counter, so storing, releasing and copying must not overlap with other use that changes
 * the store.
 */
#include "model/series_store.hpp"

#include "input/project.hpp"
#include "model/result_identity.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace quarvelix {

namespace {

const SharedSamples no_series = std::make_shared<const Samples>();
const Extremes no_extremes{};

// Text that is not a number gives 0. Keys are handed out from 1, so 0 finds no run.
std::uint64_t key_of(const QString& text) {
    bool ok = false;
    const qulonglong key = text.toULongLong(&ok);
    return ok ? key : 0;
}

// Both start from 0 and only move away from it, so a maximum or minimum taken in parts and
// combined later is the one taken in one pass.
void include_samples(const Samples& samples, int stored, Extremes& max, Extremes& min) {
    // Sample 0 and slot 0 are left out, and the loop ends at the smaller of `stored` and the real
    // size: with `stored` at 5, samples 1 to 4 count.
    for (int i = 1; i < stored && i < static_cast<int>(samples.size()); ++i) {
        const engine::Sample& sample = samples[static_cast<std::size_t>(i)];
        for (std::size_t slot = 1; slot < engine::kSlots; ++slot) {
            const double value = sample[slot];
            // An infinite value would otherwise stay the extreme for the rest of the run and for
            // the runs that carry it over.
            if (!std::isfinite(value))
                continue;
            max[slot] = std::max(max[slot], value);
            min[slot] = std::min(min[slot], value);
        }
    }
}

void include_extremes(const Extremes& part_max, const Extremes& part_min, Extremes& max,
                      Extremes& min) {
    for (std::size_t slot = 1; slot < engine::kSlots; ++slot) {
        max[slot] = std::max(max[slot], part_max[slot]);
        min[slot] = std::min(min[slot], part_min[slot]);
    }
}

} // namespace

FinishedRun finish_run(RunInputs inputs, Samples samples, int stored, bool keep_samples) {
    FinishedRun run;
    run.inputs = std::make_shared<const RunInputs>(std::move(inputs));
    run.stored = stored;
    // The extremes have to be taken before the samples are moved away, as they must remain known
    // when the samples are not kept.
    include_samples(samples, stored, run.max, run.min);
    if (keep_samples)
        run.samples = std::make_shared<const Samples>(std::move(samples));
    return run;
}

// Leaving `inputs` null tells store() to hold the samples with the run itself, since they cannot
// be calculated again.
FinishedRun given_run(Samples samples, int stored) {
    FinishedRun run;
    run.stored = stored;
    include_samples(samples, stored, run.max, run.min);
    run.samples = std::make_shared<const Samples>(std::move(samples));
    return run;
}

// Moves the entry to the end, the place of the newest: using b in [a, b, c] gives [a, c, b]. The
// samples are copied out first, because after the rotation `found` points at another entry. The
// caller holds the lock.
SharedSamples SeriesStore::Recent::use(std::uint64_t key) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [key](const auto& entry) { return entry.first == key; });
    if (found == entries.end())
        return nullptr;
    SharedSamples samples = found->second;
    std::rotate(found, found + 1, entries.end());
    return samples;
}

// Lets the front entry go when the list is full. It does not look for an equal key, so the caller
// makes sure there is none.
void SeriesStore::Recent::add(std::uint64_t key, SharedSamples samples) {
    if (limit == 0)
        return;
    if (entries.size() >= limit)
        entries.erase(entries.begin());
    entries.emplace_back(key, std::move(samples));
}

SeriesStore::SeriesStore(std::size_t kept_series)
    : calculated_{kept_series, {}}, reread_{kept_reread_series, {}} {}

SeriesStore::SeriesStore(const SeriesStore& other)
    : runs_(other.runs_), next_key_(other.next_key_) {
    const std::scoped_lock lock(other.kept_lock_);
    calculated_ = other.calculated_;
    reread_ = other.reread_;
}

SeriesStore& SeriesStore::operator=(const SeriesStore& other) {
    // Without this return the line below would lock the same mutex twice.
    if (this == &other)
        return *this;
    runs_ = other.runs_;
    next_key_ = other.next_key_;
    // Taking both locks in one step keeps two stores assigned to each other on two threads from
    // deadlocking.
    const std::scoped_lock lock(kept_lock_, other.kept_lock_);
    calculated_ = other.calculated_;
    reread_ = other.reread_;
    return *this;
}

void SeriesStore::store(Project& project, int column, FinishedRun finished) {
    if (column < 1 || column >= column_flag_entries)
        return;
    Run run;
    // The old run has to be looked up before the new key replaces its name. Its extremes are
    // merged whether or not its results still belong: a maximum of 8 stays 8 when the new run
    // reaches 5.
    if (const Run* previous = named_run(project, column)) {
        run.max = previous->max;
        run.min = previous->min;
    }
    include_extremes(finished.max, finished.min, run.max, run.min);
    run.stored = finished.stored;
    // The old run stays under its own key until release_unnamed, so an undo that restores that key
    // finds it again.
    const std::uint64_t key = next_key_++;
    if (!finished.inputs) {
        run.given = std::move(finished.samples);
    } else {
        run.inputs = std::move(finished.inputs);
        if (finished.samples) {
            const std::scoped_lock lock(kept_lock_);
            calculated_.add(key, std::move(finished.samples));
        }
    }
    runs_[key] = std::move(run);
    // The key is part of the results hash, so the column must be sealed after this.
    project.set_run_key(column, QString::number(key));
}

// The pointer stays valid while other runs are added, as map entries do not move, and ends when
// its own run is erased.
const SeriesStore::Run* SeriesStore::named_run(const Project& project, int column) const {
    const auto found = runs_.find(key_of(project.run_key(column)));
    return found == runs_.end() ? nullptr : &found->second;
}

const SeriesStore::Run* SeriesStore::run_of(const Project& project, int column) const {
    return results_belong(project, column) ? named_run(project, column) : nullptr;
}

// Reading from the calculated list does not reorder it, so its entries leave in the order they
// were calculated. A hit in the reread list becomes its newest entry.
SharedSamples SeriesStore::kept(std::uint64_t key) const {
    const std::scoped_lock lock(kept_lock_);
    for (const auto& [kept_key, samples] : calculated_.entries)
        if (kept_key == key)
            return samples;
    return reread_.use(key);
}

SharedSamples SeriesStore::series(const Project& project, int column) const {
    const Run* run = run_of(project, column);
    if (run == nullptr)
        return no_series;
    if (!run->inputs)
        return run->given ? run->given : no_series;
    const std::uint64_t key = key_of(project.run_key(column));
    if (SharedSamples samples = kept(key))
        return samples;
    const RunInputs& inputs = *run->inputs;
    // The engine runs outside the lock, so other readers can go on fetching kept series meanwhile.
    auto samples = std::make_shared<const Samples>(
        engine::run_variant(inputs.scenario, inputs.sprinkler, inputs.space).samples);
    const std::scoped_lock lock(kept_lock_);
    // Made again by two readers at once: the first copy stays.
    if (!reread_.use(key))
        reread_.add(key, samples);
    return samples;
}

int SeriesStore::samples_per_variant(const Project& project, int column) const {
    const Run* run = run_of(project, column);
    return run != nullptr ? run->stored : 0;
}

const Extremes& SeriesStore::series_max(const Project& project, int column) const {
    const Run* run = run_of(project, column);
    return run != nullptr ? run->max : no_extremes;
}

const Extremes& SeriesStore::series_min(const Project& project, int column) const {
    const Run* run = run_of(project, column);
    return run != nullptr ? run->min : no_extremes;
}

// Stale columns still count as naming their run. A project state kept elsewhere that names a run
// dropped here gets an empty series.
void SeriesStore::release_unnamed(const Project& project) {
    std::set<std::uint64_t> named;
    for (int c = 1; c < project.hidden_results.col_count(); ++c)
        if (const std::uint64_t key = key_of(project.run_key(c)); key != 0)
            named.insert(key);
    const auto unnamed = [&](const auto& entry) { return !named.contains(entry.first); };
    std::erase_if(runs_, unnamed);
    const std::scoped_lock lock(kept_lock_);
    std::erase_if(calculated_.entries, unnamed);
    std::erase_if(reread_.entries, unnamed);
}

// The key counter goes on, so an old key left in some project cannot point at a later run.
void SeriesStore::forget_all() {
    runs_.clear();
    const std::scoped_lock lock(kept_lock_);
    calculated_.entries.clear();
    reread_.entries.clear();
}

std::size_t SeriesStore::kept_count() const {
    const std::scoped_lock lock(kept_lock_);
    return calculated_.entries.size() + reread_.entries.size();
}

} // namespace quarvelix
