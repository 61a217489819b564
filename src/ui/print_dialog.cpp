/*
 * Lets the user put a report together from check boxes, a list of figure files and a preview.
 * Showing the window fills the list through show_choices; make_report reads the boxes and ticks
 * and passes them to print_report with a callback. waiting_ is true from that call until the
 * callback, and meanwhile blocks a second report and reject. The callback sets written_ before it
 * accepts the dialog, so the path is there once the dialog has closed.
 */
#include "ui/print_dialog.hpp"

#include "reports/figure_files.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quarvelix {

PrintDialog::PrintDialog(Project& project, Messages& messages, const QString& version_code,
                         const SeriesStore* series, PrintHooks hooks, QWidget* parent)
    : QDialog(parent), project_(project), messages_(messages), version_code_(version_code),
      series_(series), hooks_(std::move(hooks)) {
    setWindowTitle(QStringLiteral("Rapport samenstellen"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent does not
    // run before preview_label exists.
    resize(1135, 596);

    // The widgets are made without a parent; adding them to the layouts gives them one, and with
    // it an owner.
    choices_panel = new QWidget;
    choices_panel->setFixedWidth(273);
    auto* panel = new QVBoxLayout(choices_panel);
    input_box = new QCheckBox(QStringLiteral("Invoergegevens en resultaten"));
    input_box->setChecked(true);
    per_variant_box = new QCheckBox(QStringLiteral("Uitvoerbladen alle scenario's"));
    per_variant_box->setChecked(true);
    figures_box = new QCheckBox(QStringLiteral("Figuurbladen toevoegen"));
    figures_box->setChecked(true);
    select_all_button = new QPushButton(QStringLiteral("Alles (de)selecteren"));
    current_only_box = new QCheckBox(QStringLiteral("Alleen actuele figuren"));
    current_only_box->setLayoutDirection(Qt::RightToLeft); // the text left of the box
    current_only_box->setChecked(true);
    figure_files_list = new QListWidget;
    figure_files_note = new QLabel;
    figure_files_note->setWordWrap(true);
    ok_button = new QPushButton(QStringLiteral("Ok"));
    ok_button->setDefault(true);
    cancel_button = new QPushButton(QStringLiteral("Annuleer"));
    for (QWidget* widget :
         std::initializer_list<QWidget*>{input_box, per_variant_box, figures_box, select_all_button,
                                         current_only_box, figure_files_list, figure_files_note})
        panel->addWidget(widget);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_button);
    buttons->addWidget(cancel_button);
    panel->addLayout(buttons);

    preview_label = new QLabel;
    preview_label->setAlignment(Qt::AlignCenter);
    preview_label->setMinimumSize(200, 200);
    show_picture(style()->standardIcon(QStyle::SP_FileIcon).pixmap(128).toImage());

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(choices_panel);
    layout->addWidget(preview_label, 1);

    // Connected after the boxes got their defaults, so no slot runs during construction; the first
    // list is made by showEvent.
    connect(figures_box, &QCheckBox::toggled, this, &PrintDialog::on_figures_toggled);
    connect(current_only_box, &QCheckBox::toggled, this, &PrintDialog::list_figure_files);
    connect(select_all_button, &QPushButton::clicked, this, &PrintDialog::toggle_all_figures);
    connect(figure_files_list, &QListWidget::itemClicked, this, &PrintDialog::preview_figure);
    connect(ok_button, &QPushButton::clicked, this, &PrintDialog::make_report);
    connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
}

void PrintDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    show_choices();
}

void PrintDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    show_picture(picture_);
}

// Keeps the image at full size and scales a copy for the label, so repeated resizing does not
// degrade it. A 1000 by 500 image in a 400 by 400 label is drawn at 400 by 200.
void PrintDialog::show_picture(const QImage& image) {
    picture_ = image;
    if (picture_.isNull() || preview_label->width() <= 0 || preview_label->height() <= 0)
        return;
    preview_label->setPixmap(QPixmap::fromImage(
        picture_.scaled(preview_label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void PrintDialog::show_choices() {
    list_figure_files();
    on_figures_toggled();
    // The panel may still be hidden by the show_panel hook that make_report installs.
    choices_panel->show();
}

void PrintDialog::on_figures_toggled() {
    const bool shown = figures_box->isChecked();
    current_only_box->setVisible(shown);
    figure_files_list->setVisible(shown);
    figure_files_note->setVisible(shown && !figure_files_note->text().isEmpty());
    select_all_button->setVisible(shown);
}

// Rebuilds the list from scratch, so earlier ticks are lost, also when the box for current figures
// is toggled. List and note are asked with the same path and filter and so describe the same
// selection.
void PrintDialog::list_figure_files() {
    figure_files_list->clear();
    for (const QString& name :
         figure_list(project_.state.project_path, current_only_box->isChecked())) {
        auto* item = new QListWidgetItem(name, figure_files_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    figure_files_note->setText(
        empty_figure_list_note(project_.state.project_path, current_only_box->isChecked()));
    figure_files_note->setVisible(figures_box->isChecked() && !figure_files_note->text().isEmpty());
}

void PrintDialog::toggle_all_figures() {
    std::vector<bool> checked;
    for (int i = 0; i < figure_files_list->count(); ++i)
        checked.push_back(figure_files_list->item(i)->checkState() == Qt::Checked);
    // toggle_all works on the tick states in list order and leaves the new ones in checked. When
    // it returns false the list keeps its ticks and only the message appears.
    if (!toggle_all(checked)) {
        messages_.show_message(QStringLiteral("Geen grafiekbestanden geselecteerd"));
        return;
    }
    for (int i = 0; i < figure_files_list->count(); ++i)
        figure_files_list->item(i)->setCheckState(
            checked[static_cast<std::size_t>(i)] ? Qt::Checked : Qt::Unchecked);
}

void PrintDialog::preview_figure(QListWidgetItem* item) {
    if (item == nullptr)
        return;
    // Folder and name are joined as they are, so figure_folder has to end in a separator. When
    // click gives no image, the picture already shown stays.
    if (const std::optional<QImage> image =
            preview_.click(figure_folder(project_.state.project_path) + item->text()))
        show_picture(*image);
}

ReportOptions PrintDialog::options() const {
    // Filled by position: all three are booleans, so a changed order would still compile but
    // switch the wrong parts.
    return {input_box->isChecked(), per_variant_box->isChecked(), figures_box->isChecked()};
}

// Returns bare file names in list order. Ticks count even while the list is hidden; whether
// figures are wanted travels separately in options.
QStringList PrintDialog::checked_figures() const {
    QStringList names;
    for (int i = 0; i < figure_files_list->count(); ++i)
        if (figure_files_list->item(i)->checkState() == Qt::Checked)
            names.append(figure_files_list->item(i)->text());
    return names;
}

void PrintDialog::make_report() {
    if (waiting_)
        return;
    // The hook is replaced in a copy, which leaves hooks_ as the caller supplied it.
    PrintHooks hooks = hooks_;
    hooks.show_panel = [this](bool shown) { choices_panel->setVisible(shown); };
    // Set before the call, because a callback that came before print_report returned would
    // otherwise be overruled and leave the dialog waiting.
    waiting_ = true;
    print_report(project_, report_header_of(project_.state, version_code_), options(),
                 checked_figures(), series_, messages_, hooks, [this](const QString& written) {
                     waiting_ = false;
                     written_ = written;
                     accept();
                 });
}

// The cancel button, Escape and the window's close button all end here in Qt, so this one test
// keeps the dialog open, and the callback's this pointer in use, while a report is pending.
void PrintDialog::reject() {
    if (!waiting_)
        QDialog::reject();
}

} // namespace quarvelix
