/*
 * Turns the JSON text of a study into a StudyFile and back. parse_study first lets Qt check the
 * syntax, then looks for repeated keys in the raw text, then has read_study walk the objects with
 * a Reader, which works with a Where for each place so that a complaint can name a line. A broken
 * rule throws StudyError, which parse_study turns into a problem text. The functions ending in
 * _json write keys that those starting with read_ accept, so a change to a key needs both.
 * value_count gives the number of values in a range, for the limits applied while reading.
 */
#include "studies/study_file.hpp"

#include "evacuation/evacuation_keys.hpp"
#include "input/numbers.hpp"
#include "input/text_file.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

namespace quarvelix {

namespace {

// "3, 4, 5, ..., 28 of 29".
QString varying_rows_in_words() {
    QStringList rows;
    for (const int row : study_rows())
        rows.append(QString::number(row));
    const QString last = rows.takeLast();
    return rows.join(QStringLiteral(", ")) + QStringLiteral(" of ") + last;
}

// "personen, alarmering_s, ... of marge_s": the evacuation keys a study may vary.
QString number_keys_in_words() {
    QStringList keys;
    for (const evacuation::NumberKey& key : evacuation::number_keys())
        keys.append(key.key);
    const QString last = keys.takeLast();
    return keys.join(QStringLiteral(", ")) + QStringLiteral(" of ") + last;
}

// Carries a finished message from deep inside the readers to parse_study, where it is caught. It
// has no std::exception base, so a catch of that type would miss it.
class StudyError {
public:
    explicit StudyError(QString problem) : problem(std::move(problem)) {}
    QString problem;
};

QString syntax_problem(QJsonParseError::ParseError error) {
    switch (error) {
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("een object is niet afgesloten met }");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("na een sleutel ontbreekt de :");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("een lijst is niet afgesloten met ]");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("tussen twee waarden ontbreekt een komma");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("ongeldige waarde");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("het bestand eindigt midden in een getal");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("ongeldig getal");
    case QJsonParseError::IllegalEscapeSequence:
        return QStringLiteral("ongeldig escapeteken in een tekst");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("ongeldige UTF-8-tekst");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("een tekst is niet afgesloten met \"");
    case QJsonParseError::MissingObject:
        return QStringLiteral("het bestand is geen JSON-object");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("te diep genest");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("het bestand is te groot");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("tekst na het einde van het object");
    case QJsonParseError::NoError:
        break;
    }
    return QStringLiteral("ongeldige JSON");
}

// The first key that appears twice in one object, with its line; QJsonDocument keeps only the
// last of them, so a repeated key would silently override. The text is valid JSON here.
std::optional<std::pair<QByteArray, int>> repeated_key(const QByteArray& json) {
    // One open object or array. Arrays get a level too, so that a closing bracket pops its own
    // level and texts directly in a list are not taken for keys.
    struct Level {
        bool object = false;
        std::set<QByteArray> keys;
    };
    std::vector<Level> levels;
    int line = 1;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '\n') {
            ++line;
        } else if (c == '{' || c == '[') {
            levels.push_back({c == '{', {}});
        } else if (c == '}' || c == ']') {
            if (!levels.empty())
                levels.pop_back();
        } else if (c == '"') {
            const qsizetype start = i + 1;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // text. Afterwards i is on the closing quote, and the outer loop moves past it.
            for (++i; i < json.size() && json[i] != '"'; ++i)
                if (json[i] == '\\')
                    ++i;
            const QByteArray text = json.mid(start, i - start);
            // A look ahead that leaves i in place, so line breaks before the colon are still
            // counted by the outer loop.
            qsizetype next = i + 1;
            while (next < json.size() && (json[next] == ' ' || json[next] == '\t' ||
                                          json[next] == '\r' || json[next] == '\n'))
                ++next;
            const bool is_key = next < json.size() && json[next] == ':';
            // insert reports false for a key already seen in this object; the line returned is
            // that of the repeat. Each level has its own set, so the same key in two objects is no
            // repeat: both x and y may hold "van".
            if (is_key && !levels.empty() && levels.back().object &&
                !levels.back().keys.insert(text).second)
                return std::pair{text, line};
        }
    }
    return std::nullopt;
}

// A place in the file: the key path for the message and a text position for its line. JSON
// values keep no positions, so the line is that of the key's first occurrence after its
// parent's: exact for the files a person writes.
struct Where {
    // Empty for the top of the file; nested places are joined with points, as in
    // zoeken.eis.grootheid.
    QString label;
    // A byte offset into the UTF-8 text, not a count of characters.
    qsizetype pos = 0;
};

// Tests the types and rules of JSON values and reports a breach through fail, so a value that a
// method returns has passed its test. It keeps no reading position of its own: the Where passed
// along says where the reading is.
class Reader {
public:
    // The text is held by reference and must outlive the Reader.
    explicit Reader(const QByteArray& text) : text_(text) {}

    // Does not return, so code after a failed test can count on the value: read_direction
    // dereferences its optional without a further check.
    [[noreturn]] void fail(const Where& where, const QString& problem) const {
        throw StudyError(QStringLiteral("regel %1: ").arg(line_of(where.pos)) + problem);
    }

    int line_of(qsizetype pos) const {
        return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + pos, '\n'));
    }

    Where child(const Where& parent, const QString& key) const {
        // The search starts at the parent, so that looking for "van" from y does not go back to an
        // x written before it. A key that is not found keeps the parent's position, which still
        // gives a line to report.
        const qsizetype found = text_.indexOf(QByteArray("\"") + key.toUtf8() + '"', parent.pos);
        return {parent.label.isEmpty() ? key : parent.label + QLatin1Char('.') + key,
                found < 0 ? parent.pos : found};
    }

    // The i-th element of an array of objects starts at the (i+1)-th '{' after the array.
    Where element(const Where& array, qsizetype index) const {
        // array.pos is at the key of the array, so the first '{' after it opens element 0. This
        // counts on elements without objects inside them, as in meeschalen and invoer. The label
        // counts from 1: index 0 of invoer gives invoer[1].
        qsizetype pos = array.pos;
        for (qsizetype i = 0; i <= index && pos >= 0; ++i)
            pos = text_.indexOf('{', pos + 1);
        return {array.label + QStringLiteral("[%1]").arg(index + 1), pos < 0 ? array.pos : pos};
    }

    void check_keys(const QJsonObject& object, const Where& where,
                    std::initializer_list<const char*> allowed,
                    std::initializer_list<const char*> required) const {
        // Unknown keys are reported before missing ones, so a misspelt key is named itself and not
        // as the absence of the right one.
        for (auto it = object.begin(); it != object.end(); ++it) {
            const bool known = std::any_of(allowed.begin(), allowed.end(),
                                           [&](const char* key) { return it.key() == key; });
            if (!known)
                fail(child(where, it.key()), QStringLiteral("onbekende sleutel \"%1\" in %2")
                                                 .arg(it.key(), place_name(where)));
        }
        for (const char* key : required)
            if (!object.contains(QLatin1String(key)))
                fail(where, QStringLiteral("de sleutel \"%1\" ontbreekt in %2")
                                .arg(QLatin1String(key), place_name(where)));
    }

    QJsonObject object(const QJsonValue& value, const Where& where) const {
        if (!value.isObject())
            fail(where, QStringLiteral("\"%1\" moet een object zijn").arg(where.label));
        return value.toObject();
    }

    QJsonArray array(const QJsonValue& value, const Where& where) const {
        if (!value.isArray())
            fail(where, QStringLiteral("\"%1\" moet een lijst zijn").arg(where.label));
        return value.toArray();
    }

    QString text(const QJsonObject& object, const Where& parent, const char* key) const {
        const Where where = child(parent, QLatin1String(key));
        const QJsonValue value = object.value(QLatin1String(key));
        // A text of blanks counts as empty, but a text that passes is returned as written, with
        // the blanks around it; a caller that compares names trims it.
        if (!value.isString() || value.toString().trimmed().isEmpty())
            fail(where, QStringLiteral("\"%1\" moet een niet-lege tekst zijn").arg(where.label));
        return value.toString();
    }

    double number(const QJsonValue& value, const Where& where) const {
        // A number in quotes is a string and is refused. An absent key gives an undefined value
        // and the same message.
        if (!value.isDouble() || !std::isfinite(value.toDouble()))
            fail(where, QStringLiteral("\"%1\" moet een getal zijn").arg(where.label));
        return value.toDouble();
    }

    double number(const QJsonObject& object, const Where& parent, const char* key) const {
        return number(object.value(QLatin1String(key)), child(parent, QLatin1String(key)));
    }

    std::optional<double> optional_number(const QJsonObject& object, const Where& parent,
                                          const char* key) const {
        // Absent is allowed, but present with another type is not: the value then goes through the
        // same test as a required number.
        if (!object.contains(QLatin1String(key)))
            return std::nullopt;
        return number(object, parent, key);
    }

    double whole_number(const QJsonObject& object, const Where& parent, const char* key,
                        double minimum, double maximum) const {
        const Where where = child(parent, QLatin1String(key));
        const double value = number(object.value(QLatin1String(key)), where);
        if (value != std::floor(value) || value < minimum || value > maximum)
            fail(where, QStringLiteral("\"%1\" moet een geheel getal van %2 tot en met %3 zijn")
                            .arg(where.label)
                            .arg(minimum, 0, 'f', 0)
                            .arg(maximum, 0, 'f', 0));
        return value;
    }

    int study_row(const QJsonObject& object, const Where& parent) const {
        const Where where = child(parent, QStringLiteral("rij"));
        const double value = number(object.value(QStringLiteral("rij")), where);
        // Compared as a double first: a huge number has no int.
        if (value != std::floor(value) || value < study_rows().front() ||
            value > study_rows().back() || !row_may_vary(static_cast<int>(value)))
            fail(where, QStringLiteral("rij %1 mag niet variëren; wel: %2")
                            .arg(value)
                            .arg(varying_rows_in_words()));
        return static_cast<int>(value);
    }

    // "rij": R, "ontvluchting": KEY or "uitgang": NAME, exactly one of them.
    StudyTarget study_target(const QJsonObject& object, const Where& parent) const {
        // Counting the keys present catches none (0) as well as two or three at once, before one
        // of them is read.
        const int named = static_cast<int>(object.contains(QStringLiteral("rij"))) +
                          static_cast<int>(object.contains(QStringLiteral("ontvluchting"))) +
                          static_cast<int>(object.contains(QStringLiteral("uitgang")));
        if (named != 1)
            fail(parent, QStringLiteral("%1 moet precies een van \"rij\", \"ontvluchting\" en "
                                        "\"uitgang\" hebben")
                             .arg(place_name(parent)));
        if (object.contains(QStringLiteral("rij")))
            return StudyTarget::of_row(study_row(object, parent));
        // Trimmed because exits are matched by their trimmed name.
        if (object.contains(QStringLiteral("uitgang")))
            return StudyTarget::of_exit(text(object, parent, "uitgang").trimmed());
        const QString key = text(object, parent, "ontvluchting");
        if (evacuation::find_number_key(key) == nullptr) {
            // These keys are known in the evacuation data but are not numbers, so the message says
            // they cannot vary instead of calling them unknown.
            const bool known = key == evacuation::method_key ||
                               key == evacuation::largest_exit_key || key == evacuation::exit_key;
            fail(child(parent, QStringLiteral("ontvluchting")),
                 (known ? QStringLiteral("\"%1\" is geen getal en kan niet variëren; wel: %2")
                        : QStringLiteral("onbekende ontvluchtingssleutel \"%1\"; wel: %2"))
                     .arg(key, number_keys_in_words()));
        }
        return StudyTarget::of_key(key);
    }

    // The caller builds problem even when holds is true, so the expression for it must be valid in
    // both cases.
    void require(bool holds, const Where& where, const QString& problem) const {
        if (!holds)
            fail(where, problem);
    }

private:
    static QString place_name(const Where& where) {
        return where.label.isEmpty() ? QStringLiteral("het bestand")
                                     : QStringLiteral("\"%1\"").arg(where.label);
    }

    const QByteArray& text_;
};

Requirement read_requirement(const Reader& r, const QJsonObject& parent, const Where& parent_at) {
    const Where where = r.child(parent_at, QStringLiteral("eis"));
    const QJsonObject object = r.object(parent.value(QStringLiteral("eis")), where);
    r.check_keys(object, where, {"grootheid", "minimaal_s", "maximaal_s"}, {"grootheid"});
    Requirement requirement;
    const QString name = r.text(object, where, "grootheid");
    if (const std::optional<StudyQuantity> quantity = quantity_from_key(name))
        requirement.quantity = *quantity;
    else
        r.fail(
            r.child(where, QStringLiteral("grootheid")),
            QStringLiteral("onbekende grootheid \"%1\"; wel: ontdekken, blokkade, aset, sprinkler, "
                           "vlamoverslag, rset of marge")
                .arg(name));
    const bool minimum = object.contains(QStringLiteral("minimaal_s"));
    // The two presences must differ: equal means both limits or neither. After this, minimum alone
    // tells which key to read.
    r.require(minimum != object.contains(QStringLiteral("maximaal_s")), where,
              QStringLiteral("\"%1\" moet precies een van minimaal_s en maximaal_s hebben")
                  .arg(where.label));
    requirement.at_least = minimum;
    const char* limit_key = minimum ? "minimaal_s" : "maximaal_s";
    requirement.limit_s = r.number(object, where, limit_key);
    const QString problem = requirement_problem(requirement);
    r.require(problem.isEmpty(), r.child(where, QLatin1String(limit_key)), problem);
    return requirement;
}

SeriesStudy read_series(const Reader& r, const QJsonObject& object, const Where& where) {
    // Two forms are allowed, a list or a range, so no key can be required yet; the second
    // check_keys below requires the range once waarden turns out to be absent.
    r.check_keys(object, where, {"rij", "ontvluchting", "uitgang", "van", "tot", "stap", "waarden"},
                 {});
    SeriesStudy series;
    series.target = r.study_target(object, where);
    // A series adds variant columns; evacuation data belongs to the whole project.
    r.require(series.target.is_row(), where,
              QStringLiteral("een reeks voegt varianten toe en kan alleen een rij variëren; de "
                             "ontvluchtingsgegevens gelden voor het hele project (gebruik zoeken, "
                             "kaart of onzekerheid)"));
    if (object.contains(QStringLiteral("waarden"))) {
        r.require(
            !object.contains(QStringLiteral("van")) && !object.contains(QStringLiteral("tot")) &&
                !object.contains(QStringLiteral("stap")),
            where,
            QStringLiteral("\"%1\" heeft van/tot/stap of waarden, niet beide").arg(where.label));
        const Where list_at = r.child(where, QStringLiteral("waarden"));
        const QJsonArray list = r.array(object.value(QStringLiteral("waarden")), list_at);
        // An empty list is refused because series_json and series_writes take an empty waarden for
        // the range form.
        r.require(!list.isEmpty() && list.size() <= max_series_values, list_at,
                  QStringLiteral("\"%1\" moet 1 tot en met %2 waarden hebben")
                      .arg(list_at.label)
                      .arg(max_series_values));
        for (const QJsonValue& value : list)
            series.waarden.push_back(r.number(value, list_at));
        return series;
    }
    r.check_keys(object, where, {"rij", "ontvluchting", "uitgang", "van", "tot", "stap"},
                 {"van", "tot", "stap"});
    series.van = r.number(object, where, "van");
    series.tot = r.number(object, where, "tot");
    series.stap = r.number(object, where, "stap");
    r.require(series.van <= series.tot, r.child(where, QStringLiteral("tot")),
              QStringLiteral("\"van\" is groter dan \"tot\" in \"%1\"").arg(where.label));
    // stap must be positive before the count below: value_count answers 0 for a step of 0 or less,
    // which would pass the limit.
    r.require(series.stap > 0, r.child(where, QStringLiteral("stap")),
              QStringLiteral("\"stap\" moet groter dan 0 zijn in \"%1\"").arg(where.label));
    r.require(
        value_count(series.van, series.tot, series.stap) <= max_series_values, where,
        QStringLiteral("\"%1\" geeft meer dan %2 waarden").arg(where.label).arg(max_series_values));
    return series;
}

// "meeschalen": inputs that follow the varied value; none may repeat an input of `taken`.
std::vector<ScaledRow> read_scaled_rows(const Reader& r, const QJsonObject& object,
                                        const Where& where, std::set<StudyTarget> taken) {
    // taken is a copy that grows with each row, so it catches a row that repeats the varied input
    // as well as one that repeats an earlier row.
    std::vector<ScaledRow> rows;
    if (!object.contains(QStringLiteral("meeschalen")))
        return rows;
    const Where list_at = r.child(where, QStringLiteral("meeschalen"));
    const QJsonArray list = r.array(object.value(QStringLiteral("meeschalen")), list_at);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Where at = r.element(list_at, i);
        const QJsonObject scaled = r.object(list.at(i), at);
        r.check_keys(scaled, at, {"rij", "ontvluchting", "uitgang", "factor"}, {"factor"});
        const ScaledRow row{r.study_target(scaled, at), r.number(scaled, at, "factor")};
        // insert gives false when the target is already taken. The message points at "rij" for a
        // row and at the element itself for evacuation data.
        r.require(taken.insert(row.target).second,
                  row.target.is_row() ? r.child(at, QStringLiteral("rij")) : at,
                  QStringLiteral("%1 staat meer dan eens in \"%2\"")
                      .arg(target_name(row.target), where.label));
        rows.push_back(row);
    }
    return rows;
}

SearchDirection read_direction(const Reader& r, const QJsonObject& object, const Where& where) {
    // search_json leaves the key out for kleinste, so this default and that omission must stay the
    // same.
    if (!object.contains(QStringLiteral("richting")))
        return SearchDirection::kleinste;
    const QString key = r.text(object, where, "richting");
    const std::optional<SearchDirection> direction = direction_from_key(key);
    if (!direction)
        r.fail(r.child(where, QStringLiteral("richting")),
               QStringLiteral("onbekende richting \"%1\"; wel: kleinste of grootste").arg(key));
    return *direction;
}

SearchStudy read_search(const Reader& r, const QJsonObject& object, const Where& where) {
    r.check_keys(object, where,
                 {"rij", "ontvluchting", "uitgang", "van", "tot", "nauwkeurigheid", "meeschalen",
                  "richting", "eis"},
                 {"van", "tot", "nauwkeurigheid", "eis"});
    SearchStudy search;
    search.target = r.study_target(object, where);
    search.van = r.number(object, where, "van");
    search.tot = r.number(object, where, "tot");
    search.nauwkeurigheid = r.number(object, where, "nauwkeurigheid");
    r.require(search.van <= search.tot, r.child(where, QStringLiteral("tot")),
              QStringLiteral("\"van\" is groter dan \"tot\" in \"%1\"").arg(where.label));
    r.require(
        search.nauwkeurigheid > 0, r.child(where, QStringLiteral("nauwkeurigheid")),
        QStringLiteral("\"nauwkeurigheid\" moet groter dan 0 zijn in \"%1\"").arg(where.label));
    // nauwkeurigheid serves as the step: 0 to 100 at 0.5 holds 201 values, 200 steps and van
    // itself.
    r.require(value_count(search.van, search.tot, search.nauwkeurigheid) <= max_search_values,
              r.child(where, QStringLiteral("nauwkeurigheid")),
              QStringLiteral("\"nauwkeurigheid\" is te klein: meer dan %1 waarden in \"%2\"")
                  .arg(max_search_values)
                  .arg(where.label));
    // The varied input starts out as taken, so that it cannot scale with itself.
    search.meeschalen = read_scaled_rows(r, object, where, {search.target});
    search.richting = read_direction(r, object, where);
    search.eis = read_requirement(r, object, where);
    return search;
}

UncertainInput read_uncertain_input(const Reader& r, const QJsonObject& object, const Where& at) {
    UncertainInput input;
    input.target = r.study_target(object, at);
    // The distribution is read before the keys are checked, because it decides which are allowed:
    // modus belongs to driehoek alone, gemiddelde and sd to normaal.
    const QString kind = r.text(object, at, "verdeling");
    const std::optional<Distribution> distribution = distribution_from_key(kind);
    if (!distribution)
        r.fail(r.child(at, QStringLiteral("verdeling")),
               QStringLiteral("onbekende verdeling \"%1\"; wel: uniform, driehoek of normaal")
                   .arg(kind));
    input.verdeling = *distribution;
    switch (input.verdeling) {
    case Distribution::uniform:
        r.check_keys(object, at, {"rij", "ontvluchting", "uitgang", "verdeling", "min", "max"},
                     {"min", "max"});
        break;
    case Distribution::driehoek:
        r.check_keys(object, at,
                     {"rij", "ontvluchting", "uitgang", "verdeling", "min", "modus", "max"},
                     {"min", "modus", "max"});
        input.modus = r.number(object, at, "modus");
        break;
    case Distribution::normaal:
        r.check_keys(
            object, at,
            {"rij", "ontvluchting", "uitgang", "verdeling", "gemiddelde", "sd", "min", "max"},
            {"gemiddelde", "sd"});
        input.gemiddelde = r.number(object, at, "gemiddelde");
        input.sd = r.number(object, at, "sd");
        break;
    }
    // For uniform and driehoek check_keys has already required both bounds, so here they can be
    // absent only for normaal.
    input.min = r.optional_number(object, at, "min");
    input.max = r.optional_number(object, at, "max");
    const QString problem = uncertain_input_problem(input);
    r.require(problem.isEmpty(), at, problem);
    return input;
}

UncertaintyStudy read_uncertainty(const Reader& r, const QJsonObject& object, const Where& where) {
    r.check_keys(object, where, {"monsters", "zaad", "invoer", "eis"},
                 {"monsters", "zaad", "invoer", "eis"});
    UncertaintyStudy study;
    const Where samples_at = r.child(where, QStringLiteral("monsters"));
    // Kept as a double until samples_problem has accepted it, since casting a double outside the
    // range of int is undefined.
    const double samples = r.number(object, where, "monsters");
    const QString samples_wrong = samples_problem(samples);
    r.require(samples_wrong.isEmpty(), samples_at, samples_wrong);
    study.monsters = static_cast<int>(samples);
    // A JSON number holds whole numbers exactly up to 2^53.
    study.zaad =
        static_cast<std::uint64_t>(r.whole_number(object, where, "zaad", 0, 9007199254740992.0));
    const Where list_at = r.child(where, QStringLiteral("invoer"));
    const QJsonArray list = r.array(object.value(QStringLiteral("invoer")), list_at);
    r.require(!list.isEmpty(), list_at,
              QStringLiteral("\"%1\" moet minstens een invoer hebben").arg(list_at.label));
    // An input has one distribution: a second entry for the same target is refused, whatever its
    // numbers.
    std::set<StudyTarget> targets;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Where at = r.element(list_at, i);
        const UncertainInput input = read_uncertain_input(r, r.object(list.at(i), at), at);
        r.require(targets.insert(input.target).second,
                  input.target.is_row() ? r.child(at, QStringLiteral("rij")) : at,
                  QStringLiteral("%1 staat meer dan eens in \"%2\"")
                      .arg(target_name(input.target), list_at.label));
        study.invoer.push_back(input);
    }
    study.eis = read_requirement(r, object, where);
    // uncertainty_problem sees the study as a whole and so comes after the inputs and eis are in;
    // its complaint gets the line of the onzekerheid object.
    const QString problem = uncertainty_problem(study);
    r.require(problem.isEmpty(), where, problem);
    return study;
}

MapAxis read_axis(const Reader& r, const QJsonObject& parent, const Where& parent_at,
                  const char* key) {
    const Where where = r.child(parent_at, QLatin1String(key));
    const QJsonObject object = r.object(parent.value(QLatin1String(key)), where);
    r.check_keys(object, where, {"rij", "ontvluchting", "uitgang", "van", "tot", "stap"},
                 {"van", "tot", "stap"});
    MapAxis axis;
    axis.target = r.study_target(object, where);
    axis.van = r.number(object, where, "van");
    axis.tot = r.number(object, where, "tot");
    axis.stap = r.number(object, where, "stap");
    r.require(axis.van <= axis.tot, r.child(where, QStringLiteral("tot")),
              QStringLiteral("\"van\" is groter dan \"tot\" in \"%1\"").arg(where.label));
    r.require(axis.stap > 0, r.child(where, QStringLiteral("stap")),
              QStringLiteral("\"stap\" moet groter dan 0 zijn in \"%1\"").arg(where.label));
    // Each axis is held to the limit of the whole map before read_map multiplies the two counts:
    // value_count can return 9e15, and 9e15 times 9e15 does not fit in 64 bits.
    r.require(
        value_count(axis.van, axis.tot, axis.stap) <= max_map_points, where,
        QStringLiteral("\"%1\" geeft meer dan %2 waarden").arg(where.label).arg(max_map_points));
    return axis;
}

MapStudy read_map(const Reader& r, const QJsonObject& object, const Where& where) {
    r.check_keys(object, where, {"x", "y", "meeschalen", "richting", "eis"}, {"x", "y", "eis"});
    MapStudy map;
    map.x = read_axis(r, object, where, "x");
    map.y = read_axis(r, object, where, "y");
    // The same input on both axes would need two values at one point.
    r.require(map.x.target != map.y.target, r.child(where, QStringLiteral("y")),
              QStringLiteral("x en y moeten verschillende rijen zijn in \"%1\"").arg(where.label));
    r.require(
        value_count(map.x.van, map.x.tot, map.x.stap) *
                value_count(map.y.van, map.y.tot, map.y.stap) <=
            max_map_points,
        where,
        QStringLiteral("\"%1\" geeft meer dan %2 punten").arg(where.label).arg(max_map_points));
    // Both axes count as taken, so a scaled input cannot overwrite either of them.
    map.meeschalen = read_scaled_rows(r, object, where, {map.x.target, map.y.target});
    map.richting = read_direction(r, object, where);
    map.eis = read_requirement(r, object, where);
    return map;
}

StudyFile read_study(const Reader& r, const QJsonObject& top) {
    const Where where;
    // The first pass allows the parts without asking for one, since soort has not been read yet;
    // the second pass below requires the part that soort names.
    r.check_keys(top, where,
                 {"project", "variant", "soort", "reeks", "zoeken", "onzekerheid", "kaart"},
                 {"project", "variant", "soort"});
    StudyFile study;
    study.project = r.text(top, where, "project");
    study.variant = r.text(top, where, "variant");
    const QString kind = r.text(top, where, "soort");
    if (kind == QStringLiteral("reeks"))
        study.soort = StudyKind::reeks;
    else if (kind == QStringLiteral("zoeken"))
        study.soort = StudyKind::zoeken;
    else if (kind == QStringLiteral("onzekerheid"))
        study.soort = StudyKind::onzekerheid;
    else if (kind == QStringLiteral("kaart"))
        study.soort = StudyKind::kaart;
    else
        r.fail(r.child(where, QStringLiteral("soort")),
               QStringLiteral("onbekende soort \"%1\"; wel: reeks, zoeken, onzekerheid of kaart")
                   .arg(kind));
    // By now soort is known to be one of the part names, so it can serve as the required key. The
    // temporary behind constData lives until the call ends, which is long enough for check_keys.
    r.check_keys(top, where,
                 {"project", "variant", "soort", "reeks", "zoeken", "onzekerheid", "kaart"},
                 {kind.toUtf8().constData()});
    // Every object present is checked, also those the kind does not use.
    const auto object_at = [&](const char* key) {
        const Where at = r.child(where, QLatin1String(key));
        return std::pair{r.object(top.value(QLatin1String(key)), at), at};
    };
    if (top.contains(QStringLiteral("reeks"))) {
        const auto [object, at] = object_at("reeks");
        study.reeks = read_series(r, object, at);
    }
    if (top.contains(QStringLiteral("zoeken"))) {
        const auto [object, at] = object_at("zoeken");
        study.zoeken = read_search(r, object, at);
    }
    if (top.contains(QStringLiteral("onzekerheid"))) {
        const auto [object, at] = object_at("onzekerheid");
        study.onzekerheid = read_uncertainty(r, object, at);
    }
    if (top.contains(QStringLiteral("kaart"))) {
        const auto [object, at] = object_at("kaart");
        study.kaart = read_map(r, object, at);
    }
    return study;
}

// The target's key and value, as the study file names it.
void insert_target(QJsonObject& object, const StudyTarget& target) {
    // Each kind writes one key, which keeps the object within the rule of study_target that
    // exactly one is present.
    switch (target.kind) {
    case TargetKind::rij:
        object.insert(QStringLiteral("rij"), target.row);
        return;
    case TargetKind::ontvluchting:
        object.insert(QStringLiteral("ontvluchting"), target.name);
        return;
    case TargetKind::uitgang:
        object.insert(QStringLiteral("uitgang"), target.name);
        return;
    }
}

QJsonObject target_json(const StudyTarget& target) {
    QJsonObject object;
    insert_target(object, target);
    return object;
}

QJsonObject requirement_json(const Requirement& requirement) {
    // at_least chooses the one limit key that read_requirement allows: false with a limit of 300
    // gives "maximaal_s": 300.
    return {{QStringLiteral("grootheid"), quantity_key(requirement.quantity)},
            {requirement.at_least ? QStringLiteral("minimaal_s") : QStringLiteral("maximaal_s"),
             requirement.limit_s}};
}

QJsonObject series_json(const SeriesStudy& series) {
    QJsonObject object = target_json(series.target);
    // A filled waarden goes before the range: read_series refuses an object that has both, so van,
    // tot and stap are left out here.
    if (!series.waarden.empty()) {
        QJsonArray list;
        for (const double value : series.waarden)
            list.append(value);
        object.insert(QStringLiteral("waarden"), list);
        return object;
    }
    object.insert(QStringLiteral("van"), series.van);
    object.insert(QStringLiteral("tot"), series.tot);
    object.insert(QStringLiteral("stap"), series.stap);
    return object;
}

void insert_scaled_rows(QJsonObject& object, const std::vector<ScaledRow>& rows) {
    if (rows.empty())
        return;
    QJsonArray list;
    for (const ScaledRow& row : rows) {
        QJsonObject scaled = target_json(row.target);
        scaled.insert(QStringLiteral("factor"), row.factor);
        list.append(scaled);
    }
    object.insert(QStringLiteral("meeschalen"), list);
}

QJsonObject search_json(const SearchStudy& search) {
    QJsonObject object{{QStringLiteral("van"), search.van},
                       {QStringLiteral("tot"), search.tot},
                       {QStringLiteral("nauwkeurigheid"), search.nauwkeurigheid},
                       {QStringLiteral("eis"), requirement_json(search.eis)}};
    // kleinste is what read_direction assumes when the key is absent; map_json writes the key in
    // both cases.
    if (search.richting != SearchDirection::kleinste)
        object.insert(QStringLiteral("richting"), direction_key(search.richting));
    insert_target(object, search.target);
    insert_scaled_rows(object, search.meeschalen);
    return object;
}

QJsonObject axis_json(const MapAxis& axis) {
    QJsonObject object{{QStringLiteral("van"), axis.van},
                       {QStringLiteral("tot"), axis.tot},
                       {QStringLiteral("stap"), axis.stap}};
    insert_target(object, axis.target);
    return object;
}

QJsonObject map_json(const MapStudy& map) {
    QJsonObject object{{QStringLiteral("x"), axis_json(map.x)},
                       {QStringLiteral("y"), axis_json(map.y)},
                       {QStringLiteral("richting"), direction_key(map.richting)},
                       {QStringLiteral("eis"), requirement_json(map.eis)}};
    insert_scaled_rows(object, map.meeschalen);
    return object;
}

QJsonObject uncertain_input_json(const UncertainInput& input) {
    QJsonObject object{{QStringLiteral("verdeling"), distribution_key(input.verdeling)}};
    insert_target(object, input.target);
    // The keys follow what read_uncertain_input accepts for the distribution: a modus under
    // uniform would be refused as unknown when the file is read back.
    switch (input.verdeling) {
    case Distribution::uniform:
        break;
    case Distribution::driehoek:
        object.insert(QStringLiteral("modus"), input.modus);
        break;
    case Distribution::normaal:
        object.insert(QStringLiteral("gemiddelde"), input.gemiddelde);
        object.insert(QStringLiteral("sd"), input.sd);
        break;
    }
    // An absent bound gives no key at all; a null would be refused by optional_number.
    if (input.min)
        object.insert(QStringLiteral("min"), *input.min);
    if (input.max)
        object.insert(QStringLiteral("max"), *input.max);
    return object;
}

QJsonObject uncertainty_json(const UncertaintyStudy& study) {
    QJsonArray inputs;
    for (const UncertainInput& input : study.invoer)
        inputs.append(uncertain_input_json(input));
    // zaad goes out as a double, which is exact up to 2^53, the largest value the reader accepts.
    return {{QStringLiteral("monsters"), study.monsters},
            {QStringLiteral("zaad"), static_cast<double>(study.zaad)},
            {QStringLiteral("invoer"), inputs},
            {QStringLiteral("eis"), requirement_json(study.eis)}};
}

QString kind_key(StudyKind kind) {
    // The names equal the keys of the parts, because read_study uses soort as the key of the part
    // it requires.
    switch (kind) {
    case StudyKind::reeks:
        return QStringLiteral("reeks");
    case StudyKind::zoeken:
        return QStringLiteral("zoeken");
    case StudyKind::kaart:
        return QStringLiteral("kaart");
    case StudyKind::onzekerheid:
        break;
    }
    return QStringLiteral("onzekerheid");
}

} // namespace

double range_tolerance(double tot, double stap) {
    // Relative to the larger of the two, so that it grows with the numbers: tot 10 with stap 0.1
    // allows a gap of 1e-8.
    return 1e-9 * std::max(std::fabs(tot), std::fabs(stap));
}

std::int64_t value_count(double van, double tot, double stap) {
    // Written as negations so that NaN ends here too. 0 stands for a step that is not positive or
    // a tot below van.
    if (!(stap > 0) || !(tot >= van))
        return 0;
    const double steps = (tot - van) / stap;
    // A quotient too large for int64, or an infinite one, has no defined conversion. 9e15 lies
    // below 2^53 and is therefore exact as a double.
    if (steps >= 9e15)
        return static_cast<std::int64_t>(9e15);
    auto last = static_cast<std::int64_t>(std::floor(steps));
    // Rounding can leave tot just beyond the last whole step. For 0 to 0.3 in steps of 0.1 the
    // quotient comes out slightly below 3 and floors to 2; 3 x 0.1 differs from 0.3 by about
    // 6e-17, well within the tolerance of 3e-10, so last becomes 3 and the count 4.
    if (std::fabs(van + static_cast<double>(last + 1) * stap - tot) <= range_tolerance(tot, stap))
        ++last;
    return last + 1;
}

// Reads minutes and seconds or plain seconds: "2:05" gives 125, and "90,5" gives 90.5 with a comma
// as separator. No value means the text is neither. The separator plays no part when there is a
// colon.
std::optional<double> parse_time_text(const QString& text, QChar separator) {
    const QString trimmed = text.trimmed();
    const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
    double minutes = 0;
    double seconds = 0;
    if (colon >= 0) {
        bool minutes_ok = false;
        bool seconds_ok = false;
        minutes = trimmed.left(colon).toUInt(&minutes_ok);
        seconds = trimmed.mid(colon + 1).toUInt(&seconds_ok);
        // The seconds need two characters and a value below 60, so "2:5" and "2:60" are refused,
        // while the minutes may go past 59.
        if (!minutes_ok || !seconds_ok || seconds >= 60 || trimmed.mid(colon + 1).size() != 2)
            return std::nullopt;
    } else if (!try_strict_to_double(trimmed, separator, seconds) || seconds < 0) {
        return std::nullopt;
    }
    return minutes * 60 + seconds;
}

// The counterpart of parse_time_text: 125 gives "2:05", and 3725 gives "62:05", as there are no
// hours.
QString time_text(double seconds, QChar separator) {
    // Other values fall through to plain seconds: 90.5 becomes "90,5" with a comma, and a negative
    // one keeps its sign. The upper bound keeps the cast to an integer in range.
    if (seconds >= 0 && seconds == std::floor(seconds) && seconds < 1e9) {
        const auto whole = static_cast<long long>(seconds);
        return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
    }
    // Fifteen significant digits leave out binary rounding, so the sum of 0.1 and 0.2 reads as
    // 0.3.
    QString text = QString::number(seconds, 'g', 15);
    return text.replace(QLatin1Char('.'), separator);
}

// Yields either a study or a problem. On a failure study stays empty, since it is assigned after
// read_study has returned.
StudyParse parse_study(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Made before the error test because line_of also serves the syntax message.
    const Reader reader(json);
    StudyParse parse;
    if (error.error != QJsonParseError::NoError) {
        // The parser's offset is clamped to the text, because line_of moves an iterator up to it.
        parse.problem =
            QStringLiteral("regel %1: ")
                .arg(reader.line_of(std::clamp<qsizetype>(error.offset, 0, json.size()))) +
            syntax_problem(error.error);
        return parse;
    }
    if (!document.isObject()) {
        parse.problem = QStringLiteral("regel 1: het bestand is geen JSON-object");
        return parse;
    }
    // This comes after the syntax test, as repeated_key counts on valid JSON, and before
    // read_study, which sees just one value of a repeated key.
    if (const auto repeated = repeated_key(json)) {
        parse.problem = QStringLiteral("regel %1: de sleutel \"%2\" staat twee keer in hetzelfde "
                                       "object")
                            .arg(repeated->second)
                            .arg(QString::fromUtf8(repeated->first));
        return parse;
    }
    try {
        parse.study = read_study(reader, document.object());
    } catch (const StudyError& failure) {
        parse.problem = failure.problem;
    }
    return parse;
}

StudyParse read_study_file(const QString& path) {
    QFile file(path);
    StudyParse parse;
    if (!file.open(QIODevice::ReadOnly)) {
        parse.problem = QStringLiteral("Het studiebestand %1 kan niet worden gelezen")
                            .arg(QDir::toNativeSeparators(path));
        return parse;
    }
    parse = parse_study(file.readAll());
    // The line and the reason from parse_study are kept and the path is put in front, so a file
    // that cannot be opened and one that cannot be parsed are both named.
    if (!parse.study)
        parse.problem = QStringLiteral("Het studiebestand %1 is onleesbaar: %2")
                            .arg(QDir::toNativeSeparators(path), parse.problem);
    return parse;
}

// Writes each part that is present, also one that soort does not name, just as read_study reads
// them. QJsonObject sorts its keys, so the order of the inserts does not show in the file.
QByteArray study_json(const StudyFile& study) {
    QJsonObject top{{QStringLiteral("project"), study.project},
                    {QStringLiteral("variant"), study.variant},
                    {QStringLiteral("soort"), kind_key(study.soort)}};
    if (study.reeks)
        top.insert(QStringLiteral("reeks"), series_json(*study.reeks));
    if (study.zoeken)
        top.insert(QStringLiteral("zoeken"), search_json(*study.zoeken));
    if (study.onzekerheid)
        top.insert(QStringLiteral("onzekerheid"), uncertainty_json(*study.onzekerheid));
    if (study.kaart)
        top.insert(QStringLiteral("kaart"), map_json(*study.kaart));
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

// The result is that of write_file_safely and comes without a message, so the caller has to look
// at it and report a failure.
bool write_study_file(const QString& path, const StudyFile& study) {
    return write_file_safely(path, study_json(study));
}

QString project_path_of(const QString& study_path, const StudyFile& study) {
    // A relative project path counts from the folder of the study file and not from the working
    // directory: for a study in /werk/studies, ../huis.txt becomes /werk/studies/../huis.txt.
    // Whether the file exists is not tested.
    if (QDir::isAbsolutePath(study.project))
        return study.project;
    return QFileInfo(study_path).absoluteDir().filePath(study.project);
}

} // namespace quarvelix
