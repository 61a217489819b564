#pragma once

#include "editing/pick_list.hpp"

#include <QDialog>
#include <QPoint>

class QLabel;
class QListWidget;
class QPushButton;

namespace quarvelix {

// The pick list dialog: created once and filled again for every use.
class PickListDialog : public QDialog {
    Q_OBJECT
public:
    explicit PickListDialog(QWidget* parent = nullptr);

    // Fills the list for `kind` from `source`, puts the dialog's top-left corner at
    // `top_left` (screen), starts on values.pick_value and waits for the user. Confirmed:
    // values.pick_value is the chosen entry (empty when none is selected) and the result is
    // true. Otherwise values.pick_value is empty and the result false. Writing the choice
    // into the grid is the caller's.
    // `typed` is what the user typed to open the list: the list goes on with it as the user
    // types, and refuses a text that is not on it.
    bool choose(PickKind kind, const StringGrid& source, QPoint top_left, PickValues& values,
                const QString& typed = {});

    // Typed while the list is open; the list goes to the first entry that starts with it.
    void type_text(const QString& text);
    void accept() override;

    QLabel* prompt_label() const { return prompt_label_; }
    QListWidget* keuzelijst() const { return keuzelijst_; }
    QPushButton* ok_button() const { return ok_button_; }
    QPushButton* cancel_button() const { return cancel_button_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_typed_entry();

    PickList list_;
    QString typed_;
    bool following_typed_ = false;
    QLabel* prompt_label_;
    QListWidget* keuzelijst_;
    QPushButton* ok_button_;
    QPushButton* cancel_button_;
};

} // namespace quarvelix
