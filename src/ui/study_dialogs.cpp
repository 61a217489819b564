/*
 * Turns dialog fields into a study and back, and runs a design search from them. The shared base
 * class keeps the variant and row boxes, the range and requirement fields, and the saving and
 * opening of study files; a derived dialog supplies study_from_fields(), show_study() and
 * varied_rows(). The series dialog hands its study to the caller on accept. The search dialog
 * checks the base, freezes the study in study_ and search_, runs it in the background and fills
 * the table, message and chart from outcome_. Changing a row or base refills the dependent fields,
 * so code that shows a study sets the boxes first.
 */
#include "ui/study_dialogs.hpp"

#include "charts/study_charts.hpp"
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "input/numbers.hpp"
#include "input/text.hpp"
#include "input/text_file.hpp"
#include "input/version.hpp"
#include "reports/report_document.hpp"
#include "reports/uncertainty_pages.hpp"
#include "studies/filled_rows.hpp"
#include "studies/study_checks.hpp"
#include "studies/study_runner.hpp"
#include "studies/variant_series.hpp"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <qcustomplot.h>

namespace quarvelix {

namespace {

const QString study_filter = QStringLiteral("Studiebestanden (*.json);;Alle bestanden (*)");

} // namespace

// A chosen name without an extension gets `suffix`, so the file shows in its file dialog.
QString with_suffix(const QString& path, const QString& suffix) {
    // An empty path means a cancelled file dialog and stays empty, so callers can test for it
    // after this call. "reeks" with "json" becomes "reeks.json", while "reeks.v2" already has a
    // suffix and is left as it is.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + suffix;
}

QString row_list_caption(const StringGrid& rekengrid, int row) {
    // Column 0 holds the row's label. A blank label falls back to the row's name from the
    // catalogue, so an entry in the list is not just a number.
    const QString label = rekengrid.cell(0, row).simplified();
    return QStringLiteral("%1  %2").arg(row).arg(
        label.isEmpty() ? variant_message_name(row).simplified() : label);
}

StudyDialogBase::StudyDialogBase(const Project& project, Messages& messages, int base_column,
                                 QWidget* parent)
    : QDialog(parent), project_(project), messages_(messages) {
    // save_study() and open_study() get their path through this function alone; an empty result
    // means that the user cancelled.
    choose_file = [this](bool save, const QString& folder) {
        return save ? QFileDialog::getSaveFileName(this, QStringLiteral("Studie opslaan"), folder,
                                                   study_filter)
                    : QFileDialog::getOpenFileName(this, QStringLiteral("Studie openen"), folder,
                                                   study_filter);
    };
    variant_ = new QComboBox(this);
    // Nothing is connected to the boxes yet, so filling them here calls no slot of a derived
    // dialog, whose own widgets do not exist at this point.
    fill_variant_box(base_column);
    row_ = new QComboBox(this);
    fill_row_box(row_);
    select_row(row_, row::vent_area);
    choice_note_ = new QLabel(this);
    choice_note_->setWordWrap(true);
    choice_note_->hide();
}

// The item data is the column number, since the position in the list differs from it once a column
// has no name.
void StudyDialogBase::fill_variant_box(int column) {
    variant_->clear();
    for (int c = 1; c < project_.rekengrid.col_count(); ++c) {
        const QString name = trim_spaces(project_.rekengrid.cell(c, row::variant_name));
        // A name that occurs more than once is listed for one column, the one find_variant gives
        // for it. Studies refer to their base by name, so another column of the same name could
        // not be found back.
        if (!name.isEmpty() && find_variant(project_.rekengrid, name) == c)
            variant_->addItem(name, c);
    }
    // findData gives -1 for a column that is not listed; the first variant is then chosen. In an
    // empty box nothing is selected and base_column() gives 0.
    variant_->setCurrentIndex(std::max(0, variant_->findData(column)));
}

void StudyDialogBase::show_current_variants(int fallback_column) {
    // Looked up by name, because the column numbers may have changed since the dialog was last
    // open.
    const int kept = find_variant(project_.rekengrid, variant_->currentText());
    {
        // Refilled quietly: the fields belong to the chosen base and stay as they are.
        const QSignalBlocker quiet(variant_);
        fill_variant_box(kept);
        // Filling has quietly selected an item. Without this reset, choosing that same item below
        // would be no change, no signal would go out and the fields would keep the values of the
        // vanished base.
        if (kept == 0)
            variant_->setCurrentIndex(-1);
    }
    // The base is gone: choosing another one, the fields follow it as when the user picks it.
    if (kept == 0)
        variant_->setCurrentIndex(std::max(0, variant_->findData(fallback_column)));
    // When the base was kept, the signals were blocked and no slot has run, so the note is renewed
    // here for the present grid.
    update_choice_note();
}

void StudyDialogBase::update_choice_note() {
    // varied_rows() comes from the derived dialog, so its widgets must exist before this is
    // called. Without notes the label is hidden and takes no room in the layout.
    const QStringList notes =
        dropped_choice_notes(varied_rows(), project_.rekengrid, base_column());
    choice_note_->setText(notes.join(QLatin1Char('\n')));
    choice_note_->setVisible(!notes.isEmpty());
}

int StudyDialogBase::column_of_variant(const QString& name) {
    const int column = find_variant(project_.rekengrid, name);
    if (column == 0)
        messages_.show_message(
            QStringLiteral("De variant \"%1\" staat niet meer in het project").arg(name));
    return column;
}

// Creates the three fields that range_from_fields() and the derived dialogs use, so it must run
// before anything is written to them. The fields belong to the dialog; the returned layout has no
// parent until the caller adds it to one.
QLayout* StudyDialogBase::range_row(const QString& step_caption) {
    van_ = new QLineEdit(this);
    tot_ = new QLineEdit(this);
    step_ = new QLineEdit(this);
    auto* range = new QHBoxLayout;
    for (auto [caption, field] :
         {std::pair{QStringLiteral("van"), van_}, std::pair{QStringLiteral("tot en met"), tot_},
          std::pair{step_caption, step_}}) {
        range->addWidget(new QLabel(caption, this));
        range->addWidget(field);
    }
    return range;
}

std::optional<StudyDialogBase::Range>
StudyDialogBase::range_from_fields(const QString& step_caption, std::int64_t max_count) {
    // Each field is read only when the one before it was good, so the user gets one message, about
    // the first field that is wrong, and not three in a row.
    const auto van = number_field(van_, QStringLiteral("van"));
    const auto tot = van ? number_field(tot_, QStringLiteral("tot en met")) : std::nullopt;
    const auto step = tot ? number_field(step_, step_caption) : std::nullopt;
    if (!step)
        return std::nullopt;
    // Equal bounds are allowed. This test comes before value_count, which therefore gets an
    // ordered range and a step above zero.
    if (*van > *tot || *step <= 0) {
        messages_.show_message(QStringLiteral("\"van\" mag niet groter zijn dan \"tot en met\" en "
                                              "de %1 moet groter dan 0 zijn")
                                   .arg(step_caption));
        return std::nullopt;
    }
    // A count equal to max_count still passes. Counting beforehand refuses a very small step
    // without first making the list of values.
    if (value_count(*van, *tot, *step) > max_count) {
        messages_.show_message(
            QStringLiteral("Het bereik geeft meer dan %1 waarden").arg(max_count));
        return std::nullopt;
    }
    return Range{*van, *tot, *step};
}

int StudyDialogBase::base_column() const {
    // Gives 0 when no variant is selected, as an empty item converts to 0. Column 0 holds the
    // labels, so 0 can stand for "none".
    return variant_->currentData().toInt();
}

int StudyDialogBase::chosen_row() const {
    return row_->currentData().toInt();
}

void StudyDialogBase::start_on_row(int row) {
    // The window's current row can be one that no study may vary; the choice already made then
    // stays.
    if (row_may_vary(row))
        select_row(row_, row);
}

void StudyDialogBase::fill_row_box(QComboBox* box) const {
    for (const int r : study_rows())
        box->addItem(row_list_caption(project_.rekengrid, r), r);
}

void StudyDialogBase::select_row(QComboBox* box, int row) const {
    // A row that is not in the box selects its first item. When the index changes, the connected
    // slots run before this returns and may overwrite other fields.
    box->setCurrentIndex(std::max(0, box->findData(row)));
}

// The text is read with the project's decimal separator. `what` names the field in the message,
// because several fields can hold the same wrong text.
std::optional<double> StudyDialogBase::number_field(const QLineEdit* field, const QString& what) {
    double value = 0;
    if (!try_strict_to_double(field->text(), separator(), value)) {
        messages_.show_message(
            QStringLiteral("'%1' is geen geldige getalwaarde (%2)").arg(field->text(), what));
        return std::nullopt;
    }
    return value;
}

QChar StudyDialogBase::separator() const {
    return project_.state.decimal_separator;
}

QString StudyDialogBase::number_text(double value) const {
    return value_text(value, separator());
}

// The run is stopped through the shared cancel flag and reports its progress through the callback.
// That callback may run on the worker's thread, where widgets must not be touched, so the update
// is queued to the dialog's own thread. With `this` as context, an update still waiting when the
// dialog is destroyed is dropped.
RunControl StudyDialogBase::worker_control(const BackgroundRun& run, QProgressBar* bar) {
    RunControl control;
    control.cancel = run.cancel_flag();
    control.progress = [this, bar](int done, int total) {
        QMetaObject::invokeMethod(
            this,
            [bar, done, total] {
                bar->setRange(0, total);
                bar->setValue(done);
            },
            Qt::QueuedConnection);
    };
    return control;
}

StudyFile StudyDialogBase::study_header() const {
    StudyFile study;
    // Just the file name, which is enough while the study lies beside the project; save_study()
    // puts the full path in its place when the folders differ.
    study.project = QFileInfo(project_.state.project_path).fileName();
    study.variant = variant_->currentText();
    return study;
}

QLayout* StudyDialogBase::requirement_row() {
    quantity_ = new QComboBox(this);
    for (const StudyQuantity q : study_quantities)
        quantity_->addItem(quantity_caption(q), static_cast<int>(q));
    // Starts on the second entry of study_quantities, so the order of that list decides the
    // default.
    quantity_->setCurrentIndex(1);
    direction_ = new QComboBox(this);
    // The order counts: show_requirement() selects "ten minste" as index 0 and "ten hoogste" as
    // index 1.
    direction_->addItem(QStringLiteral("ten minste"), true);
    direction_->addItem(QStringLiteral("ten hoogste"), false);
    limit_ = new QLineEdit(QStringLiteral("15:00"), this);
    limit_->setToolTip(QStringLiteral("In min:s (15:00) of in seconden (900)"));
    auto* row = new QHBoxLayout;
    row->addWidget(quantity_, 1);
    row->addWidget(direction_);
    row->addWidget(limit_);
    return row;
}

bool StudyDialogBase::base_variant_passes() {
    // Everything found goes into one message, first the general messages and then the error lines,
    // so the user can mend the variant in one go.
    const BaseCheck check = check_base_variant(project_, base_column());
    if (check.passed())
        return true;
    QString text = QStringLiteral("De basisvariant heeft fouten; eerst herstellen:");
    for (const QString& message : check.messages)
        text += QLatin1Char('\n') + message;
    for (const ErrorLine& line : check.errors.lines)
        text += QLatin1Char('\n') + line.message;
    messages_.show_message(text);
    return false;
}

bool StudyDialogBase::study_fits_base(const StudyFile& study) {
    // Looks at the study's values within the chosen base, which reading the fields does not do. An
    // empty answer means there is no objection.
    const QString refused = study_value_problem(study, project_.rekengrid, project_.ruimtegrid,
                                                base_column(), separator());
    if (!refused.isEmpty())
        messages_.show_message(refused);
    return refused.isEmpty();
}

std::optional<Requirement> StudyDialogBase::requirement_from_fields() {
    // The limit is kept in seconds, so 15:00 and 900 give the same requirement.
    const std::optional<double> limit = parse_time_text(limit_->text(), separator());
    if (!limit) {
        messages_.show_message(
            QStringLiteral("'%1' is geen tijd; geef min:s (15:00) of seconden (900)")
                .arg(limit_->text()));
        return std::nullopt;
    }
    return Requirement{static_cast<StudyQuantity>(quantity_->currentData().toInt()),
                       direction_->currentData().toBool(), *limit};
}

void StudyDialogBase::show_requirement(const Requirement& requirement) {
    // The counterpart of requirement_from_fields(). A quantity that is not in the box falls back
    // to the first one.
    quantity_->setCurrentIndex(
        std::max(0, quantity_->findData(static_cast<int>(requirement.quantity))));
    direction_->setCurrentIndex(requirement.at_least ? 0 : 1);
    limit_->setText(time_text(requirement.limit_s, separator()));
}

QWidget* StudyDialogBase::study_buttons() {
    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* save = new QPushButton(QStringLiteral("Studie opslaan..."), box);
    auto* open = new QPushButton(QStringLiteral("Studie openen..."), box);
    connect(save, &QPushButton::clicked, this, &StudyDialogBase::save_study);
    connect(open, &QPushButton::clicked, this, &StudyDialogBase::open_study);
    layout->addWidget(save);
    layout->addWidget(open);
    layout->addStretch(1);
    return box;
}

void StudyDialogBase::save_study() {
    // The study file names the project file, and --studie runs on what that file holds.
    if (project_.state.project_path.isEmpty() || project_.state.project_modified) {
        if (!messages_.ask_yes_no(QStringLiteral("Het studiebestand verwijst naar het "
                                                 "projectbestand, maar het project heeft "
                                                 "wijzigingen die nog niet zijn opgeslagen. Eerst "
                                                 "het project opslaan?")))
            return;
        if (save_project)
            save_project();
        // Asked again because the save may have been cancelled or have failed, or no save_project
        // may be set. Going on would write a study that refers to a file without the present
        // input.
        if (project_.state.project_path.isEmpty() || project_.state.project_modified)
            return;
    }
    // The fields are read before a file name is asked, so a wrong field is reported before the
    // user has chosen a file.
    const std::optional<StudyFile> study = study_from_fields();
    if (!study)
        return;
    const QString folder = QFileInfo(project_.state.project_path).absolutePath();
    const QString path = with_suffix(choose_file(true, folder), QStringLiteral("json"));
    if (path.isEmpty())
        return;
    // A copy, because the project reference depends on the folder that was chosen just now.
    StudyFile written = *study;
    // The project is named relative to the study file when they share a folder.
    if (QFileInfo(path).absolutePath() != QFileInfo(project_.state.project_path).absolutePath())
        written.project = QFileInfo(project_.state.project_path).absoluteFilePath();
    if (!write_study_file(path, written))
        messages_.show_message(QStringLiteral("Het opslaan van bestand: ") + path +
                               QStringLiteral(" is mislukt"));
}

void StudyDialogBase::reject() {
    // A run in progress is stopped before the window closes, and only after the user agrees; on
    // "no" the dialog and the run both go on. Without a run it closes at once.
    if (run_going()) {
        if (!messages_.ask_yes_no(QStringLiteral("De studie rekent nog. Stoppen en sluiten?")))
            return;
        stop_run();
    }
    QDialog::reject();
}

void StudyDialogBase::open_study() {
    const QString path = choose_file(false, QFileInfo(project_.state.project_path).absolutePath());
    if (path.isEmpty())
        return;
    const StudyParse parse = read_study_file(path);
    // A file that cannot be read or understood leaves the dialog as it was; the reader supplies
    // the text of the message.
    if (!parse.study) {
        messages_.show_message(parse.problem);
        return;
    }
    // The dialogs choose rows only; showing such a study as a row would change what it varies.
    const std::vector<StudyTarget> targets = study_targets(*parse.study);
    // One target that is not a row is enough to refuse the whole study.
    if (!std::all_of(targets.begin(), targets.end(),
                     [](const StudyTarget& target) { return target.is_row(); })) {
        messages_.show_message(
            QStringLiteral("Deze studie varieert ontvluchtingsgegevens of de breedte van een "
                           "uitgang; dit venster kan alleen rijen van de rekentabel tonen. Voer "
                           "haar uit met: quarvelix --studie \"%1\"")
                .arg(QDir::toNativeSeparators(path)));
        return;
    }
    // The file gives its base by name, so the column is looked up in the project that is open now.
    const int column = find_variant(project_.rekengrid, parse.study->variant);
    if (column == 0) {
        messages_.show_message(QStringLiteral("De variant \"%1\" staat niet in dit project")
                                   .arg(parse.study->variant));
        return;
    }
    // The base is set before the study is shown: the change makes the derived dialog refill its
    // range from that base, and show_study() then puts the file's values over it. In the other
    // order the file's values would be lost.
    variant_->setCurrentIndex(std::max(0, variant_->findData(column)));
    show_study(*parse.study);
}

SeriesDialog::SeriesDialog(const Project& project, Messages& messages, int base_column,
                           QWidget* parent)
    : StudyDialogBase(project, messages, base_column, parent) {
    setWindowTitle(QStringLiteral("Variantenreeks"));
    list_ = new QLineEdit(this);
    list_->setPlaceholderText(QStringLiteral("bijvoorbeeld 12; 18; 24"));
    // Both radio buttons have the dialog as parent, so Qt makes them exclude each other without a
    // button group.
    use_range_ = new QRadioButton(QStringLiteral("Van, tot en met, stap"), this);
    use_list_ = new QRadioButton(QStringLiteral("Lijst van waarden (gescheiden door ;)"), this);
    use_range_->setChecked(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Basisvariant"), variant_box());
    form->addRow(QStringLiteral("Rij"), row_box());
    form->addRow(use_range_);
    form->addRow(range_row(QStringLiteral("stap")));
    form->addRow(use_list_);
    form->addRow(list_);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Toevoegen"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annuleren"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &SeriesDialog::add_clicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(choice_note());
    layout->addWidget(study_buttons());
    layout->addWidget(buttons);

    // step_ exists only since range_row() above. The step has no counterpart in the base variant
    // and is not refilled when the row or base changes.
    step_->setText(QStringLiteral("1"));
    fill_range_from_base();
    // Another row or base: start again from that variant's own value.
    for (QComboBox* box : {row_box(), variant_box()}) {
        connect(box, &QComboBox::currentIndexChanged, this, &SeriesDialog::fill_range_from_base);
        connect(box, &QComboBox::currentIndexChanged, this, &SeriesDialog::update_choice_note);
    }
    // The signals report later changes only, so the first note is made here.
    update_choice_note();
}

std::vector<int> SeriesDialog::varied_rows() const {
    return {chosen_row()};
}

void SeriesDialog::fill_range_from_base() {
    // The cell's text is taken over as it stands, even when it is not a number;
    // study_from_fields() judges it later. Both bounds get the same text, so a base value of 12
    // starts as the range 12 to 12.
    const QString current = trim_white(project_.rekengrid.cell(base_column(), chosen_row()));
    van_->setText(current);
    tot_->setText(current);
}

std::optional<StudyFile> SeriesDialog::study_from_fields() {
    SeriesStudy series;
    series.target.row = chosen_row();
    if (use_list_->isChecked()) {
        // Empty parts are skipped, so "12;;18;" gives 12 and 18. The first part that is not a
        // number ends the reading.
        for (const QString& part : list_->text().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            double value = 0;
            if (!try_strict_to_double(part, separator(), value)) {
                messages_.show_message(
                    QStringLiteral("'%1' is geen geldige getalwaarde").arg(part.trimmed()));
                return std::nullopt;
            }
            series.waarden.push_back(value);
        }
        // The upper limit is the same as for a range. An empty list is refused here, since a study
        // without `waarden` is taken for a range by show_study().
        if (series.waarden.empty() || series.waarden.size() > max_series_values) {
            messages_.show_message(
                QStringLiteral("Geef 1 tot en met %1 waarden op").arg(max_series_values));
            return std::nullopt;
        }
    } else {
        // `waarden` stays empty on this path, which marks the study as a range.
        const std::optional<Range> range =
            range_from_fields(QStringLiteral("stap"), max_series_values);
        if (!range)
            return std::nullopt;
        series.van = range->van;
        series.tot = range->tot;
        series.stap = range->step;
    }
    StudyFile study = study_header();
    study.soort = StudyKind::reeks;
    study.reeks = series;
    return study;
}

void SeriesDialog::show_study(const StudyFile& study) {
    if (!study.reeks) {
        messages_.show_message(QStringLiteral("Dit studiebestand bevat geen variantenreeks"));
        return;
    }
    const SeriesStudy& series = *study.reeks;
    // Selecting the row refills "van" and "tot en met" from the base, so the study's own bounds
    // are written after it.
    select_row(row_box(), series.target.row);
    use_list_->setChecked(!series.waarden.empty());
    use_range_->setChecked(series.waarden.empty());
    QStringList values;
    for (const double value : series.waarden)
        values.append(number_text(value));
    list_->setText(values.join(QStringLiteral("; ")));
    // For a list the range fields keep the base variant's values, as the study's own range plays
    // no part then.
    if (series.waarden.empty()) {
        van_->setText(number_text(series.van));
        tot_->setText(number_text(series.tot));
        step_->setText(number_text(series.stap));
    }
}

void SeriesDialog::add_clicked() {
    const std::optional<StudyFile> study = study_from_fields();
    // With a wrong field or a value that does not fit the base, the dialog stays open with its
    // input and series_ is not set.
    if (!study || !study_fits_base(*study))
        return;
    // Stored before accept(), because the caller reads the series once exec() has returned. The
    // grid itself is not changed here.
    series_ = study->reeks;
    accept();
}

SearchDialog::SearchDialog(const Project& project, Messages& messages, int base_column,
                           QWidget* parent)
    : StudyDialogBase(project, messages, base_column, parent) {
    setWindowTitle(QStringLiteral("Ontwerp zoeken"));
    scale_ = new QCheckBox(QStringLiteral("Meeschalen:"), this);
    scale_row_ = new QComboBox(this);
    fill_row_box(scale_row_);
    select_row(scale_row_, row::inlet_area);
    factor_ = new QLineEdit(this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Basisvariant"), variant_box());
    form->addRow(QStringLiteral("Rij"), row_box());
    form->addRow(QStringLiteral("Bereik"), range_row(QStringLiteral("nauwkeurigheid")));
    auto* scaled = new QHBoxLayout;
    scaled->addWidget(scale_);
    scaled->addWidget(scale_row_, 1);
    scaled->addWidget(new QLabel(QStringLiteral("factor"), this));
    scaled->addWidget(factor_);
    form->addRow(scaled);
    form->addRow(QStringLiteral("Eis"), requirement_row());
    search_direction_ = new QComboBox(this);
    search_direction_->addItem(QStringLiteral("Kleinste waarde die de eis haalt"),
                               static_cast<int>(SearchDirection::kleinste));
    search_direction_->addItem(QStringLiteral("Grootste waarde die de eis haalt"),
                               static_cast<int>(SearchDirection::grootste));
    form->addRow(QStringLiteral("Zoek"), search_direction_);

    start_ = new QPushButton(QStringLiteral("Zoeken"), this);
    cancel_ = new QPushButton(QStringLiteral("Stoppen"), this);
    add_ = new QPushButton(QStringLiteral("Als variant toevoegen"), this);
    auto* close = new QPushButton(QStringLiteral("Sluiten"), this);
    progress_ = new QProgressBar(this);
    // With the range 0 to 1 and the value 0 the bar is empty. A range of 0 to 0 would make Qt show
    // a moving busy bar instead.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    connect(start_, &QPushButton::clicked, this, &SearchDialog::start);
    connect(cancel_, &QPushButton::clicked, this, &SearchDialog::cancel);
    connect(add_, &QPushButton::clicked, this, &SearchDialog::add_answer_clicked);
    save_table_ = new QPushButton(QStringLiteral("Tabel opslaan..."), this);
    report_ = new QPushButton(QStringLiteral("Rapport (pdf)..."), this);
    connect(save_table_, &QPushButton::clicked, this, &SearchDialog::save_table);
    connect(report_, &QPushButton::clicked, this, &SearchDialog::write_report);
    choose_table = [this](const QString& folder) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Tabel opslaan"), folder,
                                            QStringLiteral("Tabbladbestanden (*.tsv)"));
    };
    choose_report = [this](const QString& folder) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Rapport (pdf)"), folder,
                                            QStringLiteral("PDF-bestanden (*.pdf)"));
    };
    // reject() is virtual, so this button too ends in StudyDialogBase::reject(), with its question
    // when a run is going.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* run_row = new QHBoxLayout;
    run_row->addWidget(start_);
    run_row->addWidget(cancel_);
    run_row->addWidget(progress_, 1);

    outcome_label_ = new QLabel(this);
    outcome_label_->setWordWrap(true);
    // The table has one column for the value, one for each study quantity and one for the verdict.
    // show_outcome() builds its cells in this same order.
    QStringList columns{QStringLiteral("Waarde")};
    for (const StudyQuantity quantity : study_quantities)
        columns.append(quantity_caption(quantity));
    columns.append(QStringLiteral("Voldoet"));
    table_ = new QTableWidget(0, static_cast<int>(columns.size()), this);
    table_->setHorizontalHeaderLabels(columns);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->setMinimumWidth(380);
    plot_ = new QCustomPlot(this);
    plot_->setMinimumSize(420, 300);
    auto* results = new QHBoxLayout;
    results->addWidget(table_);
    results->addWidget(plot_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(study_buttons(), 1);
    bottom->addWidget(save_table_);
    bottom->addWidget(report_);
    bottom->addWidget(add_);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(choice_note());
    layout->addLayout(run_row);
    layout->addWidget(outcome_label_);
    layout->addLayout(results, 1);
    layout->addLayout(bottom);

    // Another row or base: the range and the factor start again from that variant's values.
    for (QComboBox* box : {variant_box(), row_box()})
        connect(box, &QComboBox::currentIndexChanged, this, &SearchDialog::fill_range_from_base);
    connect(scale_row_, &QComboBox::currentIndexChanged, this, &SearchDialog::prefill_factor);
    // Connected after the slots that refill the fields. Qt calls slots in the order of connection,
    // so the note is made once prefill_factor() has set or cleared the tick.
    for (QComboBox* box : {variant_box(), row_box(), scale_row_})
        connect(box, &QComboBox::currentIndexChanged, this, &SearchDialog::update_choice_note);
    connect(scale_, &QCheckBox::toggled, this, &SearchDialog::update_choice_note);
    fill_range_from_base();
    // There is no outcome yet, so this leaves just the start button of the five enabled.
    set_running(false);
}

void SearchDialog::fill_range_from_base() {
    double value = 0;
    // A cell that is empty or holds no number gives no value, and starting_range then works from
    // the row alone.
    const bool known = try_strict_to_double(project_.rekengrid.cell(base_column(), chosen_row()),
                                            separator(), value);
    const StartingRange range =
        starting_range(known ? std::optional(value) : std::nullopt, chosen_row());
    van_->setText(number_text(range.van));
    tot_->setText(number_text(range.tot));
    step_->setText(number_text(range.nauwkeurigheid));
    // The factor is a ratio to the searched row of this base, so it is out of date as soon as
    // either of them changes.
    prefill_factor();
}

std::vector<int> SearchDialog::varied_rows() const {
    // The ticked row counts only while its box is on. The rows in extra_scaled_ come from an
    // opened study and have no field of their own, so they are named here for the note.
    std::vector<int> rows{chosen_row()};
    if (scale_->isChecked())
        rows.push_back(scale_row_->currentData().toInt());
    for (const ScaledRow& extra : extra_scaled_)
        rows.push_back(extra.target.row);
    return rows;
}

// The scaled row keeps the base variant's ratio to the searched row, when both hold numbers.
void SearchDialog::prefill_factor() {
    const int column = base_column();
    double searched = 0;
    double scaled = 0;
    // The tests run from left to right and stop at the first that fails: there must be a base, two
    // different rows, a number in both cells, and a searched value other than 0, by which is
    // divided below.
    const bool known =
        column > 0 && scale_row_->currentData().toInt() != chosen_row() &&
        try_strict_to_double(project_.rekengrid.cell(column, chosen_row()), separator(),
                             searched) &&
        try_strict_to_double(project_.rekengrid.cell(column, scale_row_->currentData().toInt()),
                             separator(), scaled) &&
        searched != 0;
    // Scaling is switched on by itself for the vent area alone; for another searched row the
    // factor is filled in, but the tick is left to the user.
    scale_->setChecked(known && chosen_row() == row::vent_area);
    // Rounded to six significant digits to keep the field readable: 6 beside 4 gives 1.5, and 1
    // beside 3 gives 0.333333. Without a usable ratio the factor is 1.
    factor_->setText(known ? number_text(QString::number(scaled / searched, 'g', 6).toDouble())
                           : QStringLiteral("1"));
}

std::optional<StudyFile> SearchDialog::study_from_fields() {
    SearchStudy search;
    search.target.row = chosen_row();
    const std::optional<Range> range =
        range_from_fields(QStringLiteral("nauwkeurigheid"), max_search_values);
    if (!range)
        return std::nullopt;
    search.van = range->van;
    search.tot = range->tot;
    search.nauwkeurigheid = range->step;
    if (scale_->isChecked()) {
        const auto factor = number_field(factor_, QStringLiteral("factor"));
        if (!factor)
            return std::nullopt;
        const int scaled_row = scale_row_->currentData().toInt();
        // A row cannot both take the searched value and follow it with a factor.
        if (scaled_row == search.target.row) {
            messages_.show_message(QStringLiteral("De meeschalende rij moet een andere rij zijn"));
            return std::nullopt;
        }
        search.meeschalen.push_back({StudyTarget::of_row(scaled_row), *factor});
    }
    // The further rows of an opened study go along, except one that has since become the searched
    // row or is already in the list. So a row gets at most one factor, and the one in the visible
    // field goes first.
    for (const ScaledRow& extra : extra_scaled_)
        if (extra.target.row != search.target.row &&
            std::none_of(search.meeschalen.begin(), search.meeschalen.end(),
                         [&](const ScaledRow& s) { return s.target.row == extra.target.row; }))
            search.meeschalen.push_back(extra);
    const std::optional<Requirement> requirement = requirement_from_fields();
    if (!requirement)
        return std::nullopt;
    search.eis = *requirement;
    search.richting = static_cast<SearchDirection>(search_direction_->currentData().toInt());
    StudyFile study = study_header();
    study.soort = StudyKind::zoeken;
    study.zoeken = search;
    return study;
}

void SearchDialog::show_study(const StudyFile& study) {
    if (!study.zoeken) {
        messages_.show_message(QStringLiteral("Dit studiebestand bevat geen ontwerpzoektocht"));
        return;
    }
    const SearchStudy& search = *study.zoeken;
    // This refills the range and the factor from the base, so the study's own values have to be
    // written after it.
    select_row(row_box(), search.target.row);
    van_->setText(number_text(search.van));
    tot_->setText(number_text(search.tot));
    step_->setText(number_text(search.nauwkeurigheid));
    // Cleared even when the new study scales nothing, or the rows of a study opened earlier would
    // be carried along.
    extra_scaled_.clear();
    scale_->setChecked(!search.meeschalen.empty());
    if (!search.meeschalen.empty()) {
        // The dialog has fields for one scaled row. Of three in the file the first is shown, and
        // the other two are kept in extra_scaled_ so that saving or searching still includes them.
        select_row(scale_row_, search.meeschalen.front().target.row);
        factor_->setText(number_text(search.meeschalen.front().factor));
        extra_scaled_.assign(search.meeschalen.begin() + 1, search.meeschalen.end());
    }
    // Set again because select_row() may have run prefill_factor(), which decides on the tick by
    // itself.
    scale_->setChecked(!search.meeschalen.empty());
    show_requirement(search.eis);
    search_direction_->setCurrentIndex(
        search_direction_->findData(static_cast<int>(search.richting)));
}

// The buttons follow from `running` and outcome_ together, so outcome_ must have its new value
// before this is called. Adding a variant also needs an answer, whereas the table and the report
// need just an outcome.
void SearchDialog::set_running(bool running) {
    start_->setEnabled(!running);
    cancel_->setEnabled(running);
    add_->setEnabled(!running && outcome_ && outcome_->answer);
    save_table_->setEnabled(!running && outcome_.has_value());
    report_->setEnabled(!running && outcome_.has_value());
}

void SearchDialog::clear_outcome() {
    // Emptied first, because draw_chart() clears the plot when it finds no outcome.
    outcome_.reset();
    table_->setRowCount(0);
    draw_chart();
    progress_->setRange(0, 1);
    progress_->setValue(0);
}

void SearchDialog::add_answer_clicked() {
    if (!outcome_ || !outcome_->answer || !search_ || !add_answer)
        return;
    // Looked up by the name the study ran with. The variant box may show another base by now and
    // the column may have moved; when the variant is gone the user gets a message and nothing is
    // added.
    if (const int column = column_of_variant(study_->variant); column != 0)
        add_answer(column, *search_, *outcome_->answer);
}

void SearchDialog::save_table() {
    if (!outcome_)
        return;
    // A cancelled choice stays empty through with_suffix, so the test below still recognises it.
    const QString path = with_suffix(
        choose_table(QFileInfo(project_.state.project_path).absolutePath()), QStringLiteral("tsv"));
    if (path.isEmpty())
        return;
    if (!write_file_safely(path, search_tsv(*outcome_).toUtf8()))
        messages_.show_message(QStringLiteral("Het opslaan van bestand: ") + path +
                               QStringLiteral(" is mislukt"));
}

void SearchDialog::write_report() {
    if (!outcome_ || !study_)
        return;
    const QString path =
        with_suffix(choose_report(QFileInfo(project_.state.project_path).absolutePath()),
                    QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    // The report gets the full project path, while study_ keeps the short file name it was made
    // with. The study comes from the run and not from the fields, which may have been changed
    // since.
    StudyFile ran = *study_;
    ran.project = project_.state.project_path;
    const QByteArray pdf =
        search_report(report_header_of(project_.state, version_code), ran, *outcome_, separator());
    if (!write_file_safely(path, pdf))
        messages_.show_message(QStringLiteral("Het opslaan van bestand: ") + path +
                               QStringLiteral(" is mislukt"));
}

bool SearchDialog::start() {
    // Returns true only when a run has been started; the false returns leave the previous outcome
    // in place.
    if (running())
        return false;
    const std::optional<StudyFile> study = study_from_fields();
    if (!study)
        return false;
    // The base is checked before the study's values, so errors that were already in the variant
    // are reported as such.
    if (!base_variant_passes() || !study_fits_base(*study))
        return false;
    // From here on the results belong to these copies: the chart, the report and the added variant
    // use them, whatever the user then changes in the fields.
    study_ = study;
    search_ = study->zoeken;
    clear_outcome();
    outcome_label_->setText(QStringLiteral("Bezig met zoeken..."));
    outcome_label_->setStyleSheet(QString());
    set_running(true);

    // The worker gets the runner, the search and the separator by value, and shared ownership
    // keeps the runner alive until the work is done. It therefore reads no widget and no member of
    // the dialog.
    auto runner = std::make_shared<const VariantRunner>(project_, base_column());
    const SearchStudy search = *search_;
    const QChar separator = StudyDialogBase::separator();
    start_worker(
        run_, progress_,
        [runner, search, separator](const RunControl& control) {
            return design_search(*runner, search, separator, control);
        },
        [this](const SearchOutcome& outcome) { finished(outcome); });
    return true;
}

void SearchDialog::finished(const SearchOutcome& outcome) {
    run_.finished();
    if (outcome.cancelled) {
        // Stopped: no half table, no chart, no answer.
        clear_outcome();
        set_running(false);
        outcome_label_->setText(QStringLiteral("Gestopt; er is geen antwoord."));
        outcome_label_->setStyleSheet(QStringLiteral("color: #b00000"));
        return;
    }
    // outcome_ is set before the other two calls: set_running() uses it to enable the buttons, and
    // show_outcome() reads it without a test.
    outcome_ = outcome;
    set_running(false);
    show_outcome();
}

void SearchDialog::show_outcome() {
    const SearchOutcome& outcome = *outcome_;
    // A search can end before the announced number of steps is reached, so the bar is filled by
    // hand.
    progress_->setValue(progress_->maximum());
    std::vector<SearchPoint> points = outcome.evaluated;
    // The points come in the order the search tried them; the table shows them by rising value.
    // Equal values keep their order.
    std::stable_sort(points.begin(), points.end(),
                     [](const SearchPoint& a, const SearchPoint& b) { return a.value < b.value; });
    table_->setRowCount(static_cast<int>(points.size()));
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const SearchPoint& point = points[static_cast<std::size_t>(i)];
        QStringList cells{number_text(point.value)};
        // Three cases: a refused value leaves its times empty and explains itself in the tooltip,
        // a time that was reached is written out, and one that was not says so.
        for (const StudyQuantity quantity : study_quantities)
            cells.append(!point.result.valid ? QString()
                         : point.result.time(quantity).reached()
                             ? time_field(point.result.time(quantity))
                             : QStringLiteral("niet bereikt"));
        cells.append(verdict_text(point));
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (!point.result.valid)
                item->setToolTip(point.result.problem);
            // An exact comparison, so a row is coloured only when its value is the very number
            // given as the answer.
            if (outcome.answer && point.value == *outcome.answer)
                item->setBackground(QColor(200, 235, 200));
            table_->setItem(i, c, item);
        }
    }
    QString text;
    // Unsteadiness goes before the answer: when the outcome is not steady the text says that, even
    // if there is an answer as well.
    if (!outcome.steady)
        text = unsteady_message(outcome);
    else if (outcome.answer)
        text = answer_caption(search_->richting) + number_text(*outcome.answer);
    else
        text = not_reached_message(*search_) + QLatin1Char('.');
    // A value the checks refuse is no answer either way: say so, or "not steady" misleads.
    const auto invalid = std::find_if(points.begin(), points.end(),
                                      [](const SearchPoint& p) { return !p.result.valid; });
    // Points are sorted by now, so the example is the lowest refused value. It and its problem are
    // filled in by one arg call, so a "%" sign in the problem text is not taken for a place
    // marker.
    if (invalid != points.end())
        text += QStringLiteral("\n%1 van de %2 waarden geven invoerfouten, bijvoorbeeld %3: %4")
                    .arg(std::count_if(points.begin(), points.end(),
                                       [](const SearchPoint& p) { return !p.result.valid; }))
                    .arg(points.size())
                    .arg(number_text(invalid->value), invalid->result.problem);
    outcome_label_->setText(text);
    // Red unless there is a steady answer. The empty style sheet also removes the red of an
    // earlier search.
    outcome_label_->setStyleSheet(
        outcome.answer && outcome.steady ? QString() : QStringLiteral("color: #b00000"));
    draw_chart();
}

void SearchDialog::draw_chart() {
    // Without an outcome the old curves and the separately kept items are removed, and replot()
    // makes the empty plot visible.
    if (!outcome_ || !search_) {
        plot_->clearPlottables();
        plot_->clearItems();
        plot_->replot();
        return;
    }
    const StudyQuantity quantity = search_->eis.quantity;
    // The row, the requirement and the bounds come from the search that ran, so the axes still fit
    // the points after the fields have been changed.
    draw_search(*plot_, search_chart(*outcome_, search_->eis, search_->richting, quantity),
                row_list_caption(project_.rekengrid, search_->target.row),
                quantity_caption(quantity), search_->van, search_->tot, separator());
}

} // namespace quarvelix
