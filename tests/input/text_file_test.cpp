/*
 * Checks the text file layer from single bytes up to whole files. Characters are mapped to and
 * from Windows-1252, bytes are split into lines and joined again, and the file functions combine
 * these steps with reading and writing on disk. A character that does not fit is replaced and
 * counted rather than making the write fail, so callers have to look at the count as well as at
 * the ok flag.
 */
#include "input/text_file.hpp"

#include "qstring_printer.hpp"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarvelix;

namespace {

// Where char is signed, values from 128 up turn negative in the cast, but the byte stored is the
// same.
QByteArray every_byte() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(static_cast<char>(b));
    return bytes;
}

// A file that cannot be opened gives the same empty result as an empty file, so compare it with
// contents that are not empty.
QByteArray file_bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(Windows1252, EveryByteRoundTrips) {
    const QByteArray bytes = every_byte();
    const QString text = decode_windows1252(bytes);
    ASSERT_EQ(text.size(), 256);
    // Starts at -1, so that the 0 below shows the count is written even when nothing was replaced.
    int unmappable = -1;
    EXPECT_EQ(encode_windows1252(text, &unmappable), bytes);
    EXPECT_EQ(unmappable, 0);
}

// The bytes 0x81 and 0x8D have no character in Windows-1252 and map to the control code of the
// same value. Without that, not every byte could survive a round trip.
TEST(Windows1252, KnownCharacters) {
    const struct {
        char16_t character;
        unsigned char byte;
    } cases[] = {
        {u'A', 0x41},      {u'\u20AC', 0x80}, {u'\u0081', 0x81}, {u'\u201E', 0x84},
        {u'\u0160', 0x8A}, {u'\u008D', 0x8D}, {u'\u2019', 0x92}, {u'\u2014', 0x97},
        {u'\u0178', 0x9F}, {u'\u00A0', 0xA0}, {u'\u00E9', 0xE9}, {u'\u00FF', 0xFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        const QByteArray byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(decode_windows1252(byte), QString(QChar(c.character)));
        EXPECT_EQ(encode_windows1252(QString(QChar(c.character))), byte);
    }
}

TEST(Windows1252, OutsideCharactersBecomeQuestionMarks) {
    int unmappable = 0;
    // Omega, a C1 control that 1252 puts elsewhere, and one character as a surrogate pair.
    const QString text = QString::fromUtf16(u"a\u03A9b\u0080c\U0001F600d");
    EXPECT_EQ(encode_windows1252(text, &unmappable), QByteArray("a?b?c?d"));
    // The surrogate pair is two QChars but one character, so it gives one question mark and counts
    // once: 3, not 4.
    EXPECT_EQ(unmappable, 3);
}

// A line end closes a line and does not open a new one, so "a\r\nb\r\n" has two lines and "\n\n"
// has two empty ones. In "a\r\r\nb" the first return ends "a", and the pair after it ends an empty
// line. Without a byte-order mark, the bytes C3 A9 are two characters.
TEST(DecodeLines, LineEndsAndByteOrderMark) {
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"\xE9t\xE9", {QString::fromUtf16(u"\u00E9t\u00E9")}},
        // After a byte-order mark the rest is UTF-8.
        {"\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\r\nx", {QString::fromUtf16(u"\u00E9t\u00E9"), "x"}},
        {"\xC3\xA9", {QString::fromUtf16(u"\u00C3\u00A9")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(decode_lines(c.bytes), c.lines);
    }
}

TEST(EncodeLines, CrLfAfterEveryLine) {
    int unmappable = -1;
    EXPECT_EQ(encode_lines({"a", "", QString::fromUtf16(u"\u00E9\u03A9")}, &unmappable),
              QByteArray("a\r\n\r\n\xE9?\r\n"));
    EXPECT_EQ(unmappable, 1);
    // No lines give no bytes, whereas a single empty line would give one line end. This keeps the
    // two apart when read back.
    EXPECT_EQ(encode_lines({}), QByteArray());
}

TEST(TextFile, WriteReplacesTargetAndLeavesNoTemporaryFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("project.vul"));
    // The old contents take 20 bytes and the new ones 15, so writing over the file without
    // shortening it would leave a visible tail.
    ASSERT_TRUE(write_text_lines(path, {"old", "content", "here"}).ok);

    const QStringList lines{"1.2", QString::fromUtf16(u"caf\u00E9 \u03A9"), ""};
    const TextFileResult result = write_text_lines(path, lines);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.unmappable, 1);
    EXPECT_EQ(file_bytes(path), QByteArray("1.2\r\ncaf\xE9 ?\r\n\r\n"));
    // Hidden files are listed too, because a temporary file may have a name that starts with a
    // dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"project.vul"});

    const auto read = read_text_lines(path, 1000);
    ASSERT_TRUE(read.has_value());
    // The replacement is permanent: Omega comes back as a question mark.
    EXPECT_EQ(*read, (QStringList{"1.2", QString::fromUtf16(u"caf\u00E9 ?"), ""}));
}

TEST(TextFile, FailuresAreReported) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    ASSERT_TRUE(write_text_lines(path, {"0123456789"}).ok); // 12 bytes

    // The size limit is inclusive and counts bytes on disk, line end included. One byte less
    // refuses the file as a whole rather than returning part of it.
    EXPECT_TRUE(read_text_lines(path, 12).has_value());
    EXPECT_FALSE(read_text_lines(path, 11).has_value());
    EXPECT_FALSE(read_text_lines(dir.filePath(QStringLiteral("missing.txt")), 100).has_value());

    const QString in_missing_folder = dir.filePath(QStringLiteral("no/such/folder/x.vul"));
    // Missing folders are not created on the way; the write fails.
    EXPECT_FALSE(write_text_lines(in_missing_folder, {"x"}).ok);
    EXPECT_FALSE(QFile::exists(in_missing_folder));
}
