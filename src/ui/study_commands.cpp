#include "ui/study_commands.hpp"

#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "input/text.hpp"
#include "studies/design_search.hpp"
#include "studies/variant_series.hpp"
#include "ui/map_dialog.hpp"
#include "ui/study_dialogs.hpp"
#include "ui/uncertainty_dialog.hpp"

namespace quarvelix {

namespace {

// The variant the dialogs start from: the current column of the variant grid when it is named,
// otherwise the first named one.
int current_variant(const StudyHost& window, const Project& project) {
    const int column = window.current_column();
    if (column >= 1 && column < project.rekengrid.col_count() &&
        !trim_spaces(project.rekengrid.cell(column, row::variant_name)).isEmpty())
        return column;
    for (int c = 1; c < project.rekengrid.col_count(); ++c)
        if (!trim_spaces(project.rekengrid.cell(c, row::variant_name)).isEmpty())
            return c;
    return 0;
}

// The base the dialogs start from; 0 with a message when the project has no named variant.
int starting_variant(StudyHost& window, const Project& project, Messages& messages) {
    window.store_open_editors();
    const int column = current_variant(window, project);
    if (column == 0)
        messages.show_message(QStringLiteral("Er is nog geen variant met een naam om van uit te "
                                             "gaan"));
    return column;
}

bool added(StudyHost& window, Messages& messages, const AddedColumns& columns) {
    if (!columns.refused.isEmpty()) {
        messages.show_message(columns.refused);
        return false;
    }
    if (columns.columns.empty())
        return false;
    window.columns_added();
    return true;
}

} // namespace

bool apply_series(StudyHost& window, Project& project, Messages& messages, int base_column,
                  const SeriesStudy& series) {
    window.store_open_editors();
    return added(window, messages,
                 add_series(project, base_column, series.row, series_values(series),
                            project.state.decimal_separator));
}

bool add_search_answer(StudyHost& window, Project& project, Messages& messages, int base_column,
                       const SearchStudy& search, double answer) {
    window.store_open_editors();
    const QString base = trim_spaces(project.rekengrid.cell(base_column, row::variant_name));
    return added(
        window, messages,
        add_variant_columns(project, base_column,
                            {search_variation(search, answer, project.state.decimal_separator)},
                            {base + answer_variant_suffix(search.richting)}));
}

void open_series_dialog(StudyHost& window, Project& project, Messages& messages) {
    const int base = starting_variant(window, project, messages);
    if (base == 0)
        return;
    SeriesDialog dialog(project, messages, base, window.dialog_parent());
    dialog.start_on_row(window.current_row());
    dialog.save_project = [&window] { window.save_project(); };
    if (dialog.exec() == QDialog::Accepted && dialog.series())
        apply_series(window, project, messages, dialog.base_column(), *dialog.series());
}

void open_search_dialog(StudyHost& window, Project& project, Messages& messages) {
    const int base = starting_variant(window, project, messages);
    if (base == 0)
        return;
    SearchDialog dialog(project, messages, base, window.dialog_parent());
    dialog.start_on_row(window.current_row());
    dialog.resize(980, 680);
    dialog.save_project = [&window] { window.save_project(); };
    dialog.add_answer = [&](int column, const SearchStudy& search, double answer) {
        return add_search_answer(window, project, messages, column, search, answer);
    };
    dialog.exec();
}

bool add_map_point(StudyHost& window, Project& project, Messages& messages, int base_column,
                   const Variation& variation, const QString& name) {
    window.store_open_editors();
    return added(window, messages,
                 add_variant_columns(project, base_column, {variation},
                                     {unique_variant_name(project.rekengrid, name)}));
}

void open_map_dialog(StudyHost& window, Project& project, Messages& messages) {
    const int base = starting_variant(window, project, messages);
    if (base == 0)
        return;
    // The dialog takes the separator; this is where the window's separator is read, as for the
    // other studies.
    MapDialog dialog(project, messages, base, project.state.decimal_separator,
                     window.dialog_parent());
    dialog.resize(1000, 860);
    dialog.save_project = [&window] { window.save_project(); };
    dialog.add_point = [&](int column, const Variation& variation, const QString& name) {
        return add_map_point(window, project, messages, column, variation, name);
    };
    dialog.exec();
}

void open_uncertainty_dialog(StudyHost& window, Project& project, Messages& messages) {
    const int base = starting_variant(window, project, messages);
    if (base == 0)
        return;
    UncertaintyDialog dialog(project, messages, base, window.dialog_parent());
    dialog.resize(1000, 860);
    dialog.save_project = [&window] { window.save_project(); };
    dialog.exec();
}

} // namespace quarvelix
