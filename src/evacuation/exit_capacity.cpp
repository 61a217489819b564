/*
 * Turns an exit's kind and clear width into persons per second, by one of two sets of figures, and
 * adds up the exits that count. available_capacity sums over the indices from available_exits,
 * which drops the one that unavailable_exit picks. Ranking and summing both use exit_capacity with
 * data.method, so changing the method can change which exit is left out.
 */
#include "evacuation/exit_capacity.hpp"

#include <algorithm>

namespace quarvelix::evacuation {

double capacity_per_metre(ExitKind kind) {
    switch (kind) {
    case ExitKind::enkele_deur:
        return 110.0 / 60.0;
    case ExitKind::dubbele_deur:
        return 90.0 / 60.0;
    case ExitKind::trap:
        return 45.0 / 60.0;
    case ExitKind::doorgang:
        return 135.0 / 60.0;
    }
    return 0;
}

double boundary_layer(ExitKind kind) {
    return kind == ExitKind::doorgang ? 0.20 : 0.15;
}

double maximum_specific_flow(ExitKind kind) {
    return kind == ExitKind::trap ? 1.01 : 1.3;
}

double exit_capacity(const EvacuationExit& exit, EvacuationMethod method) {
    if (method == EvacuationMethod::capaciteit)
        return std::max(0.0, exit.clear_width_m * capacity_per_metre(exit.kind));
    // Both sides lose the layer: a door of 1.00 m keeps 1.00 - 2 * 0.15 = 0.70 m and passes 0.70 *
    // 1.3 = 0.91 persons per second.
    const double effective_width =
        std::max(0.0, exit.clear_width_m - 2 * boundary_layer(exit.kind));
    return effective_width * maximum_specific_flow(exit.kind);
}

std::optional<std::size_t> unavailable_exit(const EvacuationData& data) {
    if (!data.largest_exit_unavailable || data.exits.empty())
        return std::nullopt;
    std::size_t largest = 0;
    for (std::size_t i = 1; i < data.exits.size(); ++i)
        if (exit_capacity(data.exits[i], data.method) >
            exit_capacity(data.exits[largest], data.method))
            largest = i;
    return largest;
}

std::vector<std::size_t> available_exits(const EvacuationData& data) {
    const std::optional<std::size_t> left_out = unavailable_exit(data);
    std::vector<std::size_t> available;
    // An empty left_out compares unequal to every index, so then all exits stay.
    for (std::size_t i = 0; i < data.exits.size(); ++i)
        if (i != left_out)
            available.push_back(i);
    return available;
}

double available_capacity(const EvacuationData& data) {
    double sum = 0;
    for (const std::size_t i : available_exits(data))
        sum += exit_capacity(data.exits[i], data.method);
    return sum;
}

} // namespace quarvelix::evacuation
