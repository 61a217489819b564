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
    bool choose(int kind, const StringGrid& source, QPoint top_left, PickValues& values);

    QLabel* prompt_label() const { return prompt_label_; }
    QListWidget* keuzelijst() const { return keuzelijst_; }
    QPushButton* ok_button() const { return ok_button_; }
    QPushButton* cancel_button() const { return cancel_button_; }

private:
    QLabel* prompt_label_;
    QListWidget* keuzelijst_;
    QPushButton* ok_button_;
    QPushButton* cancel_button_;
};

} // namespace quarvelix
