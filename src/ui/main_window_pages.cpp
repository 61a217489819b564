// The window's widgets: the header panel, the pages with their grids, and their sizes kept
// between runs.
#include "charts/chart_page.hpp"
#include "charts/section_page.hpp"
#include "files/window_settings.hpp"
#include "input/catalogue.hpp"
#include "ui/edit_cycle.hpp"
#include "ui/error_list_window.hpp"
#include "ui/escape_page.hpp"
#include "ui/facade_picture.hpp"
#include "ui/grid_model.hpp"
#include "ui/grid_view.hpp"
#include "ui/main_window.hpp"

#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace quarvelix {

namespace {

// Builds the header panel and the tabbed pages, and carries the window's geometry and column
// widths over to the next run. The grid models are made first, on the project's own grids, then
// the views on them, then the tabs. Restoring and saving go through the same settings file and the
// same grid names, and both need the views and the error list to exist already.
QLineEdit* make_readonly_field() {
    auto* field = new QLineEdit;
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus); // skipped by the Tab key
    QPalette grey = field->palette();
    grey.setColor(QPalette::Base, QColor(0xe0, 0xe0, 0xe0));
    field->setPalette(grey);
    return field;
}

// `label_width` is a minimum. With 180 given, a longest label of 190 pixels makes the column 202
// wide, 12 being added to the text; one of 150 leaves it at 180.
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

} // namespace

// The folder comes from the project's state, and both reading and writing ask here, so they meet
// in the same file.
QString MainWindow::window_settings_file() const {
    return window_settings_path(project().state.settings_folder);
}

void MainWindow::restore_window_settings() {
    const WindowSettings settings = read_window_settings(window_settings_file());
    // A place on a screen that is gone (a second monitor, another resolution) is not used.
    if (settings.main_window && QGuiApplication::screenAt(settings.main_window->center()))
        setGeometry(*settings.main_window);
    // Set after the geometry, so that the restored rectangle is what the window returns to when it
    // is no longer maximised.
    if (settings.maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
    const auto widths = [&settings](const QString& grid, GridView* view) {
        // A grid without stored widths keeps the ones it was made with.
        const auto found = settings.column_widths.find(grid);
        if (found != settings.column_widths.end())
            view->set_column_widths(found->second);
    };
    // These names are the keys under which save_window_settings stores the widths; a name changed
    // in one place only would lose the user's widths.
    widths(QStringLiteral("rekengrid"), rekengrid_view_);
    widths(QStringLiteral("ruimtegrid"), ruimtegrid_view_);
    widths(QStringLiteral("foutenlijst"), error_list_->list_view());
}

bool MainWindow::save_window_settings() const {
    WindowSettings settings;
    settings.maximised = isMaximized();
    // For a maximised window the rectangle it would return to is stored; its present geometry
    // would make the full screen its normal size at the next start.
    settings.main_window = settings.maximised ? normalGeometry() : geometry();
    settings.column_widths[QStringLiteral("rekengrid")] = rekengrid_view_->column_widths();
    settings.column_widths[QStringLiteral("ruimtegrid")] = ruimtegrid_view_->column_widths();
    settings.column_widths[QStringLiteral("foutenlijst")] =
        error_list_->list_view()->column_widths();
    return write_window_settings(window_settings_file(), settings);
}

// The order of the addTab calls must match the constants in namespace `page`, 0 for the
// calculation table up to 4 for the escape page, since other methods compare the current index
// with them.
void MainWindow::make_pages() {
    rekengrid_model_ = make_rekengrid_model(project(), document_->belonging(), this);
    ruimtegrid_model_ = new GridModel(project().ruimtegrid, this);
    ruimtegrid_model_->number_columns = true;
    ruimtegrid_model_->row_read_only = [](int row) {
        return row_read_only(GridKind::ruimtegrid, row);
    };
    // Only the column is passed on; the row of the edited cell is dropped.
    ruimtegrid_model_->cell_edited = [this](int col, int) { room_cell_edited(project(), col); };

    pages_ = new QTabWidget;
    rekengrid_view_ = make_grid_view(rekengrid_model_, 180, 160, 18);
    rekengrid_view_->setObjectName(QStringLiteral("rekengrid"));
    pages_->addTab(rekengrid_view_, QStringLiteral("Reken tabel    "));
    // make_room_page puts its view on ruimtegrid_model_ and sets ruimtegrid_view_, so the model
    // has to be made before this call.
    pages_->addTab(make_room_page(), QStringLiteral("Tussenvloer / aangrenzende ruimten    "));
    chart_page_ = new ChartPage(project(), document_->series_store(), messages_);
    pages_->addTab(chart_page_, QStringLiteral("Grafieken    "));
    section_page_ = new SectionPage(project(), document_->series_store(), messages_);
    pages_->addTab(section_page_, QStringLiteral("Doorsnede    "));
    escape_page_ = new EscapePage(project(), document_->belonging(), messages_);
    escape_page_->setObjectName(QStringLiteral("ontvluchting"));
    pages_->addTab(escape_page_, QStringLiteral("Ontvluchting    "));
}

// The fields start from the project's state as it is now, so the document must hold a project
// before the panel is made.
QWidget* MainWindow::make_header_panel() {
    auto* panel = new QWidget;
    panel->setFixedHeight(49);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 2, 4, 2);
    project_name_edit_ = new QLineEdit(project().state.project_name);
    description_edit_ = new QLineEdit(project().state.description);
    project_path_field_ = make_readonly_field();
    project_path_field_->setText(project().state.project_path);
    status_edit_ = make_readonly_field();
    status_edit_->setText(project().state.status);
    layout->addWidget(new QLabel(QStringLiteral("Project")));
    // The numbers share out the width that the labels leave. With the progress bar hidden the name
    // gets about 2 parts of 11 and the other three fields 3 each; when shown, the bar joins with 1
    // part, up to its 160 pixels.
    layout->addWidget(project_name_edit_, 2);
    layout->addWidget(new QLabel(QStringLiteral("Omschrijving")));
    layout->addWidget(description_edit_, 3);
    layout->addWidget(project_path_field_, 3);
    layout->addWidget(status_edit_, 3);
    // Shown beside the status line while a calculation runs.
    progress_ = new QProgressBar;
    progress_->setMaximumWidth(160);
    // Hidden explicitly, like the stop button below, or it would appear together with the panel;
    // show_calculating shows and hides both.
    progress_->hide();
    layout->addWidget(progress_, 1);
    stop_button_ = new QPushButton(QStringLiteral("Stoppen"));
    stop_button_->setObjectName(QStringLiteral("stop_button"));
    stop_button_->hide();
    connect(stop_button_, &QPushButton::clicked, this, &MainWindow::stop_calculation);
    layout->addWidget(stop_button_);

    // `textEdited` fires for the user's typing but not for setText, so filling the fields from
    // code does not come back to the document as an edit.
    connect(project_name_edit_, &QLineEdit::textEdited, document_.get(),
            &ProjectDocument::set_project_name);
    connect(description_edit_, &QLineEdit::textEdited, document_.get(),
            &ProjectDocument::set_description);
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
    // Relative to the label's own font: 10 points become 12.
    larger.setPointSizeF(larger.pointSizeF() * 1.2);
    caption->setFont(larger);
    // Below the grid: the captioned picture, and to its right the notes.
    auto* picture_column = new QVBoxLayout;
    picture_column->addWidget(caption);
    auto* picture = new FacadeOpeningsPicture;
    // The picture never grows beyond its preferred size; spare room goes to the rest of the page.
    picture->setMaximumSize(picture->sizeHint());
    picture_column->addWidget(picture, 1);
    auto* notes = new QVBoxLayout;
    for (const QString& note : room_page_notes()) {
        auto* label = new QLabel(note);
        // Notes that open with a bracket get the caption's larger font, the others keep the normal
        // one.
        if (note.startsWith(QLatin1Char('(')))
            label->setFont(larger);
        notes->addWidget(label);
    }
    // Takes up the spare height, so that the notes stay together at the top.
    notes->addStretch(1);
    auto* below = new QHBoxLayout;
    below->addLayout(picture_column);
    below->addSpacing(12);
    // Only the notes have a stretch factor here, so extra width goes to them and not to the
    // picture.
    below->addLayout(notes, 1);
    // Against the grid's 2 this gives the lower part about three fifths of the height, as long as
    // the grid keeps its minimum of 281 pixels.
    layout->addLayout(below, 3);
    return page;
}

} // namespace quarvelix
