/*
 * Moves one project through opening, saving, replacing and calculating, and turns the callbacks of
 * its state, recovery keeper and watcher into signals and status texts. Opening, restoring and
 * starting anew share one path: it stops running work, swaps the contents, drops what was kept for
 * the old ones and starts a check of the results that came along. That check and a full
 * calculation share one worker thread, so at most one of them runs. The worker reports through
 * queued calls, so results are put into the project on the document's own thread, also when a run
 * is cut short.
 */
#include "document/project_document.hpp"

#include "document/project_watcher.hpp"
#include "files/file_problem.hpp"
#include "files/project_file.hpp"
#include "input/paths.hpp"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

namespace quarvelix {

namespace {

constexpr int max_recent_entries = 30;

} // namespace

ProjectDocument::ProjectDocument(Project& project, Messages& messages, QObject* parent)
    : QObject(parent), project_(project), messages_(messages),
      belonging_(std::make_unique<BelongingResults>(project_)),
      recovery_(std::make_unique<RecoveryKeeper>(project_, recovery_folder())) {
    ProjectState& state = project_.state;
    // Tests and callers may have chosen the folders already.
    if (state.program_folder.isEmpty())
        state.program_folder = program_folder();
    // Must be filled before the recent list is read below, as the path of that list starts with
    // this folder.
    if (state.settings_folder.isEmpty())
        state.settings_folder = settings_folder();
    recent_files_.max_entries = max_recent_entries;
    recent_files_.on_changed = [this] { emit recent_files_changed(); };
    recent_files_.load_from_file(recent_list_path());
    std::fill(project_.variant_calculated.begin(), project_.variant_calculated.end(), 0);

    state.status_changed = [this](const QString& text) { emit status_changed(text); };
    state.project_modified.changed = [this](bool modified) {
        recovery_->modified_changed(modified);
        emit modified_changed(modified);
    };
    recovery_->write_failed = [this](const QString& message) {
        project_.state.set_status(message);
    };
    // The recovery file keeps what a save would write.
    recovery_->kept_project = [this] { return project_as_shown(project_); };

    watcher_ = new ProjectWatcher(project_, this);
    // Changed inputs are noted before the signal goes out, so its listeners see a project that is
    // already brought up to date.
    connect(watcher_, &ProjectWatcher::project_changed, this, [this] {
        recovery_->project_changed();
        note_changed_inputs(project_);
        emit project_changed();
    });
}

ProjectDocument::~ProjectDocument() {
    // The project outlives its document: its callbacks must not reach a destroyed one.
    project_.state.status_changed = nullptr;
    project_.state.project_modified.changed = nullptr;
}

QString ProjectDocument::recent_list_path() const {
    return project_.state.settings_folder + QStringLiteral("/quarvelixMRU.txt");
}

bool ProjectDocument::save_recent_list() const {
    return recent_files_.save_to_file(recent_list_path());
}

// The order matters: ending a run writes its outcome into the project and the store, so it has to
// happen while the old project is still in place. `replace` is called before this returns, so it
// may capture the caller's locals by reference.
void ProjectDocument::replace_project(const std::function<void(Project&)>& replace, bool titled) {
    stop_calculation_now();
    replace(project_);
    // Curves and flags of the old project's columns would otherwise be taken for the new one's.
    store_.forget_all();
    std::fill(project_.variant_calculated.begin(), project_.variant_calculated.end(), 0);
    // The results the project came with are checked by calculating their variants again.
    adopt_stored_results(project_);
    stored_results_.note(project_);
    chart_title_ =
        titled ? project_.state.project_name + QStringLiteral("  #  ") + project_.state.description
               : QString();
    // Listeners get to know the new project before the check below makes them hear of calculating
    // and progress.
    emit project_replaced();
    start_stored_results_check();
}

void ProjectDocument::start_new() {
    replace_project([](Project& project) { new_project(project); }, false);
}

bool ProjectDocument::open(const QString& path) {
    // Also ends a running calculation, and drops what waited for it, when the file then turns out
    // not to open.
    stop_calculation_now();
    // Read first: a file that does not open leaves the project as it was.
    FileOutcome outcome;
    const auto file = read_project_file(path, project_.state.decimal_separator, &outcome);
    if (!file) {
        messages_.show_message(with_reason(QStringLiteral("Het openen van bestand: ") + path +
                                               QStringLiteral(" is mislukt"),
                                           outcome.problem));
        return false;
    }
    recent_files_.add(outcome.recent_path);
    dialog_folder_ = folder_of(outcome.recent_path);
    replace_project(
        [&](Project& project) { apply_project_data(project, file->data, path, file->file_date); },
        true);
    // The rest of the project opened; the lines of its evacuation section that were not used
    // are named together, once.
    if (!outcome.section_problems.isEmpty())
        messages_.show_message(outcome.section_problems.join(QLatin1Char('\n')));
    return true;
}

void ProjectDocument::restore(const RecoveredProject& recovered) {
    replace_project([&](Project& project) { restore_project(project, recovered); }, true);
}

// On failure it returns before the saved state, the recent list and the dialog folder are touched.
// Characters that did not fit and line breaks turned into spaces are reported, but the save still
// counts as done.
bool ProjectDocument::save_to(const QString& path) {
    // A file holds only results that belong to its inputs; the project keeps the others, so
    // that an undo back to their inputs still shows them.
    FileOutcome outcome;
    if (!write_project_file(project_as_shown(project_), path, &outcome)) {
        messages_.show_message(with_reason(QStringLiteral("Het opslaan van bestand: ") + path +
                                               QStringLiteral(" is mislukt"),
                                           outcome.problem));
        return false;
    }
    note_saved(project_.state, path);
    recent_files_.add(outcome.recent_path);
    dialog_folder_ = folder_of(outcome.recent_path);
    emit saved(path);
    project_.state.set_status(QStringLiteral("Opgeslagen: ") + path);
    if (outcome.unmappable > 0)
        messages_.show_message(
            QStringLiteral("Niet alle tekens passen in het bestand; ze zijn als '?' opgeslagen"));
    if (outcome.line_breaks > 0)
        messages_.show_message(
            QStringLiteral("Regelovergangen in teksten zijn als spatie opgeslagen"));
    return true;
}

void ProjectDocument::set_project_name(const QString& name) {
    project_.state.project_name = name;
    project_.state.project_modified = true;
    recovery_->project_changed();
}

void ProjectDocument::set_description(const QString& description) {
    project_.state.description = description;
    project_.state.project_modified = true;
    recovery_->project_changed();
}

// The flag is set before the signal, so a slot that asks calculating() gets the new value.
void ProjectDocument::set_calculating(bool calculating) {
    calculating_ = calculating;
    emit calculating_changed(calculating);
}

// `calculation` is held by reference on the worker, so it must live until the thread is joined;
// both finishing methods join before they release it.
void ProjectDocument::run_in_background(CalculationRun& calculation, std::function<void()> finish) {
    set_calculating(true);
    const int total = calculation.engine_runs();
    emit progress_changed(0, std::max(total, 1));
    // With nothing to run no thread starts and `finish` runs before this returns; the progress
    // then has a total of 1 instead of 0.
    if (total == 0) {
        finish();
        return;
    }
    const std::uint64_t run = ++run_number_;
    calculation_thread_.start([this, &calculation, run, finish = std::move(finish)] {
        calculation.run(calculation_thread_.cancel_flag());
        QMetaObject::invokeMethod(
            this,
            [this, run, finish] {
                // A stopped run may have its end report still queued. If run 4 is stopped and run
                // 5 started, the report of 4 finds run_number_ at 5 and does nothing; without a
                // new run, calculating_ is false and stops it too.
                if (run == run_number_ && calculating_)
                    finish();
            },
            Qt::QueuedConnection);
    });
}

void ProjectDocument::calculate_all(std::function<void()> then) {
    // A check gives way to a full calculation. This comes before `then` is stored, because
    // stopping empties the waiting list.
    if (stored_results_check_)
        stop_calculation_now();
    if (then)
        after_calculation_.push_back(std::move(then));
    // A calculation already under way is not started twice: `then` simply waits for its end along
    // with the others.
    if (calculating_)
        return;
    // Sent before the run is built from the project, so a directly connected slot can still change
    // the project first.
    emit calculation_starting();
    CalculateOptions options;
    options.kept_series = store_.kept_series();
    options.progress = [this](int done, int total) {
        // Queued, so the signal is emitted on the document's thread whichever thread reports the
        // progress.
        QMetaObject::invokeMethod(
            this, [this, done, total] { emit progress_changed(done, total); },
            Qt::QueuedConnection);
    };
    calculation_ = std::make_unique<CalculationRun>(project_, options);
    if (calculation_->engine_runs() > 0)
        project_.state.set_status(QStringLiteral("Bezig met berekenen..."));
    run_in_background(*calculation_, [this] { finish_calculation(); });
}

void ProjectDocument::finish_calculation() {
    calculation_thread_.finished();
    const CalculateOutcome outcome = calculation_->finish(project_, store_, messages_);
    calculation_.reset();
    // Before the signals and the continuations: calculate_all returns early while this is still
    // true, so a continuation could not start a next run.
    set_calculating(false);
    emit calculation_finished(outcome);
    settle_stored_results();
    emit results_changed(outcome);
    run_continuations();
}

// The list is emptied before the loop, so additions made meanwhile go to a new list and do not
// disturb the iteration.
void ProjectDocument::run_continuations() {
    // A continuation may start another calculation with continuations of its own.
    const std::vector<std::function<void()>> waiting = std::exchange(after_calculation_, {});
    for (const std::function<void()>& next : waiting)
        next();
}

void ProjectDocument::settle_stored_results() {
    const QStringList differing = stored_results_.settle(project_);
    if (differing.isEmpty())
        return;
    project_.state.project_modified = true;
    messages_.show_message(stored_results_message(differing));
}

// Only raises the flag and returns at once. The run ends through its normal report, so the waiting
// continuations are still carried out.
void ProjectDocument::stop_calculation() {
    calculation_thread_.cancel();
    project_.state.set_status(QStringLiteral("Berekening wordt gestopt..."));
}

// Blocks until the worker has joined, then finishes on the spot, so the signals of that ending are
// sent before this returns. The waiting list is cleared first because finish_calculation would run
// it.
void ProjectDocument::stop_calculation_now() {
    // What waited for these results is not done with a stopped run's, nor with another
    // project's.
    after_calculation_.clear();
    if (!calculating_)
        return;
    calculation_thread_.stop();
    if (stored_results_check_)
        finish_stored_results_check();
    else
        finish_calculation();
}

void ProjectDocument::start_stored_results_check() {
    // A listener to project_replaced may already have started a calculation; that one settles the
    // stored results itself when it ends.
    if (stored_results_.empty() || calculating_)
        return;
    stored_results_check_ = std::make_unique<StoredResultsCheck>(project_, stored_results_);
    project_.state.set_status(QStringLiteral("Opgeslagen uitkomsten worden gecontroleerd..."));
    run_in_background(stored_results_check_->calculation(),
                      [this] { finish_stored_results_check(); });
}

// Unlike a full calculation it sends no calculation_finished and runs no continuations; listeners
// get results_changed with an empty outcome.
void ProjectDocument::finish_stored_results_check() {
    calculation_thread_.finished();
    stored_results_check_->finish(project_, store_);
    stored_results_check_.reset();
    set_calculating(false);
    settle_stored_results();
    emit results_changed(CalculateOutcome{});
}

// The end of a run arrives as a queued event, so the loop has to process events, for at most 20 ms
// a turn; merely sleeping would never see calculating() become false.
void wait_until_calculated(const ProjectDocument& document) {
    while (document.calculating())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace quarvelix
