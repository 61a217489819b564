#pragma once

#include "document/background_run.hpp"
#include "input/project.hpp"
#include "studies/design_search.hpp"
#include "studies/study_file.hpp"

#include <QDialog>
#include <QMetaObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QCustomPlot;
class QLabel;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace quarvelix {

class Messages;

// `path` with ".suffix" when the name has no extension; empty stays empty.
QString with_suffix(const QString& path, const QString& suffix);

// "22  Tijdconstante (Ta) [s]": a row as the row lists show it, its label without the grid's
// runs of blanks.
QString row_list_caption(const StringGrid& rekengrid, int row);

// The study file chooser of both dialogs: (save?, folder) -> path, empty when cancelled.
using StudyFileChooser = std::function<QString(bool, const QString&)>;

// Fields shared by the study dialogs: the base variant, the row that varies, the study file and
// the note on choices the study drops.
class StudyDialogBase : public QDialog {
    Q_OBJECT
public:
    StudyDialogBase(const Project& project, Messages& messages, int base_column, QWidget* parent);

    // Tests answer the file dialogs here.
    StudyFileChooser choose_file;
    // "Opslaan" of the window, for a study that must name a saved project.
    std::function<void()> save_project;

    QComboBox* variant_box() const { return variant_; }
    QComboBox* row_box() const { return row_; }
    QComboBox* quantity_box() const { return quantity_; }
    QComboBox* direction_box() const { return direction_; }
    QLineEdit* limit_field() const { return limit_; }
    // What the study does to a fire type or wall material of the base; hidden when nothing.
    QLabel* choice_note() const { return choice_note_; }
    int base_column() const;
    int chosen_row() const;
    // The row the study starts on: the current cell's row when a study may vary it.
    void start_on_row(int row);
    // A kept dialog opened again: the variant list as the project now has it, on the base chosen
    // before when a variant of that name is still there, otherwise on `fallback_column`.
    void show_current_variants(int fallback_column);

    // "Studie opslaan..." / "Studie openen...".
    void save_study();
    void open_study();

    // Closing asks first while the study runs; what it shows stays for the next opening.
    void reject() override;

protected:
    // True while a run is going on; what closing must stop.
    virtual bool run_going() const { return false; }
    virtual void stop_run() {}
    // The rows the fields would vary, for the note on the choices the study drops.
    virtual std::vector<int> varied_rows() const = 0;
    // The note follows the fields: call after a row or the base changed.
    void update_choice_note();
    // The column of the variant the study that ran was made on; 0 with a message when the
    // project no longer has it.
    int column_of_variant(const QString& name);

    // The study the fields describe; nullopt with a message shown.
    virtual std::optional<StudyFile> study_from_fields() = 0;
    virtual void show_study(const StudyFile& study) = 0;
    StudyFile study_header() const;
    void select_row(QComboBox* box, int row) const;
    void fill_row_box(QComboBox* box) const;
    // A number typed in a field (the locale separator); nullopt with a message naming `what`.
    std::optional<double> number_field(const QLineEdit* field, const QString& what);
    QWidget* study_buttons();

    struct Range {
        double van = 0;
        double tot = 0;
        double step = 0;
    };
    // "van", "tot en met" and the step field (captioned `step_caption`) in one row; the dialogs
    // without a range never make these fields.
    QLayout* range_row(const QString& step_caption);
    // The three range fields; nullopt with a message when a field is no number, van > tot,
    // the step is not positive or the range holds more than `max_count` values.
    std::optional<Range> range_from_fields(const QString& step_caption, std::int64_t max_count);

    // The requirement's quantity, direction and limit fields in one row.
    QLayout* requirement_row();
    // False, with the base variant's errors shown, when it does not pass "Alle varianten"'s
    // checks.
    bool base_variant_passes();
    // False, with the grid's message shown, when the study would write what the grid refuses.
    bool study_fits_base(const StudyFile& study);
    // The requirement the fields give; nullopt with a message when the limit is no time.
    std::optional<Requirement> requirement_from_fields();
    void show_requirement(const Requirement& requirement);
    // Numbers in the fields are typed and shown with the project's separator.
    QChar separator() const;
    QString number_text(double value) const;
    // What a study's worker thread is given: the run's cancel flag, and its progress shown in
    // `bar` on the window's thread.
    RunControl worker_control(const BackgroundRun& run, QProgressBar* bar);
    // Runs `work(control)` on `run`'s worker thread and hands its outcome to `done` on the
    // window's thread.
    template <typename Work, typename Done>
    void start_worker(BackgroundRun& run, QProgressBar* bar, Work work, Done done) {
        run.start([this, work = std::move(work), done = std::move(done),
                   control = worker_control(run, bar)] {
            auto outcome = work(control);
            QMetaObject::invokeMethod(
                this, [done, outcome = std::move(outcome)] { done(outcome); },
                Qt::QueuedConnection);
        });
    }

    const Project& project_;
    Messages& messages_;

    QLineEdit* van_ = nullptr;
    QLineEdit* tot_ = nullptr;
    QLineEdit* step_ = nullptr;
    QComboBox* quantity_ = nullptr;
    QComboBox* direction_ = nullptr;
    QLineEdit* limit_ = nullptr;

private:
    void fill_variant_box(int column);

    QComboBox* variant_ = nullptr;
    QComboBox* row_ = nullptr;
    QLabel* choice_note_ = nullptr;
};

// "Variantenreeks...": the values as from/to/step or a list.
class SeriesDialog final : public StudyDialogBase {
    Q_OBJECT
public:
    SeriesDialog(const Project& project, Messages& messages, int base_column,
                 QWidget* parent = nullptr);

    QLineEdit* van_field() const { return van_; }
    QLineEdit* tot_field() const { return tot_; }
    QLineEdit* stap_field() const { return step_; }
    QLineEdit* list_field() const { return list_; }
    QRadioButton* list_choice() const { return use_list_; }

    // The series to add, after the dialog was accepted.
    std::optional<SeriesStudy> series() const { return series_; }
    // Checks the fields and accepts the dialog.
    void add_clicked();

private:
    std::optional<StudyFile> study_from_fields() override;
    void show_study(const StudyFile& study) override;
    std::vector<int> varied_rows() const override;
    void fill_range_from_base();

    QLineEdit* list_ = nullptr;
    QRadioButton* use_range_ = nullptr;
    QRadioButton* use_list_ = nullptr;
    std::optional<SeriesStudy> series_;
};

// "Ontwerp zoeken...": runs the search on a worker thread, shows every value evaluated and
// the chart of the chosen result with the requirement and the answer.
class SearchDialog final : public StudyDialogBase {
    Q_OBJECT
public:
    SearchDialog(const Project& project, Messages& messages, int base_column,
                 QWidget* parent = nullptr);

    QLineEdit* van_field() const { return van_; }
    QLineEdit* tot_field() const { return tot_; }
    QLineEdit* step_field() const { return step_; }
    QCheckBox* scale_check() const { return scale_; }
    QComboBox* scale_row_box() const { return scale_row_; }
    QLineEdit* factor_field() const { return factor_; }
    QComboBox* search_direction_box() const { return search_direction_; }
    QPushButton* start_button() const { return start_; }
    QPushButton* cancel_button() const { return cancel_; }
    QPushButton* add_button() const { return add_; }
    QPushButton* save_table_button() const { return save_table_; }
    QPushButton* report_button() const { return report_; }
    QProgressBar* progress_bar() const { return progress_; }
    QTableWidget* table() const { return table_; }
    QCustomPlot* plot() const { return plot_; }
    QLabel* outcome_label() const { return outcome_label_; }

    // "Zoeken": starts the search on the fields; false when they are wrong (message shown).
    bool start();
    void cancel() { run_.cancel(); }
    bool running() const { return run_.running(); }
    bool run_going() const override { return running(); }
    void stop_run() override { cancel(); }
    // Waits until a running search has ended and its outcome is shown (tests).
    void wait_until_done() const { run_.wait_until_done(); }

    const std::optional<SearchOutcome>& outcome() const { return outcome_; }
    const std::optional<SearchStudy>& search() const { return search_; }

    // "Als variant toevoegen": the answer into the grid; the dialog stays open. Set by the
    // command that opens the dialog: (base column, search, answer) -> added.
    std::function<bool(int, const SearchStudy&, double)> add_answer;
    void add_answer_clicked();
    // Tests answer the file dialogs of the table and the report here: (folder) -> path.
    std::function<QString(const QString&)> choose_table;
    std::function<QString(const QString&)> choose_report;
    // "Tabel opslaan...": zoeken.tsv of the search shown.
    void save_table();
    // "Rapport (pdf)...": the search's page and table.
    void write_report();

private:
    std::optional<StudyFile> study_from_fields() override;
    void show_study(const StudyFile& study) override;
    std::vector<int> varied_rows() const override;
    // The range and the scaled row's factor from the base variant's values.
    void fill_range_from_base();
    void prefill_factor();
    void finished(const SearchOutcome& outcome);
    void show_outcome();
    void draw_chart();
    void set_running(bool running);
    void clear_outcome();

    QCheckBox* scale_ = nullptr;
    QComboBox* scale_row_ = nullptr;
    QLineEdit* factor_ = nullptr;
    QComboBox* search_direction_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* add_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QTableWidget* table_ = nullptr;
    QCustomPlot* plot_ = nullptr;
    QLabel* outcome_label_ = nullptr;

    std::vector<ScaledRow> extra_scaled_; // rows of an opened file beyond the one shown
    QPushButton* save_table_ = nullptr;
    QPushButton* report_ = nullptr;
    std::optional<StudyFile> study_; // the study that ran
    std::optional<SearchStudy> search_;
    std::optional<SearchOutcome> outcome_;
    BackgroundRun run_; // last: joined before the members above go
};

} // namespace quarvelix
