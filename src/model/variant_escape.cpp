/*
 * Turns two result rows of a column into whole seconds and feeds them to the escape time
 * calculation. Both forms of variant_times first make sure that the results belong to the column's
 * inputs and only then read the rows; variant_escape_time builds on the first form and passes its
 * nullopt on.
 */
#include "model/variant_escape.hpp"

#include "input/catalogue.hpp"
#include "model/result_identity.hpp"
#include "model/result_rows.hpp"

namespace quarvelix {

namespace {

std::optional<int> whole_seconds(const Project& project, int column, int row) {
    const std::optional<QString> text = event_seconds(project, column, row);
    // A missing text and one that toInt cannot read whole, such as "12.5", both give nullopt, so a
    // 0 that comes out is a zero that stood in the row.
    bool number = false;
    const int seconds = text ? text->toInt(&number) : 0;
    return number ? std::optional<int>(seconds) : std::nullopt;
}

evacuation::VariantTimes times_of(const Project& project, int column) {
    return {whole_seconds(project, column, row::detection_seconds),
            whole_seconds(project, column, row::aset_seconds)};
}

} // namespace

std::optional<evacuation::VariantTimes> variant_times(const Project& project, int column) {
    if (!results_belong(project, column))
        return std::nullopt;
    return times_of(project, column);
}

std::optional<evacuation::VariantTimes> variant_times(const Project& project, int column,
                                                      const BelongingResults& belonging) {
    if (!belonging.belong(column))
        return std::nullopt;
    return times_of(project, column);
}

std::optional<evacuation::EscapeTime> variant_escape_time(const Project& project, int column,
                                                          const evacuation::EscapeInputs& inputs) {
    const std::optional<evacuation::VariantTimes> times = variant_times(project, column);
    if (!times)
        return std::nullopt;
    return evacuation::escape_time(inputs, *times);
}

} // namespace quarvelix
