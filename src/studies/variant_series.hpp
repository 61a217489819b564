#pragma once

#include "input/project.hpp"
#include "studies/study_file.hpp"
#include "studies/study_runner.hpp"

#include <QChar>
#include <QString>
#include <cstdint>
#include <vector>

namespace quarvelix {

// The values van, van + stap, ... up to tot. Each is van + k x stap rounded to 15 significant
// digits, so 0.1 steps give 0.3 and not 0.30000000000000004; tot itself is taken when a value
// comes within 1e-9 (relative) of it.
class ValueGrid {
public:
    ValueGrid(double van, double tot, double stap);

    std::int64_t count() const { return count_; } // values from van up to tot
    double value(std::int64_t k) const;
    bool ends_at_tot() const; // the last value is tot

private:
    double van_;
    double tot_;
    double stap_;
    std::int64_t count_;
};

// The shortest text that reads back as the same double, with `separator`.
QString value_text(double value, QChar separator);

// The series' values: the list, or van/tot/stap.
std::vector<double> series_values(const SeriesStudy& series);

// The last column of the variant grid with any text in rows 1 and up; 0 when none.
int last_used_column(const StringGrid& rekengrid);

// `name`, or when a variant already has it, "name (2)", "name (3)", ...
QString unique_variant_name(const StringGrid& rekengrid, const QString& name);

struct AddedColumns {
    std::vector<int> columns;
    QString refused; // the message when the grid would grow beyond its column limit
};

// Copies of the base column's input rows with the variations written in, as new columns after
// the last used one, named `names`; their results empty and to be calculated. A variation that
// writes a row a choice fills drops that choice (filled_rows.hpp). The project is marked
// modified. Nothing changes when the grid would grow too far.
AddedColumns add_variant_columns(Project& project, int base_column,
                                 const std::vector<Variation>& variations,
                                 const std::vector<QString>& names);

// "RWA 24 m2 (rij 12: 48)": the base, the row that changed and its value, so the columns of
// a series read apart.
QString series_variant_name(const QString& base, int row, const QString& value);

// A variant series: one new column per value, named by series_variant_name.
AddedColumns add_series(Project& project, int base_column, int row,
                        const std::vector<double>& values, QChar separator);

} // namespace quarvelix
