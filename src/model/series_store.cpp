#include "model/series_store.hpp"

#include "input/project.hpp"

#include <cmath>

namespace quarvelix {

namespace {
bool valid_column(int column) {
    return column >= 0 && column < column_flag_entries;
}
const std::vector<engine::Sample> no_series;
const SeriesStore::Extremes no_extremes{};
} // namespace

SeriesStore::SeriesStore()
    : series_(column_flag_entries), samples_per_variant_(column_flag_entries, 0),
      max_(column_flag_entries, Extremes{}), min_(column_flag_entries, Extremes{}) {}

void SeriesStore::store(int column, std::vector<engine::Sample> samples, int stored) {
    if (!valid_column(column))
        return;
    Extremes& high = max_[static_cast<std::size_t>(column)];
    Extremes& low = min_[static_cast<std::size_t>(column)];
    for (int i = 1; i < stored && i < static_cast<int>(samples.size()); ++i) {
        const engine::Sample& sample = samples[static_cast<std::size_t>(i)];
        for (int slot = 1; slot < engine::kSlots; ++slot) {
            const double value = sample[static_cast<std::size_t>(slot)];
            if (!std::isfinite(value))
                continue;
            high[static_cast<std::size_t>(slot)] =
                std::max(high[static_cast<std::size_t>(slot)], value);
            low[static_cast<std::size_t>(slot)] =
                std::min(low[static_cast<std::size_t>(slot)], value);
        }
    }
    series_[static_cast<std::size_t>(column)] = std::move(samples);
    samples_per_variant_[static_cast<std::size_t>(column)] = stored;
}

const std::vector<engine::Sample>& SeriesStore::series(int column) const {
    return valid_column(column) ? series_[static_cast<std::size_t>(column)] : no_series;
}

int SeriesStore::samples_per_variant(int column) const {
    return valid_column(column) ? samples_per_variant_[static_cast<std::size_t>(column)] : 0;
}

const SeriesStore::Extremes& SeriesStore::series_max(int column) const {
    return valid_column(column) ? max_[static_cast<std::size_t>(column)] : no_extremes;
}

const SeriesStore::Extremes& SeriesStore::series_min(int column) const {
    return valid_column(column) ? min_[static_cast<std::size_t>(column)] : no_extremes;
}

} // namespace quarvelix
