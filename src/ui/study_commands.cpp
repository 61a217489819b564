/*
 * Opens the study dialogs from a base variant and puts their outcomes into the project as new
 * columns. An opening first stores the open cell editors and picks a base; without one nothing
 * opens. The series dialog lives for one opening, whereas the other three are built on first use,
 * kept in their slots and brought up to date when opened again. Results come back through
 * apply_series, add_search_answer and add_map_point, which share added() for the message on
 * refusal and for telling the window that its grid grew.
 */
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
    // The current cell can lie in the label column 0, past the last column or in a column without
    // a name. None of these can be a base, so the first named column is taken then.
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
    // Stored before the names are looked at, so a variant name still being typed already counts.
    window.store_open_editors();
    const int column = current_variant(window, project);
    if (column == 0)
        messages.show_message(QStringLiteral("Er is nog geen variant met een naam om van uit te "
                                             "gaan"));
    return column;
}

bool added(StudyHost& window, Messages& messages, const AddedColumns& columns) {
    // Nothing is added in two cases: a refusal carries a text for the user, an empty column list
    // is silent. Both return before columns_added(), so no undo step is made without new columns.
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
                 add_series(project, base_column, series.target.row, series_values(series),
                            project.state.decimal_separator));
}

bool add_search_answer(StudyHost& window, Project& project, Messages& messages, int base_column,
                       const SearchStudy& search, double answer) {
    window.store_open_editors();
    const QString base = trim_spaces(project.rekengrid.cell(base_column, row::variant_name));
    return added(window, messages,
                 add_variant_columns(
                     project, base_column,
                     {search_variation(search, answer, project.state.decimal_separator).cells},
                     {base + answer_variant_suffix(search.richting)}));
}

StudyCommands::StudyCommands(StudyHost& window, Project& project, Messages& messages)
    : window_(window), project_(project), messages_(messages) {}

// Out of line: the dialogs are complete types here.
StudyCommands::~StudyCommands() = default;

int StudyCommands::starting_variant() {
    return quarvelix::starting_variant(window_, project_, messages_);
}

void StudyCommands::open_series_dialog() {
    const int base = starting_variant();
    if (base == 0)
        return;
    SeriesDialog dialog(project_, messages_, base, window_.dialog_parent());
    // Replaces the row the dialog picked itself when the row of the current cell may be varied;
    // otherwise the dialog keeps its own choice.
    dialog.start_on_row(window_.current_row());
    dialog.save_project = [this] { window_.save_project(); };
    // The base is asked from the dialog again, since the user may have picked another variant than
    // the one it opened with.
    if (dialog.exec() == QDialog::Accepted && dialog.series())
        apply_series(window_, project_, messages_, dialog.base_column(), *dialog.series());
}

namespace {

// The kept dialog of `slot`, following the project's variants, or a new one made by `make`.
template <typename Dialog, typename Make>
Dialog& kept_dialog(std::unique_ptr<Dialog>& slot, StudyHost& window, int base, Make make) {
    // An existing dialog keeps its fields and results; its variant list is refreshed, and `base`
    // serves when its own base is gone. `make` and the save_project hook are for a new dialog.
    if (slot) {
        slot->show_current_variants(base);
        return *slot;
    }
    slot = make();
    slot->save_project = [&window] { window.save_project(); };
    return *slot;
}

} // namespace

void StudyCommands::open_search_dialog() {
    const int base = starting_variant();
    if (base == 0)
        return;
    // The outer lambda may take `base` by reference because kept_dialog runs it before returning.
    // add_answer stays in the dialog after this method has ended, so it captures just `this`.
    kept_dialog(search_, window_, base, [&] {
        auto dialog =
            std::make_unique<SearchDialog>(project_, messages_, base, window_.dialog_parent());
        dialog->start_on_row(window_.current_row());
        dialog->resize(980, 680);
        dialog->add_answer = [this](int column, const SearchStudy& search, double answer) {
            return add_search_answer(window_, project_, messages_, column, search, answer);
        };
        return dialog;
    }).exec();
}

void StudyCommands::open_map_dialog() {
    const int base = starting_variant();
    if (base == 0)
        return;
    kept_dialog(map_, window_, base, [&] {
        // The dialog takes the separator; this is where the window's separator is read, as for
        // the other studies.
        auto dialog = std::make_unique<MapDialog>(
            project_, messages_, base, project_.state.decimal_separator, window_.dialog_parent());
        dialog->resize(1000, 860);
        dialog->add_point = [this](int column, const Variation& variation, const QString& name) {
            return add_map_point(window_, project_, messages_, column, variation, name);
        };
        return dialog;
    }).exec();
}

void StudyCommands::open_uncertainty_dialog() {
    const int base = starting_variant();
    if (base == 0)
        return;
    kept_dialog(uncertainty_, window_, base, [&] {
        auto dialog =
            std::make_unique<UncertaintyDialog>(project_, messages_, base, window_.dialog_parent());
        dialog->resize(1000, 860);
        return dialog;
    }).exec();
}

void StudyCommands::forget_studies() {
    search_.reset();
    uncertainty_.reset();
    map_.reset();
}

bool add_map_point(StudyHost& window, Project& project, Messages& messages, int base_column,
                   const Variation& variation, const QString& name) {
    // Stored first, so that unique_variant_name sees the names as the user last typed them.
    window.store_open_editors();
    return added(window, messages,
                 add_variant_columns(project, base_column, {variation},
                                     {unique_variant_name(project.rekengrid, name)}));
}

} // namespace quarvelix
