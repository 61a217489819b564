#pragma once

#include "editing/pick_list.hpp"

#include <QString>
#include <QStringList>
#include <array>
#include <variant>

namespace quarvelix {

// What OK hands to the grid: rows 20 to 23 of the variant.
struct FireTypeResult {
    QString fire_type;
    QString description;
    int time_constant = 0;
    int power_density = 0;
};

// The six entries of the function box, in order. The box offers only these.
const QStringList& fire_functions();
// The production types, each ending in its subclass "(S1)" to "(S6)".
const QStringList& production_types();

// Goods (G1..G4) and packaging (V1..V4) classes: the button caption and its explanatory lines.
struct StorageClass {
    QString caption;
    QStringList lines;
};
const std::array<StorageClass, 4>& goods_classes();
const std::array<StorageClass, 4>& packaging_classes();
// The definition of foam shown with the storage panels.
QString foam_definition();

// Which fields the function text asks for.
struct FieldVisibility {
    bool production = false;
    bool storage_height = false;
    bool storage_panels = false; // the goods and packaging panels
    bool foam_line = false;
};
FieldVisibility velden_zichtbaar(const QString& function_text);

// The answers in the assistant, kept between uses.
struct FireTypeFields {
    int function = 0;       // index into fire_functions()
    QString storage_height; // as typed
    int production = 0;     // index into production_types()
    int goods = 4;          // 1..4
    int packaging = 4;      // 1..4
};

// Puts the starting values of a variant (rows 20 and 21) into the fields; fields they do not
// speak about keep their state.
void open_fields(FireTypeFields& fields, const PickValues& values);

// OK: the values for the grid, or the message that keeps the assistant open (a storage height
// that is not a number or lies outside its range). The height is read and written with
// `separator`.
std::variant<FireTypeResult, QString> fire_type_ok(const FireTypeFields& fields, QChar separator);

} // namespace quarvelix
