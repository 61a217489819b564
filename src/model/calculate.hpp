#pragma once

#include "input/messages.hpp"
#include "input/project.hpp"
#include "model/series_store.hpp"

#include <functional>
#include <vector>

namespace quarvelix {

struct CalculateOptions {
    bool write_step_file = false;
    // Engine runs in parallel; 0 = one per core. Results are the same as with one thread.
    unsigned threads = 0;
    // Called between variants so a window can repaint: (variants done, variants to do).
    std::function<void(int, int)> progress;
};

enum class CalculateEnd {
    input_errors,     // the input check found errors; nothing was calculated
    refused,          // a large hall without the installations it needs ended the run
    conversion_error, // a cell that is not a number ended the run
    step_file_error,  // the time-series file could not be created
    finished,
};

struct CalculateOutcome {
    CalculateEnd end = CalculateEnd::finished;
    std::vector<int> calculated_columns; // columns with a complete run, in order
};

// Opening the "Berekenen" menu: every variant is calculated again by the next command.
void mark_all_for_recalculation(Project& project);

// "Alle varianten": checks the input and calculates every named variant whose results are
// not current. The error list window is the caller's: show it when the outcome asks.
CalculateOutcome calculate_all_variants(Project& project, SeriesStore& store, Messages& messages,
                                        const CalculateOptions& options = {});

// True when the caller should show the error list window after the command.
bool show_error_list_after(const Project& project, const CalculateOutcome& outcome);

} // namespace quarvelix
