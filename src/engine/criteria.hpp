#pragma once

#include <string>
#include <string_view>

#include "engine/engine_state.hpp"

namespace quarvelix::engine {

struct Criteria {
    double detection_time = 0.0; // s
    double blockage_time = 0.0;  // s, deciding event + 30 s
    double aset = 0.0;           // s, min(blockage_time, 1200) - detection_time
    std::string detection_label; // name of the deciding detection event (UTF-8)
    std::string blockage_label;  // name of the deciding blockage event (UTF-8)
};

struct CriteriaInputs {
    EventTimes events;
    double t_glass_break = kNotOccurred;
    double t_sprinkler_act = 1e9;
    std::string_view space_type; // upper case type of the adjacent space, empty for a hall fire
    bool layer_uncertain = false;
};

// Detection, blockage of the escape route and the time left between them, from the events
// of the two-zone layer or, when the layer is not reliable and that is shorter, of the
// well-mixed hall.
Criteria determine_criteria(const CriteriaInputs& inputs);

} // namespace quarvelix::engine
