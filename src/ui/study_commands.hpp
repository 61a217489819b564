#pragma once

#include "input/messages.hpp"
#include "input/project.hpp"
#include "studies/study_file.hpp"
#include "studies/study_runner.hpp"

#include <memory>

class QWidget;

namespace quarvelix {

// What the study commands need of the window they run in.
class StudyHost {
public:
    virtual ~StudyHost() = default;
    // The column of the variant grid's current cell.
    virtual int current_column() const = 0;
    // The row of the variant grid's current cell.
    virtual int current_row() const = 0;
    // Open cell editors write their text into the grids before a study reads them.
    virtual void store_open_editors() = 0;
    // The variant grid grew: keep it as one undo step and show it.
    virtual void columns_added() = 0;
    virtual QWidget* dialog_parent() = 0;
    // "Opslaan": the project written to its file (or "Opslaan als" when it has none).
    virtual void save_project() = 0;
};

class MapDialog;
class SearchDialog;
class UncertaintyDialog;

// The "Studie" menu of the main window. "Ontwerp zoeken", "Onzekerheidsanalyse" and
// "Ontwerpkaart" keep their dialog, with its study and its results, from one opening to the
// next until the project is replaced; a series is made afresh each time, as it ends in the grid.
class StudyCommands {
public:
    StudyCommands(StudyHost& window, Project& project, Messages& messages);
    ~StudyCommands();
    StudyCommands(const StudyCommands&) = delete;
    StudyCommands& operator=(const StudyCommands&) = delete;

    void open_series_dialog();
    void open_search_dialog();
    void open_uncertainty_dialog();
    void open_map_dialog();
    // A new or opened project: the kept studies and their results go.
    void forget_studies();

    // The kept dialogs; null before their first opening and after forget_studies().
    SearchDialog* search_dialog() const { return search_.get(); }
    UncertaintyDialog* uncertainty_dialog() const { return uncertainty_.get(); }
    MapDialog* map_dialog() const { return map_.get(); }

private:
    // The base a dialog starts from; 0 with a message when the project has no named variant.
    int starting_variant();

    StudyHost& window_;
    Project& project_;
    Messages& messages_;
    std::unique_ptr<SearchDialog> search_;
    std::unique_ptr<UncertaintyDialog> uncertainty_;
    std::unique_ptr<MapDialog> map_;
};

// Adds the series after the last used column as one undo step; false when refused (message
// shown) or when nothing was added.
bool apply_series(StudyHost& window, Project& project, Messages& messages, int base_column,
                  const SeriesStudy& series);
// Adds a chosen point of a design map as the variant `name`, one undo step.
bool add_map_point(StudyHost& window, Project& project, Messages& messages, int base_column,
                   const Variation& variation, const QString& name);
// Adds the answer as the variant "<base> (minimaal)" (or maximaal), one undo step.
bool add_search_answer(StudyHost& window, Project& project, Messages& messages, int base_column,
                       const SearchStudy& search, double answer);

} // namespace quarvelix
