#pragma once

#include "input/messages.hpp"
#include "input/project.hpp"
#include "reports/report_assembly.hpp"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

namespace quarvelix {

// The print and PDF assembly dialog: which parts the report gets, the figure files of the
// project with a preview, and "Ok" that names, builds, saves and opens the report.
class PrintDialog : public QDialog {
    Q_OBJECT
public:
    PrintDialog(Project& project, Messages& messages, const QString& version_code,
                const SeriesStore* series, PrintHooks hooks, QWidget* parent = nullptr);

    void show_choices();
    void on_figures_toggled();
    void list_figure_files();
    void toggle_all_figures();
    void preview_figure(QListWidgetItem* item);
    void make_report();

    QCheckBox* input_box = nullptr;
    QCheckBox* per_variant_box = nullptr;
    QCheckBox* figures_box = nullptr;
    QCheckBox* current_only_box = nullptr;
    QPushButton* select_all_button = nullptr;
    QListWidget* figure_files_list = nullptr;
    // Says why the list is empty, in its place.
    QLabel* figure_files_note = nullptr;
    QPushButton* ok_button = nullptr;
    QPushButton* cancel_button = nullptr;
    QWidget* choices_panel = nullptr;
    QLabel* preview_label = nullptr;

    const QString& written_report() const { return written_; }

    // While the report waits for the calculation, the dialog stays: the report is written
    // into it when the results are in.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ReportOptions options() const;
    QStringList checked_figures() const;
    void show_picture(const QImage& image);

    Project& project_;
    Messages& messages_;
    QString version_code_;
    const SeriesStore* series_;
    PrintHooks hooks_;
    FigurePreview preview_;
    QImage picture_;
    QString written_;
    bool waiting_ = false;
};

} // namespace quarvelix
