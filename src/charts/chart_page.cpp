/*
 * The page keeps the variants' check marks in list_, mirrors them into the list widget and draws
 * the ticked ones over time. User actions change list_, the quantity, the title or the zoom.
 * Changes to list_ are copied to the widget by sync_variantbox, and draw_checked_variants then
 * builds a new ChartPlan and hands it to drawing_. The hover read-out, the stale-curve check and
 * the exported picture all start from plan(), so they work on what was drawn and not on newer
 * input. zoomed_ must be set or cleared before a redraw, because it is passed on with the plan.
 */
#include "charts/chart_page.hpp"

#include "charts/plot_file.hpp"
#include "model/result_identity.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace quarvelix {

namespace {

// Key releases of the filter box reach the page as on_filter_edited.
class KeyUpFilter final : public QObject {
public:
    KeyUpFilter(QObject* parent, std::function<void()> key_up)
        : QObject(parent), key_up_(std::move(key_up)) {}

protected:
    // The callback runs before the box handles the release, and the base class result lets the
    // event continue to the box. Because it listens to keys and not to text changes, clearing the
    // box from code does not start the filter.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease)
            key_up_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> key_up_;
};

} // namespace

// ---- ChartWidget --------------------------------------------------------------------------

void ChartWidget::show_readout(std::optional<Readout> readout) {
    // update() only schedules a repaint of the widget, so moving the mouse costs no replot of the
    // curves. An empty readout takes the box away.
    readout_ = std::move(readout);
    update();
}

// The base class paints the plot first, so the read-out lies on top of it. The box is no part of
// the plot itself and needs no plot layer.
void ChartWidget::paintEvent(QPaintEvent* event) {
    QCustomPlot::paintEvent(event);
    if (!readout_)
        return;
    QPainter painter(this);
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(11);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    // A long variant name widens the box rather than running out of it.
    QRect box = readout_->box;
    // The width is measured with the bold font set above, so the font has to be chosen before this
    // loop. The right edge only moves outward; short texts leave the box as it was.
    for (const ReadoutLine& line : readout_->lines)
        box.setRight(std::max(box.right(), line.top_left.x() +
                                               painter.fontMetrics().horizontalAdvance(line.text)));
    painter.fillRect(box, Qt::white);
    // drawText places text by its baseline while top_left is the top of the line, so each line is
    // lowered by the ascent.
    const int ascent = painter.fontMetrics().ascent();
    for (const ReadoutLine& line : readout_->lines)
        painter.drawText(line.top_left + QPoint(0, ascent), line.text);
}

// ---- ChartPage ----------------------------------------------------------------------------

ChartPage::ChartPage(Project& project, SeriesStore& store, Messages& messages, QWidget* parent)
    : QWidget(parent), project_(project), store_(store), messages_(messages) {
    setObjectName(QStringLiteral("chart_page"));
    // Comes first because chart_ goes into the layout below and a change in the title box reaches
    // on_title_changed, which uses drawing_.
    make_chart();

    auto* top = new QWidget;
    top->setObjectName(QStringLiteral("chart_header"));
    top->setFixedHeight(23);
    auto* top_layout = new QHBoxLayout(top);
    top_layout->setContentsMargins(4, 0, 4, 0);
    top_layout->addWidget(new QLabel(QStringLiteral("Grafiektitels")));
    title_box_ = new QComboBox;
    title_box_->setObjectName(QStringLiteral("title_box"));
    title_box_->setEditable(true);
    // Pressing Enter does not add the typed text to the entries; they come in through
    // add_title_to_list, which picks their place.
    title_box_->setInsertPolicy(QComboBox::NoInsert);
    title_box_->setMaxVisibleItems(25);
    top_layout->addWidget(title_box_, 1);
    connect(title_box_, &QComboBox::currentTextChanged, this, [this] { on_title_changed(); });

    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chart_, 1);
    layout->addWidget(make_panel());

    auto* page_layout = new QVBoxLayout(this);
    page_layout->setContentsMargins(0, 0, 0, 0);
    page_layout->setSpacing(2);
    page_layout->addWidget(top);
    page_layout->addLayout(layout, 1);
    prepare_chart();
}

QWidget* ChartPage::make_panel() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("chart_panel"));
    panel->setFixedWidth(185);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);

    print_button_ = new QPushButton(QStringLiteral("Grafiek naar pdf"));
    print_button_->setObjectName(QStringLiteral("print_button"));
    layout->addWidget(print_button_);
    show_pdf_ = new QCheckBox(QStringLiteral("pdf openen"));
    show_pdf_->setObjectName(QStringLiteral("open_pdf_box"));
    show_pdf_->setChecked(true);
    layout->addWidget(show_pdf_);
    auto* reset = new QPushButton(QStringLiteral("Zoom herstellen"));
    reset->setObjectName(QStringLiteral("reset_zoom_button"));
    connect(reset, &QPushButton::clicked, this, [this] { reset_zoom(); });
    layout->addWidget(reset);

    layout->addWidget(new QLabel(QStringLiteral("Selecteer variabele")));
    quantity_box_ = new QComboBox;
    quantity_box_->setObjectName(QStringLiteral("quantity_box"));
    quantity_box_->setEditable(true);
    quantity_box_->setInsertPolicy(QComboBox::NoInsert);
    quantity_box_->setMaxVisibleItems(12);
    // Each entry carries its QuantityId as item data, so quantity() reads the id and does not
    // depend on the row number.
    for (const Quantity& quantity : quantity_table())
        quantity_box_->addItem(quantity.caption, static_cast<int>(quantity.id));
    quantity_box_->setCurrentIndex(0);
    // Connected after the box is filled, so adding the entries and selecting the first one does
    // not start a drawing during construction.
    connect(quantity_box_, &QComboBox::currentTextChanged, this, [this] { on_quantity_changed(); });
    layout->addWidget(quantity_box_);

    layout->addWidget(new QLabel(QStringLiteral("Filter varianten")));
    filter_box_ = new QLineEdit;
    filter_box_->setObjectName(QStringLiteral("filter_box"));
    const QString hint = QStringLiteral("filter(s) op variantnaam; filters scheiden met spaties");
    filter_box_->setToolTip(hint);
    filter_box_->setPlaceholderText(hint);
    // The filter box is the parent of the event filter and deletes it, so the callback cannot
    // outlive the box it listens to.
    filter_box_->installEventFilter(new KeyUpFilter(filter_box_, [this] { on_filter_edited(); }));
    layout->addWidget(filter_box_);

    auto* all = new QPushButton(QStringLiteral("Alle varianten"));
    all->setObjectName(QStringLiteral("check_all_button"));
    connect(all, &QPushButton::clicked, this, [this] { check_all_variants(); });
    layout->addWidget(all);
    auto* none = new QPushButton(QStringLiteral("Geen varianten"));
    none->setObjectName(QStringLiteral("uncheck_all_button"));
    connect(none, &QPushButton::clicked, this, [this] { uncheck_all_variants(); });
    layout->addWidget(none);

    variantbox_ = new QListWidget;
    variantbox_->setObjectName(QStringLiteral("variantbox"));
    // itemChanged also fires for changes made by code, not just for clicks; item_changed tells
    // them apart with syncing_.
    connect(variantbox_, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { item_changed(item); });
    layout->addWidget(variantbox_, 1);

    // Every other part of the program redraws through this button's click.
    refresh_button_ = new QPushButton(QStringLiteral("refresh_button"));
    refresh_button_->setObjectName(QStringLiteral("refresh_button"));
    // click() also works on a hidden button as long as it is enabled, so the button needs no place
    // on the screen.
    refresh_button_->setVisible(false);
    connect(refresh_button_, &QPushButton::clicked, this, [this] { draw_checked_variants(); });
    layout->addWidget(refresh_button_);
    return panel;
}

void ChartPage::make_chart() {
    chart_ = new ChartWidget;
    chart_->setObjectName(QStringLiteral("chart"));
    drawing_ = std::make_unique<VariantChart>(*chart_, project_.state.decimal_separator);
    chart_->setNoAntialiasingOnDrag(true);
    // Without tracking, move events would come only while a button is held down, and the hover
    // read-out needs them at other times too.
    chart_->setMouseTracking(true);

    // Drawing a rectangle zooms; the page keeps track so redraws keep the zoomed range.
    chart_->setSelectionRectMode(QCP::srmCustom);
    // In custom mode QCustomPlot only reports the finished rectangle and leaves the axes alone, so
    // zoom_to does the zooming and sets zoomed_.
    connect(chart_->selectionRect(), &QCPSelectionRect::accepted, this,
            [this](const QRect& rect, QMouseEvent*) { zoom_to(rect); });
    connect(chart_, &QCustomPlot::mouseMove, this,
            [this](QMouseEvent* event) { show_readout_at(event->pos()); });
    connect(chart_, &QCustomPlot::mousePress, this, [this](QMouseEvent*) { on_chart_clicked(); });
    // Runs at the start of each replot with the viewport size of that moment. Resizing the chart
    // also ends in a replot, so the fit follows the window.
    connect(chart_, &QCustomPlot::beforeReplot, this,
            [this] { drawing_->fit(chart_->viewport().size()); });
    chart_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(chart_, &QWidget::customContextMenuRequested, this,
            [this](QPoint position) { show_context_menu(position); });
}

// The queued replot used throughout the page waits for the event loop, so several requests in a
// row are drawn once.
void ChartPage::prepare_chart() {
    drawing_->clear();
    chart_->replot(QCustomPlot::rpQueuedReplot);
}

// ---- Variant list -------------------------------------------------------------------------

void ChartPage::sync_variantbox() {
    // Copies list_ to the widget, never the other way. The flag stays up for the whole copy
    // because setText and setCheckState emit itemChanged, which would otherwise come back as
    // clicks by the user. Existing rows are reused and surplus ones go from the end: with 5 rows
    // and 3 entries, rows 4 and 3 are taken out.
    syncing_ = true;
    while (variantbox_->count() > static_cast<int>(list_.size())) {
        // takeItem hands the item over to us.
        const std::unique_ptr<QListWidgetItem> taken(
            variantbox_->takeItem(variantbox_->count() - 1));
    }
    for (int i = 0; i < static_cast<int>(list_.size()); ++i) {
        const VariantEntry& entry = list_[static_cast<std::size_t>(i)];
        QListWidgetItem* item = variantbox_->item(i);
        if (item == nullptr) {
            // Passing the widget as parent appends the item. Rows are filled in order, so it lands
            // exactly at row i.
            item = new QListWidgetItem(entry.text, variantbox_);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        } else if (item->text() != entry.text) {
            item->setText(entry.text);
        }
        const Qt::CheckState state = entry.checked ? Qt::Checked : Qt::Unchecked;
        if (item->checkState() != state)
            item->setCheckState(state);
    }
    syncing_ = false;
}

// Carries a user's tick into list_ and redraws. Changes made by sync_variantbox, unknown rows and
// changes that leave the tick as it was, such as a new text, are ignored.
void ChartPage::item_changed(QListWidgetItem* item) {
    if (syncing_)
        return;
    const int row = variantbox_->row(item);
    if (row < 0 || row >= static_cast<int>(list_.size()))
        return;
    const bool checked = item->checkState() == Qt::Checked;
    if (list_[static_cast<std::size_t>(row)].checked == checked)
        return;
    // The count is taken before the new tick is stored: with 148 ticked one more is accepted, with
    // 149 it is refused. list_ is still unchanged then, so the sync takes the tick off the widget
    // again.
    if (checked && checked_count(list_) >= max_chart_lines) {
        sync_variantbox();
        messages_.show_message(filter_limit_message);
        return;
    }
    list_[static_cast<std::size_t>(row)].checked = checked;
    on_variant_checked();
}

void ChartPage::update_checkboxen() {
    rebuild_variant_list(list_, project_.rekengrid);
    sync_variantbox();
}

// After this, the next calculate_and_redraw finds an empty list and ticks the first entries again.
void ChartPage::empty_variant_list() {
    list_.clear();
    sync_variantbox();
}

// Both conditions are needed: with input errors but a named variant still lacking current results,
// the callers go on to draw and calculate.
bool ChartPage::stale_input() const {
    return project_.errors.input_errors && all_variants_calculated(project_);
}

// Draws what is available first and then starts the calculation. `then` is called here when the
// input is stale or no calculate is set; otherwise it is handed to calculate, which takes over the
// job of calling it.
void ChartPage::calculate_and_redraw(std::function<void()> then) {
    if (stale_input()) {
        if (show_error_list)
            show_error_list();
        if (then)
            then();
        return;
    }
    // Has to be read before update_checkboxen fills the list. Only a list that was empty gets its
    // first entries ticked; otherwise the user's choice stays.
    const bool was_empty = list_.empty();
    update_checkboxen();
    if (was_empty) {
        tick_first(list_);
        sync_variantbox();
    }
    draw_checked_variants();
    if (calculate)
        calculate(std::move(then));
    else if (then)
        then();
}

void ChartPage::on_page_shown() {
    if (stale_input()) {
        project_.state.set_status(not_up_to_date_status);
        if (show_error_list)
            show_error_list();
        return;
    }
    project_.state.set_status(QString());
    update_checkboxen();
    // The first entries are ticked only the first time the chart is really drawn. The early return
    // above leaves chart_shown_once false, so a first visit with stale input does not use up this
    // chance. Later visits keep the ticks, even if the user removed them all.
    if (!chart_shown_once) {
        tick_first(list_);
        sync_variantbox();
    }
    draw_checked_variants();
    chart_shown_once = true;
    if (calculate)
        calculate({});
}

void ChartPage::check_all_variants() {
    filter_box_->clear();
    // With 160 variants the first 149 are ticked and the result is false, which brings up the
    // message after the widget is in step.
    const bool all_ticked = tick_first(list_);
    sync_variantbox();
    if (!all_ticked)
        messages_.show_message(filter_limit_message);
    draw_checked_variants();
}

void ChartPage::uncheck_all_variants() {
    filter_box_->clear();
    // The qualified name is needed because the member uncheck_all hides the free function with the
    // same name.
    quarvelix::uncheck_all(list_);
    sync_variantbox();
    draw_checked_variants();
}

void ChartPage::on_variant_checked() {
    draw_checked_variants();
}

// Runs at every key release in the box, including keys that leave the text alone. The filter
// decides the tick of each entry, so ticks set by hand are replaced.
void ChartPage::on_filter_edited() {
    const bool within_limit = apply_variant_filter(list_, filter_box_->text());
    sync_variantbox();
    if (!within_limit)
        messages_.show_message(filter_limit_message);
    draw_checked_variants();
}

// ---- Drawing ------------------------------------------------------------------------------

void ChartPage::drop_stale_curves() {
    // One line whose results no longer belong to its column is enough to redraw everything;
    // plan_chart then leaves such a variant its legend entry without a curve. A hidden page is
    // left as it is.
    if (!isVisible())
        return;
    const std::vector<DrawnSeries>& lines = plan().lines;
    const bool stale = std::any_of(lines.begin(), lines.end(), [this](const auto& line) {
        return !results_belong(project_, line.column);
    });
    if (stale)
        draw_checked_variants();
}

// findText compares the whole text including upper and lower case, and gives -1 when no entry
// matches. Callers use a negative result to recognise free text.
int ChartPage::quantity_entry() const {
    // The box is editable: its text picks the entry it spells exactly, if any.
    return quantity_box_->findText(quantity_box_->currentText());
}

// Free text counts as the "==" quantity, so the chart can still be planned without a real quantity
// being chosen.
QuantityId ChartPage::quantity() const {
    const int entry = quantity_entry();
    return entry >= 0 ? static_cast<QuantityId>(quantity_box_->itemData(entry).toInt())
                      : QuantityId::zeros;
}

// "Brand#Hal 2" becomes "Brand" and "Hal 2" with a line break between them; "Brand" alone stays
// one line without a trailing break.
QString ChartPage::title_text() const {
    const TitleLines lines = split_title(title_box_->currentText());
    // Lines 2 and 3 of the title stay empty; an empty line 1 takes no room.
    return lines.line1.isEmpty() ? lines.line0 : lines.line0 + QLatin1Char('\n') + lines.line1;
}

void ChartPage::draw_checked_variants() {
    // The old read-out goes first, since the point it describes may not be in the new plan.
    chart_->show_readout(std::nullopt);
    ChartPlan plan = plan_chart(list_, project_, store_, quantity());
    // A typed text that is no entry keeps its wording on the axis.
    if (quantity_entry() < 0)
        plan.value_axis_title = quantity_box_->currentText();
    // Replaces the title made by plan_chart, and must happen before draw receives the plan.
    plan.title = title_text();
    drawing_->draw(plan, zoomed_);
    chart_->replot(QCustomPlot::rpQueuedReplot);
}

void ChartPage::on_quantity_changed() {
    undo_zoom_and_redraw();
}

void ChartPage::reset_zoom() {
    undo_zoom_and_redraw();
}

// A range zoomed for one quantity says little about another, so choosing a quantity drops the zoom
// just as the reset button does. The flag has to be cleared before the drawing that reads it.
void ChartPage::undo_zoom_and_redraw() {
    zoomed_ = false;
    draw_checked_variants();
}

void ChartPage::zoom_to(const QRect& pixels) {
    // Dragging to the left or upward gives a negative width or height; normalizing makes the size
    // test and the zoom independent of the drag direction.
    const QRect rect = pixels.normalized();
    // A click is no rectangle.
    if (rect.width() < 3 || rect.height() < 3)
        return;
    // Only the axis ranges change here; the plan and its points stay, so a replot is enough.
    chart_->axisRect()->zoom(QRectF(rect));
    zoomed_ = true;
    chart_->replot(QCustomPlot::rpQueuedReplot);
}

// Runs for each typed character, so it changes only the title and does not plan the curves again.
void ChartPage::on_title_changed() {
    drawing_->set_title(title_text());
    chart_->replot(QCustomPlot::rpQueuedReplot);
}

// The box signals only a text that differs from the old one. The direct call applies the title in
// the other case too; when both run, the queued replots are drawn once.
void ChartPage::set_title_text(const QString& text) {
    title_box_->setCurrentText(text);
    on_title_changed();
}

// Inserts before the first entry that is not smaller, which keeps a sorted list sorted. The
// comparison is by character code, so "Zaal" comes before "brand", and a repeated title lands in
// front of its equal.
void ChartPage::add_title_to_list(const QString& text) {
    int at = 0;
    while (at < title_box_->count() && title_box_->itemText(at).compare(text) < 0)
        ++at;
    // Inserting into an empty box makes the new entry current, which would replace the chart's
    // title, so the text is saved and put back.
    const QString current = title_box_->currentText();
    title_box_->insertItem(at, text);
    title_box_->setCurrentText(current);
}

// Finds the curve under the mouse first and then a kept point on it; a box appears only when both
// are close enough. Nothing happens while a zoom rectangle is being drawn.
void ChartPage::show_readout_at(QPoint position) {
    if (chart_->graphCount() == 0 || chart_->selectionRect()->isActive())
        return;
    const DrawnSeries* hit = nullptr;
    const std::vector<DrawnSeries>& lines = plan().lines;
    // Searched from the last line to the first, so where curves cross the later one in the plan
    // gets the read-out.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        // The distance is in pixels and negative when there is nothing to hit, as for a variant
        // that has a legend entry but no curve.
        const double distance = chart_->graph(line->series)->selectTest(position, false);
        if (distance >= 0 && distance < chart_->selectionTolerance()) {
            hit = &*line;
            break;
        }
    }
    std::optional<Readout> readout;
    if (hit != nullptr) {
        const QCPRange time = chart_->xAxis->range();
        const QCPRange value = chart_->yAxis->range();
        // The tolerances follow the visible ranges: with 0 to 20 minutes and values 0 to 5, a
        // point must lie within 0.06 minutes and 0.15 of the mouse. Zooming in makes them smaller
        // in axis units.
        const auto point = readout_point(hit->points, chart_->xAxis->pixelToCoord(position.x()),
                                         chart_->yAxis->pixelToCoord(position.y()),
                                         0.003 * std::fabs(time.upper - time.lower),
                                         0.03 * std::fabs(value.upper - value.lower));
        if (point)
            readout = make_readout(position, chart_->size(), hit->title, hit->points.x[*point],
                                   hit->points.y[*point], project_.state.decimal_separator);
    }
    // Also called without a hit, which removes the box when the mouse leaves a curve or is between
    // two kept points.
    chart_->show_readout(std::move(readout));
}

// Moves the focus out of the editable boxes, so keys pressed after a click on the chart no longer
// change the title or the filter.
void ChartPage::on_chart_clicked() {
    variantbox_->setFocus();
}

// ---- Pictures -----------------------------------------------------------------------------

void ChartPage::show_context_menu(QPoint position) {
    // exec returns only when the menu is closed, so the menu can live on the stack. The position
    // comes in chart coordinates and is converted to screen coordinates.
    QMenu menu(this);
    menu.addAction(QStringLiteral("Kopieer grafiek"), this, [this] { copy_chart(); });
    menu.addAction(QStringLiteral("Bewaar grafiek als..."), this, [this] { save_chart_as(); });
    menu.exec(chart_->mapToGlobal(position));
}

// toPixmap renders the plot anew without going through paintEvent, so a visible read-out box is
// not copied.
void ChartPage::copy_chart() {
    QApplication::clipboard()->setPixmap(chart_->toPixmap());
}

// The message is shown here on failure, so a caller that gets false does not need to report it
// again.
bool ChartPage::save_chart(const QString& path) {
    if (!save_plot_file(*chart_, path)) {
        messages_.show_message(QStringLiteral("Het opslaan van grafiek: ") + path +
                               QStringLiteral(" is mislukt"));
        return false;
    }
    return true;
}

void ChartPage::save_chart_as() {
    // When ask_save_path is set it takes the place of the file dialog. An empty path from either
    // one saves nothing and shows no message.
    const QString path = ask_save_path
                             ? ask_save_path()
                             : ask_picture_path(this, QStringLiteral("Grafiek bewaren als"),
                                                QFileInfo(project_.state.project_path).path());
    if (!path.isEmpty())
        save_chart(path);
}

// ---- Check marks and pictures ------------------------------------------------------------

int ChartPage::variant_count() const {
    return static_cast<int>(list_.size());
}

// Changes the tick in list_ and in the widget but not the curves; those follow at the next draw.
// An entry outside the list is ignored.
void ChartPage::set_checked(int entry, bool checked) {
    if (entry < 0 || entry >= variant_count())
        return;
    list_[static_cast<std::size_t>(entry)].checked = checked;
    sync_variantbox();
}

// Unlike uncheck_all_variants, this leaves the filter text and the drawn curves as they are.
void ChartPage::uncheck_all() {
    quarvelix::uncheck_all(list_);
    sync_variantbox();
}

// Works on a copy of the plan, so replacing its ranges with those of the axes does not touch the
// page. The time range is set even when the plan had none, for instance without points.
ChartPicture ChartPage::picture_as_shown() const {
    ChartPicture picture{plan(), chart_->size(), project_.state.decimal_separator};
    // A zoom shows in the picture as it shows on the page.
    const QCPRange value = chart_->yAxis->range();
    const QCPRange time = chart_->xAxis->range();
    picture.plan.value_range = {value.lower, value.upper};
    picture.plan.time_range = AxisRange{time.lower, time.upper};
    return picture;
}

} // namespace quarvelix
