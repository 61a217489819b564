#pragma once

// What the escape time can use of the evacuation data, and in clear Dutch what it cannot.

#include "input/evacuation_data.hpp"

#include <QStringList>
#include <optional>

namespace quarvelix::evacuation {

// Evacuation data that passed every check, its required values filled in.
struct EscapeInputs {
    int occupants = 0;
    double alarm_delay_s = 0;
    double pre_movement_p1_s = 0;
    double pre_movement_p99_s = 0;
    double walking_speed_m_s = 1.0;
    double distance_short_m = 0;
    double distance_long_m = 0;
    double margin_s = 0;
    double available_capacity = 0; // persons per second through the exits that count
};

struct CheckedEvacuation {
    std::optional<EscapeInputs> inputs; // present only when `problems` is empty
    QStringList problems;               // one Dutch sentence each
};

CheckedEvacuation check_evacuation(const EvacuationData& data);

} // namespace quarvelix::evacuation
