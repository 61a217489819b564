#include "model/series_store.hpp"

#include "input/project.hpp"
#include "model/result_identity.hpp"

#include <cmath>
#include <set>

namespace quarvelix {

namespace {

const std::vector<engine::Sample> no_series;
const SeriesStore::Extremes no_extremes{};

std::uint64_t key_of(const QString& text) {
    bool ok = false;
    const qulonglong key = text.toULongLong(&ok);
    return ok ? key : 0;
}

} // namespace

void SeriesStore::store(Project& project, int column, std::vector<engine::Sample> samples,
                        int stored) {
    if (column < 1 || column >= column_flag_entries)
        return;
    Run run;
    if (const Run* previous = named_run(project, column)) {
        run.max = previous->max;
        run.min = previous->min;
    }
    for (int i = 1; i < stored && i < static_cast<int>(samples.size()); ++i) {
        const engine::Sample& sample = samples[static_cast<std::size_t>(i)];
        for (int slot = 1; slot < engine::kSlots; ++slot) {
            const double value = sample[static_cast<std::size_t>(slot)];
            if (!std::isfinite(value))
                continue;
            double& high = run.max[static_cast<std::size_t>(slot)];
            double& low = run.min[static_cast<std::size_t>(slot)];
            high = std::max(high, value);
            low = std::min(low, value);
        }
    }
    run.samples = std::move(samples);
    run.stored = stored;
    const std::uint64_t key = next_key_++;
    runs_[key] = std::move(run);
    project.set_run_key(column, QString::number(key));
}

const SeriesStore::Run* SeriesStore::named_run(const Project& project, int column) const {
    const auto found = runs_.find(key_of(project.run_key(column)));
    return found == runs_.end() ? nullptr : &found->second;
}

const SeriesStore::Run* SeriesStore::run_of(const Project& project, int column) const {
    return results_belong(project, column) ? named_run(project, column) : nullptr;
}

const std::vector<engine::Sample>& SeriesStore::series(const Project& project, int column) const {
    const Run* run = run_of(project, column);
    return run != nullptr ? run->samples : no_series;
}

int SeriesStore::samples_per_variant(const Project& project, int column) const {
    const Run* run = run_of(project, column);
    return run != nullptr ? run->stored : 0;
}

const SeriesStore::Extremes& SeriesStore::series_max(const Project& project, int column) const {
    const Run* run = run_of(project, column);
    return run != nullptr ? run->max : no_extremes;
}

const SeriesStore::Extremes& SeriesStore::series_min(const Project& project, int column) const {
    const Run* run = run_of(project, column);
    return run != nullptr ? run->min : no_extremes;
}

void SeriesStore::release_unnamed(const Project& project) {
    std::set<std::uint64_t> named;
    for (int c = 1; c < project.hidden_results.col_count(); ++c)
        if (const std::uint64_t key = key_of(project.run_key(c)); key != 0)
            named.insert(key);
    std::erase_if(runs_, [&](const auto& entry) { return !named.contains(entry.first); });
}

} // namespace quarvelix
