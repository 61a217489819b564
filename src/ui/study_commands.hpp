#pragma once

#include "input/messages.hpp"
#include "input/project.hpp"
#include "studies/study_file.hpp"

namespace quarvelix {

class TStartform;

// The "Studie" menu of the main window.
void open_series_dialog(TStartform& window, Project& project, Messages& messages);
void open_search_dialog(TStartform& window, Project& project, Messages& messages);
void open_uncertainty_dialog(TStartform& window, Project& project, Messages& messages);

// Adds the series after the last used column as one undo step; false when refused (message
// shown) or when nothing was added.
bool apply_series(TStartform& window, Project& project, Messages& messages, int base_column,
                  const SeriesStudy& series);
// Adds the answer as the variant "<base> (minimaal)", one undo step.
bool add_search_answer(TStartform& window, Project& project, Messages& messages, int base_column,
                       const SearchStudy& search, double answer);

} // namespace quarvelix
