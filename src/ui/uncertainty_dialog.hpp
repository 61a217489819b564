#pragma once

#include "document/background_run.hpp"
#include "input/project.hpp"
#include "studies/study_file.hpp"
#include "studies/uncertainty/uncertainty.hpp"
#include "ui/study_dialogs.hpp"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace quarvelix {

class Messages;

struct InputCell {
    int row = -1;
    int column = -1;
};

// The cell Tab (`forward`) or Shift+Tab moves to from `from` in a table of `rows` x `columns`:
// the nearest cell in reading order for which `is_value(row, column)` holds; none past the
// ends, so the focus leaves the table. From no cell, the first (or last) value.
std::optional<InputCell> next_value_cell(InputCell from, bool forward, int rows, int columns,
                                         const std::function<bool(int, int)>& is_value);

// "Onzekerheidsanalyse...": samples the uncertain inputs of a base variant on a worker thread
// and shows the percentile table, the odds of meeting the requirement, a histogram, the bands
// and the rank correlations.
class UncertaintyDialog final : public StudyDialogBase {
    Q_OBJECT
public:
    UncertaintyDialog(const Project& project, Messages& messages, int base_column,
                      QWidget* parent = nullptr);

    // Input table columns.
    enum Column {
        row_column,
        distribution_column,
        min_column,
        mode_column,
        max_column,
        mean_column,
        sd_column,
        column_count
    };

    // Whether `distribution` takes the parameter in `column` (min, modus, max, ...).
    static bool parameter_used(Distribution distribution, Column column);

    QTableWidget* input_table() const { return inputs_; }
    QLineEdit* samples_field() const { return samples_; }
    QLineEdit* seed_field() const { return seed_; }
    QPushButton* start_button() const { return start_; }
    QPushButton* cancel_button() const { return cancel_; }
    QProgressBar* progress_bar() const { return progress_; }
    QTableWidget* percentile_table() const { return percentiles_; }
    QLabel* odds_label() const { return odds_; }
    QTabWidget* chart_tabs() const { return charts_; }
    QCustomPlot* histogram_plot() const { return histogram_; }
    QCustomPlot* height_plot() const { return height_; }
    QCustomPlot* temperature_plot() const { return temperature_; }
    QCustomPlot* tornado_plot() const { return tornado_; }
    QPushButton* report_button() const { return report_; }
    QComboBox* chart_quantity_box() const { return chart_quantity_; }

    // Tests answer the report's file dialog here; empty when cancelled.
    std::function<QString(const QString& folder)> choose_report;
    // "Rapport (pdf)...": the study's pages into a chosen file.
    void write_report();
    // The pages of the study that ran and its results as a PDF.
    QByteArray report_pdf();

    // Adds an input row (row, distribution and its parameters as typed texts).
    void add_input(int row, Distribution distribution, const QStringList& parameters);
    bool start();
    void cancel() { run_.cancel(); }
    bool running() const { return run_.running(); }
    bool run_going() const override { return running(); }
    void stop_run() override { cancel(); }
    void wait_until_done() const { run_.wait_until_done(); }
    const std::optional<uncertainty::UncertaintyResults>& outcome() const { return outcome_; }

private:
    std::optional<StudyFile> study_from_fields() override;
    void show_study(const StudyFile& study) override;
    std::vector<int> varied_rows() const override;
    std::optional<UncertainInput> input_of_row(int table_row);
    void finished(uncertainty::UncertaintyResults outcome);
    void show_outcome();
    void draw_histogram();
    void draw_band(QCustomPlot* plot, bool smoke_free_height);
    void draw_tornado();
    void set_running(bool running);
    StudyQuantity chart_quantity() const;
    // No results on screen: before a run, after a cancel and when the study changes.
    void clear_outcome();
    // A field of the study changed after a run: no report until it runs again.
    void study_edited();

    QTableWidget* inputs_ = nullptr;
    QLineEdit* samples_ = nullptr;
    QLineEdit* seed_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QTableWidget* percentiles_ = nullptr;
    QLabel* odds_ = nullptr;
    QTabWidget* charts_ = nullptr;
    QCustomPlot* histogram_ = nullptr;
    QCustomPlot* height_ = nullptr;
    QCustomPlot* temperature_ = nullptr;
    QCustomPlot* tornado_ = nullptr;
    QPushButton* report_ = nullptr;
    QComboBox* chart_quantity_ = nullptr;

    std::optional<StudyFile> study_;
    std::optional<uncertainty::UncertaintyResults> outcome_;
    BackgroundRun run_; // last: joined before the members above go
};

} // namespace quarvelix
