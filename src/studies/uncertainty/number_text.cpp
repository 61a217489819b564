/*
 * Converts numbers to text and back with a point as decimal sign, and refuses text that is not a
 * number from its first character to its last.
 */
#include "studies/uncertainty/number_text.hpp"

#include "input/numbers.hpp"

#include <charconv>
#include <cmath>

namespace quarvelix::uncertainty {

std::string shortest_text(double value) {
    // The longest shortest form of a double takes 24 characters, so 32 are enough.
    char buffer[32];
    // Adding 0.0 turns a negative zero into zero.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value + 0.0);
    return {buffer, written.ptr};
}

std::string fixed_text(double value, int decimals) {
    return format_fixed(value, decimals, QLatin1Char('.')).toStdString();
}

std::optional<double> read_double(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing the end refuses "12x"; the finite test is needed because from_chars also accepts
    // "inf" and "nan".
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> read_integer(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace quarvelix::uncertainty
