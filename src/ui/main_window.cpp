#include "ui/main_window.hpp"

#include "charts/chart_page.hpp"
#include "charts/section_page.hpp"
#include "editing/grid_selection.hpp"
#include "files/project_file.hpp"
#include "files/window_settings.hpp"
#include "input/catalogue.hpp"
#include "input/paths.hpp"
#include "input/text.hpp"
#include "model/result_identity.hpp"
#include "reports/figure_files.hpp"
#include "reports/text_export.hpp"
#include "ui/about_box.hpp"
#include "ui/edit_cycle.hpp"
#include "ui/error_jump.hpp"
#include "ui/error_list_window.hpp"
#include "ui/facade_picture.hpp"
#include "ui/grid_editing.hpp"
#include "ui/grid_model.hpp"
#include "ui/grid_view.hpp"
#include "ui/invulbrand.hpp"
#include "ui/invulhulp.hpp"
#include "ui/navigation.hpp"
#include "ui/print_dialog.hpp"
#include "ui/project_watcher.hpp"
#include "ui/search.hpp"
#include "ui/study_commands.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace quarvelix {

namespace {

constexpr int max_recent_entries = 30;

QLineEdit* make_readonly_field() {
    auto* field = new QLineEdit;
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus); // skipped by the Tab key
    QPalette grey = field->palette();
    grey.setColor(QPalette::Base, QColor(0xe0, 0xe0, 0xe0));
    field->setPalette(grey);
    return field;
}

GridView* make_grid_view(GridModel* model, int label_width, int column_width, int row_height) {
    auto* view = new GridView(model);
    // The labels are laid out with blanks; a wider font than the classic 8-point one needs
    // a wider label column to show them whole.
    int widest = label_width;
    for (int section = 0; section < model->rowCount(); ++section)
        widest = std::max(
            widest, view->fontMetrics().horizontalAdvance(
                        model->headerData(section, Qt::Vertical, Qt::DisplayRole).toString()) +
                        12);
    view->verticalHeader()->setFixedWidth(widest);
    view->horizontalHeader()->setDefaultSectionSize(column_width);
    view->verticalHeader()->setDefaultSectionSize(row_height);
    view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    return view;
}

// The study commands see the window only through this.
class WindowStudyHost final : public StudyHost {
public:
    explicit WindowStudyHost(MainWindow& window) : window_(window) {}
    int current_column() const override { return window_.rekengrid_view()->current_cell().col; }
    int current_row() const override { return window_.rekengrid_view()->current_cell().row; }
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

MainWindow::MainWindow(Project& project, Messages& messages, QStringList arguments, QWidget* parent)
    : QMainWindow(parent), project_(project), messages_(messages), arguments_(std::move(arguments)),
      dialogs_(std::make_unique<QtDialogs>(this)),
      study_host_(std::make_unique<WindowStudyHost>(*this)),
      study_commands_(std::make_unique<StudyCommands>(*study_host_, project_, messages_)),
      recovery_(std::make_unique<RecoveryKeeper>(project_, recovery_folder())),
      belonging_(std::make_unique<BelongingResults>(project_)) {
    set_up();
}

MainWindow::~MainWindow() {
    project_.state.status_changed = nullptr;
    project_.state.project_modified.changed = nullptr;
    // An open cell editor would otherwise store its text into a half-destroyed window.
    rekengrid_view_->discard_editing();
    ruimtegrid_view_->discard_editing();
}

void MainWindow::set_dialogs(std::unique_ptr<Dialogs> dialogs) {
    dialogs_ = std::move(dialogs);
}

void MainWindow::set_up() {
    QCoreApplication::setApplicationName(QStringLiteral("Quarvelix"));
    ProjectState& state = project_.state;
    // Tests and callers may have chosen the folders already.
    if (state.program_folder.isEmpty())
        state.program_folder = program_folder();
    if (state.settings_folder.isEmpty())
        state.settings_folder = settings_folder();
    recent_files_.max_entries = max_recent_entries;
    recent_files_.on_changed = [this] { rebuild_recent_menu(); };
    recent_files_.open_requested = [this](const QString& path) { open_recent_project(path); };
    recent_files_.load_from_file(recent_list_path());
    std::fill(project_.variant_calculated.begin(), project_.variant_calculated.end(), 0);

    project_.state.project_modified.changed = [this](bool modified) {
        setWindowModified(modified);
        recovery_->modified_changed(modified);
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
    connect_recovery();
    connect_project_watcher();

    error_list_ = new ErrorListWindow(project_.errors, this);
    error_list_->jump = [this](int line) { jump_to_error(line); };
    invulhulp_ = new PickListDialog(this);
    invulbrand_ = new FireTypeAssistant(messages_, project_.state.decimal_separator, this);
    // After the grids and the dialogs: it edits the one and opens the others.
    grid_editing_ = new GridEditing(*this, project_, messages_);
    chart_page_->prepare_chart();
    connect_chart_page();
    connect_section_page();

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

    state.status_changed = [this](const QString& text) {
        status_edit_->setText(text);
        // A text longer than the field shows its start, and whole as a tip.
        status_edit_->setCursorPosition(0);
        status_edit_->setToolTip(text);
        status_edit_->repaint();
    };

    resize(1393, 786);
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
    restore_window_settings();
    QCoreApplication::processEvents();
}

QString MainWindow::window_settings_file() const {
    return window_settings_path(project_.state.settings_folder);
}

void MainWindow::restore_window_settings() {
    const WindowSettings settings = read_window_settings(window_settings_file());
    // A place on a screen that is gone (a second monitor, another resolution) is not used.
    if (settings.main_window && QGuiApplication::screenAt(settings.main_window->center()))
        setGeometry(*settings.main_window);
    if (settings.maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
    const auto widths = [&settings](const QString& grid, GridView* view) {
        const auto found = settings.column_widths.find(grid);
        if (found != settings.column_widths.end())
            view->set_column_widths(found->second);
    };
    widths(QStringLiteral("rekengrid"), rekengrid_view_);
    widths(QStringLiteral("ruimtegrid"), ruimtegrid_view_);
    widths(QStringLiteral("foutenlijst"), error_list_->list_view());
}

bool MainWindow::save_window_settings() const {
    WindowSettings settings;
    settings.maximised = isMaximized();
    settings.main_window = settings.maximised ? normalGeometry() : geometry();
    settings.column_widths[QStringLiteral("rekengrid")] = rekengrid_view_->column_widths();
    settings.column_widths[QStringLiteral("ruimtegrid")] = ruimtegrid_view_->column_widths();
    settings.column_widths[QStringLiteral("foutenlijst")] =
        error_list_->list_view()->column_widths();
    return write_window_settings(window_settings_file(), settings);
}

QString MainWindow::recent_list_path() const {
    return project_.state.settings_folder + QStringLiteral("/quarvelixMRU.txt");
}

void MainWindow::make_pages() {
    rekengrid_model_ = make_rekengrid_model(project_, *belonging_, this);
    ruimtegrid_model_ = new GridModel(project_.ruimtegrid, this);
    ruimtegrid_model_->number_columns = true;
    ruimtegrid_model_->row_read_only = ruimtegrid_row_read_only;
    ruimtegrid_model_->cell_edited = [this](int col, int) { room_cell_edited(project_, col); };
    materiaalgrid_model_ = new GridModel(project_.materiaalgrid, this);

    pages_ = new QTabWidget;
    rekengrid_view_ = make_grid_view(rekengrid_model_, 180, 160, 18);
    rekengrid_view_->setObjectName(QStringLiteral("rekengrid"));
    pages_->addTab(rekengrid_view_, QStringLiteral("Reken tabel    "));
    pages_->addTab(make_room_page(), QStringLiteral("Tussenvloer / aangrenzende ruimten    "));
    chart_page_ = new ChartPage(project_, store_, messages_);
    pages_->addTab(chart_page_, QStringLiteral("Grafieken    "));
    section_page_ = new SectionPage(project_, store_, messages_);
    pages_->addTab(section_page_, QStringLiteral("Doorsnede    "));
    auto* materials = make_grid_view(materiaalgrid_model_, 160, 140, 18);
    materials->setObjectName(QStringLiteral("materiaalgrid"));
    pages_->addTab(materials, QStringLiteral("Materiaal tabel"));
    pages_->setTabEnabled(page::materiaal, false);
    pages_->setTabVisible(page::materiaal, false);
}

void MainWindow::connect_chart_page() {
    chart_page_->calculate = [this] { calculate_and_wait(); };
    chart_page_->show_error_list = [this] { error_list_->show_list_modal(); };
    connect(this, &MainWindow::calculated, this, [this](const CalculateOutcome& outcome) {
        // A command stopped by input errors leaves the chart as it was.
        if (outcome.end == CalculateEnd::input_errors)
            return;
        chart_page_->update_checkboxen();
        chart_page_->draw_checked_variants();
    });
    connect(this, &MainWindow::project_opened, this, [this] { chart_page_->empty_variant_list(); });
    // Studies belong to the project they were made on: a new or opened one starts afresh.
    connect(this, &MainWindow::project_opened, this, [this] { study_commands_->forget_studies(); });
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == page::grafieken)
            chart_page_->on_page_shown();
    });
    connect(chart_page_->print_button(), &QPushButton::clicked, this,
            [this] { save_chart_figure(); });
}

void MainWindow::connect_recovery() {
    recovery_->write_failed = [this](const QString& message) {
        project_.state.set_status(message);
    };
    recovery_->kept_project = [this] { return project_as_shown(project_); };
    const auto changed = [this] { recovery_->project_changed(); };
    for (const GridModel* model : {rekengrid_model_, ruimtegrid_model_}) {
        connect(model, &QAbstractItemModel::dataChanged, this, changed);
        connect(model, &QAbstractItemModel::modelReset, this, changed);
        connect(model, &QAbstractItemModel::layoutChanged, this, changed);
    }
    connect(project_name_edit_, &QLineEdit::textEdited, this, changed);
    connect(description_edit_, &QLineEdit::textEdited, this, changed);
}

void MainWindow::connect_project_watcher() {
    watcher_ = new ProjectWatcher(project_, this);
    connect(watcher_, &ProjectWatcher::project_changed, this, [this] {
        // Only the result cells show more than their own text; cells with an open editor
        // are left alone, their text is the user's.
        rekengrid_model_->rows_changed(row::layer_marker, project_.rekengrid.row_count() - 1);
        recovery_->project_changed();
        note_changed_inputs(project_);
        chart_page_->drop_stale_curves();
        section_page_->project_changed();
    });
}

void MainWindow::connect_section_page() {
    const auto refresh = [this] { section_page_->refresh_variants(); };
    connect(this, &MainWindow::calculated, this, refresh);
    connect(this, &MainWindow::project_opened, this, refresh);
    // Like the charts, the page first calculates what is not current; the calculation's end
    // refreshes it.
    connect(pages_, &QTabWidget::currentChanged, this, [this, refresh](int index) {
        if (index != page::doorsnede)
            return;
        if (all_variants_calculated(project_))
            refresh();
        else
            calculate_all_variants();
    });
}

QWidget* MainWindow::make_header_panel() {
    auto* panel = new QWidget;
    panel->setFixedHeight(49);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 2, 4, 2);
    project_name_edit_ = new QLineEdit(project_.state.project_name);
    description_edit_ = new QLineEdit(project_.state.description);
    project_path_field_ = make_readonly_field();
    project_path_field_->setText(project_.state.project_path);
    status_edit_ = make_readonly_field();
    status_edit_->setText(project_.state.status);
    layout->addWidget(new QLabel(QStringLiteral("Project")));
    layout->addWidget(project_name_edit_, 2);
    layout->addWidget(new QLabel(QStringLiteral("Omschrijving")));
    layout->addWidget(description_edit_, 3);
    layout->addWidget(project_path_field_, 3);
    layout->addWidget(status_edit_, 3);
    // Shown beside the status line while a calculation runs.
    progress_ = new QProgressBar;
    progress_->setMaximumWidth(160);
    progress_->hide();
    layout->addWidget(progress_, 1);
    stop_button_ = new QPushButton(QStringLiteral("Stoppen"));
    stop_button_->setObjectName(QStringLiteral("stop_button"));
    stop_button_->hide();
    connect(stop_button_, &QPushButton::clicked, this, &MainWindow::stop_calculation);
    layout->addWidget(stop_button_);

    connect(project_name_edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        project_.state.project_name = text;
        project_.state.project_modified = true;
    });
    connect(description_edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        project_.state.description = text;
        project_.state.project_modified = true;
    });
    return panel;
}

QWidget* MainWindow::make_room_page() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    ruimtegrid_view_ = make_grid_view(ruimtegrid_model_, 240, 120, 17);
    ruimtegrid_view_->setObjectName(QStringLiteral("ruimtegrid"));
    ruimtegrid_view_->setMinimumHeight(281);
    layout->addWidget(ruimtegrid_view_, 2);

    auto* caption =
        new QLabel(QStringLiteral("Toelichting schematisering meerdere gevelopeningen"));
    QFont larger = caption->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.2);
    caption->setFont(larger);
    // Below the grid: the captioned picture, and to its right the notes.
    auto* picture_column = new QVBoxLayout;
    picture_column->addWidget(caption);
    auto* picture = new FacadeOpeningsPicture;
    picture->setMaximumSize(picture->sizeHint());
    picture_column->addWidget(picture, 1);
    auto* notes = new QVBoxLayout;
    for (const QString& note : room_page_notes()) {
        auto* label = new QLabel(note);
        if (note.startsWith(QLatin1Char('(')))
            label->setFont(larger);
        notes->addWidget(label);
    }
    notes->addStretch(1);
    auto* below = new QHBoxLayout;
    below->addLayout(picture_column);
    below->addSpacing(12);
    below->addLayout(notes, 1);
    layout->addLayout(below, 3);
    return page;
}

void MainWindow::make_menus() {
    QMenuBar* bar = menuBar();
    const auto item = [this](QMenu* menu, const QString& caption, void (MainWindow::*command)()) {
        QAction* action = menu->addAction(caption);
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    // The release of a shortcut's keys reaches the grid, as any release does; it is no edit.
    connect(bar, &QMenuBar::triggered, this, [this] { grid_editing_->command_ran(); });
    // The grid keeps Ctrl+Z and its companions with every rule they have there: the menu
    // only shows the key beside the item text, it never takes the key as a shortcut would.
    const auto edit_item = [this](QMenu* menu, const QString& caption, const char* keys,
                                  char16_t ch) {
        QAction* action = menu->addAction(caption + QLatin1Char('\t') + QLatin1String(keys));
        connect(action, &QAction::triggered, this, [this, ch] { grid_editing_->edit_command(ch); });
        edit_actions_.append(action);
    };

    QMenu* bestand = bar->addMenu(QStringLiteral("&Bestand"));
    item(bestand, QStringLiteral("&Nieuw"), &MainWindow::start_new_project)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    item(bestand, QStringLiteral("&Open"), &MainWindow::choose_and_open_project)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    recent_menu_ = bestand->addMenu(QStringLiteral("&Recent"));
    recent_anchor_ = recent_menu_->addAction(QStringLiteral("&Bestanden"));
    item(bestand, QStringLiteral("Op&slaan"), &MainWindow::save)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    item(bestand, QStringLiteral("Opslaan &als"), &MainWindow::save_as)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QMenu* printen = bestand->addMenu(QStringLiteral("&Printen"));
    item(printen, QStringLiteral("&pdf"), &MainWindow::open_print_dialog)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    item(printen, QStringLiteral("&Ascii"), &MainWindow::export_text_file);
    item(bestand, QStringLiteral("S&luiten"), &MainWindow::close_window);

    QMenu* bewerk = bar->addMenu(QStringLiteral("Be&werk"));
    edit_item(bewerk, QStringLiteral("&Ongedaan maken"), "Ctrl+Z", key_char::ctrl_z);
    edit_item(bewerk, QStringLiteral("Opn&ieuw"), "Ctrl+Y", key_char::ctrl_y);
    bewerk->addSeparator();
    edit_item(bewerk, QStringLiteral("&Knippen"), "Ctrl+X", key_char::ctrl_x);
    edit_item(bewerk, QStringLiteral("Ko&piëren"), "Ctrl+C", key_char::ctrl_c);
    edit_item(bewerk, QStringLiteral("P&lakken"), "Ctrl+V", key_char::ctrl_v);
    bewerk->addSeparator();
    item(bewerk, QStringLiteral("Varianten &nummeren"), &MainWindow::number_variants);
    // Only the two editing grids can be edited; the chart page has nothing to undo.
    connect(bewerk, &QMenu::aboutToShow, this, [this] {
        const int shown = pages_->currentIndex();
        for (QAction* action : std::as_const(edit_actions_))
            action->setEnabled(shown == page::reken_tabel || shown == page::ruimten);
    });

    QMenu* zoek = bar->addMenu(QStringLiteral("&Zoek"));
    item(zoek, QStringLiteral("&zoek tekst"), &MainWindow::find_text)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    item(zoek, QStringLiteral("zoek &opnieuw"), &MainWindow::find_next)
        ->setShortcut(QKeySequence(Qt::Key_F3));

    calculate_menu_ = bar->addMenu(QStringLiteral("Be&rekenen"));
    connect(calculate_menu_, &QMenu::aboutToShow, this, &MainWindow::mark_all_for_recalculation);
    calculate_all_action_ = calculate_menu_->addAction(QStringLiteral("&Alle varianten"));
    calculate_all_action_->setShortcut(QKeySequence(Qt::Key_F9));
    // F9 reaches the item without opening the menu, whose opening marks every variant stale.
    connect(calculate_all_action_, &QAction::triggered, this, [this] {
        mark_all_for_recalculation();
        calculate_all_variants();
    });

    QMenu* studie = bar->addMenu(QStringLiteral("&Studie"));
    connect(studie->addAction(QStringLiteral("&Variantenreeks...")), &QAction::triggered, this,
            [this] {
                store_open_editors();
                study_commands_->open_series_dialog();
            });
    connect(studie->addAction(QStringLiteral("&Ontwerp zoeken...")), &QAction::triggered, this,
            [this] {
                store_open_editors();
                study_commands_->open_search_dialog();
            });
    connect(studie->addAction(QStringLiteral("O&nzekerheidsanalyse...")), &QAction::triggered, this,
            [this] {
                store_open_editors();
                study_commands_->open_uncertainty_dialog();
            });
    connect(studie->addAction(QStringLiteral("Ont&werpkaart...")), &QAction::triggered, this,
            [this] {
                store_open_editors();
                study_commands_->open_map_dialog();
            });

    connect(bar->addAction(QStringLiteral("&Help")), &QAction::triggered, this,
            &MainWindow::show_help);
    connect(bar->addAction(QStringLiteral("&Info")), &QAction::triggered, this,
            &MainWindow::show_about_box);
    // Opening a menu with Alt and its letter is no edit either.
    for (QAction* title : bar->actions())
        if (QMenu* menu = title->menu())
            connect(menu, &QMenu::aboutToShow, this, [this] { grid_editing_->command_ran(); });
    rebuild_recent_menu();
}

void MainWindow::rebuild_recent_menu() {
    if (recent_menu_ == nullptr)
        return;
    for (QAction* action : std::as_const(recent_actions_)) {
        recent_menu_->removeAction(action);
        action->deleteLater();
    }
    recent_actions_.clear();
    const RecentMenu menu = recent_files_.captions();
    if (menu.separator)
        recent_actions_.append(recent_menu_->addSeparator());
    for (const RecentMenuItem& entry : menu.items) {
        QAction* action = recent_menu_->addAction(entry.caption);
        action->setStatusTip(entry.hint);
        action->setData(entry.tag);
        const int tag = entry.tag;
        connect(action, &QAction::triggered, this, [this, tag] { recent_files_.click(tag); });
        recent_actions_.append(action);
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Without a window manager (or with focus-stealing prevention) the window may never
    // become active; the start-up project must open all the same.
    if (!startup_done)
        QTimer::singleShot(0, this, [this] { on_window_activated(); });
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        on_window_activated();
    return QMainWindow::event(event);
}

void MainWindow::update_title() {
    const QString program = QStringLiteral("Quarvelix ") + version_code;
    const QString path = project_.state.project_path;
    setWindowTitle(path.isEmpty() ? program + QStringLiteral("[*]")
                                  : file_name_of(path) + QStringLiteral("[*] - ") + program);
    setWindowModified(project_.state.project_modified);
}

void MainWindow::on_window_activated() {
    update_title();
    project_.state.last_project_folder = project_.state.program_folder + QLatin1Char('/');
    if (startup_done)
        return;
    // Set first: a message box below makes the window active again.
    startup_done = true;
    const QString path = trim_white(arguments_.join(QLatin1Char(' ')));
    // Absolute, so that the names proposed for the text file and the report lie beside it
    // whatever folder the file dialog starts in.
    if (!path.isEmpty())
        open_project(QFileInfo(path).absoluteFilePath());
    chart_page_->chart_shown_once = false;
    QString example = project_.state.settings_folder + QStringLiteral("/demo0.vul");
    if (!file_exists(example)) // an installed program brings its own copy
        example =
            program_data_file(project_.state.program_folder, QStringLiteral("examples/demo0.vul"));
    if (file_exists(example) && arguments_.isEmpty() && recent_files_.files.isEmpty())
        open_project(example);
    offer_left_recoveries();
}

void MainWindow::offer_left_recoveries() {
    for (LeftRecovery& left : find_left_recoveries(recovery_->file().folder())) {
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
        show_recovered(*recovered);
        // The old copy goes only once this program's own holds the state. The window shows one
        // project: further files stay for a later start.
        if (recovery_->write_now())
            left.discard();
        return;
    }
}

void MainWindow::show_recovered(const RecoveredProject& recovered) {
    stop_calculation_and_wait();
    restore_project(project_, recovered);
    store_.forget_all();
    // The recovered results are checked as those of an opened file are.
    adopt_stored_results(project_);
    stored_results_.note(project_);
    show_chart_title();
    reload_grids();
    update_title();
    emit project_opened();
    start_stored_results_check();
}

void MainWindow::show_chart_title() {
    chart_title_ =
        project_.state.project_name + QStringLiteral("  #  ") + project_.state.description;
    chart_page_->set_title_text(chart_title_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    store_open_editors();
    if (project_.state.project_modified) {
        const Answer answer = messages_.ask_yes_no_cancel(QStringLiteral("Wijzigingen opslaan ?"));
        // A save that failed or was cancelled keeps the window, so nothing is lost.
        if (answer == Answer::cancel || (answer == Answer::yes && !save_project())) {
            event->ignore();
            return;
        }
        if (answer == Answer::no)
            recovery_->discard(); // given up on purpose
    }
    // First: it makes the settings folder a fresh account lacks, the recent list needs it too.
    save_window_settings();                         // a failure only loses the window's place
    recent_files_.save_to_file(recent_list_path()); // and this only the list
    error_list_->close();
    event->accept();
}

bool MainWindow::open_project(const QString& path) {
    stop_calculation_and_wait();
    FileOutcome outcome;
    const bool opened = open_bestand(project_, path, &outcome);
    if (opened) {
        recent_files_.add(outcome.recent_path);
        dialog_folder_ = folder_of(outcome.recent_path);
        adopt_stored_results(project_);
        stored_results_.note(project_);
    }
    show_chart_title();
    reload_grids();
    update_title();
    if (!opened) {
        messages_.show_message(with_reason(QStringLiteral("Het openen van bestand: ") + path +
                                               QStringLiteral(" is mislukt"),
                                           outcome.problem));
        return false;
    }
    emit project_opened();
    start_stored_results_check();
    return true;
}

void MainWindow::store_open_editors() {
    rekengrid_view_->end_editing();
    ruimtegrid_view_->end_editing();
}

bool MainWindow::may_replace_project(const QString& question) {
    store_open_editors();
    if (!project_.state.project_modified)
        return true;
    const Answer answer = messages_.ask_yes_no_cancel(question);
    // A save that failed or was cancelled keeps the project, so nothing is lost.
    return answer == Answer::no || (answer == Answer::yes && save_project_as());
}

void MainWindow::start_new_project() {
    if (!may_replace_project(QStringLiteral("Huidig (gewijzigde) bestand opslaan? ")))
        return;
    stop_calculation_and_wait();
    new_project(project_);
    stored_results_.forget();
    store_.forget_all();
    chart_title_.clear();
    chart_page_->set_title_text(chart_title_);
    reload_grids();
    update_title();
    emit project_opened();
}

void MainWindow::choose_and_open_project() {
    if (!may_replace_project(QStringLiteral("Huidig (gewijzigde) bestand opslaan? ")))
        return;
    const QString path = dialogs_->open_project_path(dialog_folder_);
    if (path.isEmpty())
        return;
    std::fill(project_.variant_calculated.begin(), project_.variant_calculated.end(), 0);
    if (open_project(path))
        chart_page_->maakgrafiek();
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
        chart_page_->maakgrafiek();
}

void MainWindow::save() {
    store_open_editors();
    save_project();
}

void MainWindow::save_as() {
    store_open_editors();
    save_project_as();
}

bool MainWindow::save_project() {
    if (project_.state.project_path.isEmpty())
        return save_project_as();
    return save_to(project_.state.project_path);
}

bool MainWindow::save_project_as() {
    const QString path = dialogs_->save_project_path(dialog_folder_);
    return !path.isEmpty() && save_to(path);
}

bool MainWindow::save_to(const QString& path) {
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
    project_path_field_->setText(project_.state.project_path);
    update_title();
    project_.state.set_status(QStringLiteral("Opgeslagen: ") + path);
    if (outcome.unmappable > 0)
        messages_.show_message(
            QStringLiteral("Niet alle tekens passen in het bestand; ze zijn als '?' opgeslagen"));
    if (outcome.line_breaks > 0)
        messages_.show_message(
            QStringLiteral("Regelovergangen in teksten zijn als spatie opgeslagen"));
    return true;
}

std::function<void(const QString&)> MainWindow::report_status() {
    return [this](const QString& text) {
        project_.state.set_status(text);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

void MainWindow::open_print_dialog() {
    store_open_editors();
    forget_stale_results(project_);
    PrintHooks hooks;
    hooks.choose_file = [this](const QString& folder, const QString& file) {
        return dialogs_->save_report_path(folder, file);
    };
    hooks.calculate = [this] {
        calculate_and_wait();
        forget_stale_results(project_);
    };
    hooks.status = report_status();
    hooks.sections = {&store_, section_page_->label_separator()};
    PrintDialog dialog(project_, messages_, version_code, &store_, hooks, this);
    dialog.exec();
    // The per-variant pages cleared the flags: the next calculation redoes every variant.
    rekengrid_model_->refresh();
}

void MainWindow::export_text_file() {
    store_open_editors();
    const QString project_path = project_.state.project_path;
    const QString path =
        dialogs_->save_text_path(folder_of(project_path), text_export_path(project_path));
    if (path.isEmpty())
        return;
    if (file_exists(path) && !messages_.ask_yes_cancel(QStringLiteral("Bestand overschrijven ?")))
        return;
    calculate_and_wait();
    forget_stale_results(project_);
    if (write_text_export(path, project_, store_, messages_))
        project_.state.set_status(QStringLiteral("Tekstbestand opgeslagen: ") + path);
}

QString MainWindow::save_chart_figure() {
    store_open_editors();
    ChartPage& page = *chart_page_;
    return quarvelix::export_chart_figure(
        {project_, [&page] { return page.picture_as_shown(); }, messages_, version_code,
         page.title_box()->currentText(),
         [&page](const QString& title) { page.add_title_to_list(title); },
         [&page] { page.maakgrafiek(); }, report_status(), page.open_pdf_box()->isChecked()});
}

void MainWindow::number_variants() {
    grid_editing_->number_variants();
}

void MainWindow::close_window() {
    close();
}

GridView* MainWindow::searched_view() const {
    return pages_->currentIndex() == page::reken_tabel ? rekengrid_view_ : ruimtegrid_view_;
}

StringGrid& MainWindow::searched_grid() const {
    return pages_->currentIndex() == page::reken_tabel ? project_.rekengrid : project_.ruimtegrid;
}

void MainWindow::find_text() {
    search_term = dialogs_->search_text();
    find_next();
}

void MainWindow::find_next() {
    GridView* view = searched_view();
    const auto found = zoek_volgende(searched_grid(), view->selection_top_left(), search_term);
    if (found) {
        view->select_cell(*found);
        view->scroll_to_first_row();
        view->set_leftmost_column(found->col);
    } else {
        messages_.show_message(not_found_message(search_term));
    }
    view->setFocus();
}

void MainWindow::mark_all_for_recalculation() {
    quarvelix::mark_all_for_recalculation(project_);
}

void MainWindow::set_calculating(bool calculating) {
    calculating_ = calculating;
    // A check of stored results gives way to the user's own calculation (F9 stops it).
    const bool users_run = calculating && !stored_results_check_;
    calculate_all_action_->setEnabled(!users_run);
    calculate_menu_->setEnabled(!users_run);
    progress_->setVisible(calculating);
    stop_button_->setVisible(calculating);
    stop_button_->setEnabled(calculating);
}

void MainWindow::run_in_background(CalculationRun& calculation, std::function<void()> finish) {
    set_calculating(true);
    const int total = calculation.engine_runs();
    progress_->setRange(0, std::max(total, 1));
    progress_->setValue(0);
    if (total == 0) {
        finish();
        return;
    }
    calculation_thread_.start([this, &calculation, finish = std::move(finish)] {
        calculation.run(calculation_thread_.cancel_flag());
        QMetaObject::invokeMethod(this, finish, Qt::QueuedConnection);
    });
}

void MainWindow::calculate_all_variants() {
    // Only one calculation at a time; a check of stored results gives way to the user's.
    if (stored_results_check_)
        stop_calculation_and_wait();
    if (calculating_)
        return;
    store_open_editors();
    // Closed before anything runs; shown again below when the check or the run found errors.
    error_list_->hide();
    CalculateOptions options;
    options.kept_series = store_.kept_series();
    options.progress = [this](int done, int total) {
        QMetaObject::invokeMethod(
            this,
            [this, done, total] {
                progress_->setRange(0, total);
                progress_->setValue(done);
            },
            Qt::QueuedConnection);
    };
    calculation_ = std::make_unique<CalculationRun>(project_, options);
    if (calculation_->engine_runs() > 0)
        project_.state.set_status(QStringLiteral("Bezig met berekenen..."));
    rekengrid_model_->refresh();
    run_in_background(*calculation_, [this] { finish_calculation(); });
}

void MainWindow::finish_calculation() {
    calculation_thread_.finished();
    const CalculateOutcome outcome = calculation_->finish(project_, store_, messages_);
    calculation_.reset();
    set_calculating(false);
    rekengrid_model_->refresh();
    error_list_->reload(ErrorListWindow::first_line); // a new list: the old selection means nothing
    if (show_error_list_after(project_, outcome))
        error_list_->show_list();
    settle_stored_results();
    emit calculated(outcome);
    emit calculation_ended();
}

void MainWindow::settle_stored_results() {
    const QStringList differing = stored_results_.settle(project_);
    if (differing.isEmpty())
        return;
    project_.state.project_modified = true;
    messages_.show_message(stored_results_message(differing));
}

void MainWindow::calculate_and_wait() {
    calculate_all_variants();
    wait_for_calculation();
}

void MainWindow::wait_for_calculation() {
    if (!calculating_)
        return;
    QEventLoop until_ended;
    connect(this, &MainWindow::calculation_ended, &until_ended, &QEventLoop::quit);
    until_ended.exec();
}

void MainWindow::stop_calculation() {
    calculation_thread_.cancel();
    stop_button_->setEnabled(false);
    project_.state.set_status(QStringLiteral("Berekening wordt gestopt..."));
}

void MainWindow::stop_calculation_and_wait() {
    if (!calculating_)
        return;
    calculation_thread_.cancel();
    wait_for_calculation();
}

void MainWindow::start_stored_results_check() {
    if (stored_results_.empty() || calculating_)
        return;
    stored_results_check_ = std::make_unique<StoredResultsCheck>(project_, stored_results_);
    project_.state.set_status(QStringLiteral("Opgeslagen uitkomsten worden gecontroleerd..."));
    run_in_background(stored_results_check_->calculation(),
                      [this] { finish_stored_results_check(); });
}

void MainWindow::finish_stored_results_check() {
    calculation_thread_.finished();
    stored_results_check_->finish(project_, store_);
    stored_results_check_.reset();
    set_calculating(false);
    rekengrid_model_->refresh();
    settle_stored_results();
    emit calculated(CalculateOutcome{});
    emit calculation_ended();
}

void MainWindow::show_help() {
    const QString name = QStringLiteral("helpbestandquarvelix.pdf");
    const QString path = program_data_file(project_.state.program_folder, name);
    if (!file_exists(path)) {
        messages_.show_message(
            QStringLiteral("Het helpbestand %1 is niet gevonden. Gezocht in:\n%2")
                .arg(name, program_data_locations(project_.state.program_folder, name)
                               .join(QLatin1Char('\n'))));
        return;
    }
    if (!open_document(path) && documents_can_be_opened())
        messages_.show_message(QStringLiteral("Het helpbestand ") + path +
                               QStringLiteral(" kon niet worden geopend; is er een programma "
                                              "voor PDF-bestanden?"));
}

void MainWindow::show_about_box() {
    AboutBox about(this);
    about.exec();
}

void MainWindow::jump_to_error(int line) {
    store_open_editors();
    const ErrorJump jump = error_jump(project_.errors.foutgrid, line);
    if (!jump.page)
        return;
    const bool room = *jump.page == Table::ruimtegrid;
    pages_->setCurrentIndex(room ? page::ruimten : page::reken_tabel);
    if (!jump.select)
        return;
    GridView* view = room ? ruimtegrid_view_ : rekengrid_view_;
    const int leftmost = view->leftmost_column();
    view->select_cell({jump.col, jump.row});
    view->set_leftmost_column(scroll_leftmost(jump.col, leftmost));
}

std::vector<bool> MainWindow::shown_pages() const {
    std::vector<bool> shown;
    for (int i = 0; i < pages_->count(); ++i)
        shown.push_back(pages_->isTabVisible(i) && pages_->isTabEnabled(i));
    return shown;
}

// The page keys reach the focused control as Escape, so an open cell editor ends as Escape
// ends it before the page changes.
void MainWindow::escape_focused_control() {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || focused->window() != this)
        return;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(focused, &escape);
}

void MainWindow::select_next_page() {
    escape_focused_control();
    const int next = neighbour_page(shown_pages(), pages_->currentIndex(), 1);
    if (next >= 0)
        pages_->setCurrentIndex(next);
}

void MainWindow::select_previous_page() {
    escape_focused_control();
    const int previous = neighbour_page(shown_pages(), pages_->currentIndex(), -1);
    if (previous >= 0)
        pages_->setCurrentIndex(previous);
}

void MainWindow::reload_grids() {
    rekengrid_model_->reload();
    ruimtegrid_model_->reload();
    project_name_edit_->setText(project_.state.project_name);
    description_edit_->setText(project_.state.description);
    project_path_field_->setText(project_.state.project_path);
    status_edit_->setText(project_.state.status);
}

} // namespace quarvelix
