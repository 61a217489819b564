#pragma once

#include "../input/qstring_printer.hpp"
#include "engine/engine.hpp"
#include "input/project.hpp"
#include "model/result_identity.hpp"
#include "model/series_store.hpp"

#include <functional>
#include <vector>

namespace quarvelix::testing {

// `count` samples, sample i at i seconds, every slot from 3 on given by `value`.
inline std::vector<engine::Sample> samples(int count,
                                           const std::function<double(int, int)>& value) {
    std::vector<engine::Sample> result(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        engine::Sample& sample = result[static_cast<std::size_t>(i)];
        sample[1] = i;
        sample[2] = i / 60.0;
        for (int slot = 3; slot < engine::kSlots; ++slot)
            sample[static_cast<std::size_t>(slot)] = value(i, slot);
    }
    return result;
}

inline std::vector<engine::Sample> constant_samples(double value, int count = 1801) {
    return samples(count, [value](int, int) { return value; });
}

// Names in row 1 of columns 1, 2, ...; an empty name leaves its column unnamed.
inline void name_columns(Project& project, const QStringList& names) {
    project.rekengrid.set_col_count(static_cast<int>(names.size()) + 1);
    for (int i = 0; i < names.size(); ++i)
        project.rekengrid.set_cell(i + 1, 1, names[i]);
}

inline void store_full(SeriesStore& store, Project& project, int column,
                       std::vector<engine::Sample> series) {
    const int stored = static_cast<int>(series.size());
    store.store(project, column, given_run(std::move(series), stored));
    seal_results(project, column, input_fingerprint(project, column)); // as a calculation does
}

} // namespace quarvelix::testing
