/*
 * Converts between bytes and text lines, and reads and writes whole files with those conversions.
 * Reading fetches the bytes under a size limit, after which a line reader splits them and decodes
 * each line as UTF-8 or 1252, depending on a byte-order mark. Writing goes the other way, always
 * in 1252, and passes through a temporary file that replaces the target only on commit. Failures
 * come back as an empty optional or a false result, and characters that 1252 lacks are counted
 * rather than treated as errors.
 */
#include "input/text_file.hpp"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cerrno>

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
    // These units have the same number in 1252. The range between them goes through the table,
    // where U+20AC at index 0 gives 0x80.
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
        // For a pair, c still holds the high surrogate, which has no 1252 byte, so the pair counts
        // once as missing.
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

namespace {
bool is_line_end(char byte) {
    return byte == '\r' || byte == '\n';
}
} // namespace

// Only a reference to the bytes is kept, so they must outlive the reader and stay unchanged while
// it is in use.
LineReader::LineReader(const QByteArray& bytes) : bytes_(bytes) {
    static const QByteArray utf8_bom("\xEF\xBB\xBF");
    if (bytes_.startsWith(utf8_bom)) {
        utf8_ = true;
        pos_ = utf8_bom.size();
    }
    // Counted after the mark was skipped, because counting starts at pos_. The count is what ends
    // next(), so both must split lines by the same rules.
    remaining_ = count_lines();
}

// The view points into the reader's bytes and excludes the line end. An empty view is an empty
// line; only nullopt means the end.
std::optional<QByteArrayView> LineReader::next() {
    if (remaining_ == 0)
        return std::nullopt;
    const qsizetype size = bytes_.size();
    qsizetype end = pos_;
    while (end < size && !is_line_end(bytes_[end]))
        ++end;
    const QByteArrayView line(bytes_.constData() + pos_, end - pos_);
    // Steps onto the LF of a CR LF pair so that it does not start another line. In "a\r\nb" the
    // first line ends at 1, end moves to 2 and the next line starts at 3.
    if (end < size && bytes_[end] == '\r' && end + 1 < size && bytes_[end + 1] == '\n')
        ++end;
    // The limit matters for a last line without a line end, where end + 1 would pass the size.
    pos_ = std::min(end + 1, size);
    --remaining_;
    return line;
}

std::optional<QString> LineReader::next_text() {
    const auto line = next();
    if (!line)
        return std::nullopt;
    return decode(*line);
}

QString LineReader::decode(QByteArrayView line) const {
    return utf8_ ? QString::fromUtf8(line) : decode_windows1252(line.toByteArray());
}

qint64 LineReader::count_lines() const {
    qint64 count = 0;
    bool open_line = false;
    for (qsizetype i = pos_; i < bytes_.size(); ++i) {
        const char byte = bytes_[i];
        if (!is_line_end(byte)) {
            open_line = true;
            continue;
        }
        ++count;
        open_line = false;
        if (byte == '\r' && i + 1 < bytes_.size() && bytes_[i + 1] == '\n')
            ++i;
    }
    // Text after the last line end is one more line: "a\r\n" counts 1 and "a\r\n\r\nb" counts 3.
    return count + (open_line ? 1 : 0);
}

QStringList decode_lines(const QByteArray& bytes) {
    LineReader reader(bytes);
    QStringList lines;
    lines.reserve(reader.remaining());
    while (const auto line = reader.next_text())
        lines.append(*line);
    return lines;
}

QByteArray encode_lines(const QStringList& lines, int* unmappable) {
    QByteArray bytes;
    int missing = 0;
    for (const QString& line : lines) {
        int in_line = 0;
        bytes += encode_windows1252(line, &in_line);
        // The last line gets a line end as well, so an empty last line survives being read back.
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
    // An early refusal that avoids reading a file known to be too big; the check in the loop holds
    // the limit for everything else.
    if (!file.isSequential() && file.size() > max_bytes)
        return std::nullopt;
    // In chunks: size() says nothing for pipes and special files.
    constexpr qint64 chunk = 64 * 1024;
    QByteArray bytes;
    while (!file.atEnd()) {
        const QByteArray part = file.read(chunk);
        // An empty part can mean a read error as well as the end, which is why the error state is
        // checked after the loop. An empty file gives empty bytes, not nullopt.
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

SafeFileWriter::SafeFileWriter(const QString& path) : file_(path) {
    ok_ = file_.open(QIODevice::WriteOnly);
}

bool SafeFileWriter::write(const QByteArray& bytes) {
    // commit() does not notice a failing flush of the write buffer (a full disk), so every
    // part is flushed and checked.
    if (ok_ && (file_.write(bytes) != bytes.size() || !file_.flush())) {
        // Read before anything else can overwrite it; Qt names a full disk but not a quota.
        const int code = errno;
        no_space_ = file_.error() == QFileDevice::ResourceError || code == ENOSPC ||
                    code == EDQUOT || code == EFBIG;
        // Stays false from here on, so later parts are skipped and commit() cannot put an
        // incomplete file in place.
        ok_ = false;
    }
    return ok_;
}

bool SafeFileWriter::commit(bool* no_space) {
    if (no_space)
        *no_space = no_space_;
    if (!ok_) {
        // Discards the temporary file and leaves the target as it was.
        file_.cancelWriting();
        return false;
    }
    return file_.commit();
}

bool write_file_safely(const QString& path, const QByteArray& bytes, bool* no_space) {
    SafeFileWriter file(path);
    // The result can be ignored because the writer remembers a failure and commit() reports it.
    file.write(bytes);
    return file.commit(no_space);
}

TextFileResult write_text_lines(const QString& path, const QStringList& lines) {
    TextFileResult result;
    const QByteArray bytes = encode_lines(lines, &result.unmappable);
    result.ok = write_file_safely(path, bytes, &result.no_space);
    return result;
}

} // namespace quarvelix
