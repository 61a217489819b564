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

Tprintformule::Tprintformule(Project& project, Messages& messages, const QString& version_code,
                             ChartSurface* chart, PrintHooks hooks, QWidget* parent)
    : QDialog(parent), project_(project), messages_(messages), version_code_(version_code),
      chart_(chart), hooks_(std::move(hooks)) {
    setWindowTitle(QStringLiteral("printformule"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    resize(1135, 596);

    Panel1 = new QWidget;
    Panel1->setFixedWidth(273);
    auto* panel = new QVBoxLayout(Panel1);
    cbInvoer = new QCheckBox(QStringLiteral("Invoergegevens en resultaten"));
    cbInvoer->setChecked(true);
    cbPerScenario = new QCheckBox(QStringLiteral("Uitvoerbladen alle scenario's"));
    cbPerScenario->setChecked(true);
    cbFiguren = new QCheckBox(QStringLiteral("Figuurbladen toevoegen"));
    cbFiguren->setChecked(true);
    btnSelectAll = new QPushButton(QStringLiteral("(un)SelectAll"));
    cbActueel = new QCheckBox(QStringLiteral("Alleen actuele figuren"));
    cbActueel->setLayoutDirection(Qt::RightToLeft); // the text left of the box
    cbActueel->setChecked(true);
    lbFiguren = new QListWidget;
    btOk = new QPushButton(QStringLiteral("Ok"));
    btOk->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"));
    for (QWidget* widget : std::initializer_list<QWidget*>{cbInvoer, cbPerScenario, cbFiguren,
                                                           btnSelectAll, cbActueel, lbFiguren})
        panel->addWidget(widget);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btOk);
    buttons->addWidget(Button2);
    panel->addLayout(buttons);

    Image1 = new QLabel;
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(200, 200);
    show_picture(style()->standardIcon(QStyle::SP_FileIcon).pixmap(128).toImage());

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    layout->addWidget(Image1, 1);

    connect(cbFiguren, &QCheckBox::toggled, this, &Tprintformule::cbFigurenClick);
    connect(cbActueel, &QCheckBox::toggled, this, &Tprintformule::cbActueelClick);
    connect(btnSelectAll, &QPushButton::clicked, this, &Tprintformule::btnSelectAllClick);
    connect(lbFiguren, &QListWidget::itemClicked, this, &Tprintformule::lbFigurenClick);
    connect(btOk, &QPushButton::clicked, this, &Tprintformule::btOkClick);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tprintformule::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void Tprintformule::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    show_picture(picture_);
}

void Tprintformule::show_picture(const QImage& image) {
    picture_ = image;
    if (picture_.isNull() || Image1->width() <= 0 || Image1->height() <= 0)
        return;
    Image1->setPixmap(QPixmap::fromImage(
        picture_.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void Tprintformule::FormActivate() {
    cbActueelClick();
    cbFigurenClick();
    Panel1->show();
}

void Tprintformule::cbFigurenClick() {
    const bool shown = cbFiguren->isChecked();
    cbActueel->setVisible(shown);
    lbFiguren->setVisible(shown);
    btnSelectAll->setVisible(shown);
}

void Tprintformule::cbActueelClick() {
    lbFiguren->clear();
    for (const QString& name : figure_list(project_.state.project_path, cbActueel->isChecked())) {
        auto* item = new QListWidgetItem(name, lbFiguren);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void Tprintformule::btnSelectAllClick() {
    std::vector<bool> checked;
    for (int i = 0; i < lbFiguren->count(); ++i)
        checked.push_back(lbFiguren->item(i)->checkState() == Qt::Checked);
    if (!toggle_all(checked)) {
        messages_.show_message(QStringLiteral("Geen grafiekbestanden geselecteerd"));
        return;
    }
    for (int i = 0; i < lbFiguren->count(); ++i)
        lbFiguren->item(i)->setCheckState(checked[static_cast<std::size_t>(i)] ? Qt::Checked
                                                                               : Qt::Unchecked);
}

void Tprintformule::lbFigurenClick(QListWidgetItem* item) {
    if (item == nullptr)
        return;
    if (const std::optional<QImage> image =
            preview_.click(figure_folder(project_.state.project_path) + item->text()))
        show_picture(*image);
}

ReportOptions Tprintformule::options() const {
    return {cbInvoer->isChecked(), cbPerScenario->isChecked(), cbFiguren->isChecked()};
}

QStringList Tprintformule::checked_figures() const {
    QStringList names;
    for (int i = 0; i < lbFiguren->count(); ++i)
        if (lbFiguren->item(i)->checkState() == Qt::Checked)
            names.append(lbFiguren->item(i)->text());
    return names;
}

void Tprintformule::btOkClick() {
    PrintHooks hooks = hooks_;
    hooks.show_panel = [this](bool shown) { Panel1->setVisible(shown); };
    written_ = print_report(project_, report_header_of(project_.state, version_code_), options(),
                            checked_figures(), chart_, messages_, hooks);
    accept();
}

} // namespace quarvelix
