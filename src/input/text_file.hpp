#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <optional>

namespace quarvelix {

// Text in the Windows code page 1252 with CR LF line ends, so files move between Windows
// and Linux users unchanged.
QByteArray encode_windows1252(const QString& text, int* unmappable = nullptr);
QString decode_windows1252(const QByteArray& bytes);

// Hands out the lines of a file's bytes one at a time, so that a reader needs no more memory
// than the file itself plus what it keeps. Line ends are CR LF, LF or a lone CR; an empty last
// line without a line end does not exist. A UTF-8 byte-order mark at the start is skipped and
// makes the rest UTF-8; otherwise the text is 1252.
class LineReader {
public:
    explicit LineReader(const QByteArray& bytes);

    qint64 remaining() const { return remaining_; }
    std::optional<QByteArrayView> next();
    std::optional<QString> next_text();
    QString decode(QByteArrayView line) const;

private:
    qint64 count_lines() const;

    const QByteArray& bytes_;
    qsizetype pos_ = 0;
    qint64 remaining_ = 0;
    bool utf8_ = false;
};

// All lines of the bytes, as LineReader splits and decodes them.
QStringList decode_lines(const QByteArray& bytes);
// Lines joined with CR LF after every line, encoded in 1252.
QByteArray encode_lines(const QStringList& lines, int* unmappable = nullptr);

struct TextFileResult {
    bool ok = false;
    int unmappable = 0; // characters written as '?'
    bool no_space = false;
};

// The whole file when it holds at most max_bytes; nullopt when it cannot be read or is larger.
std::optional<QByteArray> read_file_bytes(const QString& path, qint64 max_bytes);
// Reads at most max_bytes; nullopt when the file cannot be read or is larger.
std::optional<QStringList> read_text_lines(const QString& path, qint64 max_bytes);
// A file written in parts to a temporary file next to the target and renamed over it by
// commit(), so a failed write never damages the old file and a big file never has to be held
// whole in memory.
class SafeFileWriter {
public:
    explicit SafeFileWriter(const QString& path);
    // False once opening or a write failed; later writes are then skipped.
    bool write(const QByteArray& bytes);
    // Renames the file over the target when every write succeeded. *no_space tells whether it
    // failed for lack of room (a full disk, a quota, a file size limit).
    bool commit(bool* no_space = nullptr);

private:
    QSaveFile file_;
    bool ok_ = false;
    bool no_space_ = false;
};

// Writes to a temporary file next to the target and renames it over the target, so a failed
// write never damages the old file. *no_space tells whether it failed for lack of room (a full
// disk, a quota, a file size limit).
bool write_file_safely(const QString& path, const QByteArray& bytes, bool* no_space = nullptr);
// Writes to a temporary file next to the target, then renames it over the target.
TextFileResult write_text_lines(const QString& path, const QStringList& lines);

} // namespace quarvelix
