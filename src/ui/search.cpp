/*
 * Finds the next grid cell whose text holds a term, reading the columns rightwards from a starting
 * cell and then wrapping round to column 1.
 */
#include "ui/search.hpp"

namespace quarvelix {

namespace {

std::optional<GridCell> first_match(const StringGrid& grid, int col, int first_row,
                                    const QString& upper_term) {
    for (int r = std::max(1, first_row); r < grid.row_count(); ++r) {
        if (grid.cell(col, r).toUpper().contains(upper_term))
            return GridCell{col, r};
    }
    return std::nullopt;
}

} // namespace

std::optional<GridCell> zoek_volgende(const StringGrid& grid, GridCell from, const QString& term) {
    if (term.isEmpty())
        return std::nullopt;
    const QString upper_term = term.toUpper();
    const int left = std::max(1, from.col);
    for (int c = left; c < grid.col_count(); ++c) {
        const int first_row = c == left ? from.row + 1 : 1;
        if (const auto found = first_match(grid, c, first_row, upper_term))
            return found;
    }
    // Column `left` is read again, now from row 1, to reach the cells above the start: from (3, 5)
    // it begins at row 6 and is read in full last, so a sole match in the start cell is found
    // again.
    for (int c = 1; c <= left && c < grid.col_count(); ++c) {
        if (const auto found = first_match(grid, c, 1, upper_term))
            return found;
    }
    return std::nullopt;
}

QString not_found_message(const QString& term) {
    return QStringLiteral("Zoekterm ") + term + QStringLiteral(" niet gevonden");
}

} // namespace quarvelix
