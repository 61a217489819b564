#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace quarvelix {

// How the flow through the exits is worked out: the building code's persons per metre of clear
// width, or the hydraulic model with its boundary layers and maximum specific flow.
enum class EvacuationMethod { capaciteit, hydraulisch };

enum class ExitKind { enkele_deur, dubbele_deur, trap, doorgang };

struct EvacuationExit {
    QString name;
    double clear_width_m = 0;
    ExitKind kind = ExitKind::enkele_deur;

    bool operator==(const EvacuationExit&) const = default;
};

// The occupants of the hall and their way out, as the engineer enters them. Values are kept as
// entered, also outside their limits, so nothing typed or read is lost; the checks in
// src/evacuation say what the calculation can use. A required value may be missing while the
// data is being filled in.
struct EvacuationData {
    EvacuationMethod method = EvacuationMethod::capaciteit;
    std::optional<int> occupants;
    double alarm_delay_s = 0;
    std::optional<double> pre_movement_p1_s;
    std::optional<double> pre_movement_p99_s;
    double walking_speed_m_s = 1.0;
    double distance_short_m = 0;
    std::optional<double> distance_long_m;
    bool largest_exit_unavailable = false;
    double margin_s = 0;
    std::vector<EvacuationExit> exits;

    bool operator==(const EvacuationData&) const = default;
};

// A project's evacuation data, none until the project has any. Its revision moves on with every
// change, an assignment included, and never back, as a grid's does, so the project's revision
// can follow it.
class EvacuationSlot {
public:
    EvacuationSlot() = default;
    EvacuationSlot(const EvacuationSlot&) = default;
    EvacuationSlot& operator=(const EvacuationSlot& other) {
        if (this != &other) {
            const std::uint64_t after = std::max(revision_, other.revision_) + 1;
            data_ = other.data_;
            revision_ = after;
        }
        return *this;
    }

    const std::optional<EvacuationData>& data() const { return data_; }
    bool has_data() const { return data_.has_value(); }
    void set(std::optional<EvacuationData> data) {
        if (data == data_)
            return;
        data_ = std::move(data);
        ++revision_;
    }
    std::uint64_t revision() const { return revision_; }

private:
    std::optional<EvacuationData> data_;
    std::uint64_t revision_ = 0;
};

} // namespace quarvelix
