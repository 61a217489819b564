/*
 * Asks for the fire type in a modal dialog and hands the answers back as values for the variant.
 * choose() loads the widgets from the incoming texts, runs the dialog and copies the outcome into
 * the caller's values. accept_choice() decides whether OK may close the dialog and leaves the
 * outcome in result_, where choose() finds it. The chosen function determines which of the other
 * questions are visible. Answers travel between the widgets and the free functions as one
 * FireTypeFields.
 */
#include "ui/invulbrand.hpp"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quarvelix {

FireTypeAssistant::FireTypeAssistant(Messages& messages, QChar separator, QWidget* parent)
    : QDialog(parent), messages_(messages), separator_(separator), typebox_(new QComboBox),
      height_label_(new QLabel(QStringLiteral("Stapelhoogte [m] boven de brandvloer"))),
      stapelhoogte_edit_(new QLineEdit),
      production_label_(new QLabel(QStringLiteral("Productie type"))), productiebox_(new QComboBox),
      foam_label_(new QLabel(foam_definition())), ok_button_(new QPushButton(QStringLiteral("OK"))),
      cancel_button_(new QPushButton(QStringLiteral("Annuleer"))) {
    setObjectName(QStringLiteral("invulbrand"));
    setWindowTitle(QStringLiteral("Brandtype kiezen"));

    // Only the six functions: a typed text would have no time constant or power density.
    typebox_->setObjectName(QStringLiteral("typebox"));
    typebox_->setEditable(false);
    typebox_->setMaxVisibleItems(15);
    typebox_->addItems(fire_functions());
    stapelhoogte_edit_->setObjectName(QStringLiteral("stapelhoogte_edit"));
    stapelhoogte_edit_->setFixedWidth(57);
    productiebox_->setObjectName(QStringLiteral("productiebox"));
    productiebox_->setMaxVisibleItems(20);
    productiebox_->addItems(production_types());
    productiebox_->setCurrentIndex(0);
    foam_label_->setObjectName(QStringLiteral("foam_label"));
    ok_button_->setObjectName(QStringLiteral("ok_button"));
    ok_button_->setDefault(true);
    cancel_button_->setObjectName(QStringLiteral("cancel_button"));
    cancel_button_->setAutoDefault(false);

    // make_panel() fills goods_ and packaging_, so the default buttons below can only be checked
    // after both calls.
    goods_panel_ = make_panel(QStringLiteral("Type goederen"), goods_classes(), goods_);
    packaging_panel_ =
        make_panel(QStringLiteral("Type verpakking"), packaging_classes(), packaging_);
    // Index 3 is button number 4: the arrays count from 0, goods_button() and packaging_button()
    // from 1.
    goods_[3]->setChecked(true);
    packaging_[3]->setChecked(true);

    auto* questions = new QGridLayout;
    questions->addWidget(new QLabel(QStringLiteral("Functie")), 0, 0);
    questions->addWidget(typebox_, 0, 1);
    questions->addWidget(height_label_, 1, 0);
    questions->addWidget(stapelhoogte_edit_, 1, 1, Qt::AlignLeft);
    questions->addWidget(production_label_, 2, 0);
    questions->addWidget(productiebox_, 2, 1);
    questions->setColumnStretch(1, 1);

    auto* panels = new QHBoxLayout;
    panels->addWidget(goods_panel_);
    panels->addWidget(packaging_panel_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_button_);
    buttons->addWidget(cancel_button_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(questions);
    layout->addLayout(panels);
    layout->addWidget(foam_label_);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(778, 527);

    // Connected after the box was filled, so the first entry becoming current did not reach this
    // slot; the direct call at the end sets the initial visibility.
    connect(typebox_, &QComboBox::currentIndexChanged, this, [this] { velden_zichtbaar(); });
    // OK does not go straight to QDialog::accept, because a refused storage height must keep the
    // dialog open.
    connect(ok_button_, &QPushButton::clicked, this, &FireTypeAssistant::accept_choice);
    connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);
    velden_zichtbaar();
}

// Writes the buttons into the caller's array in the order of the classes, so index i belongs to
// class number i + 1. The group box becomes the parent of its four buttons, which makes them
// exclude each other without touching the other panel.
QGroupBox* FireTypeAssistant::make_panel(const QString& title,
                                         const std::array<StorageClass, 4>& classes,
                                         std::array<QRadioButton*, 4>& buttons) {
    auto* panel = new QGroupBox(title);
    auto* grid = new QGridLayout(panel);
    for (std::size_t i = 0; i < classes.size(); ++i) {
        auto* button = new QRadioButton(classes[i].caption);
        button->setObjectName(classes[i].caption);
        buttons[i] = button;
        const int row = static_cast<int>(i);
        grid->addWidget(button, row, 0, Qt::AlignTop);
        grid->addWidget(new QLabel(classes[i].lines.join(QLatin1Char('\n'))), row, 1);
    }
    grid->setColumnStretch(1, 1);
    return panel;
}

// Hiding a field does not empty it: fields() still reads it, and its answer is back when the
// function is chosen again. The namespace in the call is needed, since the bare name would find
// this member.
void FireTypeAssistant::velden_zichtbaar() {
    const FieldVisibility shown = quarvelix::velden_zichtbaar(typebox_->currentText());
    production_label_->setVisible(shown.production);
    productiebox_->setVisible(shown.production);
    height_label_->setVisible(shown.storage_height);
    stapelhoogte_edit_->setVisible(shown.storage_height);
    goods_panel_->setVisible(shown.storage_panels);
    packaging_panel_->setVisible(shown.storage_panels);
    foam_label_->setVisible(shown.foam_line);
}

// The two box values are indexes from 0, the two panel values run from 1 to 4: with the third
// goods button checked, goods becomes 3.
FireTypeFields FireTypeAssistant::fields() const {
    FireTypeFields fields;
    fields.function = typebox_->currentIndex();
    fields.storage_height = stapelhoogte_edit_->text();
    fields.production = productiebox_->currentIndex();
    for (int n = 1; n <= 4; ++n) {
        if (goods_button(n)->isChecked())
            fields.goods = n;
        if (packaging_button(n)->isChecked())
            fields.packaging = n;
    }
    return fields;
}

// goods and packaging must lie between 1 and 4, as the accessors subtract one and index the array
// without a check. Checking one button unchecks the others in its panel.
void FireTypeAssistant::set_fields(const FireTypeFields& fields) {
    typebox_->setCurrentIndex(fields.function);
    stapelhoogte_edit_->setText(fields.storage_height);
    productiebox_->setCurrentIndex(fields.production);
    goods_button(fields.goods)->setChecked(true);
    packaging_button(fields.packaging)->setChecked(true);
}

std::optional<FireTypeResult> FireTypeAssistant::choose(PickValues& values) {
    velden_zichtbaar();
    // Starting from the present widget contents is what lets earlier answers survive where
    // open_fields() sets nothing.
    FireTypeFields state = fields();
    open_fields(state, values);
    set_fields(state);
    velden_zichtbaar();
    ok_button_->setFocus();
    // Emptied before the dialog runs, so an outcome of an earlier use cannot be returned for this
    // one.
    result_.reset();
    if (exec() != QDialog::Accepted || !result_)
        return std::nullopt;
    values.pick_value = result_->fire_type;
    values.pick_value2 = result_->description;
    return result_;
}

void FireTypeAssistant::accept_choice() {
    // The outcome holds either a QString, the reason for refusal, or the FireTypeResult.
    const auto outcome = fire_type_ok(fields(), separator_);
    if (const auto* message = std::get_if<QString>(&outcome)) {
        messages_.show_message(*message);
        stapelhoogte_edit_->setFocus();
        return;
    }
    result_ = std::get<FireTypeResult>(outcome);
    accept();
}

} // namespace quarvelix
