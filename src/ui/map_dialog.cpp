/*
 * Computes a map over two varied rows and lets the user pick one of its points. The fields are
 * read into a StudyFile; start keeps it as study_ and gives a worker a copy of its map, and
 * finished stores the result as outcome_. Drawing, tooltips, the report and the adding of a point
 * read outcome_ together with study_, so the two must come from the same run. set_running derives
 * the button states from outcome_ and chosen_, so it has to follow a change to either.
 */
#include "ui/map_dialog.hpp"

#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "input/text.hpp"
#include "input/text_file.hpp"
#include "input/version.hpp"
#include "reports/report_document.hpp"
#include "reports/uncertainty_pages.hpp"
#include "studies/variant_series.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace quarvelix {

MapView::MapView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(560, 380);
    setMouseTracking(true);
}

// Passing nullopt empties the view. The outlined cell goes too, because its indexes belong to the
// old picture's grid; a caller that wants to keep the choice calls set_chosen afterwards, as
// show_outcome does.
void MapView::show_picture(std::optional<MapPicture> picture) {
    picture_ = std::move(picture);
    chosen_.reset();
    update();
}

void MapView::set_chosen(std::optional<std::pair<std::size_t, std::size_t>> cell) {
    chosen_ = cell;
    update();
}

void MapView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (!picture_) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    // Drawing and hit testing both work from the widget's whole rect, which keeps the outline, the
    // tooltips and the clicks on the painted cells. The outline comes after the map so that it
    // lies on top.
    draw_map(painter, QRectF(rect()), *picture_);
    if (chosen_) {
        painter.setPen(QPen(Qt::black, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(
            map_cell_rect(*picture_, picture_layout(), chosen_->first, chosen_->second));
    }
}

// Dereferences picture_, so callers test for a picture first. The layout is worked out again at
// each call and therefore follows a resize or a font change without any cached state.
MapLayout MapView::picture_layout() const {
    return map_layout(*picture_, QRectF(rect()), QFontMetricsF(font(), this));
}

// A tooltip event is consumed even when the mouse is outside the cells; hideText then removes the
// tip of the cell it came from. Without a picture or a point_text function the event goes to
// QWidget.
bool MapView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && picture_ && point_text) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const auto cell = map_cell_at(*picture_, picture_layout(), help->pos());
        if (cell)
            QToolTip::showText(help->globalPos(), point_text(cell->first, cell->second), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void MapView::mousePressEvent(QMouseEvent* event) {
    if (!picture_ || !point_clicked)
        return;
    // A press outside the cells gives no cell and is ignored, so the current choice stays.
    if (const auto cell = map_cell_at(*picture_, picture_layout(), event->position()))
        point_clicked(cell->first, cell->second);
}

namespace {

QLineEdit* number_edit(const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setMaximumWidth(90);
    return edit;
}

} // namespace

MapDialog::MapDialog(const Project& project, Messages& messages, int base_column, QChar separator,
                     QWidget* parent)
    : StudyDialogBase(project, messages, base_column, parent), separator_(separator) {
    setWindowTitle(QStringLiteral("Ontwerpkaart"));
    select_row(row_box(), row::vent_area);
    y_row_ = new QComboBox(this);
    fill_row_box(y_row_);
    select_row(y_row_, row::power_density);
    y_van_ = number_edit(QStringLiteral("200"), this);
    y_tot_ = number_edit(QStringLiteral("500"), this);
    y_step_ = number_edit(QStringLiteral("100"), this);
    scale_ = new QCheckBox(QStringLiteral("Meeschalen met x:"), this);
    scale_row_ = new QComboBox(this);
    fill_row_box(scale_row_);
    select_row(scale_row_, row::inlet_area);
    // Written through value_text because 1.5 has a decimal part and must use separator_; the
    // whole-number defaults can be plain text.
    factor_ = number_edit(value_text(1.5, separator_), this);
    boundary_direction_ = new QComboBox(this);
    boundary_direction_->addItem(QStringLiteral("Kleinste x die de eis haalt"),
                                 static_cast<int>(SearchDirection::kleinste));
    boundary_direction_->addItem(QStringLiteral("Grootste x die de eis haalt"),
                                 static_cast<int>(SearchDirection::grootste));
    shown_ = new QComboBox(this);
    for (const StudyQuantity quantity : study_quantities)
        shown_->addItem(quantity_caption(quantity), static_cast<int>(quantity));
    // Uses the quantity's index as the box index, which holds as long as the items are added in
    // the order of study_quantities.
    shown_->setCurrentIndex(static_cast<int>(index_of(StudyQuantity::blokkade)));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Basisvariant"), variant_box());
    form->addRow(QStringLiteral("x: rij"), row_box());
    form->addRow(QStringLiteral("x: bereik"), range_row(QStringLiteral("stap")));
    van_->setText(QStringLiteral("10"));
    tot_->setText(QStringLiteral("50"));
    step_->setText(QStringLiteral("10"));
    auto* scaled = new QHBoxLayout;
    scaled->addWidget(scale_);
    scaled->addWidget(scale_row_, 1);
    scaled->addWidget(new QLabel(QStringLiteral("factor"), this));
    scaled->addWidget(factor_);
    form->addRow(scaled);
    form->addRow(QStringLiteral("y: rij"), y_row_);
    auto* y_range = new QHBoxLayout;
    y_range->addWidget(new QLabel(QStringLiteral("van"), this));
    y_range->addWidget(y_van_);
    y_range->addWidget(new QLabel(QStringLiteral("tot en met"), this));
    y_range->addWidget(y_tot_);
    y_range->addWidget(new QLabel(QStringLiteral("stap"), this));
    y_range->addWidget(y_step_);
    y_range->addStretch(1);
    form->addRow(QStringLiteral("y: bereik"), y_range);
    form->addRow(QStringLiteral("Eis"), requirement_row());
    form->addRow(QStringLiteral("Grens"), boundary_direction_);
    form->addRow(QStringLiteral("Kaart van"), shown_);

    start_ = new QPushButton(QStringLiteral("Berekenen"), this);
    cancel_ = new QPushButton(QStringLiteral("Stoppen"), this);
    add_ = new QPushButton(QStringLiteral("Als variant toevoegen"), this);
    report_ = new QPushButton(QStringLiteral("Rapport (pdf)..."), this);
    auto* close = new QPushButton(QStringLiteral("Sluiten"), this);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 1);
    progress_->setValue(0);
    connect(start_, &QPushButton::clicked, this, &MapDialog::start);
    connect(cancel_, &QPushButton::clicked, this, &MapDialog::cancel);
    connect(add_, &QPushButton::clicked, this, &MapDialog::add_point_clicked);
    connect(report_, &QPushButton::clicked, this, &MapDialog::write_report);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Another quantity is drawn from the stored outcome, with no new calculation. While a run is
    // going outcome_ is empty, so the selection just waits until finished calls show_outcome.
    connect(shown_, &QComboBox::currentIndexChanged, this, [this] {
        if (outcome_)
            show_outcome();
    });
    // Held as a function member, so a caller can put another way of choosing the path in place of
    // the file dialog.
    choose_report = [this](const QString& folder) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Rapport (pdf)"), folder,
                                            QStringLiteral("PDF-bestanden (*.pdf)"));
    };
    auto* run_row = new QHBoxLayout;
    run_row->addWidget(start_);
    run_row->addWidget(cancel_);
    run_row->addWidget(progress_, 1);

    outcome_label_ = new QLabel(this);
    outcome_label_->setWordWrap(true);
    // Room for a chosen point's values, so the map does not jump when one is chosen.
    outcome_label_->setMinimumHeight(fontMetrics().height() * 3);
    view_ = new MapView(this);
    // The view knows only cell indexes; the values come from the outcome and their description
    // from the study that ran, not from the current fields.
    view_->point_text = [this](std::size_t ix, std::size_t iy) {
        return outcome_ && study_ ? map_point_text(*study_->kaart, outcome_->at(ix, iy))
                                  : QString();
    };
    view_->point_clicked = [this](std::size_t ix, std::size_t iy) { choose_point(ix, iy); };

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(study_buttons(), 1);
    bottom->addWidget(report_);
    bottom->addWidget(add_);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(choice_note());
    layout->addLayout(run_row);
    layout->addWidget(outcome_label_);
    layout->addWidget(view_, 1);
    layout->addLayout(bottom);
    // Connected after the default rows are selected, so those selections do not trigger the slot
    // through these connections; the direct call below gives the note its first text.
    for (QComboBox* box : {variant_box(), row_box(), y_row_, scale_row_})
        connect(box, &QComboBox::currentIndexChanged, this, &MapDialog::update_choice_note);
    connect(scale_, &QCheckBox::toggled, this, &MapDialog::update_choice_note);
    update_choice_note();
    set_running(false);
}

// Gives x, y and, when ticked, the scaled row, in that order. The boxes are read as they stand, so
// a row can occur twice here; study_from_fields is what refuses that.
std::vector<int> MapDialog::varied_rows() const {
    std::vector<int> rows{chosen_row(), y_row_->currentData().toInt()};
    if (scale_->isChecked())
        rows.push_back(scale_row_->currentData().toInt());
    return rows;
}

// Checks run from top to bottom and the first failure returns nullopt, so a returned study has
// passed all of them. Nothing in the dialog's stored study or outcome changes here.
std::optional<StudyFile> MapDialog::study_from_fields() {
    MapStudy map;
    const std::optional<Range> x = range_from_fields(QStringLiteral("stap"), max_map_points);
    if (!x)
        return std::nullopt;
    map.x = {StudyTarget::of_row(chosen_row()), x->van, x->tot, x->step};
    // Each field is read only when the one before it succeeded, so a bad entry stops the reading
    // there. y_step therefore has a value only when all three do, and one test covers them.
    const auto y_van = number_field(y_van_, QStringLiteral("y van"));
    const auto y_tot = y_van ? number_field(y_tot_, QStringLiteral("y tot en met")) : std::nullopt;
    const auto y_step = y_tot ? number_field(y_step_, QStringLiteral("y stap")) : std::nullopt;
    if (!y_step)
        return std::nullopt;
    map.y = {StudyTarget::of_row(y_row_->currentData().toInt()), *y_van, *y_tot, *y_step};
    if (map.y.target.row == map.x.target.row) {
        messages_.show_message(QStringLiteral("x en y moeten verschillende rijen zijn"));
        return std::nullopt;
    }
    // Equal ends are allowed and give a single y value, but the step must be positive even then.
    // This stands before the count so that value_count gets an ordered y range and a positive
    // step.
    if (map.y.van > map.y.tot || map.y.stap <= 0) {
        messages_.show_message(QStringLiteral("y: van mag niet groter zijn dan tot en met, en de "
                                              "stap moet groter dan 0 zijn"));
        return std::nullopt;
    }
    // The limit holds for the product of both axes. The default ranges, 10 to 50 by 10 and 200 to
    // 500 by 100, give 5 * 4 = 20 points; a grid of exactly max_map_points still passes.
    const std::int64_t points = value_count(map.x.van, map.x.tot, map.x.stap) *
                                value_count(map.y.van, map.y.tot, map.y.stap);
    if (points > max_map_points) {
        messages_.show_message(QStringLiteral("De kaart heeft %1 punten; ten hoogste %2")
                                   .arg(points)
                                   .arg(max_map_points));
        return std::nullopt;
    }
    // The factor is read only when scaling is ticked, so leftover text in that field cannot block
    // a map without scaling.
    if (scale_->isChecked()) {
        const auto factor = number_field(factor_, QStringLiteral("factor"));
        if (!factor)
            return std::nullopt;
        const int scaled_row = scale_row_->currentData().toInt();
        // The scaled row must differ from both axes, otherwise one row would be given two values
        // at the same point.
        if (scaled_row == map.x.target.row || scaled_row == map.y.target.row) {
            messages_.show_message(
                QStringLiteral("De meeschalende rij moet een andere rij zijn dan x en y"));
            return std::nullopt;
        }
        map.meeschalen.push_back({StudyTarget::of_row(scaled_row), *factor});
    }
    const std::optional<Requirement> requirement = requirement_from_fields();
    if (!requirement)
        return std::nullopt;
    map.eis = *requirement;
    // The item data holds the enum value the constructor stored there, so the order of the items
    // plays no part.
    map.richting = static_cast<SearchDirection>(boundary_direction_->currentData().toInt());
    StudyFile study = study_header();
    study.soort = StudyKind::kaart;
    study.kaart = map;
    return study;
}

// The reverse of study_from_fields: fills the fields and runs nothing. A study without a map gives
// a message and leaves the fields as they were.
void MapDialog::show_study(const StudyFile& study) {
    if (!study.kaart) {
        messages_.show_message(QStringLiteral("Dit studiebestand bevat geen ontwerpkaart"));
        return;
    }
    const MapStudy& map = *study.kaart;
    select_row(row_box(), map.x.target.row);
    van_->setText(value_text(map.x.van, separator_));
    tot_->setText(value_text(map.x.tot, separator_));
    step_->setText(value_text(map.x.stap, separator_));
    select_row(y_row_, map.y.target.row);
    y_van_->setText(value_text(map.y.van, separator_));
    y_tot_->setText(value_text(map.y.tot, separator_));
    y_step_->setText(value_text(map.y.stap, separator_));
    // The dialog has fields for one scaled row, so the first entry is the one shown. With an empty
    // list only the tick goes; the row and factor keep their old values, which study_from_fields
    // then ignores.
    scale_->setChecked(!map.meeschalen.empty());
    if (!map.meeschalen.empty()) {
        select_row(scale_row_, map.meeschalen.front().target.row);
        factor_->setText(value_text(map.meeschalen.front().factor, separator_));
    }
    show_requirement(map.eis);
    boundary_direction_->setCurrentIndex(
        boundary_direction_->findData(static_cast<int>(map.richting)));
}

// Returns true once a worker has been started. A run in progress or a refused input returns false
// before anything is changed, so the earlier map stays on screen and usable.
bool MapDialog::start() {
    if (running())
        return false;
    const std::optional<StudyFile> study = study_from_fields();
    if (!study || !base_variant_passes() || !study_fits_base(*study))
        return false;
    // Replaced only after all checks, and followed at once by clear_outcome, so an old outcome is
    // never read with the new study.
    study_ = study;
    clear_outcome();
    outcome_label_->setText(QStringLiteral("Bezig met berekenen..."));
    outcome_label_->setStyleSheet(QString());
    set_running(true);
    // The worker's function shares ownership of the runner and holds the map and separator by
    // value, so it needs no widget or member of the dialog and later edits to the fields do not
    // reach the calculation.
    auto runner = std::make_shared<const VariantRunner>(project_, base_column());
    const MapStudy map = *study->kaart;
    const QChar separator = separator_;
    start_worker(
        run_, progress_,
        [runner, map, separator](const RunControl& control) {
            return design_map(*runner, map, separator, control);
        },
        [this](const MapOutcome& outcome) { finished(outcome); });
    return true;
}

// Takes the result of a run, complete or stopped. A stopped run leaves no partial map: outcome_
// stays empty, so the report and add buttons remain disabled.
void MapDialog::finished(const MapOutcome& outcome) {
    run_.finished();
    if (outcome.cancelled) {
        // start has already dropped the outcome; what this changes here is the progress bar, which
        // goes back to empty.
        clear_outcome();
        set_running(false);
        outcome_label_->setText(QStringLiteral("Gestopt; er is geen kaart."));
        outcome_label_->setStyleSheet(QStringLiteral("color: #b00000"));
        return;
    }
    // Stored before set_running, which looks at outcome_ to decide whether the report button is
    // enabled.
    outcome_ = outcome;
    set_running(false);
    show_outcome();
}

// Needs both outcome_ and study_, which its two callers see to. It runs after a calculation and
// again whenever another quantity is selected.
void MapDialog::show_outcome() {
    const MapOutcome& outcome = *outcome_;
    progress_->setValue(progress_->maximum());
    const auto shown = static_cast<StudyQuantity>(shown_->currentData().toInt());
    view_->show_picture(map_picture(outcome, *study_->kaart, shown, separator_));
    // show_picture has just dropped the outline, so the chosen point is handed over again; it
    // remains valid because the grid is the same for every quantity.
    view_->set_chosen(chosen_);
    // Invalid points are counted apart from those that meet the requirement, while the total
    // includes both. With 20 points of which 7 meet it and 2 are invalid, the text says 7 of 20
    // and gets a second line for the 2.
    const auto invalid = std::count_if(outcome.points.begin(), outcome.points.end(),
                                       [](const MapPoint& p) { return !p.result.valid; });
    const auto met = std::count_if(outcome.points.begin(), outcome.points.end(),
                                   [](const MapPoint& p) { return p.meets; });
    QString text = QStringLiteral("%1 van de %2 punten halen de eis. Klik een punt aan om het als "
                                  "variant toe te voegen.")
                       .arg(met)
                       .arg(outcome.points.size());
    if (invalid > 0)
        text += QStringLiteral("\n%1 punten geven invoerfouten (grijs omlijnd: ongeldig).")
                    .arg(invalid);
    outcome_label_->setText(text);
    outcome_label_->setStyleSheet(met > 0 ? QString() : QStringLiteral("color: #b00000"));
}

// Also called when no run starts or ends, to refresh the buttons after a change of outcome_ or
// chosen_. Adding needs both of these, the report only an outcome.
void MapDialog::set_running(bool running) {
    start_->setEnabled(!running);
    cancel_->setEnabled(running);
    add_->setEnabled(!running && outcome_ && chosen_);
    report_->setEnabled(!running && outcome_.has_value());
}

// Drops the outcome, the choice and the picture together, since the choice indexes the outcome's
// grid. study_ is left alone. The range 0 to 1 matters: Qt shows a bar with range 0 to 0 as busy
// instead of empty.
void MapDialog::clear_outcome() {
    outcome_.reset();
    chosen_.reset();
    view_->show_picture(std::nullopt);
    progress_->setRange(0, 1);
    progress_->setValue(0);
}

// Indexes outside the grid are ignored, as is any call without an outcome. For 5 x values and 4 y
// values, ix runs from 0 to 4 and iy from 0 to 3.
void MapDialog::choose_point(std::size_t ix, std::size_t iy) {
    if (!outcome_ || ix >= outcome_->xs.size() || iy >= outcome_->ys.size())
        return;
    chosen_ = std::pair{ix, iy};
    view_->set_chosen(chosen_);
    const MapPoint& point = outcome_->at(ix, iy);
    outcome_label_->setText(
        QStringLiteral("Gekozen: ") +
        map_point_text(*study_->kaart, point).replace(QLatin1Char('\n'), QStringLiteral("; ")));
    // Enables the add button now that a point is chosen. False is right here because start clears
    // outcome_, so with an outcome present no run is going.
    set_running(false);
}

void MapDialog::add_point_clicked() {
    if (!outcome_ || !chosen_ || !study_ || !add_point)
        return;
    const MapStudy& map = *study_->kaart;
    const MapPoint& point = outcome_->at(chosen_->first, chosen_->second);
    // The name records where the point came from. For variant Basis, with row 12 at 30 and row 15
    // at 400, it becomes "Basis (rij 12: 30, rij 15: 400)".
    const QString name = QStringLiteral("%1 (rij %2: %3, rij %4: %5)")
                             .arg(trim_spaces(study_->variant))
                             .arg(map.x.target.row)
                             .arg(value_text(point.x, separator_))
                             .arg(map.y.target.row)
                             .arg(value_text(point.y, separator_));
    // The column is looked up by the variant name of the study that ran, because the variant box
    // may have changed since. Column 0 means no such variant, and then nothing is added.
    if (const int column = column_of_variant(study_->variant); column != 0)
        add_point(column, map_variation(map, point.x, point.y, separator_).cells, name);
}

void MapDialog::write_report() {
    if (!outcome_ || !study_)
        return;
    const QString path =
        with_suffix(choose_report(QFileInfo(project_.state.project_path).absolutePath()),
                    QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    // A copy, so that the report can name the project's present path without altering the study
    // that belongs to the outcome. Edits made to the fields after the run do not show in the
    // report.
    StudyFile ran = *study_;
    ran.project = project_.state.project_path;
    const QByteArray pdf =
        map_report(report_header_of(project_.state, version_code), ran, *outcome_, separator_);
    if (!write_file_safely(path, pdf))
        messages_.show_message(QStringLiteral("Het opslaan van bestand: ") + path +
                               QStringLiteral(" is mislukt"));
}

} // namespace quarvelix
