/*
 * Clears the calculation flags of edited grid columns and builds the variant grid's model, whose
 * hooks apply that rule after an edit and hide results that do not belong to the current inputs.
 */
#include "ui/edit_cycle.hpp"

#include "input/catalogue.hpp"
#include "model/result_identity.hpp"
#include "ui/grid_model.hpp"

#include <cstddef>

namespace quarvelix {

namespace {

// Column 0 has no flag. The range check must come before the cast to an index: a negative col
// would become a huge one.
bool has_flag(int col) {
    return col >= 1 && col < column_flag_entries;
}

} // namespace

// Results stay: they are shown only while they belong to the inputs, which an edit may undo.
void variant_cell_edited(Project& project, int col) {
    if (has_flag(col))
        project.variant_calculated[static_cast<std::size_t>(col)] = 0;
    project.state.project_modified = true;
}

void room_cell_edited(Project& project, int col) {
    if (has_flag(col))
        project.space_checked[static_cast<std::size_t>(col)] = 0;
    project.state.project_modified = true;
}

GridModel* make_rekengrid_model(Project& project, const BelongingResults& belonging,
                                QObject* parent) {
    auto* model = new GridModel(project.rekengrid, parent);
    model->row_read_only = [](int row) { return row_read_only(GridKind::rekengrid, row); };
    // The hooks keep references to project and belonging, so both must outlive the model.
    model->hides_cell = [&project, &belonging](int col, int row) {
        return row >= row::layer_marker && !project.rekengrid.cell(col, row).isEmpty() &&
               !belonging.belong(col);
    };
    model->cell_edited = [&project, model](int col, int) {
        variant_cell_edited(project, col);
        model->column_changed(col);
    };
    model->number_columns = true;
    return model;
}

} // namespace quarvelix
