#pragma once

#include "input/numbers.hpp"

// Sets the decimal separator for one test and puts the Dutch one back afterwards.
class SeparatorGuard {
public:
    explicit SeparatorGuard(QChar separator) { quarvelix::set_decimal_separator(separator); }
    ~SeparatorGuard() { quarvelix::set_decimal_separator(QLatin1Char(',')); }
    SeparatorGuard(const SeparatorGuard&) = delete;
    SeparatorGuard& operator=(const SeparatorGuard&) = delete;
};
