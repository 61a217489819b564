#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace quarvelix {

// The conversion error of the strict number readers; message() is the Dutch text the user sees,
// e.g. "'abc' is geen geldige getalwaarde".
class ConversionError : public std::runtime_error {
public:
    ConversionError(const QString& offending_text, const QString& message);
    const QString& offending_text() const { return text_; }
    const QString& message() const { return message_; }

private:
    QString text_;
    QString message_;
};

// The one process-wide decimal separator (',' or '.'), read from the locale at start-up.
QChar decimal_separator();
void set_decimal_separator(QChar separator);
// Sets the separator from QLocale::system().
void init_decimal_separator_from_locale();
// The locale's separator as the program uses it: ',' or '.'.
QChar locale_decimal_separator();

// Strict conversions: blanks may surround the number;
// [sign](digits[sep[digits]] | sep digits)[(e|E)[sign]digits]. Throw ConversionError.
double strict_to_double(const QString& text, QChar separator);
std::int32_t strict_to_int(const QString& text);
// Same, without throwing.
bool try_strict_to_double(const QString& text, QChar separator, double& value);
bool try_strict_to_int(const QString& text, std::int32_t& value);

double parse_number(const QString& text);
double number_or_zero(const QString& text);
std::int32_t int_or_zero(const QString& text);

// Pattern formats "0", "0.0", "0.00", "0.000": halves away from zero, locale separator,
// no minus sign on a value that rounds to zero.
QString format_fixed(double value, int decimals);
QString format_fixed(double value, int decimals, QChar separator);
// N(x): nearest whole number, halves to even, as text.
QString format_round_even(double value);
// The shortest general form with 15 significant digits, like the grids show a number
// written by the program (0.2 as "0,2" with a comma separator).
QString format_general(double value);
QString format_general(double value, QChar separator);

} // namespace quarvelix
