/*
 * Converts between text and numbers, with a decimal separator that is passed in or taken from one
 * setting shared by the whole program. Reading first checks the text and rewrites it as plain
 * ASCII, then lets std::from_chars work out the value. The try_ functions report failure as false,
 * the strict_ functions built on them throw a ConversionError, and parse_number and the _or_zero
 * functions also take blank text as 0. The setting starts as a comma, so
 * init_decimal_separator_from_locale must run before any reading or writing that should follow the
 * system.
 */
#include "input/numbers.hpp"

#include "input/text.hpp"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace quarvelix {

// The base class gets the message as UTF-8 for what(); the offending text is kept apart from it.
ConversionError::ConversionError(const QString& offending_text, const QString& message)
    : std::runtime_error(message.toStdString()), text_(offending_text), message_(message) {}

namespace {

QChar current_separator = QLatin1Char(',');

// Only ASCII digits count, which is why take_digits can narrow each one to char without loss.
bool is_digit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Index of the first non-blank at or after `from`.
qsizetype skip_blanks(const QString& text, qsizetype from) {
    while (from < text.size() && text[from] == QLatin1Char(' '))
        ++from;
    return from;
}

// Copies a run of digits into `out`; returns the index after the run.
qsizetype take_digits(const QString& text, qsizetype from, std::string& out) {
    while (from < text.size() && is_digit(text[from]))
        out.push_back(static_cast<char>(text[from++].unicode()));
    return from;
}

// The text as plain ASCII with a '.' for the separator, or empty when it is not a number
// in the strict form. The decimal exponent of the leading digit is kept for range errors.
std::string normalised_decimal(const QString& text, QChar separator) {
    // With ',' as separator, " -1,50e3 " becomes "-1.50e3". Blanks are accepted at both ends only,
    // and a tab is not a blank here.
    std::string out;
    qsizetype i = skip_blanks(text, 0);
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        out.push_back(static_cast<char>(text[i++].unicode()));
    const std::size_t mantissa_start = out.size();
    i = take_digits(text, i, out);
    bool any_digit = out.size() > mantissa_start;
    if (i < text.size() && text[i] == separator) {
        out.push_back('.');
        const std::size_t before = out.size();
        i = take_digits(text, i + 1, out);
        any_digit = any_digit || out.size() > before;
    }
    // Digits on one side of the separator are enough: "5," and ",5" pass, while "," and "-" do
    // not.
    if (!any_digit)
        return {};
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        out.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            out.push_back(static_cast<char>(text[i++].unicode()));
        const std::size_t before = out.size();
        i = take_digits(text, i, out);
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
        if (out.size() == before)
            return {};
    }
    if (skip_blanks(text, i) != text.size())
        return {};
    return out;
}

// Whether a number that from_chars found out of range is too large (rather than too small):
// the decimal position of its first significant digit decides.
bool is_overflow(const std::string& number) {
    long long position = 0; // digits before the point, counted from the first non-zero digit
    bool seen_point = false;
    bool seen_nonzero = false;
    std::size_t i = 0;
    if (i < number.size() && (number[i] == '+' || number[i] == '-'))
        ++i;
    for (; i < number.size() && number[i] != 'e'; ++i) {
        if (number[i] == '.') {
            seen_point = true;
            continue;
        }
        if (!seen_nonzero && number[i] == '0') {
            // Each zero between the point and the first significant digit moves that digit one
            // place down: 0.001 ends at -2, 0.1 at 0 and 12 at 2.
            if (seen_point)
                --position;
            continue;
        }
        seen_nonzero = true;
        if (!seen_point)
            ++position;
    }
    if (i < number.size()) {
        // Exponents beyond any double's range only need their sign.
        const std::string exponent = number.substr(i + 1);
        const bool negative = !exponent.empty() && exponent[0] == '-';
        const std::size_t digits_from =
            (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) ? 1 : 0;
        const std::string digits = exponent.substr(digits_from);
        const auto first = digits.find_first_not_of('0');
        // More than six significant exponent digits settle the matter by sign alone, which also
        // keeps std::stoll within its range.
        if (first != std::string::npos && digits.size() - first > 6)
            return !negative;
        const long long value = first == std::string::npos ? 0 : std::stoll(digits.substr(first));
        position += negative ? -value : value;
    }
    // "0.01e400" gives -1 + 400 = 399, too large; "12e-400" gives 2 - 400 = -398, too small.
    return position > 0;
}

ConversionError number_error(const QString& text) {
    return ConversionError(text, QStringLiteral("'%1' is geen geldige getalwaarde").arg(text));
}

ConversionError integer_error(const QString& text) {
    return ConversionError(text, QStringLiteral("'%1' is geen geldig geheel getal").arg(text));
}

} // namespace

QChar decimal_separator() {
    return current_separator;
}

void set_decimal_separator(QChar separator) {
    current_separator = separator;
}

void init_decimal_separator_from_locale() {
    set_decimal_separator(locale_decimal_separator());
}

QChar locale_decimal_separator() {
    return QLocale::system().decimalPoint() == QStringLiteral(",") ? QLatin1Char(',')
                                                                   : QLatin1Char('.');
}

// `value` is written only on success, so a caller's default survives a refused text.
bool try_strict_to_double(const QString& text, QChar separator, double& value) {
    const std::string number = normalised_decimal(text, separator);
    if (number.empty())
        return false;
    // from_chars takes no leading '+'.
    const char* first = number.data() + (number[0] == '+' ? 1 : 0);
    const char* last = number.data() + number.size();
    double result = 0.0;
    const auto [end, error] = std::from_chars(first, last, result, std::chars_format::general);
    // from_chars gives the same error for too large and too small and leaves `result` alone, so
    // the text has to decide. "1e400" is refused, "1e-400" reads as 0.
    if (error == std::errc::result_out_of_range) {
        if (is_overflow(number))
            return false;
        value = 0.0;
        return true;
    }
    if (error != std::errc() || end != last || !std::isfinite(result))
        return false;
    value = result;
    return true;
}

double strict_to_double(const QString& text, QChar separator) {
    double value = 0.0;
    if (!try_strict_to_double(text, separator, value))
        throw number_error(text);
    return value;
}

bool try_strict_to_int(const QString& text, std::int32_t& value) {
    std::string number;
    qsizetype i = skip_blanks(text, 0);
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        // A '+' is accepted but not copied, because from_chars would reject it.
        if (text[i] == QLatin1Char('-'))
            number.push_back('-');
        ++i;
    }
    const std::size_t before = number.size();
    i = take_digits(text, i, number);
    if (number.size() == before || skip_blanks(text, i) != text.size())
        return false;
    std::int32_t result = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), result);
    // Digits that do not fit 32 bits fail here: 2147483647 is read, 2147483648 is refused.
    if (error != std::errc() || end != number.data() + number.size())
        return false;
    value = result;
    return true;
}

std::int32_t strict_to_int(const QString& text) {
    std::int32_t value = 0;
    if (!try_strict_to_int(text, value))
        throw integer_error(text);
    return value;
}

// Under another separator the first '.' is replaced by it, so with ',' both "1.5" and "1,5" read
// as 1.5. "1.2,3" becomes "1,2,3" and is refused, and the exception then quotes the changed text.
// With '.' as separator a comma is an error.
double parse_number(const QString& text) {
    QString number = trim_white(text).isEmpty() ? QStringLiteral("0") : text;
    const QChar separator = decimal_separator();
    if (separator != QLatin1Char('.')) {
        const qsizetype point = number.indexOf(QLatin1Char('.'));
        if (point >= 0)
            number = number.left(point) + separator + number.mid(point + 1, 999);
    }
    return strict_to_double(number, separator);
}

double number_or_zero(const QString& text) {
    return trim_white(text).isEmpty() ? 0.0 : parse_number(text);
}

// The blank test must come first, since strict_to_int throws on text without digits.
std::int32_t int_or_zero(const QString& text) {
    return trim_white(text).isEmpty() ? 0 : strict_to_int(text);
}

namespace {

QString non_finite_text(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Adds one to a string of decimal digits; returns false when it carried out of the front.
bool increment_digits(std::string& digits) {
    // "199" becomes "200". "99" becomes "00" with false, after which the caller puts a '1' in
    // front; an empty string also gives false, so it becomes "1".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return true;
        }
        *it = '0';
    }
    return false;
}

} // namespace

// Rounds the shortest decimal digits, not the binary value, with halves going away from zero.
// 1.005 at two decimals has digits "1005": "100" is kept, the dropped '5' raises it to "101", and
// the result is "1.01" with '.' as separator.
QString format_fixed(double value, int decimals, QChar separator) {
    if (!std::isfinite(value))
        return non_finite_text(value);
    decimals = std::max(0, decimals);
    // Shortest form that reads back as the same double: d.ddde[+-]x
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific);
    const std::string scientific(buffer, written.ptr);
    const auto e = scientific.find('e');
    std::string digits = scientific.substr(0, 1);
    // A single digit such as "5e-02" has no point, so there is nothing to add.
    if (e > 1)
        digits += scientific.substr(2, e - 2);
    const int point = std::stoi(scientific.substr(e + 1)) + 1; // digits before the point

    // The digits from the units place (or the first significant one, when larger) down to
    // `decimals` places after the point, then the first dropped digit.
    const std::string all_digits =
        std::string(static_cast<std::size_t>(std::max(0, -point)), '0') + digits;
    // For 0.05 at one decimal, `point` is -1 and all_digits "05"; length 1 keeps "0", and the
    // dropped '5' makes it "1", shown as 0.1.
    const auto length = static_cast<std::size_t>(std::max(0, point) + decimals);
    std::string kept = all_digits.substr(0, std::min(length, all_digits.size()));
    // Pads when the shortest form has too few digits: 1200 at one decimal has only "12" and needs
    // "12000".
    kept.resize(length, '0');
    const char first_dropped = length < all_digits.size() ? all_digits[length] : '0';
    if (first_dropped >= '5' && !increment_digits(kept))
        kept.insert(kept.begin(), '1');

    // Measured after rounding, because a carry adds a digit: 9.96 at one decimal goes from "99" to
    // "100", giving 10.0.
    const std::size_t integer_length = kept.size() - static_cast<std::size_t>(decimals);
    QString result = integer_length == 0
                         ? QStringLiteral("0")
                         : QString::fromLatin1(kept.data(), static_cast<qsizetype>(integer_length));
    if (decimals > 0) {
        result += separator;
        result += QString::fromLatin1(kept.data() + integer_length, decimals);
    }
    // A value that rounds to zero loses its sign, so -0.04 at one decimal is 0.0.
    const bool is_zero = kept.find_first_not_of('0') == std::string::npos;
    if (std::signbit(value) && !is_zero)
        result.prepend(QLatin1Char('-'));
    return result;
}

QString format_fixed(double value, int decimals) {
    return format_fixed(value, decimals, decimal_separator());
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives "2" and 3.5 gives "4",
// where format_fixed without decimals gives "3" and "4".
QString format_round_even(double value) {
    if (!std::isfinite(value))
        return non_finite_text(value);
    // Adding 0.0 turns a negative zero into zero.
    return QString::number(std::nearbyint(value) + 0.0, 'f', 0);
}

QString format_general(double value, QChar separator) {
    if (!std::isfinite(value))
        return non_finite_text(value);
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 is written as 0.3. Very large and
    // very small values come out with an exponent.
    QString text = QString::number(value + 0.0, 'g', 15);
    if (separator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

QString format_general(double value) {
    return format_general(value, decimal_separator());
}

} // namespace quarvelix
