#pragma once

#include "editing/fire_type.hpp"
#include "input/messages.hpp"

#include <QDialog>
#include <array>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quarvelix {

// The fire type assistant. Created once: its answers stay from one use to the next unless
// the variant's texts set them.
class FireTypeAssistant : public QDialog {
    Q_OBJECT
public:
    // The storage height is read and written with `separator`.
    FireTypeAssistant(Messages& messages, QChar separator, QWidget* parent = nullptr);

    // Opens on values.pick_value and values.pick_value2 (rows 20 and 21 of the variant). On
    // OK both are updated and the four values for rows 20 to 23 are returned; otherwise
    // nothing is and the values stay as they were.
    std::optional<FireTypeResult> choose(PickValues& values);

    QComboBox* typebox() const { return typebox_; }
    QLineEdit* stapelhoogte_edit() const { return stapelhoogte_edit_; }
    QComboBox* productiebox() const { return productiebox_; }
    QRadioButton* goods_button(int n) const { return goods_[static_cast<std::size_t>(n - 1)]; }
    QRadioButton* packaging_button(int n) const {
        return packaging_[static_cast<std::size_t>(n - 1)];
    }
    QGroupBox* goods_panel() const { return goods_panel_; }
    QGroupBox* packaging_panel() const { return packaging_panel_; }
    QLabel* foam_label() const { return foam_label_; }
    QPushButton* ok_button() const { return ok_button_; }
    QPushButton* cancel_button() const { return cancel_button_; }

    // OK: accepts, or shows why the storage height is refused and stays open.
    void accept_choice();

private:
    QGroupBox* make_panel(const QString& title, const std::array<StorageClass, 4>& classes,
                          std::array<QRadioButton*, 4>& buttons);
    void velden_zichtbaar();
    FireTypeFields fields() const;
    void set_fields(const FireTypeFields& fields);

    Messages& messages_;
    QChar separator_;
    QComboBox* typebox_;
    QLabel* height_label_;
    QLineEdit* stapelhoogte_edit_;
    QLabel* production_label_;
    QComboBox* productiebox_;
    std::array<QRadioButton*, 4> goods_{};
    std::array<QRadioButton*, 4> packaging_{};
    QGroupBox* goods_panel_;
    QGroupBox* packaging_panel_;
    QLabel* foam_label_;
    QPushButton* ok_button_;
    QPushButton* cancel_button_;
    std::optional<FireTypeResult> result_;
};

} // namespace quarvelix
