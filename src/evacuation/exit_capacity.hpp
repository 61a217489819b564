#pragma once

// How many persons a second pass an exit, by the building code's capacity per metre of clear
// width or by the hydraulic model (effective width times maximum specific flow).

#include "input/evacuation_data.hpp"

#include <optional>
#include <vector>

namespace quarvelix::evacuation {

// The figures of the two methods per kind of exit, which the report prints beside its exits.
// capaciteit: persons per second and metre of clear width.
double capacity_per_metre(ExitKind kind);
// hydraulisch: the strip along each side that people keep clear of, in m, and the persons per
// second and metre of the effective width that is left.
double boundary_layer(ExitKind kind);
double maximum_specific_flow(ExitKind kind);

// Persons per second through the exit; never negative.
double exit_capacity(const EvacuationExit& exit, EvacuationMethod method);

// The index of the exit that counts as unavailable: the one with the largest capacity, the
// first of equals; nullopt when no exit is left out.
std::optional<std::size_t> unavailable_exit(const EvacuationData& data);

// The indices of the exits that count, in their order.
std::vector<std::size_t> available_exits(const EvacuationData& data);

// The sum of the capacities of the available exits, in persons per second.
double available_capacity(const EvacuationData& data);

} // namespace quarvelix::evacuation
