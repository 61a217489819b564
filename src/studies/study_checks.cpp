/*
 * Finds the first reason a study cannot be made or run, by listing the values it is certain to
 * write and putting them through the grid's checks and the evacuation checks. writes_of turns a
 * study into a Written: groups of values that belong together, and possibly a complaint about a
 * fractional step. study_value_problem tests the row values one at a time on a small copy of the
 * base variant; study_evacuation_problem tests the evacuation values of a group together. Both
 * return an empty text when nothing is found.
 */
#include "studies/study_checks.hpp"

#include "input/catalogue.hpp"
#include "input/error_list.hpp"
#include "input/validation.hpp"
#include "studies/evacuation_values.hpp"
#include "studies/filled_rows.hpp"
#include "studies/variant_series.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace quarvelix {

namespace {

using RowValue = std::pair<int, double>;

// "Rij 12 neemt alleen gehele getallen: de stap moet een geheel getal zijn".
QString fraction_problem(const StudyTarget& target, const char* what) {
    return QStringLiteral("%1 neemt alleen gehele getallen: de %2 moet een geheel getal zijn")
        .arg(target_label(target), QLatin1String(what));
}

// Why the grid would not take the text of `value` in `row` of the base variant; empty when it
// would. Only the lines of that row count: the base variant's own errors are checked apart.
QString refused_value(const StringGrid& rekengrid, const StringGrid& ruimtegrid, int base_column,
                      RowValue value, QChar separator) {
    // Column 0 is copied along with the base variant, which becomes column 1. The other variants
    // stay out, so their errors cannot turn up here, and the caller's grid is untouched.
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

// The values a study writes for certain, in groups that are written together.
struct Written {
    std::vector<std::vector<TargetValue>> values;
    QString fraction; // a step that would put fractions on a whole-number input
};

Written series_writes(const SeriesStudy& series) {
    Written written;
    for (const double value : series_values(series))
        written.values.push_back({{series.target, value}});
    // An explicit list ignores stap, so stap is judged when the values are generated from it: 1.5
    // differs from its floor 1 and gives the complaint on a whole-number input.
    if (series.waarden.empty() && target_takes_whole_numbers(series.target) &&
        series.stap != std::floor(series.stap))
        written.fraction = fraction_problem(series.target, "stap");
    return written;
}

std::vector<TargetValue> with_scaled(const StudyTarget& target, double value,
                                     const std::vector<ScaledRow>& scaled_rows) {
    std::vector<TargetValue> values{{target, value}};
    // A factor of 0.5 with a value of 150 puts 75 for the scaled input in the same group.
    for (const ScaledRow& scaled : scaled_rows)
        values.push_back({scaled.target, scaled.factor * value});
    return values;
}

Written search_writes(const SearchStudy& search) {
    Written written;
    // The ends stand for the range, each with its scaled rows; which values between them are
    // written depends on how the search goes.
    for (const double end : {search.van, search.tot})
        written.values.push_back(with_scaled(search.target, end, search.meeschalen));
    if (target_takes_whole_numbers(search.target) &&
        search.nauwkeurigheid != std::floor(search.nauwkeurigheid))
        written.fraction = fraction_problem(search.target, "nauwkeurigheid");
    return written;
}

void add_axis_writes(Written& written, const MapAxis& axis,
                     const std::vector<ScaledRow>& scaled_rows) {
    // The last value of the grid is taken and not tot, which the steps can miss: 0 to 10 in steps
    // of 3 ends at 9.
    const ValueGrid grid(axis.van, axis.tot, axis.stap);
    for (const double end : {grid.value(0), grid.value(grid.count() - 1)})
        written.values.push_back(with_scaled(axis.target, end, scaled_rows));
    // A complaint about the x axis is kept, since map_writes adds x before y.
    if (written.fraction.isEmpty() && target_takes_whole_numbers(axis.target) &&
        axis.stap != std::floor(axis.stap))
        written.fraction = fraction_problem(axis.target, "stap");
}

Written map_writes(const MapStudy& map) {
    Written written;
    add_axis_writes(written, map.x, map.meeschalen);
    // The scaled rows follow x, so y gets none.
    add_axis_writes(written, map.y, {});
    return written;
}

Written uncertainty_writes(const UncertaintyStudy& uncertain) {
    Written written;
    for (const UncertainInput& input : uncertain.invoer) {
        // Samples on a whole-number row are rounded; its bounds are checked as such.
        const auto bound = [&](double value) {
            return target_takes_whole_numbers(input.target) ? std::round(value) : value;
        };
        // A normal distribution may lack either bound; an absent one adds nothing to check.
        if (input.min)
            written.values.push_back({{input.target, bound(*input.min)}});
        if (input.max)
            written.values.push_back({{input.target, bound(*input.max)}});
    }
    return written;
}

Written writes_of(const StudyFile& study) {
    switch (study.soort) {
    case StudyKind::reeks:
        // A study without the part its soort names writes no values, so there is nothing to
        // refuse.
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
    // A fractional step is reported before any value, as it needs no grid.
    if (!written.fraction.isEmpty())
        return written.fraction;
    for (const std::vector<TargetValue>& group : written.values)
        for (const TargetValue& value : group) {
            if (!value.target.is_row())
                continue;
            if (QString refused = refused_value(rekengrid, ruimtegrid, base_column,
                                                {value.target.row, value.value}, separator);
                !refused.isEmpty())
                return refused;
        }
    return {};
}

QString study_evacuation_problem(const StudyFile& study,
                                 const std::optional<EvacuationData>& evacuation) {
    if (!uses_evacuation(study))
        return {};
    if (!evacuation)
        return QStringLiteral("de studie gebruikt ontvluchtingsgegevens, maar het project heeft "
                              "er geen");
    for (const StudyTarget& target : study_targets(study)) {
        if (target.kind != TargetKind::uitgang)
            continue;
        // Tested before the values, because with_evacuation_values changes nothing when no exit
        // has the name, and the checks of the data would then not notice.
        const bool known = std::any_of(
            evacuation->exits.begin(), evacuation->exits.end(),
            [&](const EvacuationExit& exit) { return exit.name.trimmed() == target.name; });
        if (!known) {
            QStringList names;
            for (const EvacuationExit& exit : evacuation->exits)
                names.append(exit.name.trimmed());
            return QStringLiteral("het project heeft geen uitgang \"%1\"; wel: %2")
                .arg(target.name, names.join(QStringLiteral(", ")));
        }
    }
    Written written = writes_of(study);
    // With no values to write, one empty group is added so that the loop still checks the
    // project's own data once.
    if (written.values.empty())
        written.values.emplace_back();
    for (const std::vector<TargetValue>& group : written.values) {
        // The values of a group are set in one go, so checks that depend on several inputs see
        // them together; row values are left to study_value_problem.
        std::vector<TargetValue> evacuation_values;
        QStringList named;
        for (const TargetValue& value : group)
            if (!value.target.is_row()) {
                evacuation_values.push_back(value);
                named.append(QStringLiteral("%1 = %2").arg(
                    target_label(value.target), value_text(value.value, QLatin1Char('.'))));
            }
        const QString problem = evacuation_values_problem(*evacuation, evacuation_values);
        if (problem.isEmpty())
            continue;
        // Without an evacuation value in the group the problem lies in the project's own data, and
        // the message says so; otherwise it lists what was set.
        return named.isEmpty()
                   ? QStringLiteral("de ontvluchtingsgegevens van het project: %1").arg(problem)
                   : QStringLiteral("%1: %2").arg(named.join(QStringLiteral(", ")), problem);
    }
    return {};
}

} // namespace quarvelix
