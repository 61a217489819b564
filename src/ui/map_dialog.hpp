#pragma once

#include "charts/design_map_chart.hpp"
#include "studies/design_map.hpp"
#include "ui/study_dialogs.hpp"

#include <QWidget>
#include <functional>
#include <optional>

namespace quarvelix {

// The coloured map: paints what map_picture computed, names the point under the mouse in its
// tooltip and reports the point clicked.
class MapView final : public QWidget {
    Q_OBJECT
public:
    explicit MapView(QWidget* parent = nullptr);

    void show_picture(std::optional<MapPicture> picture);
    void set_chosen(std::optional<std::pair<std::size_t, std::size_t>> cell);
    // (ix, iy) -> the tooltip of that point.
    std::function<QString(std::size_t, std::size_t)> point_text;
    // A click on a point.
    std::function<void(std::size_t, std::size_t)> point_clicked;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Where draw_map puts the parts of the picture in this widget's font.
    MapLayout picture_layout() const;

    std::optional<MapPicture> picture_;
    std::optional<std::pair<std::size_t, std::size_t>> chosen_;
};

// "Ontwerpkaart...": every point of a grid over two inputs on a worker thread, shown as a map
// of the chosen quantity with the requirement's boundary.
class MapDialog final : public StudyDialogBase {
    Q_OBJECT
public:
    MapDialog(const Project& project, Messages& messages, int base_column, QChar separator,
              QWidget* parent = nullptr);

    QLineEdit* x_van_field() const { return van_; }
    QLineEdit* x_tot_field() const { return tot_; }
    QLineEdit* x_step_field() const { return step_; }
    QComboBox* y_row_box() const { return y_row_; }
    QLineEdit* y_van_field() const { return y_van_; }
    QLineEdit* y_tot_field() const { return y_tot_; }
    QLineEdit* y_step_field() const { return y_step_; }
    QCheckBox* scale_check() const { return scale_; }
    QComboBox* scale_row_box() const { return scale_row_; }
    QLineEdit* factor_field() const { return factor_; }
    QComboBox* boundary_direction_box() const { return boundary_direction_; }
    QComboBox* shown_box() const { return shown_; }
    QPushButton* start_button() const { return start_; }
    QPushButton* cancel_button() const { return cancel_; }
    QPushButton* add_button() const { return add_; }
    QPushButton* report_button() const { return report_; }
    QProgressBar* progress_bar() const { return progress_; }
    QLabel* outcome_label() const { return outcome_label_; }
    MapView* view() const { return view_; }

    bool start();
    void cancel() { run_.cancel(); }
    bool running() const { return run_.running(); }
    bool run_going() const override { return running(); }
    void stop_run() override { cancel(); }
    void wait_until_done() const { run_.wait_until_done(); }

    const std::optional<MapOutcome>& outcome() const { return outcome_; }
    // The point "Als variant toevoegen" adds.
    void choose_point(std::size_t ix, std::size_t iy);
    std::optional<std::pair<std::size_t, std::size_t>> chosen_point() const { return chosen_; }

    // (base column, variation, name) -> added.
    std::function<bool(int, const Variation&, const QString&)> add_point;
    void add_point_clicked();
    std::function<QString(const QString&)> choose_report;
    void write_report();

private:
    std::optional<StudyFile> study_from_fields() override;
    void show_study(const StudyFile& study) override;
    std::vector<int> varied_rows() const override;
    void finished(const MapOutcome& outcome);
    void show_outcome();
    void set_running(bool running);
    void clear_outcome();

    QChar separator_;
    QComboBox* y_row_ = nullptr;
    QLineEdit* y_van_ = nullptr;
    QLineEdit* y_tot_ = nullptr;
    QLineEdit* y_step_ = nullptr;
    QCheckBox* scale_ = nullptr;
    QComboBox* scale_row_ = nullptr;
    QLineEdit* factor_ = nullptr;
    QComboBox* boundary_direction_ = nullptr;
    QComboBox* shown_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* report_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* outcome_label_ = nullptr;
    MapView* view_ = nullptr;

    std::optional<StudyFile> study_; // the study that ran
    std::optional<MapOutcome> outcome_;
    std::optional<std::pair<std::size_t, std::size_t>> chosen_;
    BackgroundRun run_; // last: joined before the members above go
};

} // namespace quarvelix
