/*
 * Sets a study's values on a copy of the evacuation data, which evacuation_values_problem then
 * checks, and derives a run's rset and marge from the ontdekken and aset times it already holds.
 */
#include "studies/evacuation_values.hpp"

#include "evacuation/evacuation_checks.hpp"
#include "evacuation/evacuation_keys.hpp"

#include <QStringList>

namespace quarvelix {

EvacuationData with_evacuation_values(EvacuationData data, const std::vector<TargetValue>& values) {
    for (const TargetValue& set : values) {
        if (set.target.kind == TargetKind::ontvluchting) {
            if (const evacuation::NumberKey* key = evacuation::find_number_key(set.target.name))
                key->set_value(data, set.value);
        } else if (set.target.kind == TargetKind::uitgang) {
            // Names are compared after trimming, and exits that share a name all get the width;
            // without a match the data stays as it was.
            for (EvacuationExit& exit : data.exits)
                if (exit.name.trimmed() == set.target.name)
                    exit.clear_width_m = set.value;
        }
    }
    return data;
}

QString evacuation_values_problem(const EvacuationData& data,
                                  const std::vector<TargetValue>& values) {
    const evacuation::CheckedEvacuation checked =
        evacuation::check_evacuation(with_evacuation_values(data, values));
    return checked.problems.isEmpty() ? QString() : checked.problems.front();
}

// ontdekken and aset must be filled in before the call, since rset and marge are computed from
// them.
void add_escape_times(RunTimes& times, const evacuation::EscapeInputs& inputs) {
    // An event that did not happen becomes an empty optional, so escape_time cannot take it for a
    // time.
    const auto whole = [](EventTime time) {
        return time.reached() ? std::optional(time.seconds()) : std::nullopt;
    };
    const evacuation::EscapeTime escape = evacuation::escape_time(
        inputs, {whole(times[StudyQuantity::ontdekken]), whole(times[StudyQuantity::aset])});
    times[StudyQuantity::rset] =
        escape.rset_s ? EventTime::at_tenths(*escape.rset_s) : EventTime::not_reached();
    times[StudyQuantity::marge] =
        escape.margin_s ? EventTime::at_tenths(*escape.margin_s) : EventTime::not_reached();
}

} // namespace quarvelix
