#pragma once

#include "charts/chart_logic.hpp"
#include "charts/variant_chart.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"
#include "model/series_store.hpp"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <qcustomplot.h>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace quarvelix {

// The chart with the hover read-out painted over it; the next repaint without a read-out
// removes it again.
class ChartWidget : public QCustomPlot {
public:
    using QCustomPlot::QCustomPlot;

    void show_readout(std::optional<Readout> readout);
    const std::optional<Readout>& readout() const { return readout_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<Readout> readout_;
};

// The page "Grafieken    ": one quantity of the checked variants over time, with the
// variant list, the word filter, the title box, mouse zoom and the hover read-out. It draws its
// plan with the VariantChart that report pages and figure files use as well.
class ChartPage : public QWidget {
public:
    ChartPage(Project& project, SeriesStore& store, Messages& messages, QWidget* parent = nullptr);

    // What the page asks of the window: the calculate command (which rebuilds the list and
    // redraws when it ends; `then` follows that) and the error list shown modally.
    std::function<void(std::function<void()> then)> calculate;
    std::function<void()> show_error_list;
    // Asks where "Bewaar grafiek als..." writes; an empty answer cancels.
    std::function<QString()> ask_save_path;

    // The chart as the main window prepares it when it is created.
    void prepare_chart();

    void update_checkboxen();
    // Draws what the page has now and calculates what is not current; the calculation's end
    // redraws, then `then` follows. Input errors of calculated variants show the error list.
    void calculate_and_redraw(std::function<void()> then = {});
    void on_page_shown();
    void draw_checked_variants();
    // The project changed: a curve whose results no longer belong goes at once. A hidden page
    // draws again when it is shown.
    void drop_stale_curves();
    void on_quantity_changed();
    void reset_zoom();
    void check_all_variants();
    void uncheck_all_variants();
    void on_variant_checked();
    void on_filter_edited();
    void on_title_changed();
    void show_readout_at(QPoint position);
    void on_chart_clicked();

    // Opening a project empties the list; its title box gets the project's name.
    void empty_variant_list();
    void set_title_text(const QString& text);
    // The figure command keeps each used title in the box's sorted list, repeats included.
    void add_title_to_list(const QString& text);

    // Zooms onto a rectangle of chart pixels, as a mouse drag does.
    void zoom_to(const QRect& pixels);
    bool zoomed() const { return zoomed_; }

    // "Kopieer grafiek" and "Bewaar grafiek als..." (.png, otherwise a vector .pdf).
    void copy_chart();
    bool save_chart(const QString& path);
    void save_chart_as();

    bool chart_shown_once = false;

    int variant_count() const;
    void set_checked(int entry, bool checked);
    void uncheck_all();
    // The quantity of the box; a text typed that is no entry draws zeros.
    QuantityId quantity() const;
    // The chart as shown, zoom and title included, laid out at the chart's own size: what a
    // figure file prints.
    ChartPicture picture_as_shown() const;

    ChartWidget* chart() const { return chart_; }
    QComboBox* quantity_box() const { return quantity_box_; }
    QComboBox* title_box() const { return title_box_; }
    QLineEdit* filter_box() const { return filter_box_; }
    QListWidget* variantbox() const { return variantbox_; }
    QPushButton* print_button() const { return print_button_; }
    QCheckBox* open_pdf_box() const { return show_pdf_; }
    const VariantList& variant_list() const { return list_; }
    const ChartPlan& plan() const { return drawing_->plan(); }

private:
    QWidget* make_panel();
    void make_chart();
    void show_context_menu(QPoint position);
    void sync_variantbox();
    void item_changed(QListWidgetItem* item);
    void undo_zoom_and_redraw();
    int quantity_entry() const;
    QString title_text() const;
    bool stale_input() const;

    Project& project_;
    SeriesStore& store_;
    Messages& messages_;
    VariantList list_;
    bool zoomed_ = false;
    bool syncing_ = false;

    ChartWidget* chart_ = nullptr;
    std::unique_ptr<VariantChart> drawing_;
    QComboBox* title_box_ = nullptr;
    QComboBox* quantity_box_ = nullptr;
    QLineEdit* filter_box_ = nullptr;
    QListWidget* variantbox_ = nullptr;
    QPushButton* print_button_ = nullptr;
    QCheckBox* show_pdf_ = nullptr;
    QPushButton* refresh_button_ = nullptr;
};

} // namespace quarvelix
