#pragma once

#include "document/background_run.hpp"
#include "files/recent_files.hpp"
#include "files/recovery_file.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"
#include "model/calculate.hpp"
#include "model/result_identity.hpp"
#include "model/series_store.hpp"
#include "model/stored_results_check.hpp"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace quarvelix {

class ProjectWatcher;

// The open project and everything that belongs to it rather than to a window: its series,
// the results it was opened with, the calculation running on it, its recovery file and the
// recent-files list. Windows and pages ask it and follow its signals; it knows no widget, so
// it works the same without a display.
class ProjectDocument : public QObject {
    Q_OBJECT
public:
    // The folders of `project`'s state that are still empty get the program's own; the
    // recent list is read from the settings folder.
    ProjectDocument(Project& project, Messages& messages, QObject* parent = nullptr);
    ~ProjectDocument() override;

    Project& project() const { return project_; }
    SeriesStore& series_store() { return store_; }
    // Which variants' results belong to their inputs, answered once per revision.
    const BelongingResults& belonging() const { return *belonging_; }
    RecentFiles& recent_files() { return recent_files_; }
    // Keeps the unsaved state in this program's recovery file.
    RecoveryKeeper& recovery() { return *recovery_; }
    // Where the file dialogs start: the folder of the file last opened or saved.
    const QString& dialog_folder() const { return dialog_folder_; }
    // The chart's title: project name, "  #  " and description, as the project came in;
    // empty for a new project.
    const QString& chart_title() const { return chart_title_; }
    QString recent_list_path() const;
    // Writes the recent list beside the other settings; false when it could not be written.
    bool save_recent_list() const;

    // Replacing the project. Each stops a running calculation first and, once the project is
    // replaced, tells project_replaced; a file's stored results are then checked.
    // "Nieuw": the empty project of a start without a file.
    void start_new();
    // Opens a project file; on failure shows the message and keeps the project as it was.
    bool open(const QString& path);
    // Shows a recovered state as the project, marked modified.
    void restore(const RecoveredProject& recovered);

    // Writes the project (only results that belong to their inputs) to `path`; shows what
    // went wrong or was changed on the way. True when it was written.
    bool save_to(const QString& path);
    // The header fields: they are no grid cells, so they tell the recovery file themselves.
    void set_project_name(const QString& name);
    void set_description(const QString& description);

    // "Alle varianten": starts the calculation on a worker thread and returns at once. Only
    // one at a time; a check of stored results gives way to it. `then` follows once the
    // results are in the project (at once when nothing needed an engine run); a new project
    // drops it.
    void calculate_all(std::function<void()> then = {});
    // Ends a running calculation early; its variants not yet run stay uncalculated.
    void stop_calculation();
    bool calculating() const { return calculating_; }
    // True while the stored results of an opened file are calculated again.
    bool checking_stored_results() const { return stored_results_check_ != nullptr; }

signals:
    // Another project came in (new, opened or restored): views start again.
    void project_replaced();
    // Something in the project changed (an edit, a paste, undo, a finished run), told once
    // before the event loop waits.
    void project_changed();
    // A user's calculation is about to read the grids: open editors store their text.
    void calculation_starting();
    void calculating_changed(bool calculating);
    void progress_changed(int done, int total);
    // The user's calculation ended; before the stored results are settled.
    void calculation_finished(const quarvelix::CalculateOutcome& outcome);
    // A calculation or a check of stored results ended and its results are in the project.
    void results_changed(const quarvelix::CalculateOutcome& outcome);
    void status_changed(const QString& text);
    void modified_changed(bool modified);
    // The project was written to `path`, which is now its path.
    void saved(const QString& path);
    void recent_files_changed();

private:
    // The one sequence behind new, open and restore: nothing of the old project (series,
    // calculated flags, stored results, a running calculation) survives into the new one.
    // `titled`: the chart title comes from the new project's name and description.
    void replace_project(const std::function<void(Project&)>& replace, bool titled);
    void set_calculating(bool calculating);
    // Runs the engines of `calculation` on a worker thread; `finish` follows on this object's
    // thread. Without engine runs it follows at once.
    void run_in_background(CalculationRun& calculation, std::function<void()> finish);
    void finish_calculation();
    void start_stored_results_check();
    void finish_stored_results_check();
    // Names once the variants whose stored results a calculation put right.
    void settle_stored_results();
    // A new project must not receive what a run of the old one finishes with: the run is
    // stopped and joined, and finishes here, without waiting for events.
    void stop_calculation_now();
    void run_continuations();

    Project& project_;
    Messages& messages_;
    SeriesStore store_;
    std::unique_ptr<BelongingResults> belonging_;
    RecentFiles recent_files_;
    std::unique_ptr<RecoveryKeeper> recovery_;
    ProjectWatcher* watcher_ = nullptr;
    QString dialog_folder_;
    QString chart_title_;
    bool calculating_ = false;
    std::unique_ptr<CalculationRun> calculation_;
    StoredResults stored_results_;
    std::unique_ptr<StoredResultsCheck> stored_results_check_;
    std::vector<std::function<void()>> after_calculation_;
    // Numbers the runs, so the end a stopped run still reports is not taken for a later one's.
    std::uint64_t run_number_ = 0;
    // Last: stopped and joined first, while what the worker reports to still exists.
    BackgroundRun calculation_thread_;
};

// For a program without a user at the window (tests, benchmarks, the screenshot tool): handles
// events until the calculation and what followed it are done. The window itself never waits.
void wait_until_calculated(const ProjectDocument& document);

} // namespace quarvelix
