/*
 * Turns evacuation data, in which required values may be missing, into inputs the movement
 * formulas can use, or into Dutch sentences that say why it cannot. The numbers, their mutual
 * order and the exits are examined one after another and add to one list, so a user sees those
 * problems together. The capacity of the exits and the finiteness of the escape time come after
 * that, as both need values that passed the first round. Inputs are filled in on the one path
 * where the list stayed empty.
 */
#include "evacuation/evacuation_checks.hpp"

#include "evacuation/escape_time.hpp"
#include "evacuation/evacuation_keys.hpp"
#include "evacuation/exit_capacity.hpp"

#include <QSet>
#include <cmath>

namespace quarvelix::evacuation {

namespace {

QString quoted(const QString& name) {
    return QLatin1Char('\'') + name + QLatin1Char('\'');
}

// A number gets at most one problem: missing, or outside its limits. The loop follows the table,
// so a key added there is checked here as well.
void check_numbers(const EvacuationData& data, QStringList& problems) {
    for (const NumberKey& key : number_keys()) {
        const std::optional<double> value = key.value(data);
        if (!value)
            problems.append(key.label + QStringLiteral(" ontbreekt (") + key.key +
                            QLatin1Char(')'));
        else if (const auto problem = value_problem(key, *value))
            problems.append(*problem);
    }
}

// Skips a pair of which a value is missing, as check_numbers already names that one. Equal values
// pass: p1 = p99 = 30 s gives no problem, p1 = 40 s with p99 = 30 s does.
void check_order(const EvacuationData& data, QStringList& problems) {
    const auto seconds = [](double value) { return number_text(value, QLatin1Char(',')); };
    if (data.pre_movement_p1_s && data.pre_movement_p99_s &&
        *data.pre_movement_p1_s > *data.pre_movement_p99_s)
        problems.append(QStringLiteral("De reactietijd p1 (") + seconds(*data.pre_movement_p1_s) +
                        QStringLiteral(" s) is groter dan de reactietijd p99 (") +
                        seconds(*data.pre_movement_p99_s) + QStringLiteral(" s)"));
    if (data.distance_long_m && data.distance_short_m > *data.distance_long_m)
        problems.append(QStringLiteral("De kortste loopafstand (") +
                        seconds(data.distance_short_m) +
                        QStringLiteral(" m) is groter dan de langste loopafstand (") +
                        seconds(*data.distance_long_m) + QStringLiteral(" m)"));
}

void check_exits(const EvacuationData& data, QStringList& problems) {
    if (data.exits.empty()) {
        problems.append(QStringLiteral("Er is geen uitgang opgegeven; geef er minstens een op"));
        return;
    }
    // Names are compared trimmed and with their case: "Hal" and " Hal " are the same, "hal" is
    // another. With `repeated`, three exits named Hal give one sentence instead of two.
    QSet<QString> seen;
    QSet<QString> repeated;
    for (std::size_t i = 0; i < data.exits.size(); ++i) {
        const EvacuationExit& exit = data.exits[i];
        const QString name = exit.name.trimmed();
        // An exit without a name is called by its place in the list, counted from 1.
        const QString called = name.isEmpty() ? QStringLiteral("Uitgang ") + QString::number(i + 1)
                                              : QStringLiteral("Uitgang ") + quoted(name);
        if (name.isEmpty())
            problems.append(called + QStringLiteral(" heeft geen naam"));
        else if (seen.contains(name) && !repeated.contains(name)) {
            problems.append(QStringLiteral("De naam ") + quoted(name) +
                            QStringLiteral(" staat bij meer dan een uitgang"));
            repeated.insert(name);
        }
        seen.insert(name);
        if (const std::optional<QString> problem = width_problem(exit.clear_width_m))
            problems.append(called + QStringLiteral(": ") + *problem);
    }
    // Leaving out the largest of one exit would leave none. An empty list does not come this far,
    // so it gets just its own sentence.
    if (data.largest_exit_unavailable && data.exits.size() < 2)
        problems.append(QStringLiteral("Als de grootste uitgang vervalt, zijn minstens twee "
                                       "uitgangen nodig"));
}

// Only asked when every exit is usable on its own: then a sum of 0 is the method's doing.
void check_capacity(const EvacuationData& data, QStringList& problems) {
    // movement() divides the number of persons by this sum, so 0 must not reach it.
    if (available_capacity(data) > 0)
        return;
    QStringList names;
    for (const std::size_t i : available_exits(data))
        names.append(quoted(data.exits[i].name.trimmed()));
    QString problem = QStringLiteral("De beschikbare uitgangen (") +
                      names.join(QStringLiteral(", ")) +
                      QStringLiteral(") laten samen niemand door: hun capaciteit is 0 personen "
                                     "per seconde");
    // With these figures a door with a clear width of 0,30 m loses 2 x 0,15 m and has nothing
    // left, though its width itself lies within the limits.
    if (data.method == EvacuationMethod::hydraulisch)
        problem += QStringLiteral("; bij de methode hydraulisch telt aan elke zijde 0,15 m "
                                  "(doorgang 0,20 m) van de vrije breedte niet mee");
    problems.append(problem);
}

} // namespace

CheckedEvacuation check_evacuation(const EvacuationData& data) {
    CheckedEvacuation checked;
    check_numbers(data, checked.problems);
    check_order(data, checked.problems);
    check_exits(data, checked.problems);
    if (checked.problems.isEmpty())
        check_capacity(data, checked.problems);
    if (!checked.problems.isEmpty())
        return checked;
    // check_numbers has named each missing value, so the optionals dereferenced here are filled.
    // The values follow the field order of EscapeInputs; nearly all are doubles, so two that
    // changed places would still compile.
    const EscapeInputs inputs{
        *data.occupants,          data.alarm_delay_s,     *data.pre_movement_p1_s,
        *data.pre_movement_p99_s, data.walking_speed_m_s, data.distance_short_m,
        *data.distance_long_m,    data.margin_s,          available_capacity(data)};
    // Each value may lie within its limits while their sum overflows: no time is infinite.
    const Movement moved = movement(inputs);
    // Times and distances have no maximum: a walk of 1e308 m at 0,1 m/s already overflows to
    // infinity. The detection time is not part of this sum, as it differs per variant.
    if (!std::isfinite(inputs.alarm_delay_s + moved.decisive_s())) {
        checked.problems.append(
            QStringLiteral("Met deze waarden wordt de benodigde vluchttijd "
                           "oneindig groot; kies kleinere tijden of afstanden"));
        return checked;
    }
    checked.inputs = inputs;
    return checked;
}

} // namespace quarvelix::evacuation
