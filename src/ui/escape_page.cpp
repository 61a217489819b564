/*
 * Edits the evacuation data of the project and shows the escape time per variant in a table and a
 * timeline. An edit runs through form_edited(), which reads the whole form, stores the data when
 * it changed, and then renews the problem text, the table and the timeline. load_project() goes
 * the other way, from the stored data to the widgets, and ends with the same renewal. loading_ is
 * true while code fills the widgets, so that this is not taken for an edit, and form_readable_
 * decides whether the stored data may be used for the results.
 */
#include "ui/escape_page.hpp"

#include "charts/plot_file.hpp"
#include "evacuation/evacuation_checks.hpp"
#include "evacuation/evacuation_keys.hpp"
#include "model/result_identity.hpp"

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <qcustomplot.h>

namespace quarvelix {

namespace {

// Position of the verdict in the result table; it must follow the order of escape_column_titles().
constexpr int verdict_column = 10;

const QString capacity_tip = QStringLiteral(
    "Capaciteit: personen per meter vrije breedte volgens de capaciteitsgetallen van het "
    "Bouwbesluit: 110 personen per minuut per meter bij een enkele deur, 90 bij een dubbele "
    "deur, 45 op een trap en 135 in een doorgang.");
const QString hydraulic_tip = QStringLiteral(
    "Hydraulisch: het hydraulische model uit het SFPE Handbook of Fire Protection Engineering. "
    "Van de vrije breedte telt aan elke zijde 0,15 m (doorgang 0,20 m) niet mee; door de "
    "effectieve breedte gaan ten hoogste 1,3 personen per seconde per meter (trap 1,01).");

// key must equal a key of evacuation::number_keys() to be found. The label and tip hold UTF-8
// text, so they are converted with fromUtf8() before they are shown.
struct FieldText {
    const char* key;
    const char* label;
    const char* tip;
};

// The form's label and tooltip of each number, by its key in the file section.
constexpr std::array<FieldText, 8> field_texts{{
    {"personen", "Aantal personen",
     "Het aantal personen in de hal, een geheel getal van 1 tot "
     "en met 100000."},
    {"alarmering_s", "Alarmeringstijd (s)",
     "De tijd van de detectie van de brand tot het alarm. Leeg: 0 s."},
    {"reactie_p1_s", "Reactietijd p1 (s)",
     "De reactietijd waarbinnen de snelste 1 % van de personen vertrekt. De wachtrij bij de "
     "uitgangen begint na deze tijd."},
    {"reactie_p99_s", "Reactietijd p99 (s)",
     "De reactietijd waarbinnen 99 % van de personen vertrokken is; niet kleiner dan p1."},
    {"loopsnelheid_m_s", "Loopsnelheid (m/s)",
     "De vrije loopsnelheid, van 0,1 tot en met 3 m/s. Leeg: 1 m/s."},
    {"afstand_kort_m", "Kortste loopafstand (m)",
     "De loopafstand tot een uitgang van de persoon die het dichtst bij een uitgang is. "
     "Leeg: 0 m."},
    {"afstand_lang_m", "Langste loopafstand (m)",
     "De loopafstand tot een uitgang van de persoon die het verst van een uitgang is; niet "
     "kleiner dan de kortste."},
    {"marge_s", "Vereiste marge (s)",
     "De tijd die ASET ten minste boven RSET moet liggen om te voldoen. Leeg: 0 s."},
}};

// Returns null for a key without an entry; make_form() then uses the key itself as the label and
// sets no tooltip.
const FieldText* field_text(const QString& key) {
    for (const FieldText& text : field_texts)
        if (key == QLatin1String(text.key))
            return &text;
    return nullptr;
}

constexpr std::array<ExitKind, 4> exit_kinds{ExitKind::enkele_deur, ExitKind::dubbele_deur,
                                             ExitKind::trap, ExitKind::doorgang};

QComboBox* make_kind_box(ExitKind kind) {
    auto* box = new QComboBox;
    // The number of the kind travels along as item data, so form_shown() can read the choice back
    // whatever the order or the wording of the entries.
    for (const ExitKind known : exit_kinds)
        box->addItem(evacuation::kind_text(known), static_cast<int>(known));
    // findData() gives -1 for a kind that is not in exit_kinds, and the box then shows no choice.
    box->setCurrentIndex(box->findData(static_cast<int>(kind)));
    box->setToolTip(QStringLiteral("Enkele deur, dubbele deur, trap (meer dan 1 m hoogte) of "
                                   "doorgang (elke andere doorgang)"));
    return box;
}

} // namespace

// The number of rows and all texts can change at once, so the model is reset as a whole; attached
// views then drop their indexes and read everything again. rows_ may change only between the two
// reset calls.
void EscapeTableModel::set_rows(std::vector<QStringList> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// A table has no rows below a cell, so a valid parent must give 0; the same holds for the columns.
int EscapeTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int EscapeTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(escape_column_titles().size());
}

QVariant EscapeTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    // A row must hold a text for each title, because the column has been checked against the
    // titles and not against the length of this row.
    const QString& text = rows_[static_cast<std::size_t>(index.row())][index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::TextAlignmentRole:
        return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // Compares the shown text, so the literal must stay equal to what escape_row_texts()
        // writes in this column.
        if (index.column() == verdict_column && text == QStringLiteral("nee"))
            return QBrush(Qt::red);
        return {};
    default:
        return {};
    }
}

QVariant EscapeTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return escape_column_titles()[section];
    // These sections are fixed positions as well: moving a column in escape_column_titles() means
    // changing the numbers here.
    if (role == Qt::ToolTipRole && (section == 3 || section == 4))
        return QStringLiteral("Van de grens die bepaalt: bij de wachtrij p1 en de kortste "
                              "loopafstand, bij het lopen p99 en de langste");
    return {};
}

EscapePage::EscapePage(Project& project, const BelongingResults& belonging, Messages& messages,
                       QWidget* parent)
    : QWidget(parent), project_(project), belonging_(belonging), messages_(messages) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    // The form has no stretch factor and stays near its preferred width; the remaining room is
    // shared between the exits and the timeline in the ratio 2 to 3.
    top->addWidget(make_form());
    top->addWidget(make_exits(), 2);
    top->addWidget(make_timeline(), 3);
    layout->addLayout(top);
    problems_label_ = new QLabel;
    problems_label_->setObjectName(QStringLiteral("ontvluchting_problemen"));
    problems_label_->setWordWrap(true);
    problems_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(problems_label_);
    results_model_ = new EscapeTableModel(this);
    results_view_ = new QTableView;
    results_view_->setObjectName(QStringLiteral("ontvluchting_tabel"));
    results_view_->setModel(results_model_);
    results_view_->verticalHeader()->hide();
    results_view_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    results_view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(new QLabel(QStringLiteral("Vluchttijd per variant (RSET tegenover ASET)")));
    layout->addWidget(results_view_, 1);
    // Must come last: it fills the widgets made above and draws in the timeline.
    load_project();
}

QWidget* EscapePage::make_form() {
    auto* form = new QWidget;
    auto* layout = new QFormLayout(form);
    method_box_ = new QComboBox;
    method_box_->setObjectName(QStringLiteral("ontvluchting_methode"));
    method_box_->addItem(QStringLiteral("capaciteit (Bouwbesluit)"),
                         static_cast<int>(EvacuationMethod::capaciteit));
    // The item numbers 0 and 1 follow the order of the two addItem() calls.
    method_box_->setItemData(0, capacity_tip, Qt::ToolTipRole);
    method_box_->addItem(QStringLiteral("hydraulisch (SFPE)"),
                         static_cast<int>(EvacuationMethod::hydraulisch));
    method_box_->setItemData(1, hydraulic_tip, Qt::ToolTipRole);
    method_box_->setToolTip(capacity_tip + QStringLiteral("\n\n") + hydraulic_tip);
    // activated comes from a choice by the user and not from setCurrentIndex(), so show_form() can
    // set the box without starting an edit. The signals textEdited and clicked are used below for
    // the same reason.
    connect(method_box_, &QComboBox::activated, this, [this] { form_edited(); });
    layout->addRow(QStringLiteral("Methode"), method_box_);

    const QChar separator = project_.state.decimal_separator;
    const std::vector<evacuation::NumberKey>& keys = evacuation::number_keys();
    // The position i ties a key to its default text, its field and its entry in form.numbers. The
    // fields must therefore be appended in the order of number_keys().
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto* field = new QLineEdit;
        field->setObjectName(QStringLiteral("ontvluchting_") + keys[i].key);
        // The default is shown as a placeholder and is not the field's text: form_shown() still
        // reads an empty string from a field left empty.
        field->setPlaceholderText(evacuation::default_text(i, separator));
        const FieldText* text = field_text(keys[i].key);
        const QString label = text ? QString::fromUtf8(text->label) : keys[i].key;
        if (text)
            field->setToolTip(QString::fromUtf8(text->tip));
        connect(field, &QLineEdit::textEdited, this, [this] { form_edited(); });
        number_fields_.push_back(field);
        layout->addRow(label, field);
    }
    largest_exit_box_ = new QCheckBox(QStringLiteral("Grootste uitgang vervalt"));
    largest_exit_box_->setObjectName(QStringLiteral("ontvluchting_grootste_uitgang"));
    largest_exit_box_->setToolTip(QStringLiteral(
        "De uitgang met de grootste capaciteit telt niet mee (bij gelijke de eerste), "
        "bijvoorbeeld omdat de brand ervoor ligt; er zijn dan minstens twee uitgangen nodig."));
    connect(largest_exit_box_, &QCheckBox::clicked, this, [this] { form_edited(); });
    layout->addRow(largest_exit_box_);
    return form;
}

QWidget* EscapePage::make_exits() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Uitgangen")));
    exits_table_ = new QTableWidget(0, 3);
    exits_table_->setObjectName(QStringLiteral("ontvluchting_uitgangen"));
    exits_table_->setHorizontalHeaderLabels(
        {QStringLiteral("Naam"), QStringLiteral("Vrije breedte (m)"), QStringLiteral("Soort")});
    exits_table_->horizontalHeaderItem(1)->setToolTip(
        QStringLiteral("De vrije breedte van de uitgang, groter dan 0 en ten hoogste 100 m"));
    // The name column takes the width that the other two leave over.
    exits_table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    exits_table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    exits_table_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // itemChanged also fires when code puts an item in the table, unlike the signals of the form,
    // so this connection has to look at loading_. The kind boxes are cell widgets and not items;
    // add_exit_row() connects them separately.
    connect(exits_table_, &QTableWidget::itemChanged, this, [this] {
        if (!loading_)
            form_edited();
    });
    layout->addWidget(exits_table_, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Uitgang toevoegen"));
    auto* remove = new QPushButton(QStringLiteral("Uitgang verwijderen"));
    connect(add, &QPushButton::clicked, this, &EscapePage::add_exit);
    connect(remove, &QPushButton::clicked, this, &EscapePage::remove_exit);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return box;
}

QWidget* EscapePage::make_timeline() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    timeline_ = new QCustomPlot;
    timeline_->setObjectName(QStringLiteral("ontvluchting_tijdlijn"));
    timeline_->setMinimumHeight(160);
    // With this policy Qt sends customContextMenuRequested instead of handling the menu event in
    // the widget.
    timeline_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(timeline_, &QWidget::customContextMenuRequested, this,
            [this](QPoint position) { show_timeline_menu(position); });
    layout->addWidget(timeline_, 1);
    auto* figure = new QPushButton(QStringLiteral("Tijdlijn naar pdf"));
    figure->setToolTip(
        QStringLiteral("Schrijft de tijdlijn als genummerd grafiekbestand naast het project, zoals "
                       "\"Grafiek naar pdf\"; het rapport kan het opnemen"));
    // The callback is tested at the click and not when the button is made, so the owner can set it
    // after the page has been constructed.
    connect(figure, &QPushButton::clicked, this, [this] {
        if (save_figure)
            save_figure();
    });
    auto* save = new QPushButton(QStringLiteral("Bewaar tijdlijn als..."));
    connect(save, &QPushButton::clicked, this, &EscapePage::save_timeline_as);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(figure);
    buttons->addWidget(save);
    layout->addLayout(buttons);
    return box;
}

void EscapePage::show_timeline_menu(QPoint position) {
    // exec() waits until the menu closes, so the menu can live on the stack. The position comes in
    // coordinates of the timeline and has to be mapped to the screen.
    QMenu menu(this);
    menu.addAction(QStringLiteral("Kopieer tijdlijn"), this,
                   [this] { QApplication::clipboard()->setPixmap(timeline_->toPixmap()); });
    menu.addAction(QStringLiteral("Bewaar tijdlijn als..."), this, [this] { save_timeline_as(); });
    menu.exec(timeline_->mapToGlobal(position));
}

// Reports a failure to the user itself; the result tells the caller whether the file was written.
bool EscapePage::save_timeline(const QString& path) {
    if (!save_plot_file(*timeline_, path)) {
        messages_.show_message(QStringLiteral("Het opslaan van tijdlijn: ") + path +
                               QStringLiteral(" is mislukt"));
        return false;
    }
    return true;
}

void EscapePage::save_timeline_as() {
    // ask_save_path, when set, takes the place of the picture dialog. Otherwise the dialog gets
    // the folder of the project: "/a/hal.vul" gives "/a". An empty path means cancelled, and
    // nothing is written.
    const QString path = ask_save_path
                             ? ask_save_path()
                             : ask_picture_path(this, QStringLiteral("Tijdlijn bewaren als"),
                                                QFileInfo(project_.state.project_path).path());
    if (!path.isEmpty())
        save_timeline(path);
}

void EscapePage::load_project() {
    const evacuation::EvacuationForm form =
        evacuation::form_from_data(project_.evacuation.data(), project_.state.decimal_separator);
    show_form(form);
    // The form is read back for its problems and its readability alone. reading.data is not
    // stored, so showing a project does not mark it as modified.
    const evacuation::FormReading reading =
        evacuation::read_form(form, project_.evacuation.data(), project_.state.decimal_separator);
    problems_ = reading.problems;
    form_readable_ = reading.readable;
    show_problems();
    refresh_results();
}

void EscapePage::show_form(const evacuation::EvacuationForm& form) {
    loading_ = true;
    method_box_->setCurrentIndex(method_box_->findData(static_cast<int>(form.method)));
    // Fields without a number are emptied, so nothing of an earlier project stays behind: with 3
    // numbers for 8 fields, the last 5 are cleared.
    for (std::size_t i = 0; i < number_fields_.size(); ++i)
        number_fields_[i]->setText(static_cast<qsizetype>(i) < form.numbers.size()
                                       ? form.numbers[static_cast<qsizetype>(i)]
                                       : QString());
    largest_exit_box_->setChecked(form.largest_exit_unavailable);
    // Removing the rows also deletes their items and kind boxes; the exits are then built up again
    // from the form.
    exits_table_->setRowCount(0);
    for (const evacuation::ExitFields& exit : form.exits)
        add_exit_row(exit);
    loading_ = false;
}

void EscapePage::add_exit_row(const evacuation::ExitFields& exit) {
    // The old value is put back instead of false, because show_form() calls this in a loop with
    // loading_ already true and relies on it until its own end.
    const bool was_loading = loading_;
    loading_ = true;
    const int row = exits_table_->rowCount();
    exits_table_->insertRow(row);
    exits_table_->setItem(row, 0, new QTableWidgetItem(exit.name));
    exits_table_->setItem(row, 1, new QTableWidgetItem(exit.width));
    QComboBox* kind = make_kind_box(exit.kind);
    connect(kind, &QComboBox::activated, this, [this] { form_edited(); });
    // The table takes ownership of the box and deletes it together with the row.
    exits_table_->setCellWidget(row, 2, kind);
    loading_ = was_loading;
}

void EscapePage::add_exit() {
    // With two rows in the table the new exit is named "Uitgang 3". Its width stays empty for the
    // user to fill in, and the next step puts the current cell there.
    add_exit_row({QStringLiteral("Uitgang ") + QString::number(exits_table_->rowCount() + 1),
                  QString(), ExitKind::enkele_deur});
    exits_table_->setCurrentCell(exits_table_->rowCount() - 1, 1);
    // The row was added under loading_, so its items did not report an edit; this call does.
    form_edited();
}

void EscapePage::remove_exit() {
    if (exits_table_->rowCount() == 0)
        return;
    const int current = exits_table_->currentRow();
    // Without a current row the last exit goes. Removing a row does not send itemChanged, hence
    // the call that follows.
    exits_table_->removeRow(current >= 0 ? current : exits_table_->rowCount() - 1);
    form_edited();
}

evacuation::EvacuationForm EscapePage::form_shown() const {
    evacuation::EvacuationForm form;
    form.method = static_cast<EvacuationMethod>(method_box_->currentData().toInt());
    // Follows the order in which make_form() appended the fields, which is also the order
    // show_form() writes them in.
    for (const QLineEdit* field : number_fields_)
        form.numbers.append(field->text());
    form.largest_exit_unavailable = largest_exit_box_->isChecked();
    for (int row = 0; row < exits_table_->rowCount(); ++row) {
        // item() is null for a cell that never got an item; such a cell counts as empty text, and
        // a row without a kind box as a single door.
        const QTableWidgetItem* name = exits_table_->item(row, 0);
        const QTableWidgetItem* width = exits_table_->item(row, 1);
        const auto* kind = qobject_cast<const QComboBox*>(exits_table_->cellWidget(row, 2));
        form.exits.push_back(
            {name ? name->text() : QString(), width ? width->text() : QString(),
             kind ? static_cast<ExitKind>(kind->currentData().toInt()) : ExitKind::enkele_deur});
    }
    return form;
}

void EscapePage::form_edited() {
    if (loading_)
        return;
    // Reads the whole form again for any edit, however small, with the stored data passed along.
    const evacuation::FormReading reading = evacuation::read_form(
        form_shown(), project_.evacuation.data(), project_.state.decimal_separator);
    problems_ = reading.problems;
    form_readable_ = reading.readable;
    // An edit that leads to the same data does not mark the project as modified. Storing does not
    // wait for a readable form: data with problems is kept too, and form_readable_ just holds back
    // the calculation.
    if (reading.data != project_.evacuation.data()) {
        project_.evacuation.set(reading.data);
        project_.state.project_modified = true;
    }
    // Comes after the storing, because both calls look at the stored data: the first edit of an
    // empty project must already count as data here.
    show_problems();
    refresh_results();
}

void EscapePage::show_problems() {
    // The invitation to fill in the form appears only when there is neither data nor a problem.
    // The first two cases also clear the style sheet, or the red of an earlier list of problems
    // would remain.
    if (!project_.evacuation.has_data() && problems_.isEmpty()) {
        problems_label_->setText(QStringLiteral(
            "Dit project heeft nog geen ontvluchtingsgegevens. Vul het formulier in om de "
            "benodigde vluchttijd (RSET) per variant te berekenen."));
        problems_label_->setStyleSheet({});
    } else if (problems_.isEmpty()) {
        problems_label_->setText(QStringLiteral("De ontvluchtingsgegevens zijn bruikbaar."));
        problems_label_->setStyleSheet({});
    } else {
        // The first dash is written here and join() adds the others: problems A and B become "- A"
        // and "- B" on lines of their own.
        problems_label_->setText(QStringLiteral("Nog niet bruikbaar voor de berekening:\n") +
                                 QStringLiteral("- ") + problems_.join(QStringLiteral("\n- ")));
        problems_label_->setStyleSheet(QStringLiteral("color: #b00000"));
    }
}

void EscapePage::refresh_results() {
    std::optional<evacuation::EscapeInputs> inputs;
    // Without a readable form or without data inputs stays empty, so that no results are worked
    // out from a form that could not be read. escape_rows() is called all the same and decides
    // what the table shows then; the timeline gets no bars.
    if (form_readable_ && project_.evacuation.has_data())
        inputs = evacuation::check_evacuation(*project_.evacuation.data()).inputs;
    std::vector<QStringList> texts;
    const std::vector<EscapeRow> rows = escape_rows(project_, belonging_, inputs);
    for (const EscapeRow& row : rows)
        texts.push_back(escape_row_texts(row, inputs, project_.state.decimal_separator));
    results_model_->set_rows(std::move(texts));
    // The bars are kept in a member, so timeline_picture() hands out the same ones that were last
    // drawn on the page.
    bars_ = inputs ? escape_timeline(rows, *inputs) : std::vector<TimelineBar>{};
    draw_escape_timeline(*timeline_, bars_, project_.state.decimal_separator);
}

// Combines the bars of the last refresh with the size the timeline has now, so the picture follows
// the shape seen on the screen.
TimelinePicture EscapePage::timeline_picture() const {
    return {bars_, timeline_->size(), project_.state.decimal_separator};
}

} // namespace quarvelix
