#pragma once

#include "input/catalogue.hpp"
#include "input/string_grid.hpp"

#include <QString>
#include <optional>
#include <vector>

namespace quarvelix {

// One error of the input check or the calculation, and the cell it is about.
struct ErrorLine {
    int column = 0;
    int row = 0;
    QString message;
    std::optional<GridKind> grid = GridKind::rekengrid; // none: the evacuation data, no cell

    friend bool operator==(const ErrorLine&, const ErrorLine&) = default;
};

// The error list, in the order the errors were found.
struct ErrorList {
    std::vector<ErrorLine> lines;
    bool input_errors = false;

    void add(int column, int row, const QString& message, std::optional<GridKind> grid);
    // A problem of the evacuation data, which has no cell to point at.
    void add_evacuation_problem(const QString& message) { add(0, 0, message, std::nullopt); }
    // Adds the lines of `other` below these, as if they had been added here.
    void append(const ErrorList& other);
    // The input check's reset: no lines, flag cleared.
    void clear();
    bool empty() const { return lines.empty(); }
    int count() const { return static_cast<int>(lines.size()); }
};

// "0", "1" or "2" (the evacuation data): the place as the command line's error lines name it.
QString grid_code(std::optional<GridKind> grid);
// "Reken tabel", "Ruimten" or "Ontvluchting": the place as the error window names it.
QString grid_in_words(std::optional<GridKind> grid);

// The list as its window shows it: the headings in row 0, then one row per line (line n in row
// n), and one empty row when there is no line.
StringGrid error_table(const ErrorList& errors);

} // namespace quarvelix
