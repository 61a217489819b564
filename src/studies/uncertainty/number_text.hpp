#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarvelix::uncertainty {

// The shortest text with a point that reads back as the same double ("0.1", "24", "1e-07").
std::string shortest_text(double value);
// Fixed decimals with a point, halves away from zero, as the grids round.
std::string fixed_text(double value, int decimals);
// Strict reading of shortest_text's output (and of whole numbers); none on anything else.
std::optional<double> read_double(std::string_view text);
std::optional<long long> read_integer(std::string_view text);

} // namespace quarvelix::uncertainty
