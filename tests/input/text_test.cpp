/*
 * Checks the small text helpers for trimming, replacing, splitting and formatting. Several of them
 * look alike but differ in what counts as white space or in what they return when nothing is
 * found, and the cases are chosen to show those differences. The functions take their input as
 * arguments and return a new value, so the tests are independent of each other.
 */
#include "input/text.hpp"

#include "qstring_printer.hpp"

#include <gtest/gtest.h>

using namespace quarvelix;

TEST(TrimSpaces, BlanksOnlyForTheSpaceTrims) {
    EXPECT_EQ(trim_spaces_right(QStringLiteral("  a b  ")), QStringLiteral("  a b"));
    EXPECT_EQ(trim_spaces_left(QStringLiteral("  a b  ")), QStringLiteral("a b  "));
    EXPECT_EQ(trim_spaces(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(trim_spaces(QStringLiteral("   ")), QString());
    EXPECT_EQ(trim_spaces_left(QStringLiteral("   ")), QString());
    // The space trims stop at a tab, so the blank before the last tab stays as well.
    EXPECT_EQ(trim_spaces(QStringLiteral("\ta \t")), QStringLiteral("\ta \t"));
    EXPECT_EQ(trim_white(QStringLiteral("\t a \r\n")), QStringLiteral("a"));
    // Control characters count as white space for this trim, not just tabs and line ends.
    EXPECT_EQ(trim_white(QStringLiteral("\x01\x1f")), QString());
}

TEST(ReplaceChar, EveryOccurrence) {
    EXPECT_EQ(replace_char(QStringLiteral("1.2.3"), QLatin1Char('.'), QLatin1Char(',')),
              QStringLiteral("1,2,3"));
    // Replacing a character by itself has to end; a loop that searches until none is left would
    // not.
    EXPECT_EQ(replace_char(QStringLiteral("1.2"), QLatin1Char('.'), QLatin1Char('.')),
              QStringLiteral("1.2"));
}

// Fields count from 1. Blanks in front of a field are dropped, but those before the separator
// stay, so a caller that compares names must trim them itself.
TEST(FieldOf, MaterialLinesAndHeader) {
    const QChar semicolon = QLatin1Char(';');
    const QString beton = QStringLiteral("Beton   ;  1 ;  2000;840");
    EXPECT_EQ(field_of(beton, 1, semicolon), QStringLiteral("Beton   "));
    // The field keeps its trailing blank.
    EXPECT_EQ(field_of(beton, 2, semicolon), QStringLiteral("1 "));
    EXPECT_EQ(field_of(beton, 3, semicolon), QStringLiteral("2000"));
    EXPECT_EQ(field_of(beton, 4, semicolon), QStringLiteral("840"));
    // A field past the end is empty, just like the empty second field of "a;;b" below, so the
    // result does not tell them apart.
    EXPECT_EQ(field_of(beton, 5, semicolon), QString());

    const QString header =
        QStringLiteral(" ; Warmtegeleiding ; Soortelijke massa ; Warmtecapaciteit");
    EXPECT_EQ(field_of(header, 1, semicolon), QString());
    EXPECT_EQ(field_of(header, 2, semicolon), QStringLiteral("Warmtegeleiding "));
    EXPECT_EQ(field_of(header, 4, semicolon), QStringLiteral("Warmtecapaciteit"));

    // Text without a separator loses its blanks on both sides, unlike a field that a separator
    // ends.
    EXPECT_EQ(field_of(QStringLiteral("  solo  "), 1, semicolon), QStringLiteral("solo"));
    EXPECT_EQ(field_of(QStringLiteral("a;;b"), 2, semicolon), QString());
    EXPECT_EQ(field_of(QStringLiteral("a;;b"), 3, semicolon), QStringLiteral("b"));
}

TEST(SplitWords, RunsOfBlanksSeparateLikeOne) {
    EXPECT_EQ(split_words(QStringLiteral("  a   b ")), (QStringList{"a", "b"}));
    // Text of nothing but white space gives no words, even though a tab between blanks might count
    // as a word by the rule below.
    EXPECT_TRUE(split_words(QStringLiteral(" \t ")).isEmpty());
    EXPECT_EQ(split_words(QStringLiteral("one")), QStringList{"one"});
    // Only the blank separates; a tab stays inside the word.
    EXPECT_EQ(split_words(QStringLiteral("a\tb c")), (QStringList{"a\tb", "c"}));
    // Words past the limit are dropped, not joined to the last one.
    EXPECT_EQ(split_words(QStringLiteral("a b c d"), 2), (QStringList{"a", "b"}));
}

// Without a limit argument the split stops at 100, and the other 50 words vanish without an error.
TEST(SplitWords, AtMostHundredWords) {
    QStringList many;
    for (int i = 1; i <= 150; ++i)
        many.append(QString::number(i));
    const QStringList words = split_words(many.join(QLatin1Char(' ')));
    ASSERT_EQ(words.size(), 100);
    EXPECT_EQ(words.first(), QStringLiteral("1"));
    EXPECT_EQ(words.last(), QStringLiteral("100"));
}

TEST(Dots, BeforeFirstAndLast) {
    EXPECT_EQ(before_first_dot(QStringLiteral("a.b.c")), QStringLiteral("a"));
    EXPECT_EQ(before_first_dot(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(before_last_dot(QStringLiteral("x.vul")), QStringLiteral("x"));
    EXPECT_EQ(before_last_dot(QStringLiteral("a.b.c")), QStringLiteral("a.b"));
    // Without a dot this gives nothing, while before_first_dot returns the whole text.
    EXPECT_EQ(before_last_dot(QStringLiteral("abc")), QString());
}

TEST(FormatMinSec, MinutesThenCeilingOfTheRest) {
    const struct {
        double seconds;
        const char* expected;
    } cases[] = {
        {0.0, "0' 00\""},     {65.0, "01' 05\""}, {30.0, "0' 30\""},   {119.5, "01' 60\""},
        {59.2, "0' 60\""},    {9.1, "0' 10\""},   {600.0, "10' 00\""}, {720.0, "12' 00\""},
        {5940.0, "99' 00\""}, {61.0, "01' 01\""}, {-0.5, "-1' 60\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(format_min_sec(c.seconds), QString::fromLatin1(c.expected));
    }
}

TEST(ZeroPadded, PadsOrKeepsTheLastDigits) {
    EXPECT_EQ(zero_padded(7, 4), QStringLiteral("0007"));
    EXPECT_EQ(zero_padded(12, 4), QStringLiteral("0012"));
    EXPECT_EQ(zero_padded(0, 4), QStringLiteral("0000"));
    EXPECT_EQ(zero_padded(1234, 4), QStringLiteral("1234"));
    // The width is a maximum as well: a longer number loses its leading digits, so 12345 and 2345
    // give the same text.
    EXPECT_EQ(zero_padded(12345, 4), QStringLiteral("2345"));
}
