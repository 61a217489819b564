#pragma once

#include "input/messages.hpp"
#include "input/project.hpp"
#include "studies/study_file.hpp"
#include "studies/study_runner.hpp"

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

// The "Studie" menu of the main window.
void open_series_dialog(StudyHost& window, Project& project, Messages& messages);
void open_search_dialog(StudyHost& window, Project& project, Messages& messages);
void open_uncertainty_dialog(StudyHost& window, Project& project, Messages& messages);
void open_map_dialog(StudyHost& window, Project& project, Messages& messages);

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
