#include "ui/invulhulp.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarvelix {

Tinvulhulp::Tinvulhulp(QWidget* parent)
    : QDialog(parent), label1_(new QLabel(QStringLiteral("Maak een keuze"))),
      keuzelijst_(new QListWidget), okbtn_(new QPushButton(QStringLiteral("Ok"))),
      cancelbtn_(new QPushButton(QStringLiteral("Cancel"))) {
    setObjectName(QStringLiteral("invulhulp"));
    setWindowTitle(QStringLiteral("invulhulp"));
    keuzelijst_->setObjectName(QStringLiteral("keuzelijst"));
    keuzelijst_->setSelectionMode(QAbstractItemView::SingleSelection);
    keuzelijst_->setFixedSize(169, 217);
    okbtn_->setObjectName(QStringLiteral("okbtn"));
    okbtn_->setDefault(true); // Enter in the list confirms
    okbtn_->setAutoDefault(true);
    cancelbtn_->setObjectName(QStringLiteral("cancelbtn"));
    cancelbtn_->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(okbtn_);
    buttons->addWidget(cancelbtn_);
    buttons->addStretch(1);
    auto* layout = new QGridLayout(this);
    layout->addWidget(label1_, 0, 0, 1, 2);
    layout->addWidget(keuzelijst_, 1, 0);
    layout->addLayout(buttons, 1, 1);
    resize(298, 253);

    connect(okbtn_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelbtn_, &QPushButton::clicked, this, &QDialog::reject);
    connect(keuzelijst_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

bool Tinvulhulp::choose(int kind, const StringGrid& source, QPoint top_left, PickValues& values) {
    // Refilled on every use: nothing survives from the previous list.
    const PickList list = lijstvullen(kind, source);
    label1_->setText(list.prompt);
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
