#pragma once

#include "charts/escape_timeline.hpp"
#include "evacuation/evacuation_form.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"
#include "model/escape_rows.hpp"

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>
#include <vector>

class QCheckBox;
class QCustomPlot;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTableWidget;

namespace quarvelix {

class BelongingResults;

// The escape table's rows as a table model: the texts of escape_row_texts.
class EscapeTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void set_rows(std::vector<QStringList> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<QStringList> rows_;
};

// "Ontvluchting": the evacuation data as a form with the exits table, what the calculation
// cannot use of it, and the escape time of every variant. Every edit writes the project's
// evacuation data; the form and read_form do the work, the page only passes the texts on.
class EscapePage : public QWidget {
    Q_OBJECT
public:
    EscapePage(Project& project, const BelongingResults& belonging, Messages& messages,
               QWidget* parent = nullptr);

    // Where "Bewaar tijdlijn als..." writes; without it a file dialog asks.
    std::function<QString()> ask_save_path;
    // "Tijdlijn naar pdf": the window writes the next figure file of the project.
    std::function<void()> save_figure;

    // The timeline as shown, for a figure file.
    TimelinePicture timeline_picture() const;

    // Another project came in: the form shows its data.
    void load_project();
    // The project changed (an edit, a finished run): the escape table follows.
    void refresh_results();

    QComboBox* method_box() const { return method_box_; }
    // One per number_keys(), in their order.
    const std::vector<QLineEdit*>& number_fields() const { return number_fields_; }
    QCheckBox* largest_exit_box() const { return largest_exit_box_; }
    QTableWidget* exits_table() const { return exits_table_; }
    QLabel* problems_label() const { return problems_label_; }
    QTableView* results_view() const { return results_view_; }
    EscapeTableModel* results_model() const { return results_model_; }
    // The timeline of the variants with an RSET.
    QCustomPlot* timeline() const { return timeline_; }

    // The timeline as a PNG or vector PDF file; a failure is shown. True when written.
    bool save_timeline(const QString& path);
    void save_timeline_as();

    void add_exit();
    // Removes the exit of the current row, or the last one when no row is current.
    void remove_exit();

private:
    QWidget* make_form();
    QWidget* make_exits();
    QWidget* make_timeline();
    void show_timeline_menu(QPoint position);
    void show_form(const evacuation::EvacuationForm& form);
    void add_exit_row(const evacuation::ExitFields& exit);
    evacuation::EvacuationForm form_shown() const;
    // Reads the form into the project's data and shows what cannot be used.
    void form_edited();
    void show_problems();

    Project& project_;
    const BelongingResults& belonging_;
    Messages& messages_;
    QStringList problems_;
    bool form_readable_ = true; // every text of the form is a number where one is asked
    bool loading_ = false;

    QComboBox* method_box_ = nullptr;
    std::vector<QLineEdit*> number_fields_;
    QCheckBox* largest_exit_box_ = nullptr;
    QTableWidget* exits_table_ = nullptr;
    QLabel* problems_label_ = nullptr;
    QTableView* results_view_ = nullptr;
    EscapeTableModel* results_model_ = nullptr;
    QCustomPlot* timeline_ = nullptr;
    std::vector<TimelineBar> bars_;
};

} // namespace quarvelix
