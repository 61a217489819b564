#pragma once

// The required escape time (RSET) of one variant: its detection time, the alarm, the
// pre-movement time and the movement to and through the exits, set against its ASET.

#include "evacuation/evacuation_checks.hpp"

#include <optional>

namespace quarvelix::evacuation {

// Which bound of the movement decides: the queue at the exits or the walk of the last one out.
enum class Governing { wachtrij, lopen };
QString governing_text(Governing governing);

// The part of the escape time that is the same for every variant, in s.
struct Movement {
    double door_s = 0;          // personen / available capacity
    double first_s = 0;         // walk of the nearest occupant
    double last_s = 0;          // walk of the farthest occupant
    double queue_bound_s = 0;   // p1 + first walk + flow through the doors
    double walking_bound_s = 0; // p99 + last walk
    Governing governing = Governing::wachtrij;

    double decisive_s() const {
        return governing == Governing::wachtrij ? queue_bound_s : walking_bound_s;
    }
};

Movement movement(const EscapeInputs& inputs);

// A variant's detection time and ASET in whole seconds, none where the event did not happen in
// the calculated time.
struct VariantTimes {
    std::optional<int> detection_s;
    std::optional<int> aset_s;
};

struct EscapeTime {
    Movement movement;
    std::optional<double> rset_s; // none without detection
    // Detection + ASET - RSET (ASET counts from detection); none without RSET or ASET.
    std::optional<double> margin_s;
    bool passes = false;
};

// RSET = detection + alarm + the larger bound; passes when the route stays free (detection +
// ASET) at least the required margin longer, or ASET is not reached. Without detection there is no
// RSET and the variant fails.
EscapeTime escape_time(const EscapeInputs& inputs, const VariantTimes& times);

} // namespace quarvelix::evacuation
