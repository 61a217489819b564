#include "editing/column_state.hpp"

#include <algorithm>
#include <cstddef>

namespace quarvelix {

namespace {

bool has_flag(int col) {
    return col >= 1 && col < column_flag_entries;
}

} // namespace

StringGrid& grid_of(Project& project, GridKind kind) {
    return kind == GridKind::rekengrid ? project.rekengrid : project.ruimtegrid;
}

const StringGrid& grid_of(const Project& project, GridKind kind) {
    return kind == GridKind::rekengrid ? project.rekengrid : project.ruimtegrid;
}

void mark_column_changed(Project& project, GridKind kind, int col) {
    if (kind == GridKind::ruimtegrid) {
        if (has_flag(col))
            project.space_checked[static_cast<std::size_t>(col)] = 0;
        return;
    }
    if (has_flag(col))
        project.variant_calculated[static_cast<std::size_t>(col)] = 0;
    project.clear_results(col);
}

void mark_columns_changed(Project& project, GridKind kind, int left, int right) {
    for (int c = left; c <= right; ++c)
        mark_column_changed(project, kind, c);
}

void clear_calculated_up_to(Project& project, int last) {
    const int end = std::min(last, column_flag_entries - 1);
    for (int c = 1; c <= end; ++c)
        project.variant_calculated[static_cast<std::size_t>(c)] = 0;
}

void clear_all_calculated(Project& project) {
    std::fill(project.variant_calculated.begin(), project.variant_calculated.end(), 0);
}

QString column_limit_message(const QString& command) {
    return QStringLiteral("De tabel kan niet meer dan %1 kolommen bevatten; ")
               .arg(grid_column_limit) +
           command;
}

void set_column_count(Project& project, GridKind kind, int count) {
    grid_of(project, kind).set_col_count(count);
    if (kind == GridKind::rekengrid)
        project.hidden_results.set_col_count(count);
}

} // namespace quarvelix
