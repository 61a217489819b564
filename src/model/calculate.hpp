#pragma once

#include "input/messages.hpp"
#include "input/project.hpp"
#include "model/series_store.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace quarvelix {

struct CalculateOptions {
    bool write_step_file = false;
    // Engine runs in parallel; 0 = one per core. Results are the same as with one thread.
    unsigned threads = 0;
    // Called as engine runs end, on the thread that runs them: (variants done, variants to do).
    std::function<void(int, int)> progress;
    // When set, only the columns it accepts are calculated.
    std::function<bool(int column)> only;
    // Rooms changed since the last calculation clear the results of the variants that burn in
    // them. A check of stored results leaves them for the user's own calculation: it must not
    // take away what it did not get to calculate again.
    bool clears_changed_rooms = true;
    // The last runs that hand their samples to the store: as many as it keeps.
    std::size_t kept_series = SeriesStore::default_kept_series;
};

enum class CalculateEnd {
    input_errors,     // the input check found errors; nothing was calculated
    refused,          // a large hall without the installations it needs ended the run
    conversion_error, // a cell that is not a number ended the run
    step_file_error,  // the time-series file could not be created
    stopped,          // the user stopped the run; the variants not yet run stay uncalculated
    finished,
};

struct CalculateOutcome {
    CalculateEnd end = CalculateEnd::finished;
    std::vector<int> calculated_columns; // columns with a complete run, in order
};

// Opening the "Berekenen" menu: every variant is calculated again by the next command.
void mark_all_for_recalculation(Project& project);

// "Alle varianten": checks the input and calculates every named variant that was not
// calculated since the menu was opened or whose results no longer belong to its inputs. The
// error list window is the caller's: show it when the outcome asks.
CalculateOutcome calculate_all_variants(Project& project, SeriesStore& store, Messages& messages,
                                        const CalculateOptions& options = {});

// The same command in three parts, so that the engines can run on a worker thread while the
// window stays usable. Only `run` may leave the window's thread: it touches no project. A
// variant whose inputs change before `finish` gets no result from it, so typing during a run
// can never put a number beside inputs it was not calculated from.
class CalculationRun {
public:
    // Checks the input and reads the variants to calculate.
    CalculationRun(Project& project, const CalculateOptions& options);
    ~CalculationRun();
    CalculationRun(const CalculationRun&) = delete;
    CalculationRun& operator=(const CalculationRun&) = delete;

    // The engine runs; those not started when `cancel` becomes true are left out.
    void run(const std::atomic<bool>* cancel = nullptr);
    // Hands messages, error lines, results and series to the project, in the order of a
    // serial calculation.
    CalculateOutcome finish(Project& project, SeriesStore& store, Messages& messages);

    // The variants the engines will run.
    int engine_runs() const;

    // `run` and `finish` on this thread a batch of variants at a time, so that a run of
    // thousands of variants never holds all their step-file series at once.
    CalculateOutcome run_and_finish(Project& project, SeriesStore& store, Messages& messages);

private:
    // Hands over the steps a batch at a time; with `run_first` their engines run just before.
    CalculateOutcome finish_in_batches(Project& project, SeriesStore& store, Messages& messages,
                                       std::size_t batch_size, bool run_first);

    struct Steps;
    std::unique_ptr<Steps> steps_;
};

// The status line after a run that calculated every variant without errors.
inline const QString finished_status = QStringLiteral("Berekening gereed");
// What it says instead once an input changed after it: the run is done, the results are not.
inline const QString inputs_changed_status =
    QStringLiteral("Invoer gewijzigd: Berekenen (F9) werkt de uitkomsten bij");
// The status line after a change of the project: a finished run no longer speaks for results
// that do not belong any more.
void note_changed_inputs(Project& project);

// True when the caller should show the error list window after the command.
bool show_error_list_after(const Project& project, const CalculateOutcome& outcome);

} // namespace quarvelix
