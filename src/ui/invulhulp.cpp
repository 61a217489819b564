#include "ui/invulhulp.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarvelix {

PickListDialog::PickListDialog(QWidget* parent)
    : QDialog(parent), prompt_label_(new QLabel(QStringLiteral("Maak een keuze"))),
      keuzelijst_(new QListWidget), ok_button_(new QPushButton(QStringLiteral("Ok"))),
      cancel_button_(new QPushButton(QStringLiteral("Annuleer"))) {
    setObjectName(QStringLiteral("invulhulp"));
    setWindowTitle(QStringLiteral("Kies uit de lijst"));
    keuzelijst_->setObjectName(QStringLiteral("keuzelijst"));
    keuzelijst_->setSelectionMode(QAbstractItemView::SingleSelection);
    keuzelijst_->setFixedSize(169, 217);
    ok_button_->setObjectName(QStringLiteral("ok_button"));
    ok_button_->setDefault(true); // Enter in the list confirms
    ok_button_->setAutoDefault(true);
    cancel_button_->setObjectName(QStringLiteral("cancel_button"));
    cancel_button_->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok_button_);
    buttons->addWidget(cancel_button_);
    buttons->addStretch(1);
    auto* layout = new QGridLayout(this);
    layout->addWidget(prompt_label_, 0, 0, 1, 2);
    layout->addWidget(keuzelijst_, 1, 0);
    layout->addLayout(buttons, 1, 1);
    resize(298, 253);

    connect(ok_button_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);
    connect(keuzelijst_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

bool PickListDialog::choose(int kind, const StringGrid& source, QPoint top_left,
                            PickValues& values) {
    // Refilled on every use: nothing survives from the previous list.
    const PickList list = lijstvullen(kind, source);
    prompt_label_->setText(list.prompt);
    keuzelijst_->clear();
    keuzelijst_->addItems(list.entries);
    const int start = starting_entry(list, values.pick_value);
    if (start >= 0)
        keuzelijst_->setCurrentRow(start);
    move(top_left);
    keuzelijst_->setFocus();
    const bool confirmed = exec() == QDialog::Accepted;
    const QList<QListWidgetItem*> selected = keuzelijst_->selectedItems();
    values.pick_value = confirmed && !selected.isEmpty() ? selected.first()->text() : QString();
    return confirmed;
}

} // namespace quarvelix
