/*
 * Lets the user pick one entry from a list with the mouse, the arrows or by typing its first
 * characters. choose() fills and runs the dialog; the event filter collects printable keys in
 * typed_, and show_typed_entry() selects the row that matches. accept() refuses to close while
 * typed_ matches no entry. A row change from elsewhere empties typed_, and following_typed_ marks
 * the row changes that typing itself causes.
 */
#include "ui/invulhulp.hpp"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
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

    // QDialog::accept is virtual, so this connection and the double click below both run the
    // override, which can refuse.
    connect(ok_button_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);
    connect(keuzelijst_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // Typing goes to the list's own search, which would land anywhere; it is ours instead.
    keuzelijst_->installEventFilter(this);
    // An entry chosen with the mouse or the arrows is a choice; what was typed no longer counts.
    connect(keuzelijst_, &QListWidget::currentRowChanged, this, [this] {
        if (!following_typed_)
            typed_.clear();
    });
}

// Returning true keeps a key from the list. Arrows, Enter and a Backspace with nothing typed pass
// through; a space is printable and joins the typed text.
bool PickListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == keuzelijst_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Backspace && !typed_.isEmpty()) {
            typed_.chop(1);
            show_typed_entry();
            return true;
        }
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isPrint()) {
            type_text(text);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PickListDialog::type_text(const QString& text) {
    typed_ += text;
    show_typed_entry();
}

void PickListDialog::show_typed_entry() {
    // Puts the prompt back, since accept() may have replaced it with a refusal.
    prompt_label_->setText(list_.prompt);
    if (typed_.isEmpty())
        return;
    const int entry = typed_entry(list_, typed_);
    // setCurrentRow() reports the new row at once. Without this flag the handler would clear
    // typed_, and typing "a" and then "b" would search for "b" instead of "ab".
    following_typed_ = true;
    if (entry >= 0)
        keuzelijst_->setCurrentRow(entry);
    else
        keuzelijst_->clearSelection();
    following_typed_ = false;
}

void PickListDialog::accept() {
    if (!typed_.isEmpty() && typed_entry(list_, typed_) < 0) {
        prompt_label_->setText(not_on_list_message(list_, typed_));
        // The next key starts a new text instead of extending the refused one.
        typed_.clear();
        return;
    }
    QDialog::accept();
}

bool PickListDialog::choose(PickKind kind, const StringGrid& source, QPoint top_left,
                            PickValues& values, const QString& typed) {
    // Refilled on every use: nothing survives from the previous list.
    list_ = pick_list_for(kind, source);
    typed_.clear();
    prompt_label_->setText(list_.prompt);
    keuzelijst_->clear();
    keuzelijst_->addItems(list_.entries);
    const int start = starting_entry(list_, values.pick_value);
    if (start >= 0)
        keuzelijst_->setCurrentRow(start);
    // Must follow the starting row: setting that row counts as a choice and would clear a text
    // typed before it.
    if (!typed.isEmpty())
        type_text(typed);
    move(top_left);
    keuzelijst_->setFocus();
    const bool confirmed = exec() == QDialog::Accepted;
    // The selection is read, not the current row: when a typed text matches nothing, only the
    // selection is cleared and the current row can still point at an old entry.
    const QList<QListWidgetItem*> selected = keuzelijst_->selectedItems();
    values.pick_value = confirmed && !selected.isEmpty() ? selected.first()->text() : QString();
    return confirmed;
}

} // namespace quarvelix
