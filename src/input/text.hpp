#pragma once

#include <QString>
#include <QStringList>

namespace quarvelix {

QString trim_spaces_right(const QString& text);
QString trim_spaces_left(const QString& text);
QString trim_spaces(const QString& text);
// The platform trim: every character with code 32 or lower removed at both ends.
QString trim_white(const QString& text);
QString replace_char(const QString& text, QChar from, QChar to);
QString field_of(const QString& text, int n, QChar separator);
// Words of the text (at most `limit`), in order.
QStringList split_words(const QString& text, int limit = 100);
QString before_first_dot(const QString& text);
QString before_last_dot(const QString& text);
QString format_min_sec(double seconds);
QString zero_padded(long long number, int width);

} // namespace quarvelix
