/*
 * Writes evacuation data as key=value lines and reads such lines back one at a time. Both
 * directions use the same key table and enum texts, so they agree on the names. SectionReader
 * builds up its data over successive calls of read and remembers which keys it has met; the result
 * of a call is the problem with that line, or nullopt. A problem does not always mean the line was
 * dropped: a readable number outside its limits is stored as well as reported.
 */
#include "evacuation/evacuation_section.hpp"

#include "evacuation/evacuation_keys.hpp"
#include "input/numbers.hpp"

namespace quarvelix::evacuation {

namespace {

QString line_of(const QString& key, const QString& value) {
    return key + QLatin1Char('=') + value;
}

QString yes_no(bool yes) {
    return yes ? QStringLiteral("ja") : QStringLiteral("nee");
}

QString quoted(const QString& text) {
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

std::optional<double> number_with_point(const QString& text) {
    double value = 0;
    if (!try_strict_to_double(text, QLatin1Char('.'), value))
        return std::nullopt;
    return value;
}

QString not_a_number(const QString& text) {
    return quoted(text) + QStringLiteral(" is geen getal (schrijf getallen met een punt)");
}

} // namespace

// The method comes first, then the numbers in table order, then a line per exit, such as
// "uitgang=Hal;1.2;dubbele deur". The line for the largest exit hangs on the key marge_s: if that
// key were renamed in the table alone, the line would no longer be written.
QStringList section_lines(const EvacuationData& data) {
    QStringList lines{line_of(method_key, method_text(data.method))};
    for (const NumberKey& key : number_keys()) {
        // The yes/no key stands between the distances and the margin.
        if (key.key == QStringLiteral("marge_s"))
            lines.append(line_of(largest_exit_key, yes_no(data.largest_exit_unavailable)));
        // A missing required value gets no line, so it is missing again after reading.
        if (const std::optional<double> value = key.value(data))
            lines.append(line_of(key.key, number_text(*value)));
    }
    for (const EvacuationExit& exit : data.exits)
        lines.append(line_of(exit_key, exit.name + QLatin1Char(';') +
                                           number_text(exit.clear_width_m) + QLatin1Char(';') +
                                           kind_text(exit.kind)));
    return lines;
}

std::optional<QString> SectionReader::read(const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The first '=' splits the line, so an exit's name may hold one: "uitgang=Hal=A;1.2;trap" has
    // the value "Hal=A;1.2;trap".
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    if (equals < 0)
        return quoted(trimmed) + QStringLiteral(" is geen regel sleutel=waarde");
    const QString key = trimmed.left(equals).trimmed();
    const QString value = trimmed.mid(equals + 1).trimmed();
    // Handled before the test for repeated keys, because each exit has a line of its own under the
    // same key.
    if (key == exit_key)
        return read_exit(value);
    // The first line with a key wins; a later one changes nothing.
    if (keys_seen_.contains(key))
        return QStringLiteral("De sleutel ") + quoted(key) +
               QStringLiteral(" staat er al eerder; deze regel telt niet mee");
    // An unknown key is not remembered, so a second line with it is again called unknown, not
    // repeated.
    const std::optional<QString> problem = read_value(key, value);
    // A known key counts as given, also with a value it could not use.
    if (find_number_key(key) || key == method_key || key == largest_exit_key)
        keys_seen_.insert(key);
    return problem;
}

std::optional<QString> SectionReader::read_value(const QString& key, const QString& value) {
    if (key == method_key) {
        const std::optional<EvacuationMethod> method = method_from_text(value);
        if (!method)
            return QStringLiteral("Onbekende methode ") + quoted(value) +
                   QStringLiteral(" (capaciteit of hydraulisch)");
        data_.method = *method;
        return std::nullopt;
    }
    if (key == largest_exit_key) {
        // Any other text leaves the field as it was.
        if (value != QStringLiteral("ja") && value != QStringLiteral("nee"))
            return quoted(value) + QStringLiteral(" bij ") + key +
                   QStringLiteral(" moet ja of nee zijn");
        data_.largest_exit_unavailable = value == QStringLiteral("ja");
        return std::nullopt;
    }
    const NumberKey* number = find_number_key(key);
    if (!number)
        return QStringLiteral("Onbekende sleutel ") + quoted(key);
    // A whole key is read as an integer from the start, so set_value has nothing to round.
    std::int32_t whole = 0;
    const std::optional<double> read =
        number->whole
            ? (try_strict_to_int(value, whole) ? std::optional<double>(whole) : std::nullopt)
            : number_with_point(value);
    if (!read)
        return number->whole ? quoted(value) + QStringLiteral(" is geen geheel getal")
                             : not_a_number(value);
    // Stored before its limits are tested: "loopsnelheid_m_s=5" gives a problem, yet the data
    // holds 5, and check_evacuation will report it again.
    number->set_value(data_, *read);
    return value_problem(*number, *read);
}

std::optional<QString> SectionReader::read_exit(const QString& value) {
    // From the right: a name may hold a ';' of its own.
    const qsizetype kind_at = value.lastIndexOf(QLatin1Char(';'));
    // In "Hal;oost;1.2;trap" the last ';' is at 12 and the one before at 8, which leaves the name
    // "Hal;oost" and a width of 12 - 8 - 1 = 3 characters. The test for > 0 matters because Qt
    // takes a start position of -1 as the last character, so a lone ';' at the front would be
    // found twice.
    const qsizetype width_at = kind_at > 0 ? value.lastIndexOf(QLatin1Char(';'), kind_at - 1) : -1;
    if (width_at < 0)
        return QStringLiteral("De uitgang ") + quoted(value) +
               QStringLiteral(" moet als naam;breedte;soort zijn geschreven");
    EvacuationExit exit;
    exit.name = value.left(width_at).trimmed();
    const QString width = value.mid(width_at + 1, kind_at - width_at - 1).trimmed();
    const QString kind = value.mid(kind_at + 1).trimmed();
    const std::optional<double> clear_width = number_with_point(width);
    // A width that is no number, or an unknown kind below, drops the whole exit: nothing has been
    // added to the data yet.
    if (!clear_width)
        return QStringLiteral("Uitgang ") + quoted(exit.name) + QStringLiteral(": ") +
               not_a_number(width);
    const std::optional<ExitKind> known_kind = kind_from_text(kind);
    if (!known_kind)
        return QStringLiteral("Uitgang ") + quoted(exit.name) +
               QStringLiteral(": onbekende soort ") + quoted(kind) +
               QStringLiteral(" (enkele deur, dubbele deur, trap of doorgang)");
    exit.clear_width_m = *clear_width;
    exit.kind = *known_kind;
    // Added before the width is tested, so an exit of 150 m is kept and reported. An empty name
    // passes here; check_exits is what reports it.
    data_.exits.push_back(exit);
    if (const std::optional<QString> problem = width_problem(exit.clear_width_m))
        return QStringLiteral("Uitgang ") + quoted(exit.name) + QStringLiteral(": ") + *problem;
    return std::nullopt;
}

} // namespace quarvelix::evacuation
