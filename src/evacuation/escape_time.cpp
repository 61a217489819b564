#include "evacuation/escape_time.hpp"

namespace quarvelix::evacuation {

QString governing_text(Governing governing) {
    return governing == Governing::lopen ? QStringLiteral("lopen") : QStringLiteral("wachtrij");
}

Movement movement(const EscapeInputs& inputs) {
    Movement moved;
    moved.door_s = inputs.occupants / inputs.available_capacity;
    moved.first_s = inputs.distance_short_m / inputs.walking_speed_m_s;
    moved.last_s = inputs.distance_long_m / inputs.walking_speed_m_s;
    moved.queue_bound_s = inputs.pre_movement_p1_s + moved.first_s + moved.door_s;
    moved.walking_bound_s = inputs.pre_movement_p99_s + moved.last_s;
    moved.governing =
        moved.walking_bound_s > moved.queue_bound_s ? Governing::lopen : Governing::wachtrij;
    return moved;
}

EscapeTime escape_time(const EscapeInputs& inputs, const VariantTimes& times) {
    EscapeTime escape;
    escape.movement = movement(inputs);
    if (!times.detection_s)
        return escape; // no alarm is ever given: nobody is known to get out
    escape.rset_s = *times.detection_s + inputs.alarm_delay_s + escape.movement.decisive_s();
    if (!times.aset_s) {
        escape.passes = true; // the escape route is never blocked
        return escape;
    }
    // ASET counts from detection and RSET from ignition: the margin is what is left between the
    // last person out and the blockage of the route.
    escape.margin_s = *times.detection_s + *times.aset_s - *escape.rset_s;
    escape.passes = *escape.margin_s >= inputs.margin_s;
    return escape;
}

} // namespace quarvelix::evacuation
