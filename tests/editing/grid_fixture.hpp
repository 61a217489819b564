#pragma once

#include "editing/grid_selection.hpp"
#include "input/catalogue.hpp"
#include "input/project.hpp"

#include <QString>
#include <algorithm>

namespace quarvelix::testing_grid {

// Cell texts that tell their place: "c3r8" for column 3, row 8.
inline QString place(int col, int row) {
    return QStringLiteral("c%1r%2").arg(col).arg(row);
}

inline void fill_places(StringGrid& grid, const GridSelection& block) {
    for (int c = block.left; c <= block.right; ++c)
        for (int r = block.top; r <= block.bottom; ++r)
            grid.set_cell(c, r, place(c, r));
}

// Every variant counts as calculated with results, so that changes show.
inline void mark_all_calculated(Project& project) {
    for (int c = 1; c < project.rekengrid.col_count(); ++c) {
        project.variant_calculated[static_cast<std::size_t>(c)] = 1;
        project.set_result_cell(c, row::aset_result, QStringLiteral("5' 0''"));
        project.set_result_cell(c, row::aset_seconds, QStringLiteral("300"));
    }
    for (int c = 1; c < project.ruimtegrid.col_count(); ++c)
        project.space_checked[static_cast<std::size_t>(c)] = 1;
}

// The grid without its result rows, which every change of a column empties.
inline StringGrid inputs_of(StringGrid grid) {
    grid.set_row_count(std::min(grid.row_count(), row::layer_marker));
    return grid;
}

inline bool calculated(const Project& project, int col) {
    return project.variant_calculated[static_cast<std::size_t>(col)] != 0;
}

inline bool checked(const Project& project, int col) {
    return project.space_checked[static_cast<std::size_t>(col)] != 0;
}

inline bool has_results(const Project& project, int col) {
    return !project.result_cell(col, row::aset_result).isEmpty() ||
           !project.result_cell(col, row::aset_seconds).isEmpty();
}

} // namespace quarvelix::testing_grid
