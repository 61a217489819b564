/*
 * Computes the values of a variant series and appends variant columns to the project's grid.
 * add_series turns each value into a cell text and a name, then hands them to add_variant_columns,
 * which copies the base column, writes the variation over it and empties the results. ValueGrid
 * derives each value from its index instead of adding steps up, so rounding errors do not pile up
 * along a series.
 */
#include "studies/variant_series.hpp"

#include "input/catalogue.hpp"
#include "input/text.hpp"
#include "studies/filled_rows.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <set>

namespace quarvelix {

namespace {

// Rounds by way of decimal text. Adding 0.0 turns a negative zero into plain zero.
double fifteen_digits(double value) {
    return QString::number(value, 'g', 15).toDouble() + 0.0;
}

} // namespace

ValueGrid::ValueGrid(double van, double tot, double stap)
    : van_(van), tot_(tot), stap_(stap), count_(value_count(van, tot, stap)) {}

// Near the end tot itself is returned, unrounded, which lets ends_at_tot compare exactly. k counts
// from 0 and is not checked against count().
double ValueGrid::value(std::int64_t k) const {
    const double raw = van_ + static_cast<double>(k) * stap_;
    if (std::fabs(raw - tot_) <= range_tolerance(tot_, stap_))
        return tot_;
    return fifteen_digits(raw);
}

// From 0 to 1 in steps of 0.3 the last value is 0.9, so this is false.
bool ValueGrid::ends_at_tot() const {
    return count_ > 0 && value(count_ - 1) == tot_;
}

QString value_text(double value, QChar separator) {
    std::array<char, 40> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value + 0.0);
    QString text = QString::fromLatin1(buffer.data(), written.ptr - buffer.data());
    text.replace(QLatin1Char('.'), separator);
    return text;
}

// A list takes precedence and is returned whole; only the computed values are cut off at
// max_series_values.
std::vector<double> series_values(const SeriesStudy& series) {
    if (!series.waarden.empty())
        return series.waarden;
    const ValueGrid grid(series.van, series.tot, series.stap);
    std::vector<double> values;
    for (std::int64_t k = 0; k < grid.count() && k < max_series_values; ++k)
        values.push_back(grid.value(k));
    return values;
}

// Searches from the right, so empty columns between used ones are not reported as free. Column 0
// and row 0 do not count.
int last_used_column(const StringGrid& rekengrid) {
    for (int c = rekengrid.col_count() - 1; c >= 1; --c)
        for (int r = 1; r < rekengrid.row_count(); ++r)
            if (!rekengrid.cell(c, r).isEmpty())
                return c;
    return 0;
}

QString unique_variant_name(const StringGrid& rekengrid, const QString& name) {
    std::set<QString> taken;
    for (int c = 1; c < rekengrid.col_count(); ++c)
        taken.insert(trim_spaces(rekengrid.cell(c, row::variant_name)));
    QString candidate = name;
    // The number is put after the original name, not after the last candidate: with "A" and "A
    // (2)" taken the result is "A (3)".
    for (int n = 2; taken.count(trim_spaces(candidate)) > 0; ++n)
        candidate = name + QStringLiteral(" (%1)").arg(n);
    return candidate;
}

// Expects a name for each variation. With column 4 the last used and 3 variations, first is 5 and
// needed is 8, and columns 5 to 7 are filled. The limit is tested before the grid is touched.
AddedColumns add_variant_columns(Project& project, int base_column,
                                 const std::vector<Variation>& variations,
                                 const std::vector<QString>& names) {
    AddedColumns added;
    StringGrid& grid = project.rekengrid;
    const int first = last_used_column(grid) + 1;
    const int needed = first + static_cast<int>(variations.size());
    if (needed > max_grid_columns) {
        added.refused = QStringLiteral("Er passen geen %1 varianten meer bij: het rekenblad heeft "
                                       "ten hoogste %2 kolommen")
                            .arg(variations.size())
                            .arg(max_grid_columns - 1);
        return added;
    }
    if (grid.col_count() < needed)
        grid.set_col_count(needed);
    for (std::size_t i = 0; i < variations.size(); ++i) {
        const int column = first + static_cast<int>(i);
        for (int r = 1; r < row::layer_marker; ++r)
            grid.set_cell(column, r, grid.cell(base_column, r));
        // Must follow the copy of the base rows, which would otherwise overwrite the variation.
        for (const auto& [r, text] : with_choices_dropped(variations[i]))
            grid.set_cell(column, r, text);
        // Set last, so it replaces the copied base name. Earlier columns of this call already hold
        // theirs, so equal entries in names still come out different.
        grid.set_cell(column, row::variant_name, unique_variant_name(grid, names[i]));
        project.clear_results(column);
        project.variant_calculated[static_cast<std::size_t>(column)] = 0;
        added.columns.push_back(column);
    }
    project.state.project_modified = true;
    return added;
}

QString series_variant_name(const QString& base, int row, const QString& value) {
    return QStringLiteral("%1 (rij %2: %3)").arg(base).arg(row).arg(value);
}

AddedColumns add_series(Project& project, int base_column, int row,
                        const std::vector<double>& values, QChar separator) {
    const QString base = trim_spaces(project.rekengrid.cell(base_column, row::variant_name));
    std::vector<Variation> variations;
    std::vector<QString> names;
    for (const double value : values) {
        // One text serves both cell and name, so the name shows exactly what the column holds.
        const QString text = value_text(value, separator);
        variations.push_back({{row, text}});
        names.push_back(series_variant_name(base, row, text));
    }
    return add_variant_columns(project, base_column, variations, names);
}

} // namespace quarvelix
