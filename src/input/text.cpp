/*
 * Trims, splits and formats short texts without keeping any state. Two kinds of trimming exist
 * side by side: one removes only the space character, the other every code up to 32. Field
 * splitting builds on the first and word splitting on the second, so a tab at the edge of a field
 * stays while one at the edge of a word goes.
 */
#include "input/text.hpp"

#include <cmath>

namespace quarvelix {

namespace {

constexpr QChar blank = QLatin1Char(' ');
// Where field_of counts a missing separator: beyond the end of any field.
constexpr qsizetype no_separator = 9999;

bool is_white(QChar c) {
    return c.unicode() <= 32;
}

// "0" before a single digit 0..9 (from 1 for minutes), otherwise the plain whole number.
QString two_digit_text(double value, double lowest_padded) {
    // Adding 0.0 turns a negative zero into plain zero, so no "-0" appears.
    const QString plain = QString::number(value + 0.0, 'f', 0);
    return value >= lowest_padded && value <= 9 ? QLatin1Char('0') + plain : plain;
}

} // namespace

QString trim_spaces_right(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == blank)
        --end;
    return text.left(end);
}

QString trim_spaces_left(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text[start] == blank)
        ++start;
    return text.mid(start);
}

QString trim_spaces(const QString& text) {
    return trim_spaces_left(trim_spaces_right(text));
}

QString trim_white(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && is_white(text[start]))
        ++start;
    while (end > start && is_white(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString replace_char(const QString& text, QChar from, QChar to) {
    QString result = text;
    if (from != to)
        result.replace(from, to);
    return result;
}

// Rounds before the last drop one field each, and the last round keeps what stands before the next
// separator. For "a; b" with n = 2, round 1 leaves "b" and round 2 finds no separator and keeps
// it. Asking for a field past the end gives an empty text, and n below 1 gives the whole trimmed
// text.
QString field_of(const QString& text, int n, QChar separator) {
    QString current = trim_spaces(text);
    for (int round = 1; round <= n; ++round) {
        const qsizetype found = current.indexOf(separator);
        // 1-based position of the separator, as the field rules count it.
        const qsizetype position = found < 0 ? no_separator : found + 1;
        current = round == n ? current.left(position - 1) : current.mid(position, no_separator);
        current = trim_spaces_left(current);
    }
    return current;
}

QStringList split_words(const QString& text, int limit) {
    QStringList words;
    QString rest = trim_white(text);
    if (rest.isEmpty())
        return words;
    qsizetype found = rest.indexOf(blank);
    // Trimming after each cut makes a run of blanks count as one, so no empty words arise. Once
    // the limit is reached the remaining text is dropped: "a b c" with limit 2 gives "a" and "b".
    while (found >= 0 && words.size() < limit) {
        words.append(trim_white(rest.left(found)));
        rest = trim_white(rest.mid(found + 1));
        found = rest.indexOf(blank);
    }
    if (words.size() < limit)
        words.append(trim_white(rest));
    return words;
}

QString before_first_dot(const QString& text) {
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.left(dot);
}

// Unlike before_first_dot, a text without a dot gives an empty result here.
QString before_last_dot(const QString& text) {
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : text.left(dot);
}

// Minutes are padded only from 1 and seconds from 0, so 5 s gives 0' 05" and 75.2 s gives 01' 16".
QString format_min_sec(double seconds) {
    const double minutes = std::floor(seconds / 60);
    // The ceiling comes after the minutes were taken, so 119.5 s gives 01' 60".
    const double rest = std::ceil(seconds - 60 * minutes);
    return two_digit_text(minutes, 1) + QStringLiteral("' ") + two_digit_text(rest, 0) +
           QLatin1Char('"');
}

QString zero_padded(long long number, int width) {
    const QString digits = QString::number(number);
    // A number that is too long loses its leading digits: 1234 at width 3 gives "234", while 7
    // gives "007".
    if (digits.size() >= width)
        return digits.right(width);
    return QString(width - digits.size(), QLatin1Char('0')) + digits;
}

} // namespace quarvelix
