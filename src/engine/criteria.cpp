/*
 * Picks the detection event and the blockage event that decide a run, and derives the available
 * escape time from them. Each set of candidates starts from a possible glass break and passes the
 * event instants through Decision::consider, which keeps the earliest. The two-zone set is built
 * first, and the well-mixed set competes with it when the layer is uncertain. All inputs are
 * instants in seconds that must be final before the call.
 */
#include "engine/criteria.hpp"

#include <algorithm>

namespace quarvelix::engine {

namespace {

constexpr double kThirteenMinutes = 780.0; // s
constexpr double kBlockageMargin = 30.0;   // s
constexpr double kAsetLimit = 1200.0;      // s

// The earliest candidate decides; on equal instants the first one keeps the label.
struct Decision {
    double time = kNotOccurred;
    const char* label = "";

    // The strict comparison makes the order of the calls a tie-break. An event left at
    // kNotOccurred does not beat the initial value, so the label stays empty if nothing happened.
    void consider(double candidate, const char* candidate_label) {
        if (candidate < time) {
            time = candidate;
            label = candidate_label;
        }
    }
};

struct CriteriaSet {
    Decision detection;
    Decision blockage;

    double margin() const { return blockage.time - detection.time; }
};

Decision first_detection(const CriteriaInputs& in) {
    Decision decision;
    // An instant of 0 means the smoke enters without glass breaking, and the upper bound screens
    // out the 5940 s of an event that did not happen.
    const bool glazed_break = in.t_glass_break > kTiny && in.t_glass_break < 5900.0 &&
                              in.space_type.find("NIET-BEGLAASD") == std::string_view::npos;
    if (glazed_break) {
        decision.time = in.t_glass_break;
        decision.label = "Glasbreuk";
    }
    return decision;
}

void consider_sprinklers(const CriteriaInputs& in, Decision& detection) {
    detection.consider(in.events.t_sprinkler_ctl, "Sprinkler activering");
    if (in.t_sprinkler_act > 1.0) {
        detection.consider(in.t_sprinkler_act, "Sprinkler act. fys");
    }
}

CriteriaSet layer_set(const CriteriaInputs& in) {
    const EventTimes& ev = in.events;
    CriteriaSet set;
    set.detection = first_detection(in);
    set.detection.consider(ev.t_flashover, "Vlamover_aangr.");
    set.detection.consider(ev.t_exhaust_room, "Detectie aangr.");
    consider_sprinklers(in, set.detection);
    set.detection.consider(ev.t_smoke_at_head_height, "Rook geroken");
    set.detection.consider(ev.t_rd_layer, "RD*Drookl > 0.3");
    // This fixed candidate caps the detection time at 780 s, whatever the other events do.
    set.detection.consider(kThirteenMinutes, "13 min na aanvang");
    set.detection.consider(ev.t_exhaust_det, "Detectie hal");
    set.blockage.consider(ev.t_T200, "Trook > 200 \u00baC");
    set.blockage.consider(ev.t_smokefree_low, "Rookvrij <2.5m <30m");
    return set;
}

CriteriaSet well_mixed_set(const CriteriaInputs& in) {
    const EventTimes& ev = in.events;
    CriteriaSet set;
    set.detection = first_detection(in);
    set.detection.consider(ev.t_flashover, "Vlamover_aangr.");
    set.detection.consider(ev.t_exhaust_room, "Detectie aangr.");
    set.detection.consider(ev.t_exhaust_det, "Detectie hal");
    consider_sprinklers(in, set.detection);
    set.detection.consider(ev.t_smoke_at_head_height, "Rook geroken");
    set.detection.consider(ev.t_rd_layer, "RD*Drookl > 0.3");
    set.detection.consider(kThirteenMinutes, "13 min na aanvang");
    set.detection.consider(ev.t_exhaust_hom, "Detectie (hom)");
    set.blockage.consider(ev.t_vis30_hom, "Zicht < 30 m (hom)");
    return set;
}

} // namespace

Criteria determine_criteria(const CriteriaInputs& inputs) {
    CriteriaSet chosen = layer_set(inputs);
    if (inputs.layer_uncertain) {
        const CriteriaSet mixed = well_mixed_set(inputs);
        // The set with the shorter margin wins as a whole, so times and labels come from the same
        // model. On equal margins the layer set stays.
        if (chosen.margin() > mixed.margin()) {
            chosen = mixed;
        }
    }
    Criteria criteria;
    criteria.blockage_time = chosen.blockage.time + kBlockageMargin;
    criteria.detection_time = chosen.detection.time;
    // Only the escape time is capped, not blockage_time. Without any blockage 5940 + 30 is cut to
    // 1200, and detection at 780 s leaves 420 s. The result is negative when detection comes after
    // blockage.
    criteria.aset = std::min(criteria.blockage_time, kAsetLimit) - criteria.detection_time;
    criteria.detection_label = chosen.detection.label;
    criteria.blockage_label = chosen.blockage.label;
    return criteria;
}

} // namespace quarvelix::engine
