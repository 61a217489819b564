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

Tinvulbrand::Tinvulbrand(Messages& messages, QWidget* parent)
    : QDialog(parent), messages_(messages), typebox_(new QComboBox),
      height_label_(new QLabel(QStringLiteral("Stapelhoogte [m] boven de brandvloer"))),
      ed_stapelhoogte_(new QLineEdit),
      production_label_(new QLabel(QStringLiteral("Productie type"))), productiebox_(new QComboBox),
      uitleglbl_(new QLabel(foam_definition())), okbtn_(new QPushButton(QStringLiteral("OK"))),
      annuleerbtn_(new QPushButton(QStringLiteral("Annuleer"))) {
    setObjectName(QStringLiteral("invulbrand"));
    setWindowTitle(QStringLiteral("invulbrand"));

    // Only the six functions: a typed text would have no time constant or power density.
    typebox_->setObjectName(QStringLiteral("typebox"));
    typebox_->setEditable(false);
    typebox_->setMaxVisibleItems(15);
    typebox_->addItems(fire_functions());
    ed_stapelhoogte_->setObjectName(QStringLiteral("ed_stapelhoogte"));
    ed_stapelhoogte_->setFixedWidth(57);
    productiebox_->setObjectName(QStringLiteral("productiebox"));
    productiebox_->setMaxVisibleItems(20);
    productiebox_->addItems(production_types());
    productiebox_->setCurrentIndex(0);
    uitleglbl_->setObjectName(QStringLiteral("Uitleglbl"));
    okbtn_->setObjectName(QStringLiteral("OKbtn"));
    okbtn_->setDefault(true);
    annuleerbtn_->setObjectName(QStringLiteral("Annuleerbtn"));
    annuleerbtn_->setAutoDefault(false);

    goods_panel_ = make_panel(QStringLiteral("Type goederen"), goods_classes(), goods_);
    packaging_panel_ =
        make_panel(QStringLiteral("Type verpakking"), packaging_classes(), packaging_);
    goods_[3]->setChecked(true);
    packaging_[3]->setChecked(true);

    auto* questions = new QGridLayout;
    questions->addWidget(new QLabel(QStringLiteral("Functie")), 0, 0);
    questions->addWidget(typebox_, 0, 1);
    questions->addWidget(height_label_, 1, 0);
    questions->addWidget(ed_stapelhoogte_, 1, 1, Qt::AlignLeft);
    questions->addWidget(production_label_, 2, 0);
    questions->addWidget(productiebox_, 2, 1);
    questions->setColumnStretch(1, 1);

    auto* panels = new QHBoxLayout;
    panels->addWidget(goods_panel_);
    panels->addWidget(packaging_panel_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okbtn_);
    buttons->addWidget(annuleerbtn_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(questions);
    layout->addLayout(panels);
    layout->addWidget(uitleglbl_);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(778, 527);

    connect(typebox_, &QComboBox::currentIndexChanged, this, [this] { velden_zichtbaar(); });
    connect(okbtn_, &QPushButton::clicked, this, &Tinvulbrand::OKbtnClick);
    connect(annuleerbtn_, &QPushButton::clicked, this, &QDialog::reject);
    velden_zichtbaar();
}

QGroupBox* Tinvulbrand::make_panel(const QString& title, const std::array<StorageClass, 4>& classes,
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

void Tinvulbrand::velden_zichtbaar() {
    const FieldVisibility shown = quarvelix::velden_zichtbaar(typebox_->currentText());
    production_label_->setVisible(shown.production);
    productiebox_->setVisible(shown.production);
    height_label_->setVisible(shown.storage_height);
    ed_stapelhoogte_->setVisible(shown.storage_height);
    goods_panel_->setVisible(shown.storage_panels);
    packaging_panel_->setVisible(shown.storage_panels);
    uitleglbl_->setVisible(shown.foam_line);
}

FireTypeFields Tinvulbrand::fields() const {
    FireTypeFields fields;
    fields.function = typebox_->currentIndex();
    fields.storage_height = ed_stapelhoogte_->text();
    fields.production = productiebox_->currentIndex();
    for (int n = 1; n <= 4; ++n) {
        if (goods_button(n)->isChecked())
            fields.goods = n;
        if (packaging_button(n)->isChecked())
            fields.packaging = n;
    }
    return fields;
}

void Tinvulbrand::set_fields(const FireTypeFields& fields) {
    typebox_->setCurrentIndex(fields.function);
    ed_stapelhoogte_->setText(fields.storage_height);
    productiebox_->setCurrentIndex(fields.production);
    goods_button(fields.goods)->setChecked(true);
    packaging_button(fields.packaging)->setChecked(true);
}

std::optional<FireTypeResult> Tinvulbrand::choose(PickValues& values) {
    velden_zichtbaar();
    FireTypeFields state = fields();
    open_fields(state, values);
    set_fields(state);
    velden_zichtbaar();
    okbtn_->setFocus();
    result_.reset();
    if (exec() != QDialog::Accepted || !result_)
        return std::nullopt;
    values.pick_value = result_->fire_type;
    values.pick_value2 = result_->description;
    return result_;
}

void Tinvulbrand::OKbtnClick() {
    const auto outcome = fire_type_ok(fields());
    if (const auto* message = std::get_if<QString>(&outcome)) {
        messages_.show_message(*message);
        ed_stapelhoogte_->setFocus();
        return;
    }
    result_ = std::get<FireTypeResult>(outcome);
    accept();
}

} // namespace quarvelix
