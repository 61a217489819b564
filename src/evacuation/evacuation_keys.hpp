#pragma once

// The names under which the evacuation data is stored and varied, and the limits of its
// numbers: the project file's section and the checks read them from one table.

#include "input/evacuation_data.hpp"

#include <QString>
#include <optional>
#include <vector>

namespace quarvelix::evacuation {

inline const QString method_key = QStringLiteral("methode");
inline const QString largest_exit_key = QStringLiteral("grootste_uitgang_vervalt");
inline const QString exit_key = QStringLiteral("uitgang");

// A number of the evacuation data with its key, its Dutch name and its limits (both included).
struct NumberKey {
    QString key;
    QString label; // "De loopsnelheid", the start of a Dutch sentence
    QString unit;  // "s", "m", "m/s", or empty
    double minimum = 0;
    std::optional<double> maximum;
    bool whole = false;
    std::optional<double> (*value)(const EvacuationData&) = nullptr;
    void (*set_value)(EvacuationData&, double) = nullptr;
};

// The numeric keys in the order of the file section.
const std::vector<NumberKey>& number_keys();
const NumberKey* find_number_key(const QString& key);

// The Dutch problem with a value outside the key's limits (or not whole where it must be);
// nullopt when the value may be used.
std::optional<QString> value_problem(const NumberKey& key, double value);

// The problem with an exit's clear width, which must lie above 0 and at most 100 m.
std::optional<QString> width_problem(double clear_width_m);

QString method_text(EvacuationMethod method);
std::optional<EvacuationMethod> method_from_text(const QString& text);
QString kind_text(ExitKind kind);
std::optional<ExitKind> kind_from_text(const QString& text);

// A number as the file section and messages write it: the shortest form that reads back the
// same, with a point or with the given separator.
QString number_text(double value, QChar separator = QLatin1Char('.'));

} // namespace quarvelix::evacuation
