#include "input/text_file.hpp"

#include <QFile>
#include <QSaveFile>
#include <array>

namespace quarvelix {

namespace {

// Code points of the bytes 0x80 to 0x9F; the five bytes that 1252 leaves undefined map to
// the control character of the same number, so every byte survives a round trip.
constexpr std::array<char16_t, 32> high_controls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char unmappable_byte = '?';

// The 1252 byte of one UTF-16 unit, or -1 when 1252 has no such character.
int byte_of(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return unit;
    for (std::size_t i = 0; i < high_controls.size(); ++i) {
        if (high_controls[i] == unit)
            return 0x80 + static_cast<int>(i);
    }
    return -1;
}

} // namespace

QByteArray encode_windows1252(const QString& text, int* unmappable) {
    QByteArray bytes;
    bytes.reserve(text.size());
    int missing = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair is one character outside 1252: one '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        const int byte = byte_of(c.unicode());
        if (byte < 0) {
            ++missing;
            bytes.append(unmappable_byte);
        } else {
            bytes.append(static_cast<char>(byte));
        }
    }
    if (unmappable)
        *unmappable = missing;
    return bytes;
}

QString decode_windows1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        text.append(value >= 0x80 && value <= 0x9F ? QChar(high_controls[value - 0x80])
                                                   : QChar(static_cast<char16_t>(value)));
    }
    return text;
}

QStringList decode_lines(const QByteArray& bytes) {
    static const QByteArray bom("\xEF\xBB\xBF");
    const QString text = bytes.startsWith(bom) ? QString::fromUtf8(bytes.mid(bom.size()))
                                               : decode_windows1252(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QByteArray encode_lines(const QStringList& lines, int* unmappable) {
    QByteArray bytes;
    int missing = 0;
    for (const QString& line : lines) {
        int in_line = 0;
        bytes += encode_windows1252(line, &in_line);
        bytes += "\r\n";
        missing += in_line;
    }
    if (unmappable)
        *unmappable = missing;
    return bytes;
}

std::optional<QByteArray> read_file_bytes(const QString& path, qint64 max_bytes) {
    QFile file(path);
    if (max_bytes < 0 || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (!file.isSequential() && file.size() > max_bytes)
        return std::nullopt;
    // In chunks: size() says nothing for pipes and special files.
    constexpr qint64 chunk = 64 * 1024;
    QByteArray bytes;
    while (!file.atEnd()) {
        const QByteArray part = file.read(chunk);
        if (part.isEmpty())
            break;
        bytes += part;
        if (bytes.size() > max_bytes)
            return std::nullopt;
    }
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

std::optional<QStringList> read_text_lines(const QString& path, qint64 max_bytes) {
    const std::optional<QByteArray> bytes = read_file_bytes(path, max_bytes);
    if (!bytes)
        return std::nullopt;
    return decode_lines(*bytes);
}

bool write_file_safely(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // commit() does not notice a failing flush of the write buffer (a full disk), so the
    // buffer is flushed and checked first.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

TextFileResult write_text_lines(const QString& path, const QStringList& lines) {
    TextFileResult result;
    const QByteArray bytes = encode_lines(lines, &result.unmappable);
    result.ok = write_file_safely(path, bytes);
    return result;
}

} // namespace quarvelix
