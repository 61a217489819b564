#include "ui/main_window.hpp"

#include "input/catalogue.hpp"
#include "ui/grid_model.hpp"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace quarvelix {

namespace {

QLineEdit* make_readonly_field() {
    auto* field = new QLineEdit;
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus); // skipped by the Tab key
    QPalette grey = field->palette();
    grey.setColor(QPalette::Base, QColor(0xe0, 0xe0, 0xe0));
    field->setPalette(grey);
    return field;
}

} // namespace

TStartform::TStartform(Project& project, QWidget* parent) : QMainWindow(parent), project_(project) {
    setWindowTitle(QStringLiteral("Quarvelix ") + version_code);
    resize(1393, 786);

    rekengrid_model_ = new GridModel(project_.rekengrid, this);
    ruimtegrid_model_ = new GridModel(project_.ruimtegrid, this);

    pages_ = new QTabWidget;
    rekengrid_view_ = make_grid_view(rekengrid_model_, 180);
    rekengrid_view_->horizontalHeader()->setDefaultSectionSize(160);
    rekengrid_view_->verticalHeader()->setDefaultSectionSize(18);
    pages_->addTab(rekengrid_view_, QStringLiteral("Reken tabel    "));
    pages_->addTab(make_room_page(), QStringLiteral("Tussenvloer / aangrenzende ruimten    "));
    pages_->addTab(new QWidget, QStringLiteral("Grafieken    "));

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(make_header_panel());
    layout->addWidget(pages_, 1);
    setCentralWidget(central);

    project_.state.status_changed = [this](const QString& text) {
        edit1_->setText(text);
        edit1_->repaint();
    };
}

TStartform::~TStartform() { project_.state.status_changed = nullptr; }

QWidget* TStartform::make_header_panel() {
    auto* panel = new QWidget;
    panel->setFixedHeight(49);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 2, 4, 2);
    ed_project_ = new QLineEdit(project_.state.project_name);
    ed_omschrijving_ = new QLineEdit(project_.state.description);
    ed_bestand_ = make_readonly_field();
    ed_bestand_->setText(project_.state.project_path);
    edit1_ = make_readonly_field();
    edit1_->setText(project_.state.status);
    layout->addWidget(new QLabel(QStringLiteral("Project")));
    layout->addWidget(ed_project_, 2);
    layout->addWidget(new QLabel(QStringLiteral("Omschrijving")));
    layout->addWidget(ed_omschrijving_, 3);
    layout->addWidget(ed_bestand_, 3);
    layout->addWidget(edit1_, 3);

    connect(ed_project_, &QLineEdit::textEdited, this, [this](const QString& text) {
        project_.state.project_name = text;
        project_.state.project_modified = true;
    });
    connect(ed_omschrijving_, &QLineEdit::textEdited, this, [this](const QString& text) {
        project_.state.description = text;
        project_.state.project_modified = true;
    });
    return panel;
}

QWidget* TStartform::make_room_page() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    ruimtegrid_view_ = make_grid_view(ruimtegrid_model_, 240);
    ruimtegrid_view_->horizontalHeader()->setDefaultSectionSize(120);
    ruimtegrid_view_->verticalHeader()->setDefaultSectionSize(17);
    ruimtegrid_view_->setMinimumHeight(281);
    layout->addWidget(ruimtegrid_view_, 2);

    auto* caption = new QLabel(QStringLiteral("Toelichting schematisering meerdere gevelopeningen"));
    QFont larger = caption->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.2);
    caption->setFont(larger);
    layout->addWidget(caption);
    const QStringList notes = room_page_notes();
    for (int i = 0; i < notes.size(); ++i) {
        auto* label = new QLabel(notes[i]);
        if (notes[i].startsWith(QLatin1Char('(')))
            label->setFont(larger);
        layout->addWidget(label);
    }
    layout->addStretch(1);
    return page;
}

QTableView* TStartform::make_grid_view(GridModel* model, int label_width) {
    auto* view = new QTableView;
    view->setModel(model);
    view->verticalHeader()->setFixedWidth(label_width);
    view->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    return view;
}

void TStartform::reload_grids() {
    rekengrid_model_->reload();
    ruimtegrid_model_->reload();
    ed_project_->setText(project_.state.project_name);
    ed_omschrijving_->setText(project_.state.description);
    ed_bestand_->setText(project_.state.project_path);
    edit1_->setText(project_.state.status);
}

} // namespace quarvelix
