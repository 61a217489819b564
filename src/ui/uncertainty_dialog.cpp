/*
 * Lets the user describe uncertain inputs as distributions, runs the sampled calculations on a
 * worker thread and shows the odds of meeting the requirement, a percentile table and four charts.
 * start() reads the fields into a StudyFile, keeps it in study_ and gives the worker a plan made
 * from it. The worker posts its progress and results back to the window's thread, where finished()
 * stores them in outcome_ and show_outcome() fills the widgets. Charts and report read study_ and
 * outcome_ together, so both must be set first, and they describe the run rather than the present
 * fields. Editing a watched field greys the report button but leaves the results on screen.
 */
#include "ui/uncertainty_dialog.hpp"

#include "charts/study_charts.hpp"
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "input/numbers.hpp"
#include "input/text.hpp"
#include "input/text_file.hpp"
#include "input/version.hpp"
#include "reports/report_document.hpp"
#include "reports/uncertainty_pages.hpp"
#include "studies/study_runner.hpp"
#include "studies/uncertainty/statistics.hpp"
#include "studies/uncertainty_samples.hpp"
#include "studies/variant_series.hpp"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <qcustomplot.h>

namespace quarvelix {

namespace {

// The choices of the distribution box, in display order. The enum value travels as item data, so
// the order here need not follow the enum; the first entry is also what add_input() falls back on.
const QList<std::pair<Distribution, QString>> distributions = {
    {Distribution::uniform, QStringLiteral("uniform")},
    {Distribution::driehoek, QStringLiteral("driehoek")},
    {Distribution::normaal, QStringLiteral("normaal")}};

// The trimmed text of a cell. A cell without an item gives an empty string, the same as a blank
// one.
QString cell_text(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item != nullptr ? item->text().trimmed() : QString();
}

// The input table: Tab and Shift+Tab go from value to value, past the row and distribution
// choices, where typed digits would pick another row.
class InputTable final : public QTableWidget {
public:
    InputTable(int rows, int columns, QWidget* parent) : QTableWidget(rows, columns, parent) {}

protected:
    // Handles just the Tab moves; arrows, Home and the like keep the standard behaviour.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        if (action != MoveNext && action != MovePrevious)
            return QTableWidget::moveCursor(action, modifiers);
        const QModelIndex current = currentIndex();
        const auto next =
            next_value_cell({current.row(), current.column()}, action == MoveNext, rowCount(),
                            columnCount(), [this](int row, int column) {
                                // The row and distribution cells hold combo boxes and no item, so
                                // they fail the null test. Parameters the distribution does not
                                // use have lost their editable flag in add_input() and fail the
                                // second test.
                                const QTableWidgetItem* cell = item(row, column);
                                return cell != nullptr && (cell->flags() & Qt::ItemIsEditable) != 0;
                            });
        // An invalid index means there is no value cell left in that direction; the search does
        // not wrap around.
        return next ? model()->index(next->row, next->column) : QModelIndex();
    }
};

} // namespace

// Finds the nearest cell accepted by is_value after or before `from`, reading the table row by
// row. With 2 rows of 7 columns, going forward from row 0, column 6 starts at 6 and first tries 7,
// which is row 1, column 0.
std::optional<InputCell> next_value_cell(InputCell from, bool forward, int rows, int columns,
                                         const std::function<bool(int, int)>& is_value) {
    const int cells = rows * columns;
    // A negative row means no current cell: forward then begins just before the first cell and
    // backward just past the last, so the first step lands on 0 or cells - 1. In an empty table
    // cells is 0, the loop ends at once and there is no division by a zero column count.
    const int start = from.row < 0 ? (forward ? -1 : cells) : from.row * columns + from.column;
    for (int at = start + (forward ? 1 : -1); at >= 0 && at < cells; at += forward ? 1 : -1)
        if (is_value(at / columns, at % columns))
            return InputCell{at / columns, at % columns};
    return std::nullopt;
}

// Builds the widgets first and connects the edit signals afterwards. The closing
// set_running(false) touches start_, cancel_ and report_, so it has to come after all three exist.
UncertaintyDialog::UncertaintyDialog(const Project& project, Messages& messages, int base_column,
                                     QWidget* parent)
    : StudyDialogBase(project, messages, base_column, parent) {
    setWindowTitle(QStringLiteral("Onzekerheidsanalyse"));
    // The base class offers one row to vary; here the input table has a row choice per input
    // instead.
    row_box()->hide();

    inputs_ = new InputTable(0, column_count, this);
    inputs_->setHorizontalHeaderLabels({QStringLiteral("Rij"), QStringLiteral("Verdeling"),
                                        QStringLiteral("min"), QStringLiteral("modus"),
                                        QStringLiteral("max"), QStringLiteral("gemiddelde"),
                                        QStringLiteral("sd")});
    inputs_->verticalHeader()->hide();
    inputs_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call above, which sets the mode of the whole header and would undo this
    // stretch.
    inputs_->horizontalHeader()->setSectionResizeMode(row_column, QHeaderView::Stretch);
    // Room for a value such as "-12345,678" in every parameter column, typed or not.
    inputs_->horizontalHeader()->setMinimumSectionSize(
        inputs_->fontMetrics().horizontalAdvance(QStringLiteral("-12345,678")) + 16);
    inputs_->setMinimumHeight(130);
    auto* add = new QPushButton(QStringLiteral("Invoer toevoegen"), this);
    auto* remove = new QPushButton(QStringLiteral("Invoer verwijderen"), this);
    // A new input starts on the growth time row with empty parameters; the user fills in the
    // numbers.
    connect(add, &QPushButton::clicked, this,
            [this] { add_input(row::growth_time, Distribution::uniform, {}); });
    // Removing a table row also drops its combo boxes and items. With nothing selected
    // currentRow() is -1 and the table stays as it is.
    connect(remove, &QPushButton::clicked, this, [this] {
        if (inputs_->currentRow() >= 0)
            inputs_->removeRow(inputs_->currentRow());
        update_choice_note();
    });

    samples_ = new QLineEdit(QStringLiteral("1000"), this);
    seed_ = new QLineEdit(QStringLiteral("1"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Basisvariant"), variant_box());
    auto* input_buttons = new QHBoxLayout;
    input_buttons->addWidget(add);
    input_buttons->addWidget(remove);
    input_buttons->addStretch(1);
    form->addRow(QStringLiteral("Onzekere invoer"), input_buttons);
    form->addRow(inputs_);
    auto* run_fields = new QHBoxLayout;
    run_fields->addWidget(new QLabel(QStringLiteral("Monsters"), this));
    run_fields->addWidget(samples_);
    run_fields->addWidget(new QLabel(QStringLiteral("Zaad"), this));
    run_fields->addWidget(seed_);
    form->addRow(run_fields);
    form->addRow(QStringLiteral("Eis"), requirement_row());

    start_ = new QPushButton(QStringLiteral("Rekenen"), this);
    cancel_ = new QPushButton(QStringLiteral("Annuleren"), this);
    progress_ = new QProgressBar(this);
    // The range 0 to 1 at value 0 draws an empty bar; a range of 0 to 0 would make Qt show a
    // moving busy indicator. start() sets the real range.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    connect(start_, &QPushButton::clicked, this, &UncertaintyDialog::start);
    connect(cancel_, &QPushButton::clicked, this, &UncertaintyDialog::cancel);
    auto* run_row = new QHBoxLayout;
    run_row->addWidget(start_);
    run_row->addWidget(cancel_);
    run_row->addWidget(progress_, 1);

    odds_ = new QLabel(this);
    odds_->setWordWrap(true);
    // A table made from empty results supplies the headers, so they match the ones show_outcome()
    // fills in. Its first column holds the row captions, which go to the vertical header here;
    // hence size() - 1 and mid(1).
    const std::vector<QStringList> empty_table = quarvelix::percentile_table({}, separator());
    percentiles_ = new QTableWidget(static_cast<int>(quantity_count),
                                    static_cast<int>(empty_table.front().size() - 1), this);
    percentiles_->setHorizontalHeaderLabels(empty_table.front().mid(1));
    QStringList captions;
    for (const StudyQuantity quantity : study_quantities)
        captions.append(quantity_caption(quantity));
    percentiles_->setVerticalHeaderLabels(captions);
    percentiles_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    percentiles_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    percentiles_->setMaximumHeight(120);

    charts_ = new QTabWidget(this);
    histogram_ = new QCustomPlot(charts_);
    height_ = new QCustomPlot(charts_);
    temperature_ = new QCustomPlot(charts_);
    tornado_ = new QCustomPlot(charts_);
    charts_->addTab(histogram_, QStringLiteral("Histogram"));
    charts_->addTab(height_, QStringLiteral("Rookvrije hoogte"));
    charts_->addTab(temperature_, QStringLiteral("Rooklaagtemperatuur"));
    charts_->addTab(tornado_, QStringLiteral("Gevoeligheid"));
    charts_->setMinimumSize(560, 320);
    // The charts' quantity is chosen apart from the requirement's.
    chart_quantity_ = new QComboBox(this);
    for (const StudyQuantity quantity : study_quantities)
        chart_quantity_->addItem(quantity_caption(quantity), static_cast<int>(quantity));
    chart_quantity_->setCurrentIndex(
        chart_quantity_->findData(static_cast<int>(StudyQuantity::blokkade)));
    // The two band charts do not depend on this choice, so the histogram and the tornado are the
    // ones redrawn. Before the first run and after a cancelled one there is nothing to draw.
    connect(chart_quantity_, &QComboBox::currentIndexChanged, this, [this] {
        if (outcome_) {
            draw_histogram();
            draw_tornado();
        }
    });

    choose_report = [this](const QString& folder) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Rapport (pdf)"), folder,
                                            QStringLiteral("PDF-bestanden (*.pdf)"));
    };
    report_ = new QPushButton(QStringLiteral("Rapport (pdf)..."), this);
    connect(report_, &QPushButton::clicked, this, &UncertaintyDialog::write_report);
    auto* close = new QPushButton(QStringLiteral("Sluiten"), this);
    // reject() is virtual, so this reaches the base class's override, which asks first while a
    // study runs.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(study_buttons(), 1);
    bottom->addWidget(report_);
    bottom->addWidget(close);

    // The report speaks of the study that ran: once the fields say otherwise, it waits for
    // the next run.
    connect(inputs_, &QTableWidget::itemChanged, this, &UncertaintyDialog::study_edited);
    // textEdited reports typing but not setText(), so filling these fields from a file does not
    // come through here; show_study() clears the results itself. limit_, quantity_ and direction_
    // start as null pointers in the base class, so these connections must stay below the form that
    // holds requirement_row().
    for (QLineEdit* field : {samples_, seed_, limit_})
        connect(field, &QLineEdit::textEdited, this, &UncertaintyDialog::study_edited);
    for (QComboBox* box : {quantity_, direction_, variant_box()})
        connect(box, &QComboBox::currentIndexChanged, this, &UncertaintyDialog::study_edited);
    // The note tells what the study does to choices of the base variant, so another base can
    // change it.
    connect(variant_box(), &QComboBox::currentIndexChanged, this,
            &UncertaintyDialog::update_choice_note);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(choice_note());
    layout->addLayout(run_row);
    layout->addWidget(odds_);
    layout->addWidget(percentiles_);
    auto* chart_choice = new QHBoxLayout;
    chart_choice->addWidget(new QLabel(QStringLiteral("Grafieken van"), this));
    chart_choice->addWidget(chart_quantity_);
    chart_choice->addStretch(1);
    layout->addLayout(chart_choice);
    layout->addWidget(charts_, 1);
    layout->addLayout(bottom);
    set_running(false);
}

// Appends one input: two combo boxes for row and distribution, and a text item per parameter.
// `parameters` follows the column order min, modus, max, gemiddelde, sd; a shorter or empty list
// leaves the remaining cells blank, because QStringList::value() returns an empty string past the
// end.
void UncertaintyDialog::add_input(int row, Distribution distribution,
                                  const QStringList& parameters) {
    const int r = inputs_->rowCount();
    inputs_->insertRow(r);
    auto* rows = new QComboBox(inputs_);
    fill_row_box(rows);
    select_row(rows, row);
    // varied_rows() and input_of_row() use this widget without a null test, so a table row must
    // have both combo boxes before either of them runs.
    inputs_->setCellWidget(r, row_column, rows);
    auto* kinds = new QComboBox(inputs_);
    for (const auto& [kind, name] : distributions)
        kinds->addItem(name, static_cast<int>(kind));
    // findData() returns -1 for a distribution that is not in the list; max() turns that into the
    // first entry.
    kinds->setCurrentIndex(std::max(0, kinds->findData(static_cast<int>(distribution))));
    inputs_->setCellWidget(r, distribution_column, kinds);
    std::array<QTableWidgetItem*, column_count - min_column> items{};
    for (int c = min_column; c < column_count; ++c) {
        items[static_cast<std::size_t>(c - min_column)] =
            new QTableWidgetItem(parameters.value(c - min_column));
        inputs_->setItem(r, c, items[static_cast<std::size_t>(c - min_column)]);
    }
    // Only the parameters the distribution uses can be typed; the others stay empty.
    const auto show_used = [items](int index) {
        // `index` is the enum value stored as item data, not the position in the combo box.
        const auto kind = static_cast<Distribution>(index);
        for (int c = min_column; c < column_count; ++c) {
            const bool used = parameter_used(kind, static_cast<Column>(c));
            QTableWidgetItem* item = items[static_cast<std::size_t>(c - min_column)];
            item->setFlags(used ? item->flags() | Qt::ItemIsEditable | Qt::ItemIsEnabled
                                : item->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsEnabled));
            // Switching from normaal to uniform empties the mean and sd, and switching back does
            // not bring them back. Without this, a leftover number would stand in a cell the study
            // ignores.
            if (!used)
                item->setText(QString());
        }
    };
    // The signal is connected below, so the starting distribution has to be applied by hand.
    show_used(kinds->currentData().toInt());
    connect(kinds, &QComboBox::currentIndexChanged, this,
            [kinds, show_used](int) { show_used(kinds->currentData().toInt()); });
    connect(kinds, &QComboBox::currentIndexChanged, this, &UncertaintyDialog::study_edited);
    connect(rows, &QComboBox::currentIndexChanged, this, &UncertaintyDialog::study_edited);
    connect(rows, &QComboBox::currentIndexChanged, this, &UncertaintyDialog::update_choice_note);
    update_choice_note();
}

// Gives one grid row per input in table order; a row chosen twice appears twice.
std::vector<int> UncertaintyDialog::varied_rows() const {
    std::vector<int> rows;
    for (int r = 0; r < inputs_->rowCount(); ++r)
        rows.push_back(
            static_cast<QComboBox*>(inputs_->cellWidget(r, row_column))->currentData().toInt());
    return rows;
}

// Tells which columns take a number for a distribution. It decides what can be typed, while
// input_of_row() decides what must be filled in; the two have to agree.
bool UncertaintyDialog::parameter_used(Distribution distribution, Column column) {
    switch (distribution) {
    case Distribution::uniform:
        return column == min_column || column == max_column;
    case Distribution::driehoek:
        return column == min_column || column == mode_column || column == max_column;
    case Distribution::normaal:
        break;
    }
    // For normaal, min and max count as used but may stay empty, whereas mean and sd are required.
    return column == min_column || column == max_column || column == mean_column ||
           column == sd_column;
}

// Reads one table row; nullopt means a message was already shown. The reads are chained so that
// the first bad field stops the rest and the user gets one message instead of several.
std::optional<UncertainInput> UncertaintyDialog::input_of_row(int r) {
    UncertainInput input;
    input.target.row =
        static_cast<QComboBox*>(inputs_->cellWidget(r, row_column))->currentData().toInt();
    input.verdeling = static_cast<Distribution>(
        static_cast<QComboBox*>(inputs_->cellWidget(r, distribution_column))
            ->currentData()
            .toInt());
    // The outer optional tells whether the field was acceptable, the inner one whether it holds a
    // number. A blank optional field thus gives a set outer with an empty inner, and an error
    // gives an empty outer.
    const auto field = [&](int column, bool needed) -> std::optional<std::optional<double>> {
        const QString text = cell_text(inputs_, r, column);
        const QString name = inputs_->horizontalHeaderItem(column)->text();
        // Returning std::nullopt here instead would be taken as an error and refuse a normaal
        // input without bounds.
        if (text.isEmpty() && !needed)
            return std::optional<double>();
        double value = 0;
        // Infinity and NaN are refused even when the parser accepts them.
        if (!try_strict_to_double(text, separator(), value) || !std::isfinite(value)) {
            messages_.show_message(
                QStringLiteral("'%1' is geen geldige getalwaarde (%2 van rij %3)")
                    .arg(text, name)
                    .arg(input.target.row));
            return std::nullopt;
        }
        return std::optional<double>(value);
    };
    const bool normal = input.verdeling == Distribution::normaal;
    const auto min = field(min_column, !normal);
    // Stays empty when min failed, so the single test below covers both fields.
    const auto max = min ? field(max_column, !normal) : std::nullopt;
    if (!max)
        return std::nullopt;
    input.min = *min;
    input.max = *max;
    if (input.verdeling == Distribution::driehoek) {
        const auto mode = field(mode_column, true);
        if (!mode)
            return std::nullopt;
        // The double dereference is valid because a needed field returns either nullopt or a
        // number, not an empty inner optional.
        input.modus = **mode;
    }
    if (normal) {
        const auto mean = field(mean_column, true);
        const auto sd = mean ? field(sd_column, true) : std::nullopt;
        if (!sd)
            return std::nullopt;
        input.gemiddelde = **mean;
        input.sd = **sd;
    }
    return input;
}

// Turns the fields into a study and stops at the first problem, with a message. The inputs come
// first, then sample count and seed, then the requirement; uncertainty_problem() judges the
// combination last, once each part could be read.
std::optional<StudyFile> UncertaintyDialog::study_from_fields() {
    UncertaintyStudy uncertain;
    for (int r = 0; r < inputs_->rowCount(); ++r) {
        const std::optional<UncertainInput> input = input_of_row(r);
        if (!input)
            return std::nullopt;
        uncertain.invoer.push_back(*input);
    }
    bool samples_ok = false;
    bool seed_ok = false;
    uncertain.monsters = samples_->text().trimmed().toInt(&samples_ok);
    uncertain.zaad = seed_->text().trimmed().toULongLong(&seed_ok);
    // The limit is 2^53 inclusive: 9007199254740992 passes and 9007199254740993 is refused. Up to
    // that bound a double holds each whole number exactly.
    if (!samples_ok || !seed_ok || uncertain.zaad > 9007199254740992ULL) {
        messages_.show_message(QStringLiteral("Het aantal monsters en het zaad moeten gehele "
                                              "getallen zijn (het zaad ten hoogste 2^53)"));
        return std::nullopt;
    }
    const std::optional<Requirement> requirement = requirement_from_fields();
    if (!requirement)
        return std::nullopt;
    uncertain.eis = *requirement;
    StudyFile study = study_header();
    study.soort = StudyKind::onzekerheid;
    study.onzekerheid = uncertain;
    if (const QString problem = uncertainty_problem(uncertain); !problem.isEmpty()) {
        messages_.show_message(problem);
        return std::nullopt;
    }
    return study;
}

// Fills the fields from an opened study. The test for an uncertainty part comes before anything is
// cleared, so a file of another kind leaves fields and results as they were.
void UncertaintyDialog::show_study(const StudyFile& study) {
    if (!study.onzekerheid) {
        messages_.show_message(QStringLiteral("Dit studiebestand bevat geen onzekerheidsstudie"));
        return;
    }
    const UncertaintyStudy& uncertain = *study.onzekerheid;
    // The results belong to the study that ran, not to the one opened.
    clear_outcome();
    odds_->clear();
    inputs_->setRowCount(0);
    const auto text = [this](std::optional<double> value) {
        return value ? number_text(*value) : QString();
    };
    for (const UncertainInput& input : uncertain.invoer) {
        const bool triangle = input.verdeling == Distribution::driehoek;
        const bool normal = input.verdeling == Distribution::normaal;
        // The order must be that of the parameter columns. Unused values go in as empty text, so a
        // stored default such as 0 does not show up as if it were typed.
        add_input(input.target.row, input.verdeling,
                  {text(input.min), triangle ? number_text(input.modus) : QString(),
                   text(input.max), normal ? number_text(input.gemiddelde) : QString(),
                   normal ? number_text(input.sd) : QString()});
    }
    samples_->setText(QString::number(uncertain.monsters));
    seed_->setText(QString::number(uncertain.zaad));
    show_requirement(uncertain.eis);
}

// Switches the buttons between running and idle. The report needs an outcome as well, so after a
// run this must be called once outcome_ is set.
void UncertaintyDialog::set_running(bool running) {
    start_->setEnabled(!running);
    cancel_->setEnabled(running);
    report_->setEnabled(!running && outcome_.has_value());
}

// Checks first and changes state afterwards: when a check fails, the earlier results and study_
// stay untouched. Returns true once the worker has been started, not when the results are in.
bool UncertaintyDialog::start() {
    if (running())
        return false;
    std::optional<StudyFile> study = study_from_fields();
    if (!study)
        return false;
    if (!base_variant_passes() || !study_fits_base(*study))
        return false;
    study_ = std::move(study);
    clear_outcome();
    odds_->setText(QStringLiteral("Bezig met rekenen..."));
    odds_->setStyleSheet(QString());
    progress_->setRange(0, study_->onzekerheid->monsters);
    progress_->setValue(0);
    set_running(true);

    // Plan and base column are taken on the window's thread from the study just stored, so later
    // edits to the fields do not reach the worker.
    const uncertainty::UncertaintyPlan plan = uncertainty_plan(*study_, project_, base_column());
    std::vector<int> rows;
    for (const UncertainInput& input : plan.study.invoer)
        rows.push_back(input.target.row);
    auto evaluator =
        std::make_shared<const SampleEvaluator>(project_, base_column(), rows, separator());
    // Runs on the worker thread. Widgets belong to the window's thread, so this code reaches them
    // through queued calls. It captures `this`, so the dialog must outlive the worker.
    run_.start([this, evaluator, plan] {
        // Every 1 % (and the last one), so the event queue is not flooded.
        const int step = std::max(1, plan.study.monsters / 100);
        const uncertainty::Progress progress = [this, step](int done, int total) {
            // With 1005 samples the step is 10: updates come at 10, 20 up to 1000, and the second
            // test lets 1005 through so the bar fills. With 50 samples 50 / 100 gives 0, which
            // max() raises to 1; a zero step would make the remainder undefined.
            if (done % step != 0 && done != total)
                return;
            QMetaObject::invokeMethod(
                this, [this, done] { progress_->setValue(done); }, Qt::QueuedConnection);
        };
        uncertainty::UncertaintyResults outcome = uncertainty::run_uncertainty(
            plan, [&](const std::vector<double>& values) { return (*evaluator)(values); }, 0, {},
            progress, run_.cancel_flag());
        // `mutable` lets the captured results be moved into finished(); in a const lambda
        // std::move would copy them.
        QMetaObject::invokeMethod(
            this, [this, outcome = std::move(outcome)]() mutable { finished(std::move(outcome)); },
            Qt::QueuedConnection);
    });
    return true;
}

// Runs on the window's thread as the last step of a run, cancelled or not. A cancelled run leaves
// no partial results: the outcome is dropped and the bar goes back to 0.
void UncertaintyDialog::finished(uncertainty::UncertaintyResults outcome) {
    run_.finished();
    set_running(false);
    if (outcome.cancelled) {
        clear_outcome();
        progress_->setValue(0);
        odds_->setText(QStringLiteral("Geannuleerd; er zijn geen resultaten."));
        odds_->setStyleSheet(QStringLiteral("color: #b00000"));
        return;
    }
    outcome_ = std::move(outcome);
    // start() cleared outcome_, so the call above left the report button off. Now that there is an
    // outcome, this second call turns it on.
    set_running(false);
    show_outcome();
}

// Shows the stored outcome in the text, the table and the charts. Needs study_ as well, because
// the histogram draws that study's requirement.
void UncertaintyDialog::show_outcome() {
    const uncertainty::UncertaintyResults& study = *outcome_;
    const RequirementOdds odds = requirement_odds(study);
    QString text = odds_sentence(odds, separator()) + QLatin1Char('.');
    // The sentence mentions a file that has no meaning in this window, so those words are cut out.
    // The match is literal: if the wording in invalid_samples_sentence() changes, the replace
    // silently does nothing.
    if (const QString invalid = invalid_samples_sentence(odds); !invalid.isEmpty())
        text += QLatin1Char('\n') +
                QString(invalid).replace(QStringLiteral(" in monsters.tsv"), QString()) +
                QLatin1Char('.');
    odds_->setText(text);
    // One invalid sample is enough for red: 999 valid out of 1000 colours the text.
    odds_->setStyleSheet(odds.valid == odds.samples ? QString() : QStringLiteral("color: #b00000"));
    const std::vector<QStringList> table = quarvelix::percentile_table(*outcome_, separator());
    // Row 0 and column 0 of the table are captions, so both loops start at 1 and table[1][1] lands
    // in cell (0, 0). setItem() deletes the item it replaces.
    for (std::size_t q = 1; q < table.size(); ++q)
        for (int c = 1; c < table[q].size(); ++c)
            percentiles_->setItem(static_cast<int>(q - 1), c - 1,
                                  new QTableWidgetItem(table[q][c]));
    draw_histogram();
    draw_band(height_, true);
    draw_band(temperature_, false);
    draw_tornado();
}

StudyQuantity UncertaintyDialog::chart_quantity() const {
    return static_cast<StudyQuantity>(chart_quantity_->currentData().toInt());
}

// The requirement comes from the study that ran, not from the fields. requirement_line() is given
// the shown quantity too, because the chart may show another quantity than the one the requirement
// is about.
void UncertaintyDialog::draw_histogram() {
    const StudyQuantity shown = chart_quantity();
    draw_time_histogram(*histogram_, time_histogram(valid_times(*outcome_, shown), 30),
                        requirement_line(study_->onzekerheid->eis, shown), quantity_caption(shown),
                        separator());
}

void UncertaintyDialog::draw_band(QCustomPlot* plot, bool smoke_free_height) {
    // The namespace must be written out here, since the member of the same name hides the free
    // function.
    quarvelix::draw_band(*plot, band_lines(outcome_->bands, smoke_free_height), smoke_free_height,
                         separator());
}

void UncertaintyDialog::draw_tornado() {
    const StudyQuantity shown = chart_quantity();
    std::vector<QString> labels;
    // Labels follow the order of the outcome's targets. A grid row gets its caption from the
    // project's grid; other targets have a caption of their own.
    for (const StudyTarget& target : outcome_->targets)
        labels.push_back(target.is_row() ? row_list_caption(project_.rekengrid, target.row)
                                         : study_target_caption(target));
    quarvelix::draw_tornado(*tornado_, tornado_bars(rank_correlations(*outcome_, shown), labels),
                            quantity_caption(shown), separator());
}

// Builds the report from the study that ran. The copy gets the project's present path, which may
// have changed since the run through saving under another name; study_ itself is not altered. Both
// study_ and outcome_ must be set.
QByteArray UncertaintyDialog::report_pdf() {
    StudyFile ran = *study_;
    ran.project = project_.state.project_path;
    return uncertainty_report(report_header_of(project_.state, version_code), ran, *outcome_,
                              separator());
}

// Greys the button but keeps outcome_, so the charts stay visible and can still switch quantity.
void UncertaintyDialog::study_edited() {
    report_->setEnabled(false);
}

// Drops the outcome and empties table and charts; the headers and the odds text stay, so callers
// set or clear that text themselves.
void UncertaintyDialog::clear_outcome() {
    outcome_.reset();
    for (int r = 0; r < percentiles_->rowCount(); ++r)
        for (int c = 0; c < percentiles_->columnCount(); ++c)
            percentiles_->setItem(r, c, nullptr);
    // Clearing a plot does not repaint it; without replot() the old curves would stay on screen.
    for (QCustomPlot* plot : {histogram_, height_, temperature_, tornado_}) {
        plot->clearPlottables();
        plot->clearItems();
        plot->replot();
    }
    report_->setEnabled(false);
}

void UncertaintyDialog::write_report() {
    if (!outcome_ || !study_)
        return;
    // A cancelled dialog gives an empty path, which with_suffix() leaves empty, so the test below
    // still catches it. A name without extension gets one: "rapport" becomes "rapport.pdf".
    const QString path =
        with_suffix(choose_report(QFileInfo(project_.state.project_path).absolutePath()),
                    QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    // The PDF is made after a path has been chosen, so cancelling costs no work.
    if (!write_file_safely(path, report_pdf()))
        messages_.show_message(QStringLiteral("Het opslaan van bestand: ") + path +
                               QStringLiteral(" is mislukt"));
}

} // namespace quarvelix
