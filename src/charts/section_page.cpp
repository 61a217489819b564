/*
 * Shows a hall in section on a page with a variant box, a time slider and playback, and exports
 * the picture. Choosing a variant makes load_scene fetch either a scene or the reason why there is
 * none. The slider's value is the one record of the sample shown: dragging and the playback timer
 * both change it, and its signal repaints the canvas, which calls back into the page to draw. The
 * entries of the variant box run parallel to columns_, so refresh_variants rebuilds the two
 * together. Copying takes the canvas as it stands on screen, while saving draws the scene again at
 * a fixed size.
 */
#include "charts/section_page.hpp"

#include "charts/section_painter.hpp"
#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "input/text_file.hpp"
#include "model/result_identity.hpp"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace quarvelix {

namespace {

// Pixels for a PNG or SVG; for a PDF section_picture takes a quarter millimetre a pixel, so this
// becomes a page of 400 by 200 mm.
constexpr QSize export_size{1600, 800};

} // namespace

// The canvas holds no scene: it hands its whole area to the callback and stays blank as long as
// none is set.
void SectionCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (paint_picture)
        paint_picture(painter, QRectF(rect()));
}

EventSlider::EventSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    // Leaves room for the marks, which take the strip from 12 to 2 pixels above the lower edge.
    setMinimumHeight(34);
}

void EventSlider::set_marks(std::vector<SliderMark> marks) {
    marks_ = std::move(marks);
    update();
}

// The slider paints itself first so the marks lie on top, and the groove and handle are asked from
// the style so the marks line up with what it drew.
void EventSlider::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The handle's centre can travel the groove less one handle width. With a groove of 300 and a
    // handle of 20 the span is 280, and the centre runs from 10 to 290 pixels past the groove's
    // left end.
    const int span = groove.width() - handle.width();
    // The slider's values are sample numbers, a second apart.
    const auto x_of = [&](double time) {
        // An event outside the slider's range is put at its nearest end: on a range of 0 to 1200,
        // a time of 1500 is marked at 1200.
        const int value = std::clamp(static_cast<int>(std::lround(time)), minimum(), maximum());
        return groove.left() + handle.width() / 2 +
               QStyle::sliderPositionFromValue(minimum(), maximum(), value, span);
    };
    QPainter painter(this);
    const int bottom = height() - 2;
    for (const SliderMark& mark : marks_) {
        if (mark.until) {
            const int from = x_of(mark.time);
            const int to = x_of(*mark.until);
            // Works with the ends in either order, and the extra pixel keeps a bar visible when
            // both ends fall on the same spot.
            painter.fillRect(QRect(std::min(from, to), bottom - 4, std::abs(to - from) + 1, 4),
                             mark.colour);
            continue;
        }
        painter.setPen(QPen(mark.colour, 2));
        const int x = x_of(mark.time);
        painter.drawLine(x, bottom - 10, x, bottom);
    }
}

SectionPage::SectionPage(Project& project, SeriesStore& store, Messages& messages, QWidget* parent)
    : QWidget(parent), project_(project), store_(store), messages_(messages) {
    variant_box_ = new QComboBox;
    variant_box_->setMinimumContentsLength(30);
    auto* save_button = new QPushButton(QStringLiteral("Bewaar doorsnede als..."));
    events_label_ = new QLabel;
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Variant:")));
    top->addWidget(variant_box_);
    top->addSpacing(12);
    top->addWidget(events_label_, 1);
    top->addWidget(save_button);

    canvas_ = new SectionCanvas;
    canvas_->setMinimumSize(400, 220);
    canvas_->paint_picture = [this](QPainter& painter, const QRectF& target) {
        paint_picture(painter, target);
    };
    // Without this policy Qt does not emit the signal connected below.
    canvas_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(canvas_, &QWidget::customContextMenuRequested, this,
            [this](QPoint position) { show_context_menu(position); });

    play_button_ = new QPushButton(QStringLiteral("Afspelen"));
    time_slider_ = new EventSlider;
    time_slider_->setToolTip(
        QStringLiteral("Tijd [s]. De groene balk is de beschikbare vluchttijd (ASET): van het "
                       "ontdekken van de brand tot de blokkade van de vluchtweg, ten hoogste tot "
                       "20 minuten. De streepjes markeren ontdekken, sprinkleractivering en "
                       "blokkade."));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(play_button_);
    bottom->addWidget(time_slider_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(canvas_, 1);
    layout->addLayout(bottom);

    timer_ = new QTimer(this);
    timer_->setInterval(playback_interval_ms);
    connect(timer_, &QTimer::timeout, this, [this] { advance(); });
    connect(play_button_, &QPushButton::clicked, this, [this] { playing() ? pause() : play(); });
    // setValue emits this signal too, so code that moves the slider needs no repaint of its own.
    connect(time_slider_, &QSlider::valueChanged, this, [this](int) { canvas_->update(); });
    connect(variant_box_, &QComboBox::currentIndexChanged, this,
            [this](int entry) { choose_variant(entry); });
    connect(save_button, &QPushButton::clicked, this, [this] { save_section_as(); });
    // Comes last because it uses the timer, slider, button, label and canvas made above.
    refresh_variants();
}

QChar SectionPage::label_separator() const {
    return project_.state.decimal_separator;
}

// Keeps the selection by column and not by entry, since entries shift when a variant comes or
// goes. With columns 3, 5, 8 and 5 shown, losing 3 moves the choice from entry 1 to entry 0; a
// column that is gone falls back to the first entry.
void SectionPage::refresh_variants() {
    pause();
    // Must be read before columns_ is replaced, because it looks up the box's entry in the old
    // list.
    const int kept = shown_column();
    columns_ = section_columns(project_);
    // Clearing and filling the box changes its current index, which would load scenes from a
    // half-filled box; load_scene is called once at the end instead.
    const QSignalBlocker quiet(variant_box_);
    variant_box_->clear();
    int entry = 0;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        variant_box_->addItem(project_.rekengrid.cell(columns_[i], row::variant_name));
        if (columns_[i] == kept)
            entry = static_cast<int>(i);
    }
    if (!columns_.empty())
        variant_box_->setCurrentIndex(entry);
    load_scene();
}

int SectionPage::shown_column() const {
    const int entry = variant_box_->currentIndex();
    return entry >= 0 && entry < static_cast<int>(columns_.size())
               ? columns_[static_cast<std::size_t>(entry)]
               : -1;
}

void SectionPage::project_changed() {
    if (!isVisible())
        return;
    // The names are compared after the columns are found equal, so entry i of the box and
    // columns_[i] speak of the same variant.
    bool offered = section_columns(project_) == columns_;
    for (std::size_t i = 0; offered && i < columns_.size(); ++i)
        offered = variant_box_->itemText(static_cast<int>(i)) ==
                  project_.rekengrid.cell(columns_[i], row::variant_name);
    const int column = shown_column();
    // Out of date in both directions: a scene whose results no longer belong to the variant, or
    // results that belong while no scene is shown. With no variant there is nothing to compare.
    const bool scene_current = column < 0 || scene_.has_value() == results_belong(project_, column);
    if (!offered || !scene_current)
        refresh_variants();
}

void SectionPage::choose_variant(int entry) {
    pause();
    // This leads back here through currentIndexChanged; the nested call sets the same index, which
    // emits nothing, so it goes no deeper. An entry out of range leaves the choice as it was.
    if (entry >= 0 && entry < variant_box_->count())
        variant_box_->setCurrentIndex(entry);
    load_scene();
}

void SectionPage::load_scene() {
    const int entry = variant_box_->currentIndex();
    scene_.reset();
    reason_ = QStringLiteral("Er zijn geen varianten.");
    if (entry >= 0 && entry < static_cast<int>(columns_.size())) {
        SceneOrReason made =
            section_scene(project_, store_, columns_[static_cast<std::size_t>(entry)]);
        scene_ = std::move(made.scene);
        reason_ = made.reason;
    }
    // Holds back valueChanged while range and value are set, so the canvas is repainted by the
    // single update below.
    const QSignalBlocker quiet(time_slider_);
    const int last = scene_ ? static_cast<int>(scene_->samples.size()) - 1 : 0;
    time_slider_->setRange(0, last);
    // A fresh scene opens at its last sample: with 1201 samples the range is 0 to 1200 and the
    // slider stands at 1200.
    time_slider_->setValue(last);
    time_slider_->set_marks(scene_ ? slider_marks(scene_->events) : std::vector<SliderMark>());
    time_slider_->setEnabled(scene_.has_value());
    play_button_->setEnabled(scene_.has_value());
    events_label_->setText(scene_ ? events_text(scene_->events) : QString());
    canvas_->update();
}

int SectionPage::sample() const {
    return time_slider_->value();
}

void SectionPage::show_sample(int sample) {
    time_slider_->setValue(sample);
}

void SectionPage::play() {
    if (!scene_)
        return;
    // At the end playback starts over, which is also what the first press after loading a scene
    // does.
    if (sample() >= time_slider_->maximum())
        show_sample(0);
    play_button_->setText(QStringLiteral("Pauze"));
    timer_->start();
}

void SectionPage::pause() {
    timer_->stop();
    play_button_->setText(QStringLiteral("Afspelen"));
}

bool SectionPage::playing() const {
    return timer_->isActive();
}

void SectionPage::hideEvent(QHideEvent* event) {
    pause();
    QWidget::hideEvent(event);
}

void SectionPage::advance() {
    const int last = time_slider_->maximum();
    show_sample(next_playback_sample(sample(), last));
    // Tested after the slider has moved, so the last sample is shown before playback stops.
    if (sample() >= last)
        pause();
}

void SectionPage::paint_picture(QPainter& painter, const QRectF& target) const {
    if (scene_)
        paint_section(painter, target, *scene_, sample(), label_separator());
    else
        paint_no_section(painter, target, reason_);
}

void SectionPage::show_context_menu(QPoint position) {
    // The menu runs its own event loop in which the timer would go on, so the picture is held at
    // the sample the user clicked on.
    pause();
    QMenu menu(this);
    menu.addAction(QStringLiteral("Kopieer doorsnede"), this, [this] { copy_section(); });
    menu.addAction(QStringLiteral("Bewaar doorsnede als..."), this, [this] { save_section_as(); });
    menu.exec(canvas_->mapToGlobal(position));
}

void SectionPage::copy_section() {
    // Has the canvas's size on screen, and no variant name in its label.
    QApplication::clipboard()->setPixmap(canvas_->grab());
}

// Reports one and the same message when there is no scene, when drawing gives no bytes and when
// writing fails.
bool SectionPage::save_section(const QString& path) {
    const QByteArray bytes = scene_ ? section_picture(*scene_, sample(), label_separator(),
                                                      picture_format_of(path), export_size)
                                    : QByteArray();
    if (bytes.isEmpty() || !write_file_safely(path, bytes)) {
        messages_.show_message(QStringLiteral("Het opslaan van doorsnede: ") + path +
                               QStringLiteral(" is mislukt"));
        return false;
    }
    return true;
}

void SectionPage::save_section_as() {
    pause();
    QString path;
    // A path from this callback is used as it comes: no suffix is added.
    if (ask_save_path) {
        path = ask_save_path();
    } else {
        QString filter;
        const QString proposed =
            scene_ ? QLatin1Char('/') + section_file_name(*scene_, sample()) : QString();
        path = QFileDialog::getSaveFileName(
            this, QStringLiteral("Doorsnede bewaren als"),
            QFileInfo(project_.state.project_path).path() + proposed,
            QStringLiteral("PNG-afbeelding (*.png);;SVG-tekening (*.svg);;PDF-bestand (*.pdf)"),
            &filter);
        // A name typed without a suffix gets that of the chosen filter, so "hal" under the SVG
        // filter becomes "hal.svg"; a suffix already typed wins over the filter.
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += filter.contains(QStringLiteral("svg"))   ? QStringLiteral(".svg")
                    : filter.contains(QStringLiteral("pdf")) ? QStringLiteral(".pdf")
                                                             : QStringLiteral(".png");
    }
    if (!path.isEmpty())
        save_section(path);
}

} // namespace quarvelix
