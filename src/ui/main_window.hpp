#pragma once

#include "editing/pick_list.hpp"
#include "files/recent_files.hpp"
#include "files/recovery_file.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"
#include "input/version.hpp"
#include "model/calculate.hpp"
#include "model/series_store.hpp"
#include "model/stored_results_check.hpp"
#include "ui/background_run.hpp"
#include "ui/dialogs.hpp"

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace quarvelix {

class ChartPage;
class SectionPage;
class GridModel;
class GridView;
class ErrorListWindow;
class FireTypeAssistant;
class PickListDialog;
class GridEditing;
class StudyHost;
class StudyCommands;
class BelongingResults;
class ProjectWatcher;

// Pages of the page control, in tab order.
namespace page {
constexpr int reken_tabel = 0;
constexpr int ruimten = 1;
constexpr int grafieken = 2;
constexpr int doorsnede = 3;
constexpr int materiaal = 4; // never shown as a tab
} // namespace page

// The main window: header panel, page control with the grids, the menus and every command
// behind them. Messages and dialogs go through interfaces so tests can answer them.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `arguments` are the command-line arguments after the program name; together they name
    // the project opened when the window first becomes active.
    MainWindow(Project& project, Messages& messages, QStringList arguments = {},
               QWidget* parent = nullptr);
    ~MainWindow() override;

    void set_dialogs(std::unique_ptr<Dialogs> dialogs);

    // Menu commands.
    // "Nieuw": after the save question, the empty project of a start without a file.
    void start_new_project();
    void choose_and_open_project();
    // By value: saving first adds to the recent list, which may move or free the entry the
    // path came from.
    void open_recent_project(QString path);
    void save();
    void save_as();
    void open_print_dialog();
    void export_text_file();
    void close_window();
    void number_variants();
    void find_text();
    void find_next();
    void mark_all_for_recalculation();
    // "Alle varianten": starts the calculation on worker threads and returns at once; the
    // window stays usable, the status line shows the progress and "Stoppen" ends it early.
    void calculate_all_variants();
    // The same, for commands that need the results before they go on (reports, the chart
    // page): the window repaints and takes input while it waits.
    void calculate_and_wait();
    // Ends a running calculation early; its variants not yet run stay uncalculated.
    void stop_calculation();
    bool calculating() const { return calculating_; }
    // Lets the window handle its events until a running calculation has ended (tests).
    void wait_for_calculation();
    void show_help();
    void show_about_box();
    // "Grafiek naar pdf" of the chart page: the figure file of what the chart shows.
    // Returns the path written, or the empty text.
    QString save_chart_figure();

    // Everything of the window's becoming active; the first time also the start-up project.
    void on_window_activated();
    // Opens a project file as the open commands do; shows the failure message itself.
    bool open_project(const QString& path);
    // Takes the user to the cell of error line `line` (the error list's jump).
    void jump_to_error(int line);
    // Ctrl+Page Down / Ctrl+Page Up; they never wrap around.
    void select_next_page();
    void select_previous_page();

    QTabWidget* page_control() const { return pages_; }
    GridView* rekengrid_view() const { return rekengrid_view_; }
    GridView* ruimtegrid_view() const { return ruimtegrid_view_; }
    ChartPage* chart_page() const { return chart_page_; }
    SectionPage* section_page() const { return section_page_; }
    QLineEdit* status_line() const { return status_edit_; }
    QMenu* calculate_menu() const { return calculate_menu_; }
    QMenu* recent_menu() const { return recent_menu_; }
    ErrorListWindow* error_list_window() const { return error_list_; }
    PickListDialog* invulhulp() const { return invulhulp_; }
    FireTypeAssistant* invulbrand() const { return invulbrand_; }
    // Keys, mouse, column commands and undo of the two editing grids.
    GridEditing* grid_editing() const { return grid_editing_; }
    // What the "Studie" menu's commands may do with this window.
    StudyHost& study_host() { return *study_host_; }
    // The "Studie" menu's commands and the study dialogs they keep.
    StudyCommands& study_commands() { return *study_commands_; }
    // Starting values and choices of the pick lists and the fire type assistant.
    PickValues& pick_values() { return pick_values_; }
    RecentFiles& recent_files() { return recent_files_; }
    // Keeps the unsaved state in this program's recovery file.
    RecoveryKeeper& recovery() { return *recovery_; }
    SeriesStore& series_store() { return store_; }
    // The text of the chart's title box: project name, "  #  " and description.
    const QString& chart_title() const { return chart_title_; }
    QString recent_list_path() const;
    // Size and place of the window and the column widths, kept beside the recent list.
    QString window_settings_file() const;
    bool save_window_settings() const;

    QString search_term;
    bool startup_done = false;

    // The grids changed from outside: show them and the header panel again.
    void reload_grids();

signals:
    // A project was opened: undo histories and charts start again.
    void project_opened();
    // A calculate command ended: charts redraw.
    void calculated(const quarvelix::CalculateOutcome& outcome);
    // A calculation or a check of stored results ended, whatever its outcome.
    void calculation_ended();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void set_up();
    void make_menus();
    void make_pages();
    QWidget* make_header_panel();
    QWidget* make_room_page();
    void rebuild_recent_menu();
    // Every change of the grids or the header panel reaches the recovery file.
    void connect_recovery();
    // At start: one question for each recovery file of a program that no longer runs.
    void offer_left_recoveries();
    void show_recovered(const RecoveredProject& recovered);
    void show_chart_title();
    void restore_window_settings();
    // The file name with Qt's modified mark, which follows project_modified.
    void update_title();
    // Open cell editors write their text into the grids before a command reads or replaces
    // the project.
    void store_open_editors();
    // Asks `question` about a changed project before it is replaced. False when the user
    // cancels or the save he asked for did not happen: the project stays.
    bool may_replace_project(const QString& question);
    // True when the project was written.
    bool save_to(const QString& path);
    bool save_project();
    bool save_project_as();
    // Status texts of the report commands: shown at once, the window repaints.
    std::function<void(const QString&)> report_status();
    void set_calculating(bool calculating);
    // Runs the engines of `calculation` on a worker thread; `finish` follows on the window's
    // thread. Without engine runs it follows at once.
    void run_in_background(CalculationRun& calculation, std::function<void()> finish);
    void finish_calculation();
    // Right after an open: the stored results are calculated again in the background.
    void start_stored_results_check();
    void finish_stored_results_check();
    // Names once the variants whose stored results a calculation put right.
    void settle_stored_results();
    // A new project must not receive what a run of the old one finishes with.
    void stop_calculation_and_wait();
    void connect_chart_page();
    void connect_section_page();
    // Whatever changed the project, what shows it follows.
    void connect_project_watcher();
    std::vector<bool> shown_pages() const;
    void escape_focused_control();
    GridView* searched_view() const;
    StringGrid& searched_grid() const;

    Project& project_;
    Messages& messages_;
    const QStringList arguments_;
    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<StudyHost> study_host_;
    // Before the widgets' own end: the kept dialogs are children of this window.
    std::unique_ptr<StudyCommands> study_commands_;
    std::unique_ptr<RecoveryKeeper> recovery_;
    RecentFiles recent_files_;
    SeriesStore store_;
    std::unique_ptr<BelongingResults> belonging_;
    ProjectWatcher* watcher_ = nullptr;
    QString dialog_folder_;
    QString chart_title_;
    bool calculating_ = false;

    GridModel* rekengrid_model_ = nullptr;
    GridModel* ruimtegrid_model_ = nullptr;
    GridModel* materiaalgrid_model_ = nullptr;
    QTabWidget* pages_ = nullptr;
    GridView* rekengrid_view_ = nullptr;
    GridView* ruimtegrid_view_ = nullptr;
    ChartPage* chart_page_ = nullptr;
    SectionPage* section_page_ = nullptr;
    QLineEdit* project_name_edit_ = nullptr;
    QLineEdit* description_edit_ = nullptr;
    QLineEdit* project_path_field_ = nullptr;
    QLineEdit* status_edit_ = nullptr;
    QMenu* recent_menu_ = nullptr;
    QAction* recent_anchor_ = nullptr;
    QList<QAction*> recent_actions_;
    QList<QAction*> edit_actions_;
    QMenu* calculate_menu_ = nullptr;
    QAction* calculate_all_action_ = nullptr;
    QProgressBar* progress_ = nullptr;
    ErrorListWindow* error_list_ = nullptr;
    PickListDialog* invulhulp_ = nullptr;
    FireTypeAssistant* invulbrand_ = nullptr;
    QPushButton* stop_button_ = nullptr;
    PickValues pick_values_;
    GridEditing* grid_editing_ = nullptr;

    std::unique_ptr<CalculationRun> calculation_;
    StoredResults stored_results_;
    std::unique_ptr<StoredResultsCheck> stored_results_check_;
    // Last: stopped and joined first, while what the worker reports to still exists.
    BackgroundRun calculation_thread_;
};

} // namespace quarvelix
