#pragma once

#include "document/project_document.hpp"
#include "editing/pick_list.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"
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
class EscapePage;
class GridModel;
class GridView;
class ErrorListWindow;
class FireTypeAssistant;
class PickListDialog;
class GridEditing;
class StudyHost;
class StudyCommands;

// Pages of the page control, in tab order.
namespace page {
constexpr int reken_tabel = 0;
constexpr int ruimten = 1;
constexpr int grafieken = 2;
constexpr int doorsnede = 3;
constexpr int ontvluchting = 4;
} // namespace page

// The main window: header panel, page control with the grids and the menus. It binds them to
// the project document, which holds the project and does the work; messages and dialogs go
// through interfaces so tests can answer them.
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
    // Ends a running calculation early; its variants not yet run stay uncalculated.
    void stop_calculation();
    void show_help();
    void show_about_box();
    // "Grafiek naar pdf" of the chart page: the figure file of what the chart shows, once the
    // calculation is done. `done` gets the path written, or the empty text.
    void save_chart_figure(const std::function<void(const QString& path)>& done = {});
    // "Tijdlijn naar pdf" of the escape page. Returns the path written, or the empty text.
    QString save_timeline_figure();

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
    EscapePage* escape_page() const { return escape_page_; }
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
    // The project and everything that belongs to it.
    ProjectDocument& document() { return *document_; }
    // Size and place of the window and the column widths, kept beside the recent list.
    QString window_settings_file() const;
    bool save_window_settings() const;

    QString search_term;
    bool startup_done = false;

    // The grids changed from outside: show them and the header panel again.
    void reload_grids();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Project& project() const { return document_->project(); }
    void set_up();
    void make_menus();
    void make_pages();
    QWidget* make_header_panel();
    QWidget* make_room_page();
    void rebuild_recent_menu();
    // What the document tells reaches the header panel, the grids and the pages.
    void connect_document();
    void connect_calculation();
    void connect_chart_page();
    void connect_section_page();
    // At start: one question for each recovery file of a program that no longer runs.
    void offer_left_recoveries();
    void show_project();
    void restore_window_settings();
    // The file name with Qt's modified mark, which follows project_modified.
    void update_title();
    // Open cell editors write their text into the grids before a command reads or replaces
    // the project.
    void store_open_editors();
    // Asks `question` about a changed project before it is replaced. False when the user
    // cancels or the save he asked for did not happen: the project stays.
    bool may_replace_project(const QString& question);
    bool save_project();
    bool save_project_as();
    // Status texts of the report commands: shown at once, the window repaints.
    std::function<void(const QString&)> report_status();
    void show_calculating(bool calculating);
    std::vector<bool> shown_pages() const;
    void escape_focused_control();
    GridView* searched_view() const;
    StringGrid& searched_grid() const;

    Messages& messages_;
    const QStringList arguments_;
    // First made, last gone: the pages and dialogs below read its project and series.
    std::unique_ptr<ProjectDocument> document_;
    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<StudyHost> study_host_;
    // Before the widgets' own end: the kept dialogs are children of this window.
    std::unique_ptr<StudyCommands> study_commands_;

    GridModel* rekengrid_model_ = nullptr;
    GridModel* ruimtegrid_model_ = nullptr;
    QTabWidget* pages_ = nullptr;
    GridView* rekengrid_view_ = nullptr;
    GridView* ruimtegrid_view_ = nullptr;
    ChartPage* chart_page_ = nullptr;
    SectionPage* section_page_ = nullptr;
    EscapePage* escape_page_ = nullptr;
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
};

} // namespace quarvelix
