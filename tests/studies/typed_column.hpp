#pragma once
// What the user gets by typing a variation into a column and calculating "Alle varianten",
// the reference the study runs are held against.
#include "input/messages.hpp"
#include "model/calculate.hpp"
#include "model/series_store.hpp"
#include "studies/variant_series.hpp"

namespace quarvelix::testing {

// Types the variation of variant 1 into a new column of `project` and calculates all
// variants into `store`; returns the new column.
inline int typed_and_calculated_column(Project& project, const Variation& variation,
                                       SeriesStore& store) {
    const int c =
        add_variant_columns(project, 1, {variation}, {QStringLiteral("getypt")}).columns.at(0);
    RecordingMessages messages;
    mark_all_for_recalculation(project);
    calculate_all_variants(project, store, messages);
    return c;
}

} // namespace quarvelix::testing
