/*
 * Translates evacuation data into the texts of a form and back. The number texts pair up with
 * number_keys() by position, so both directions depend on the order of that table. Reading does
 * not stop at a text it cannot use: it notes a problem, falls back on the previous value where
 * there is one, and goes on. The result then passes through check_evacuation, so a reading can
 * hold data and problems at once.
 */
#include "evacuation/evacuation_form.hpp"

#include "evacuation/evacuation_checks.hpp"
#include "evacuation/evacuation_keys.hpp"
#include "input/numbers.hpp"

#include <algorithm>

namespace quarvelix::evacuation {

namespace {

QString number_field(double value, QChar separator) {
    return number_text(value, separator);
}

// A number typed with either separator; nullopt for any other text.
std::optional<double> typed_number(const QString& text, QChar separator) {
    // The given separator is tried first, and the other one just when that fails.
    double value = 0;
    if (try_strict_to_double(text, separator, value))
        return value;
    const QChar other = separator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    if (try_strict_to_double(text, other, value))
        return value;
    return std::nullopt;
}

QString not_a_number(const QString& what, const QString& text) {
    return what + QStringLiteral(" is geen getal (nu: '") + text.trimmed() + QStringLiteral("')");
}

// Blanks count as not filled in, but a chosen method, the ticked box or a single exit row, even
// one without text, makes the form count as filled. It then yields data, with problems for the
// required values that are missing.
bool form_is_empty(const EvacuationForm& form) {
    return form.method == EvacuationMethod::capaciteit && !form.largest_exit_unavailable &&
           form.exits.empty() &&
           std::all_of(form.numbers.begin(), form.numbers.end(),
                       [](const QString& text) { return text.trimmed().isEmpty(); });
}

// Without a previous value the field keeps its default or stays missing. Typing "abc" for the
// persons then gives two problems: no number, and from check_evacuation a missing value.
void keep_previous(const NumberKey& key, const std::optional<EvacuationData>& previous,
                   EvacuationData& data) {
    if (!previous)
        return;
    if (const std::optional<double> value = key.value(*previous))
        key.set_value(data, *value);
}

void read_numbers(const EvacuationForm& form, const std::optional<EvacuationData>& previous,
                  QChar separator, EvacuationData& data, QStringList& problems) {
    const std::vector<NumberKey>& keys = number_keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const NumberKey& key = keys[i];
        // A form may hold fewer texts than the table has keys, as a default-constructed one does;
        // the rest read as empty.
        const QString text = i < static_cast<std::size_t>(form.numbers.size())
                                 ? form.numbers[static_cast<qsizetype>(i)]
                                 : QString();
        // An emptied field does not fall back on `previous`: clearing it really removes the old
        // value.
        if (text.trimmed().isEmpty())
            continue; // the data's default, or missing where a value is required
        const std::optional<double> value = typed_number(text, separator);
        if (!value) {
            problems.append(not_a_number(key.label, text));
            keep_previous(key, previous, data);
        } else if (key.whole && value_problem(key, *value)) {
            // A whole key would round the number: the user must see it as typed is not used.
            problems.append(*value_problem(key, *value));
            // Rounded, 12,5 persons would become 13 and pass the later checks unnoticed.
            keep_previous(key, previous, data);
        } else {
            // A number outside the limits of a key that is not whole is stored too: a walking
            // speed of 5 counts as read, and check_evacuation reports it.
            key.set_value(data, *value);
        }
    }
}

void read_exits(const EvacuationForm& form, const std::optional<EvacuationData>& previous,
                QChar separator, EvacuationData& data, QStringList& problems) {
    for (std::size_t i = 0; i < form.exits.size(); ++i) {
        const ExitFields& fields = form.exits[i];
        // An empty width field stays 0, which the later width check reports.
        EvacuationExit exit{fields.name.trimmed(), 0, fields.kind};
        if (!fields.width.trimmed().isEmpty()) {
            if (const std::optional<double> width = typed_number(fields.width, separator)) {
                exit.clear_width_m = *width;
            } else {
                const QString called =
                    exit.name.isEmpty()
                        ? QStringLiteral("Uitgang ") + QString::number(i + 1)
                        : QStringLiteral("Uitgang '") + exit.name + QLatin1Char('\'');
                problems.append(
                    not_a_number(called + QStringLiteral(": de vrije breedte"), fields.width));
                // The previous width is found by row position, not by name; a row beyond the
                // previous list keeps 0.
                if (previous && i < previous->exits.size())
                    exit.clear_width_m = previous->exits[i].clear_width_m;
            }
        }
        // A row with a problem is added as well, so the exits keep the positions and numbering of
        // the form's rows.
        data.exits.push_back(exit);
    }
}

} // namespace

EvacuationForm form_from_data(const std::optional<EvacuationData>& data, QChar separator) {
    EvacuationForm form;
    const std::vector<NumberKey>& keys = number_keys();
    if (!data) {
        // One empty text per key, so that an index into the texts means the same key with and
        // without data.
        form.numbers = QStringList(static_cast<qsizetype>(keys.size()), QString());
        return form;
    }
    form.method = data->method;
    for (const NumberKey& key : keys) {
        const std::optional<double> value = key.value(*data);
        // A missing required value becomes an empty text, which read_form turns into a missing
        // value again.
        form.numbers.append(value ? number_field(*value, separator) : QString());
    }
    form.largest_exit_unavailable = data->largest_exit_unavailable;
    for (const EvacuationExit& exit : data->exits)
        form.exits.push_back({exit.name, number_field(exit.clear_width_m, separator), exit.kind});
    return form;
}

// Asks a fresh EvacuationData, so the text shown follows the defaults of the struct itself. An
// index past the table gives an empty text.
QString default_text(std::size_t number_index, QChar separator) {
    const std::vector<NumberKey>& keys = number_keys();
    if (number_index >= keys.size())
        return {};
    const std::optional<double> value = keys[number_index].value(EvacuationData{});
    return value ? number_field(*value, separator) : QString();
}

FormReading read_form(const EvacuationForm& form, const std::optional<EvacuationData>& previous,
                      QChar separator) {
    FormReading reading;
    // Returns no data, no problems and readable = true: a project without evacuation data is not
    // an error.
    if (form_is_empty(form))
        return reading;
    EvacuationData data;
    data.method = form.method;
    data.largest_exit_unavailable = form.largest_exit_unavailable;
    read_numbers(form, previous, separator, data, reading.problems);
    read_exits(form, previous, separator, data, reading.problems);
    // Must come before the checks add their problems: a missing or too large value was still read
    // as typed, and would otherwise make the form count as unreadable.
    reading.readable = reading.problems.isEmpty();
    reading.problems.append(check_evacuation(data).problems);
    reading.data = std::move(data);
    return reading;
}

} // namespace quarvelix::evacuation
