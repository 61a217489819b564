#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace quarvelix {

// Text in the Windows code page 1252 with CR LF line ends, so files move between Windows
// and Linux users unchanged.
QByteArray encode_windows1252(const QString& text, int* unmappable = nullptr);
QString decode_windows1252(const QByteArray& bytes);

// Splits into lines at CR LF, LF or a lone CR; a UTF-8 byte-order mark at the start is
// skipped (the rest is then read as UTF-8). An empty last line without a line end does not
// exist.
QStringList decode_lines(const QByteArray& bytes);
// Lines joined with CR LF after every line, encoded in 1252.
QByteArray encode_lines(const QStringList& lines, int* unmappable = nullptr);

struct TextFileResult {
    bool ok = false;
    int unmappable = 0; // characters written as '?'
};

// The whole file when it holds at most max_bytes; nullopt when it cannot be read or is larger.
std::optional<QByteArray> read_file_bytes(const QString& path, qint64 max_bytes);
// Reads at most max_bytes; nullopt when the file cannot be read or is larger.
std::optional<QStringList> read_text_lines(const QString& path, qint64 max_bytes);
// Writes to a temporary file next to the target and renames it over the target, so a failed
// write never damages the old file.
bool write_file_safely(const QString& path, const QByteArray& bytes);
// Writes to a temporary file next to the target, then renames it over the target.
TextFileResult write_text_lines(const QString& path, const QStringList& lines);

} // namespace quarvelix
