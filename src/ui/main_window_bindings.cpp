// What the window shows follows the project document: the header panel, the grids, the
// progress of a calculation, the error list and the pages.
#include "charts/chart_logic.hpp"
#include "charts/chart_page.hpp"
#include "charts/section_page.hpp"
#include "input/catalogue.hpp"
#include "ui/error_list_window.hpp"
#include "ui/escape_page.hpp"
#include "ui/grid_model.hpp"
#include "ui/main_window.hpp"
#include "ui/study_commands.hpp"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace quarvelix {

void MainWindow::connect_document() {
    ProjectDocument* document = document_.get();
    connect(document, &ProjectDocument::status_changed, this, [this](const QString& text) {
        status_edit_->setText(text);
        // A text longer than the field shows its start, and whole as a tip.
        status_edit_->setCursorPosition(0);
        status_edit_->setToolTip(text);
        status_edit_->repaint();
    });
    connect(document, &ProjectDocument::modified_changed, this, &MainWindow::setWindowModified);
    connect(document, &ProjectDocument::recent_files_changed, this,
            &MainWindow::rebuild_recent_menu);
    connect(document, &ProjectDocument::saved, this, [this] {
        project_path_field_->setText(project().state.project_path);
        update_title();
    });
    connect(document, &ProjectDocument::project_replaced, this, &MainWindow::show_project);
    // Studies belong to the project they were made on: a new or opened one starts afresh.
    connect(document, &ProjectDocument::project_replaced, this,
            [this] { study_commands_->forget_studies(); });
    connect(document, &ProjectDocument::project_changed, this, [this] {
        // Only the result cells show more than their own text; cells with an open editor
        // are left alone, their text is the user's.
        rekengrid_model_->rows_changed(row::layer_marker, project().rekengrid.row_count() - 1);
        chart_page_->drop_stale_curves();
        section_page_->project_changed();
        escape_page_->refresh_results();
    });
    connect(document, &ProjectDocument::project_replaced, escape_page_, &EscapePage::load_project);
    // New results show at once, as on the other pages, not only when the window next waits.
    connect(document, &ProjectDocument::results_changed, escape_page_,
            [this] { escape_page_->refresh_results(); });
    escape_page_->save_figure = [this] { save_timeline_figure(); };
}

void MainWindow::connect_calculation() {
    ProjectDocument* document = document_.get();
    connect(document, &ProjectDocument::calculation_starting, this, [this] {
        store_open_editors();
        // Closed before anything runs; shown again when the check or the run found errors.
        error_list_->hide();
    });
    connect(document, &ProjectDocument::calculating_changed, this, &MainWindow::show_calculating);
    connect(document, &ProjectDocument::progress_changed, this, [this](int done, int total) {
        progress_->setRange(0, total);
        progress_->setValue(done);
    });
    connect(document, &ProjectDocument::calculation_finished, this,
            [this](const CalculateOutcome& outcome) {
                // A new list: the old selection means nothing.
                error_list_->reload(ErrorListWindow::first_line);
                if (show_error_list_after(project(), outcome))
                    error_list_->show_list();
            });
}

void MainWindow::connect_chart_page() {
    chart_page_->calculate = [this](std::function<void()> then) {
        document_->calculate_all(std::move(then));
    };
    chart_page_->show_error_list = [this] { error_list_->show_list_modal(); };
    connect(document_.get(), &ProjectDocument::results_changed, this,
            [this](const CalculateOutcome& outcome) {
                // A command stopped by input errors leaves the chart as it was.
                if (outcome.end == CalculateEnd::input_errors)
                    return;
                chart_page_->update_checkboxen();
                chart_page_->draw_checked_variants();
            });
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == page::grafieken)
            chart_page_->on_page_shown();
    });
    connect(chart_page_->print_button(), &QPushButton::clicked, this,
            [this] { save_chart_figure(); });
}

void MainWindow::connect_section_page() {
    const auto refresh = [this] { section_page_->refresh_variants(); };
    connect(document_.get(), &ProjectDocument::results_changed, this, refresh);
    connect(document_.get(), &ProjectDocument::project_replaced, this, refresh);
    // Like the charts, the page first calculates what is not current; the calculation's end
    // refreshes it.
    connect(pages_, &QTabWidget::currentChanged, this, [this, refresh](int index) {
        if (index != page::doorsnede)
            return;
        if (all_variants_calculated(project()))
            refresh();
        else
            calculate_all_variants();
    });
}

// Another project came in: the header panel, the grids and the chart start from it.
void MainWindow::show_project() {
    chart_page_->set_title_text(document_->chart_title());
    reload_grids();
    update_title();
    chart_page_->empty_variant_list();
}

void MainWindow::show_calculating(bool calculating) {
    // A check of stored results gives way to the user's own calculation (F9 stops it).
    const bool users_run = calculating && !document_->checking_stored_results();
    calculate_all_action_->setEnabled(!users_run);
    calculate_menu_->setEnabled(!users_run);
    progress_->setVisible(calculating);
    stop_button_->setVisible(calculating);
    stop_button_->setEnabled(calculating);
    rekengrid_model_->refresh();
}

} // namespace quarvelix
