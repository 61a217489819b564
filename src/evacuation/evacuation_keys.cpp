/*
 * Ties each numeric key to its label, unit, limits and two functions that read and write its
 * field, so other code can loop over the numbers without knowing the fields. Those functions are
 * template instances made from a member pointer, which makes plain and optional fields look alike
 * to a caller. Writing does not test limits; value_problem does that separately, so stored data
 * may lie outside them. Beside the table stand the translations between enum values and their
 * Dutch texts, and the number format that files and messages share.
 */
#include "evacuation/evacuation_keys.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <type_traits>
#include <utility>

namespace quarvelix::evacuation {

namespace {

// Required values are optional in the data; the others always hold a value.
template <auto Member> std::optional<double> value_of(const EvacuationData& data) {
    // The decayed type decides at compile time: a plain double is returned as it is, an optional
    // is widened to double or gives nullopt when empty.
    const auto& value = data.*Member;
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, double>)
        return value;
    else if (value)
        return static_cast<double>(*value);
    else
        return std::nullopt;
}

// Clamping comes before the cast, because converting a double that an int cannot hold is undefined
// behaviour. So 2.5 is stored as 3 and 1e12 as 2147483647. NaN or infinity becomes 0, which lies
// below the minimum of 1 person and is thus still reported by value_problem.
template <auto Member> void set_value_of(EvacuationData& data, double value) {
    auto& member = data.*Member;
    // A whole key takes the nearest whole number that an int holds.
    if constexpr (std::is_same_v<std::decay_t<decltype(member)>, std::optional<int>>)
        member = std::isfinite(value)
                     ? static_cast<int>(std::clamp(std::round(value), -2147483648.0, 2147483647.0))
                     : 0;
    else
        member = value;
}

// Both functions come from the same member, so a key cannot read one field and write another.
// Without a maximum the value has no upper limit.
template <auto Member>
NumberKey number_key(const char* key, const char* label, const char* unit, double minimum,
                     std::optional<double> maximum = std::nullopt, bool whole = false) {
    return {QString::fromUtf8(key),
            QString::fromUtf8(label),
            QString::fromUtf8(unit),
            minimum,
            maximum,
            whole,
            &value_of<Member>,
            &set_value_of<Member>};
}

// Both directions search these pairs, so a kind is read back from exactly the text it is written
// as. A new kind needs a pair here and a larger array size; without a pair kind_text gives an
// empty text.
constexpr std::array<std::pair<ExitKind, const char*>, 4> kind_names{{
    {ExitKind::enkele_deur, "enkele deur"},
    {ExitKind::dubbele_deur, "dubbele deur"},
    {ExitKind::trap, "trap"},
    {ExitKind::doorgang, "doorgang"},
}};

QString with_unit(double value, const QString& unit) {
    const QString number = number_text(value, QLatin1Char(','));
    return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

} // namespace

// Built at the first call and shared from then on, which is why find_number_key can hand out
// pointers into it. The order carries meaning: the form matches its texts by index, and the file
// section is written in this order.
const std::vector<NumberKey>& number_keys() {
    static const std::vector<NumberKey> keys{
        number_key<&EvacuationData::occupants>("personen", "Het aantal personen", "", 1, 100000,
                                               true),
        number_key<&EvacuationData::alarm_delay_s>("alarmering_s", "De alarmeringstijd", "s", 0),
        number_key<&EvacuationData::pre_movement_p1_s>(
            "reactie_p1_s", "De reactietijd van de snelste 1 % (p1)", "s", 0),
        number_key<&EvacuationData::pre_movement_p99_s>(
            "reactie_p99_s", "De reactietijd van de traagste 1 % (p99)", "s", 0),
        number_key<&EvacuationData::walking_speed_m_s>("loopsnelheid_m_s", "De loopsnelheid", "m/s",
                                                       0.1, 3.0),
        number_key<&EvacuationData::distance_short_m>("afstand_kort_m", "De kortste loopafstand",
                                                      "m", 0),
        number_key<&EvacuationData::distance_long_m>("afstand_lang_m", "De langste loopafstand",
                                                     "m", 0),
        number_key<&EvacuationData::margin_s>("marge_s", "De vereiste marge", "s", 0),
    };
    return keys;
}

const NumberKey* find_number_key(const QString& key) {
    for (const NumberKey& number : number_keys())
        if (number.key == key)
            return &number;
    return nullptr;
}

// NaN and infinity fail the first test. A walking speed of 3 passes, while 3.01 gives "De
// loopsnelheid moet van 0,1 tot en met 3 m/s zijn (nu: 3,01 m/s)".
std::optional<QString> value_problem(const NumberKey& key, double value) {
    const bool within = std::isfinite(value) && value >= key.minimum &&
                        (!key.maximum || value <= *key.maximum) &&
                        (!key.whole || value == std::floor(value));
    if (within)
        return std::nullopt;
    const QString now = QStringLiteral(" (nu: ") + with_unit(value, key.unit) + QLatin1Char(')');
    // Tested first, so that 0 and 2.5 persons get the same sentence, which names both the limits
    // and the need for a whole number.
    if (key.whole)
        return key.label + QStringLiteral(" moet een geheel getal van ") +
               number_text(key.minimum, QLatin1Char(',')) + QStringLiteral(" tot en met ") +
               number_text(key.maximum.value_or(key.minimum), QLatin1Char(',')) +
               QStringLiteral(" zijn") + now;
    if (!key.maximum && key.minimum == 0)
        return key.label + QStringLiteral(" mag niet negatief zijn") + now;
    return key.label + QStringLiteral(" moet van ") + number_text(key.minimum, QLatin1Char(',')) +
           QStringLiteral(" tot en met ") + with_unit(key.maximum.value_or(key.minimum), key.unit) +
           QStringLiteral(" zijn") + now;
}

// Written as what is allowed, so NaN, which fails every comparison, is reported too. A width of
// 100 passes, 0 does not.
std::optional<QString> width_problem(double clear_width_m) {
    if (clear_width_m > 0 && clear_width_m <= 100)
        return std::nullopt;
    return QStringLiteral("de vrije breedte moet groter dan 0 en ten hoogste 100 m zijn (nu: ") +
           with_unit(clear_width_m, QStringLiteral("m")) + QLatin1Char(')');
}

QString method_text(EvacuationMethod method) {
    return method == EvacuationMethod::hydraulisch ? QStringLiteral("hydraulisch")
                                                   : QStringLiteral("capaciteit");
}

// The match is exact, case and blanks included; a caller trims the text beforehand.
std::optional<EvacuationMethod> method_from_text(const QString& text) {
    if (text == QStringLiteral("capaciteit"))
        return EvacuationMethod::capaciteit;
    if (text == QStringLiteral("hydraulisch"))
        return EvacuationMethod::hydraulisch;
    return std::nullopt;
}

QString kind_text(ExitKind kind) {
    for (const auto& [known, name] : kind_names)
        if (known == kind)
            return QString::fromUtf8(name);
    return {};
}

std::optional<ExitKind> kind_from_text(const QString& text) {
    for (const auto& [kind, name] : kind_names)
        if (text == QString::fromUtf8(name))
            return kind;
    return std::nullopt;
}

QString number_text(double value, QChar separator) {
    // These have no digits to write, so Qt supplies the text, such as "inf" or "nan".
    if (!std::isfinite(value))
        return QString::number(value);
    // Fixed, never an exponent: 100000 persons stay "100000".
    std::array<char, 400> buffer{};
    // Without a precision, to_chars writes the fewest digits that read back as the same double:
    // 0.1 stays "0.1". The buffer holds the longest results, about 310 characters for the largest
    // doubles and some 330 for the smallest.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::fixed);
    // to_chars adds no terminating zero, so the length comes from the end pointer.
    QString text = QString::fromLatin1(buffer.data(), written.ptr - buffer.data());
    if (separator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

} // namespace quarvelix::evacuation
