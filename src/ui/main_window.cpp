/*
 * Builds the main window and carries out its commands, from opening and saving to printing,
 * exporting and help. The project's files, recovery copy and calculations are handled by the
 * document object; the window asks the questions and passes the work on. Commands that save,
 * replace, print or export the project first store what is still in a cell editor. Start-up has
 * two stages: the constructor builds the widgets, and the first activation opens a project and
 * offers recoveries left behind. Work that needs new results is handed to the calculation as a
 * follow-up function.
 */
#include "ui/main_window.hpp"

#include "charts/chart_page.hpp"
#include "charts/section_page.hpp"
#include "input/paths.hpp"
#include "input/text.hpp"
#include "input/version.hpp"
#include "model/result_identity.hpp"
#include "reports/figure_files.hpp"
#include "reports/text_export.hpp"
#include "ui/about_box.hpp"
#include "ui/error_list_window.hpp"
#include "ui/escape_page.hpp"
#include "ui/grid_editing.hpp"
#include "ui/grid_model.hpp"
#include "ui/grid_view.hpp"
#include "ui/invulbrand.hpp"
#include "ui/invulhulp.hpp"
#include "ui/print_dialog.hpp"
#include "ui/study_commands.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quarvelix {

namespace {

// The study commands see the window only through this.
class WindowStudyHost final : public StudyHost {
public:
    explicit WindowStudyHost(MainWindow& window) : window_(window) {}
    int current_column() const override { return window_.rekengrid_view()->current_cell().col; }
    int current_row() const override { return window_.rekengrid_view()->current_cell().row; }
    // Both grids are ended, so a study command also sees text the user had typed but not yet
    // confirmed.
    void store_open_editors() override {
        window_.rekengrid_view()->end_editing();
        window_.ruimtegrid_view()->end_editing();
    }
    void columns_added() override {
        window_.grid_editing()->workbench().take_snapshot(
            GridKind::rekengrid, window_.rekengrid_view()->leftmost_column());
        window_.reload_grids();
    }
    QWidget* dialog_parent() override { return &window_; }
    void save_project() override { window_.save(); }

private:
    MainWindow& window_;
};

} // namespace

// The study host only keeps the reference to this window, so it can be made before set_up() has
// built the grids it reads later. study_commands_ dereferences study_host_, so the host must come
// first in the order in which the class declares its members.
MainWindow::MainWindow(Project& project, Messages& messages, QStringList arguments, QWidget* parent)
    : QMainWindow(parent), messages_(messages), arguments_(std::move(arguments)),
      document_(std::make_unique<ProjectDocument>(project, messages)),
      dialogs_(std::make_unique<QtDialogs>(this)),
      study_host_(std::make_unique<WindowStudyHost>(*this)),
      study_commands_(std::make_unique<StudyCommands>(*study_host_, project, messages_)) {
    set_up();
}

MainWindow::~MainWindow() {
    // An open cell editor would otherwise store its text into a half-destroyed window.
    rekengrid_view_->discard_editing();
    ruimtegrid_view_->discard_editing();
}

// The code here goes through dialogs_ at the moment of use, the print dialog's file question
// included, so a replacement counts from the next question on. The previous object is destroyed
// here.
void MainWindow::set_dialogs(std::unique_ptr<Dialogs> dialogs) {
    dialogs_ = std::move(dialogs);
}

void MainWindow::set_up() {
    QCoreApplication::setApplicationName(QStringLiteral("Quarvelix"));
    document_->recent_files().open_requested = [this](const QString& path) {
        open_recent_project(path);
    };
    make_pages();
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(make_header_panel());
    layout->addWidget(pages_, 1);
    setCentralWidget(central);
    make_menus();
    update_title();
    connect_document();

    error_list_ = new ErrorListWindow(project().errors, this);
    error_list_->jump = [this](int line) { jump_to_error(line); };
    invulhulp_ = new PickListDialog(this);
    invulbrand_ = new FireTypeAssistant(messages_, project().state.decimal_separator, this);
    // After the grids and the dialogs: it edits the one and opens the others.
    grid_editing_ = new GridEditing(*this, project(), messages_);
    chart_page_->prepare_chart();
    connect_calculation();
    connect_chart_page();
    connect_section_page();

    // Ties a key to a window command without parameters. The inner function copies `command`,
    // because the parameter is gone by the time the key is pressed, and it tells grid_editing_
    // before the command runs.
    const auto shortcut = [this](QKeySequence keys, void (MainWindow::*command)()) {
        auto* key = new QShortcut(keys, this);
        connect(key, &QShortcut::activated, this, [this, command] {
            grid_editing_->command_ran();
            (this->*command)();
        });
    };
    shortcut(QKeySequence(Qt::Key_F1), &MainWindow::show_help);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), &MainWindow::select_next_page);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), &MainWindow::select_previous_page);

    resize(1393, 786);
    // Uses the size set just above, so the resize has to come first. With 1920 by 1040 available
    // from the origin, the centres are (959, 519) and (696, 392), which puts the window at (263,
    // 127).
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
    // Comes after the default size and place, so that stored settings can replace them.
    restore_window_settings();
    QCoreApplication::processEvents();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Has to come before the modified flag is read: text still in an editor is a change too.
    store_open_editors();
    if (project().state.project_modified) {
        const Answer answer = messages_.ask_yes_no_cancel(QStringLiteral("Wijzigingen opslaan ?"));
        // A save that failed or was cancelled keeps the window, so nothing is lost.
        if (answer == Answer::cancel || (answer == Answer::yes && !save_project())) {
            event->ignore();
            return;
        }
        if (answer == Answer::no)
            document_->recovery().discard(); // given up on purpose
    }
    // First: it makes the settings folder a fresh account lacks, the recent list needs it too.
    save_window_settings();        // a failure only loses the window's place
    document_->save_recent_list(); // and this only the list
    error_list_->close();
    event->accept();
}

// The lines up to the startup_done test run at every activation, the rest once in the life of the
// window.
void MainWindow::on_window_activated() {
    update_title();
    project().state.last_project_folder = project().state.program_folder + QLatin1Char('/');
    if (startup_done)
        return;
    // Set first: a message box below makes the window active again.
    startup_done = true;
    // Joining the arguments repairs a path that was split at its spaces: "my" and "project.vul"
    // become "my project.vul".
    const QString path = trim_white(arguments_.join(QLatin1Char(' ')));
    // Absolute, so that the names proposed for the text file and the report lie beside it
    // whatever folder the file dialog starts in.
    if (!path.isEmpty())
        open_project(QFileInfo(path).absoluteFilePath());
    chart_page_->chart_shown_once = false;
    QString example = project().state.settings_folder + QStringLiteral("/demo0.vul");
    if (!file_exists(example)) // an installed program brings its own copy
        example =
            program_data_file(project().state.program_folder, QStringLiteral("examples/demo0.vul"));
    // The example appears only when no arguments were given and the recent list is empty, so it
    // never replaces a project the user asked for.
    if (file_exists(example) && arguments_.isEmpty() && document_->recent_files().files.isEmpty())
        open_project(example);
    // Comes last, so that a restored state replaces the project opened above and not the other way
    // round.
    offer_left_recoveries();
}

// Handles the left files one by one. An unreadable file is set aside and reported, and the loop
// goes on; a discarded one is dropped; any answer other than discard or restore leaves the file
// where it is, to be offered again. The first restore ends the loop.
void MainWindow::offer_left_recoveries() {
    for (LeftRecovery& left : find_left_recoveries(document_->recovery().file().folder())) {
        const auto recovered = left.read();
        if (!recovered) {
            const QString kept = left.set_aside();
            messages_.show_message(damaged_recovery_message(left.path(), kept));
            continue;
        }
        const RecoveryChoice choice = dialogs_->ask_recovery(recovery_question(*recovered));
        if (choice == RecoveryChoice::discard)
            left.discard();
        if (choice != RecoveryChoice::restore)
            continue;
        document_->restore(*recovered);
        // The old copy goes only once this program's own holds the state. The window shows one
        // project: further files stay for a later start.
        if (document_->recovery().write_now())
            left.discard();
        return;
    }
}

bool MainWindow::open_project(const QString& path) {
    return document_->open(path);
}

void MainWindow::start_new_project() {
    if (may_replace_project(QStringLiteral("Huidig (gewijzigde) bestand opslaan? ")))
        document_->start_new();
}

void MainWindow::choose_and_open_project() {
    if (!may_replace_project(QStringLiteral("Huidig (gewijzigde) bestand opslaan? ")))
        return;
    // The old project has been dealt with by now, but it stays open when this dialog is cancelled,
    // as an empty path opens nothing.
    const QString path = dialogs_->open_project_path(document_->dialog_folder());
    if (!path.isEmpty() && open_project(path))
        chart_page_->calculate_and_redraw();
}

void MainWindow::open_recent_project(QString path) {
    if (!may_replace_project(QStringLiteral("Wijzigingen opslaan ?")))
        return;
    // A project that does not open stays as it was, its changes still marked.
    if (!file_exists(path)) {
        messages_.show_message(QStringLiteral("Bestand ") + path + QLatin1Char('\r') +
                               QStringLiteral(" kan niet worden gevonden"));
        return;
    }
    if (open_project(path))
        chart_page_->calculate_and_redraw();
}

void MainWindow::calculate_all_variants() {
    document_->calculate_all();
}

void MainWindow::stop_calculation() {
    document_->stop_calculation();
    stop_button_->setEnabled(false);
}

void MainWindow::store_open_editors() {
    rekengrid_view_->end_editing();
    ruimtegrid_view_->end_editing();
}

// True means the present project may be dropped: it has no changes, the user answered no, or a
// save succeeded. A yes always asks for a path here, whereas closeEvent() goes through
// save_project(), which reuses a known one.
bool MainWindow::may_replace_project(const QString& question) {
    store_open_editors();
    if (!project().state.project_modified)
        return true;
    const Answer answer = messages_.ask_yes_no_cancel(question);
    // A save that failed or was cancelled keeps the project, so nothing is lost.
    return answer == Answer::no || (answer == Answer::yes && save_project_as());
}

void MainWindow::save() {
    store_open_editors();
    save_project();
}

void MainWindow::save_as() {
    store_open_editors();
    save_project_as();
}

// Does not store open editors itself; save() and closeEvent() do so before calling. False also
// covers a cancelled path dialog, so callers must read it as "not saved" and not only as a write
// error.
bool MainWindow::save_project() {
    if (project().state.project_path.isEmpty())
        return save_project_as();
    return document_->save_to(project().state.project_path);
}

bool MainWindow::save_project_as() {
    const QString path = dialogs_->save_project_path(document_->dialog_folder());
    return !path.isEmpty() && document_->save_to(path);
}

// The returned function holds a pointer to this window and must not outlive it. Processing events
// lets the new text appear while long work occupies this thread; user input is held back, so no
// click or key can start another command halfway.
std::function<void(const QString&)> MainWindow::report_status() {
    return [this](const QString& text) {
        project().state.set_status(text);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

void MainWindow::open_print_dialog() {
    store_open_editors();
    // Done before the dialog opens and again after each calculation it requests, so the pages are
    // not built on results that no longer fit the input.
    forget_stale_results(project());
    PrintHooks hooks;
    hooks.choose_file = [this](const QString& folder, const QString& file) {
        return dialogs_->save_report_path(folder, file);
    };
    // The dialog's own follow-up is moved into the one given to the document, so it runs after the
    // calculation and after stale results are dropped.
    hooks.calculate = [this](std::function<void()> then) {
        document_->calculate_all([this, then = std::move(then)] {
            forget_stale_results(project());
            then();
        });
    };
    hooks.status = report_status();
    hooks.sections = {&document_->series_store(), section_page_->label_separator()};
    PrintDialog dialog(project(), messages_, version_code, &document_->series_store(), hooks, this);
    dialog.exec();
    // The per-variant pages cleared the flags: the next calculation redoes every variant.
    rekengrid_model_->refresh();
}

void MainWindow::export_text_file() {
    store_open_editors();
    const QString project_path = project().state.project_path;
    // Both questions, for the path and for overwriting, come before the calculation, so a cancel
    // costs no calculating time.
    const QString path =
        dialogs_->save_text_path(folder_of(project_path), text_export_path(project_path));
    if (path.isEmpty())
        return;
    if (file_exists(path) && !messages_.ask_yes_cancel(QStringLiteral("Bestand overschrijven ?")))
        return;
    // The path is captured by copy, because the follow-up may run after this method has returned.
    document_->calculate_all([this, path] {
        forget_stale_results(project());
        if (write_text_export(path, project(), document_->series_store(), messages_))
            project().state.set_status(QStringLiteral("Tekstbestand opgeslagen: ") + path);
    });
}

void MainWindow::save_chart_figure(const std::function<void(const QString& path)>& done) {
    store_open_editors();
    ChartPage* page = chart_page_;
    // The values in braces are matched by position, so they must keep the order their type
    // declares. The picture is passed as a function, which lets it be drawn after a recalculation
    // instead of now.
    quarvelix::export_chart_figure(
        {project(), [page] { return page->picture_as_shown(); }, messages_, version_code,
         page->title_box()->currentText(),
         [page](const QString& title) { page->add_title_to_list(title); },
         [page](std::function<void()> then) { page->calculate_and_redraw(std::move(then)); },
         report_status(), page->open_pdf_box()->isChecked()},
        done);
}

// Unlike the chart figure this starts no calculation: without bars the user is told what to do
// first, and the result is an empty text.
QString MainWindow::save_timeline_figure() {
    const TimelinePicture picture = escape_page_->timeline_picture();
    if (picture.bars.empty()) {
        messages_.show_message(QStringLiteral(
            "Er is nog geen tijdlijn: bereken de varianten en vul de ontvluchtingsgegevens in"));
        return {};
    }
    return write_timeline_figure_file(picture, report_header_of(project().state, version_code),
                                      messages_, report_status(),
                                      chart_page_->open_pdf_box()->isChecked());
}

void MainWindow::number_variants() {
    grid_editing_->number_variants();
}

void MainWindow::close_window() {
    close();
}

void MainWindow::mark_all_for_recalculation() {
    quarvelix::mark_all_for_recalculation(project());
}

void MainWindow::show_help() {
    const QString name = QStringLiteral("helpbestandquarvelix.pdf");
    const QString path = program_data_file(project().state.program_folder, name);
    if (!file_exists(path)) {
        messages_.show_message(
            QStringLiteral("Het helpbestand %1 is niet gevonden. Gezocht in:\n%2")
                .arg(name, program_data_locations(project().state.program_folder, name)
                               .join(QLatin1Char('\n'))));
        return;
    }
    // The opening is tried first. Its failure is reported only where documents_can_be_opened()
    // holds; elsewhere nothing is shown.
    if (!open_document(path) && documents_can_be_opened())
        messages_.show_message(QStringLiteral("Het helpbestand ") + path +
                               QStringLiteral(" kon niet worden geopend; is er een programma "
                                              "voor PDF-bestanden?"));
}

void MainWindow::show_about_box() {
    AboutBox about(this);
    about.exec();
}

// The zero timer lets the show event finish, so that the message boxes of the start-up come from
// the event loop. If the window is activated in the meantime, startup_done keeps the start-up from
// running twice.
void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Without a window manager (or with focus-stealing prevention) the window may never
    // become active; the start-up project must open all the same.
    if (!startup_done)
        QTimer::singleShot(0, this, [this] { on_window_activated(); });
}

// The event still goes to QMainWindow afterwards, which needs it for its own handling.
bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        on_window_activated();
    return QMainWindow::event(event);
}

// Qt shows "[*]" as an asterisk while the window is marked modified and as nothing otherwise, so
// both titles must contain it. A changed demo0.vul gives "demo0.vul* - Quarvelix " followed by the
// version.
void MainWindow::update_title() {
    const QString program = QStringLiteral("Quarvelix ") + version_code;
    const QString path = project().state.project_path;
    setWindowTitle(path.isEmpty() ? program + QStringLiteral("[*]")
                                  : file_name_of(path) + QStringLiteral("[*] - ") + program);
    setWindowModified(project().state.project_modified);
}

// Refreshes the header fields as well as both grids, so one call brings the window in line after
// the project state was replaced. It only copies from the project to the widgets.
void MainWindow::reload_grids() {
    rekengrid_model_->reload();
    ruimtegrid_model_->reload();
    project_name_edit_->setText(project().state.project_name);
    description_edit_->setText(project().state.description);
    project_path_field_->setText(project().state.project_path);
    status_edit_->setText(project().state.status);
}

} // namespace quarvelix
