#pragma once

#include "input/evacuation_data.hpp"

#include <QString>

namespace quarvelix::testing {

inline EvacuationExit exit_of(const char* name, double width, ExitKind kind) {
    return {QString::fromUtf8(name), width, kind};
}

// 200 persons, one 2 m passage; every value set, so each test changes only what it is about.
inline EvacuationData complete_evacuation() {
    EvacuationData data;
    data.occupants = 200;
    data.alarm_delay_s = 30;
    data.pre_movement_p1_s = 30;
    data.pre_movement_p99_s = 120;
    data.walking_speed_m_s = 1.2;
    data.distance_short_m = 6;
    data.distance_long_m = 60;
    data.margin_s = 50;
    data.exits = {exit_of("Hoofdingang", 2.0, ExitKind::doorgang)};
    return data;
}

} // namespace quarvelix::testing
