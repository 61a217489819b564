#include "studies/study_checks.hpp"

#include "input/catalogue.hpp"
#include "input/error_list.hpp"
#include "input/validation.hpp"
#include "studies/filled_rows.hpp"
#include "studies/variant_series.hpp"

#include <cmath>
#include <utility>
#include <vector>

namespace quarvelix {

namespace {

using RowValue = std::pair<int, double>;

// Why the grid would not take the text of `value` in `row` of the base variant; empty when it
// would. Only the lines of that row count: the base variant's own errors are checked apart.
QString refused_value(const StringGrid& rekengrid, const StringGrid& ruimtegrid, int base_column,
                      RowValue value, QChar separator) {
    StringGrid grid(2, rekengrid.row_count());
    for (int r = 0; r < rekengrid.row_count(); ++r) {
        grid.set_cell(0, r, rekengrid.cell(0, r));
        grid.set_cell(1, r, rekengrid.cell(base_column, r));
    }
    // Checked as the variant the study makes of it.
    for (const auto& [row, text] :
         with_choices_dropped({{value.first, value_text(value.second, separator)}}))
        grid.set_cell(1, row, text);
    ErrorList errors;
    check_scenarios(grid, ruimtegrid, separator, errors);
    for (const ErrorLine& line : errors.lines)
        if (line.row == value.first)
            return QStringLiteral("Rij %1, waarde %2: %3")
                .arg(value.first)
                .arg(value_text(value.second, separator), line.message.trimmed());
    return {};
}

struct Written {
    std::vector<RowValue> values;
    QString fraction; // a step that would put fractions on a whole-number row
};

Written series_writes(const SeriesStudy& series) {
    Written written;
    for (const double value : series_values(series))
        written.values.emplace_back(series.row, value);
    if (series.waarden.empty() && row_takes_whole_numbers(series.row) &&
        series.stap != std::floor(series.stap))
        written.fraction = QStringLiteral("Rij %1 neemt alleen gehele getallen: de stap moet een "
                                          "geheel getal zijn")
                               .arg(series.row);
    return written;
}

Written search_writes(const SearchStudy& search) {
    Written written;
    for (const double end : {search.van, search.tot}) {
        written.values.emplace_back(search.row, end);
        for (const ScaledRow& scaled : search.meeschalen)
            written.values.emplace_back(scaled.row, scaled.factor * end);
    }
    if (row_takes_whole_numbers(search.row) &&
        search.nauwkeurigheid != std::floor(search.nauwkeurigheid))
        written.fraction = QStringLiteral("Rij %1 neemt alleen gehele getallen: de "
                                          "nauwkeurigheid moet een geheel getal zijn")
                               .arg(search.row);
    return written;
}

void add_axis_writes(Written& written, const MapAxis& axis,
                     const std::vector<ScaledRow>& scaled_rows) {
    const ValueGrid grid(axis.van, axis.tot, axis.stap);
    for (const double end : {grid.value(0), grid.value(grid.count() - 1)}) {
        written.values.emplace_back(axis.row, end);
        for (const ScaledRow& scaled : scaled_rows)
            written.values.emplace_back(scaled.row, scaled.factor * end);
    }
    if (written.fraction.isEmpty() && row_takes_whole_numbers(axis.row) &&
        axis.stap != std::floor(axis.stap))
        written.fraction = QStringLiteral("Rij %1 neemt alleen gehele getallen: de stap moet een "
                                          "geheel getal zijn")
                               .arg(axis.row);
}

Written map_writes(const MapStudy& map) {
    Written written;
    add_axis_writes(written, map.x, map.meeschalen);
    add_axis_writes(written, map.y, {});
    return written;
}

Written uncertainty_writes(const UncertaintyStudy& uncertain) {
    Written written;
    for (const UncertainInput& input : uncertain.invoer) {
        // Samples on a whole-number row are rounded; its bounds are checked as such.
        const auto bound = [&](double value) {
            return row_takes_whole_numbers(input.row) ? std::round(value) : value;
        };
        if (input.min)
            written.values.emplace_back(input.row, bound(*input.min));
        if (input.max)
            written.values.emplace_back(input.row, bound(*input.max));
    }
    return written;
}

Written writes_of(const StudyFile& study) {
    switch (study.soort) {
    case StudyKind::reeks:
        return study.reeks ? series_writes(*study.reeks) : Written{};
    case StudyKind::zoeken:
        return study.zoeken ? search_writes(*study.zoeken) : Written{};
    case StudyKind::kaart:
        return study.kaart ? map_writes(*study.kaart) : Written{};
    case StudyKind::onzekerheid:
        break;
    }
    return study.onzekerheid ? uncertainty_writes(*study.onzekerheid) : Written{};
}

} // namespace

QString study_value_problem(const StudyFile& study, const StringGrid& rekengrid,
                            const StringGrid& ruimtegrid, int base_column, QChar separator) {
    const Written written = writes_of(study);
    if (!written.fraction.isEmpty())
        return written.fraction;
    for (const RowValue& value : written.values)
        if (QString refused = refused_value(rekengrid, ruimtegrid, base_column, value, separator);
            !refused.isEmpty())
            return refused;
    return {};
}

} // namespace quarvelix
