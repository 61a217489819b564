/*
 * Pins down how typed text becomes numbers and how numbers become text, with either a comma or a
 * point as decimal separator. Strict conversion is the base: it takes one notation only and
 * reports refusal either as false or as a ConversionError. The parsing and "or zero" functions are
 * tested for what they allow beyond that, such as blank text that counts as zero. The formatting
 * tests keep two ways of rounding halves apart, and the last one feeds formatted text back into
 * the strict conversion. Separators are passed as arguments, so the tests share no setting and can
 * run in any order.
 */
#include "input/numbers.hpp"

#include "qstring_printer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace quarvelix;

namespace {

// One text with the separator the conversion is told to use. The same text can stand in two rows,
// as "1.000,5" does: it is refused with a comma and with a point, because thousands marks are not
// accepted in either notation.
struct DecimalCase {
    const char* text;
    char separator;
    std::optional<double> expected; // nullopt: a conversion error
};

// Too small and too large are treated differently: "1e-400" quietly becomes 0, while "1e400" is an
// error. What counts is the whole value, not the exponent alone: "1000e306" is 1e309 and
// overflows, and "0e99999999999" is still 0. Exponents too long for an integer type follow the
// same rule. Blanks around the number are dropped, but a tab or a line end is refused.
const DecimalCase strict_decimal_cases[] = {
    {" 12 ", ',', 12.0},
    {"7.", '.', 7.0},
    {".5", '.', 0.5},
    {"7,", ',', 7.0},
    {",5", ',', 0.5},
    {"-3,25", ',', -3.25},
    {"+3", '.', 3.0},
    {"1.5e3", '.', 1500.0},
    {"1,5E+3", ',', 1500.0},
    {"25e-1", '.', 2.5},
    {"1e-400", '.', 0.0},
    {"-1e-400", '.', 0.0},
    {"1e-99999999999999999999", '.', 0.0},
    {"0e99999999999", '.', 0.0},
    {"0.000001e-320", '.', 0.0},
    {"4.9e-324", '.', 4.9e-324},
    {"1.7976931348623157e308", '.', std::numeric_limits<double>::max()},
    {".", '.', std::nullopt},
    {",", ',', std::nullopt},
    {"", '.', std::nullopt},
    {"   ", '.', std::nullopt},
    {"inf", '.', std::nullopt},
    {"-infinity", '.', std::nullopt},
    {"nan", '.', std::nullopt},
    {"0x10", '.', std::nullopt},
    {"1.000,5", ',', std::nullopt},
    {"1.000,5", '.', std::nullopt},
    {"1,5", '.', std::nullopt},
    {"12.5", ',', std::nullopt},
    {"1e400", '.', std::nullopt},
    {"-1e400", '.', std::nullopt},
    {"1e99999999999999999999", '.', std::nullopt},
    {"1000e306", '.', std::nullopt},
    {"1e", '.', std::nullopt},
    {"e5", '.', std::nullopt},
    {"1e+", '.', std::nullopt},
    {"--1", '.', std::nullopt},
    {"- 1", '.', std::nullopt},
    {"1 2", '.', std::nullopt},
    {"\t1", '.', std::nullopt},
    {"1\n", '.', std::nullopt},
    {"1_000", '.', std::nullopt},
    {"1.2.3", '.', std::nullopt},
};

} // namespace

TEST(StrictConversion, DecimalTable) {
    for (const auto& c : strict_decimal_cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "' separator " + c.separator);
        // No row expects -99, so a call that returns true without writing its result fails the
        // comparison below.
        double value = -99.0;
        const bool ok =
            try_strict_to_double(QString::fromLatin1(c.text), QLatin1Char(c.separator), value);
        // An ASSERT leaves the test function, so after the first wrong verdict the remaining rows
        // are not tried.
        ASSERT_EQ(ok, c.expected.has_value());
        if (c.expected) {
            // Compared without tolerance, so "1.7976931348623157e308" has to give exactly the
            // largest double. Since -0.0 equals 0.0 here, the sign of the zero from "-1e-400" is
            // not checked.
            EXPECT_EQ(value, *c.expected);
            EXPECT_TRUE(std::isfinite(value));
        }
    }
}

TEST(StrictConversion, ErrorsCarryTheDutchMessage) {
    try {
        strict_to_double(QStringLiteral("abc"), QLatin1Char(','));
        // FAIL returns from the test, so without an exception here the whole-number half below
        // does not run.
        FAIL() << "no conversion error";
    } catch (const ConversionError& error) {
        // The error keeps the bare text apart from the message, which puts it between quotes.
        EXPECT_EQ(error.offending_text(), QStringLiteral("abc"));
        EXPECT_EQ(error.message(), QStringLiteral("'abc' is geen geldige getalwaarde"));
    }
    try {
        strict_to_int(QStringLiteral("1,5"));
        FAIL() << "no conversion error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("'1,5' is geen geldig geheel getal"));
    }
}

// The bounds are tested on both sides: 2147483647 is accepted and 2147483648 refused, and likewise
// at the negative end. Notation counts as well as value, so "1.0" and "1e3" are refused although
// both are whole.
TEST(StrictConversion, WholeNumbersWithin32Bits) {
    const struct {
        const char* text;
        std::optional<std::int32_t> expected;
    } cases[] = {
        {"12", 12},
        {" -7 ", -7},
        {"+5", 5},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x1F", std::nullopt},
        {"$1F", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::int32_t value = -99;
        ASSERT_EQ(try_strict_to_int(QString::fromLatin1(c.text), value), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(value, *c.expected);
        }
    }
}

// With a comma as separator the first point is turned into a comma before the strict conversion,
// so "12.5" is read as "12,5". Blank text gives 0 here, where the strict conversion reports an
// error.
TEST(ParseNumber, CommaLocaleAcceptsPointAndComma) {
    const QChar comma = QLatin1Char(',');
    EXPECT_EQ(parse_number(QStringLiteral("0.1"), comma), 0.1);
    EXPECT_EQ(parse_number(QStringLiteral("12.5"), comma), 12.5);
    EXPECT_EQ(parse_number(QStringLiteral("12,5"), comma), 12.5);
    EXPECT_EQ(parse_number(QStringLiteral("1.5e3"), comma), 1500.0);
    EXPECT_EQ(parse_number(QStringLiteral("   "), comma), 0.0);
    // Only the first point becomes a comma, so the text then holds a comma and a point.
    try {
        parse_number(QStringLiteral("1.000.5"), comma);
        FAIL() << "no conversion error";
    } catch (const ConversionError& error) {
        // The message quotes the text after the replacement, not as it was passed in.
        EXPECT_EQ(error.message(), QStringLiteral("'1,000.5' is geen geldige getalwaarde"));
    }
}

// The leniency works one way only: a comma is not turned into a point, so "12,5" reaches the
// strict conversion unchanged and is refused.
TEST(ParseNumber, PointLocaleRefusesComma) {
    const QChar point = QLatin1Char('.');
    EXPECT_EQ(parse_number(QStringLiteral("12.5"), point), 12.5);
    EXPECT_EQ(parse_number(QStringLiteral("1.5e3"), point), 1500.0);
    EXPECT_THROW(parse_number(QStringLiteral("12,5"), point), ConversionError);
    EXPECT_THROW(parse_number(QStringLiteral("1.000.5"), point), ConversionError);
}

TEST(ParseNumber, KeepsAtMost999CharactersAfterTheFirstPoint) {
    // The cut drops the stray letter at the end, but only when a point was replaced.
    const QString text = QStringLiteral("1.") + QString(999, QLatin1Char('0')) + QLatin1Char('x');
    // The x is the 1000th character after the point. Cutting there leaves "1," and zeros, which
    // reads as 1; a cut even one character later would keep the x and throw.
    EXPECT_EQ(parse_number(text, QLatin1Char(',')), 1.0);
    EXPECT_THROW(parse_number(text, QLatin1Char('.')), ConversionError);
}

// White space of several kinds counts as empty, but only when there is nothing else. In "\t3" the
// tab stays in front of the digit and the strict rule refuses it, while the blanks in " 3.5 " are
// accepted.
TEST(NumberOrZero, EmptyAndWhiteSpaceGiveZero) {
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        EXPECT_EQ(number_or_zero(QString(), separator), 0.0);
        EXPECT_EQ(number_or_zero(QStringLiteral("   "), separator), 0.0);
        EXPECT_EQ(number_or_zero(QStringLiteral("\t \r\n"), separator), 0.0);
        EXPECT_EQ(number_or_zero(QStringLiteral(" 3.5 "), separator), 3.5);
        EXPECT_THROW(number_or_zero(QStringLiteral("abc"), separator), ConversionError);
        EXPECT_THROW(number_or_zero(QStringLiteral("\t3"), separator), ConversionError);
    }
}

TEST(IntOrZero, EmptyGivesZeroOtherwiseStrict) {
    EXPECT_EQ(int_or_zero(QString()), 0);
    EXPECT_EQ(int_or_zero(QStringLiteral("  \t")), 0);
    EXPECT_EQ(int_or_zero(QStringLiteral(" 12")), 12);
    // Leading zeros do not switch to octal, which would give 10.
    EXPECT_EQ(int_or_zero(QStringLiteral("0012")), 12);
    EXPECT_THROW(int_or_zero(QStringLiteral("abc")), ConversionError);
    EXPECT_THROW(int_or_zero(QStringLiteral("1.5")), ConversionError);
}

// Rounding works on the shortest decimal digits that identify the value, and it happens once. So
// 0.049 with one decimal gives 0,0; rounding first to 0,05 and then again would give 0,1. A carry
// may lengthen the whole part, as when 9.9996 becomes 10,000, and large values are written out
// without an exponent.
TEST(FormatFixed, HalvesAwayFromZeroOnTheShortestForm) {
    const struct {
        double value;
        int decimals;
        char separator;
        const char* expected;
    } cases[] = {
        {0.5, 0, ',', "1"},
        {1.5, 0, ',', "2"},
        {2.5, 0, ',', "3"},
        {-0.5, 0, ',', "-1"},
        {-2.5, 0, ',', "-3"},
        {0.125, 2, ',', "0,13"},
        // Stored just below the half, but its shortest form is the half itself.
        {1.005, 2, ',', "1,01"},
        {2.675, 2, '.', "2.68"},
        {-1.25, 1, ',', "-1,3"},
        {9.9996, 3, ',', "10,000"},
        {99.95, 1, '.', "100.0"},
        {0.0005, 3, ',', "0,001"},
        {0.00049, 3, ',', "0,000"},
        {0.049, 1, ',', "0,0"},
        {0.05, 1, ',', "0,1"},
        {123.0, 2, ',', "123,00"},
        {1234.5678, 3, ',', "1234,568"},
        {3.14159, 2, '.', "3.14"},
        {1e20, 0, ',', "100000000000000000000"},
        {1.5e-7, 3, ',', "0,000"},
        {5e-324, 3, ',', "0,000"},
        {0.0, 0, ',', "0"},
        // No minus sign on a value that rounds to zero.
        {-0.0, 1, ',', "0,0"},
        {-0.0001, 2, ',', "0,00"},
        {-0.4, 0, ',', "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals << " decimals");
        EXPECT_EQ(format_fixed(c.value, c.decimals, QLatin1Char(c.separator)),
                  QString::fromLatin1(c.expected));
    }
}

TEST(FormatFixed, UsesTheGivenSeparator) {
    // 2.25 is stored exactly, so this is a true half: away from zero gives 2.3, where rounding to
    // even would give 2.2.
    EXPECT_EQ(format_fixed(2.25, 1, QLatin1Char('.')), QStringLiteral("2.3"));
    EXPECT_EQ(format_fixed(2.25, 1, QLatin1Char(',')), QStringLiteral("2,3"));
}

// Halves go to the even neighbour, so 1.5 and 2.5 both give 2, whereas format_fixed turns 2.5 into
// 3. As there, a negative value that rounds to zero loses its minus sign.
TEST(FormatRoundEven, HalvesToEven) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0.5, "0"},   {1.5, "2"},       {2.5, "2"},   {-0.5, "0"},
        {-1.5, "-2"}, {1296.3, "1296"}, {-7.6, "-8"}, {1e16, "10000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(format_round_even(c.value), QString::fromLatin1(c.expected));
    }
}

TEST(FormatGeneral, ShortestFormInTheGivenSeparatorReadsBack) {
    EXPECT_EQ(format_general(0.2, QLatin1Char(',')), QStringLiteral("0,2"));
    EXPECT_EQ(format_general(0.0685, QLatin1Char(',')), QStringLiteral("0,0685"));
    EXPECT_EQ(format_general(54.0, QLatin1Char(',')), QStringLiteral("54"));
    EXPECT_EQ(format_general(1.2, QLatin1Char('.')), QStringLiteral("1.2"));
    // The text must carry enough digits to give back the identical double. 123456789012.5 needs
    // thirteen, so a format limited to six significant digits would fail here.
    for (const double value : {1e-5, 123456789012.5, -0.1, 3e20}) {
        for (const char separator : {',', '.'}) {
            const QString text = format_general(value, QLatin1Char(separator));
            EXPECT_EQ(strict_to_double(text, QLatin1Char(separator)), value) << text.toStdString();
        }
    }
}
