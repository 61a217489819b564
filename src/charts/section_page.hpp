#pragma once

#include "charts/section_logic.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"
#include "model/series_store.hpp"

#include <QSlider>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace quarvelix {

// Paints the section of the page's scene at the slider's sample.
class SectionCanvas : public QWidget {
public:
    using QWidget::QWidget;

    std::function<void(QPainter&, const QRectF&)> paint_picture;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A time slider with the run's events marked under its groove.
class EventSlider : public QSlider {
public:
    explicit EventSlider(QWidget* parent = nullptr);
    void set_marks(std::vector<SliderMark> marks);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<SliderMark> marks_;
};

// The page "Doorsnede": the hall in section for the chosen variant, over the whole calculated
// time, with playback and export of the picture.
class SectionPage : public QWidget {
public:
    SectionPage(Project& project, SeriesStore& store, Messages& messages,
                QWidget* parent = nullptr);

    // Asks where "Bewaar doorsnede als..." writes; an empty answer cancels.
    std::function<QString()> ask_save_path;

    // The variants and their series may have changed (a calculation, an opened project).
    void refresh_variants();
    // The project changed: the page refreshes when the variants it offers or the results of
    // the one it shows are no longer those it has. A hidden page is refreshed when shown.
    void project_changed();
    void choose_variant(int entry);
    void show_sample(int sample);
    void play();
    void pause();
    bool playing() const;
    // One frame of playback: a few seconds of the run further; stops at the end.
    void advance();

    // The project's: the label's numbers are written with it.
    QChar label_separator() const;

    // "Kopieer doorsnede" and "Bewaar doorsnede als..." (.png, .svg or a vector .pdf), also on
    // the picture's context menu as on the charts.
    void copy_section();
    bool save_section(const QString& path);
    void save_section_as();

    const std::optional<SectionScene>& scene() const { return scene_; }
    int sample() const;
    QComboBox* variant_box() const { return variant_box_; }
    EventSlider* time_slider() const { return time_slider_; }
    QPushButton* play_button() const { return play_button_; }
    SectionCanvas* canvas() const { return canvas_; }
    const QString& reason() const { return reason_; }

protected:
    // Playback stops when the user leaves the page.
    void hideEvent(QHideEvent* event) override;

private:
    void load_scene();
    int shown_column() const;
    void show_context_menu(QPoint position);
    void paint_picture(QPainter& painter, const QRectF& target) const;

    Project& project_;
    SeriesStore& store_;
    Messages& messages_;
    std::vector<int> columns_; // per entry of the variant box
    std::optional<SectionScene> scene_;
    QString reason_;

    QComboBox* variant_box_ = nullptr;
    SectionCanvas* canvas_ = nullptr;
    EventSlider* time_slider_ = nullptr;
    QPushButton* play_button_ = nullptr;
    QLabel* events_label_ = nullptr;
    QTimer* timer_ = nullptr;
};

} // namespace quarvelix
