#pragma once

// The escape time of a variant from its calculated results: its detection time (row 50) and
// ASET (row 52) in whole seconds, taken only from results that belong to its current inputs.

#include "evacuation/escape_time.hpp"
#include "input/project.hpp"

#include <optional>

namespace quarvelix {

class BelongingResults;

// Nullopt when column c holds no results that belong to its inputs: such a variant has no RSET.
std::optional<evacuation::VariantTimes> variant_times(const Project& project, int column);
// The same for a screen that asks often; `belonging` looks at `project`.
std::optional<evacuation::VariantTimes> variant_times(const Project& project, int column,
                                                      const BelongingResults& belonging);

// The escape time of column c; nullopt when it has no belonging results.
std::optional<evacuation::EscapeTime> variant_escape_time(const Project& project, int column,
                                                          const evacuation::EscapeInputs& inputs);

} // namespace quarvelix
