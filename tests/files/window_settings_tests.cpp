/*
 * Checks that window settings survive a trip through their ini file, and that a missing or damaged
 * file gives defaults instead of bad values. Every path lies in a temporary folder owned by the
 * fixture, so a test starts without settings left by another. The round-trip test also looks at
 * the raw text, because a section or key renamed in both writer and reader would still read back
 * equal.
 */
#include "files/window_settings.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quarvelix;

namespace {

class WindowSettingsTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test goes on with a folder that
    // was never made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Repeated calls within one test reuse the same path, so Truncate has to drop the bytes of the
    // previous case. The file closes when the function returns, which flushes the bytes before the
    // caller reads them.
    QString file_with(const QByteArray& bytes) const {
        const QString path = window_settings_path(dir.path());
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(WindowSettingsTest, WrittenSettingsReadBackAndTheFolderIsMade) {
    WindowSettings settings;
    // A negative x is a valid place and must come back as it was; the broken cases below refuse a
    // negative size.
    settings.main_window = QRect(-40, 25, 1200, 700);
    settings.maximised = true;
    settings.column_widths[QStringLiteral("rekengrid")] = {160, 240, 160};
    settings.column_widths[QStringLiteral("foutenlijst")] = {40};
    // A fresh account has no settings folder yet.
    const QString path = window_settings_path(dir.filePath(QStringLiteral("config/veltrano")));
    EXPECT_EQ(path, dir.filePath(QStringLiteral("config/veltrano/quarvelixvenster.ini")));
    ASSERT_TRUE(write_window_settings(path, settings));

    const WindowSettings read = read_window_settings(path);
    EXPECT_EQ(read.main_window, settings.main_window);
    EXPECT_TRUE(read.maximised);
    EXPECT_EQ(read.column_widths, settings.column_widths);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[hoofdvenster]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("breedte=1200"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("rekengrid=\"160,240,160\"")) ||
                text.contains(QStringLiteral("rekengrid=160,240,160")))
        << text.toStdString();
}

TEST_F(WindowSettingsTest, AMissingFileGivesTheDefaults) {
    const WindowSettings read = read_window_settings(dir.filePath(QStringLiteral("weg.ini")));
    EXPECT_FALSE(read.main_window);
    EXPECT_FALSE(read.maximised);
    EXPECT_TRUE(read.column_widths.empty());
    EXPECT_FALSE(read_window_settings(dir.path()).main_window); // a folder of that name
}

struct BrokenCase {
    const char* what;
    QByteArray bytes;
};

TEST_F(WindowSettingsTest, ABrokenFileOrValueIsIgnored) {
    const QByteArray good_columns = "[kolombreedtes]\nruimtegrid=\"120,130\"\n";
    // The explicit length 10 is needed because the first byte is zero and would otherwise end the
    // text at once. One unusable number drops the whole rectangle, and with the height missing
    // gemaximaliseerd=true is dropped as well. In the same way "160,0" loses the whole rekengrid
    // list, not just its 0.
    const std::vector<BrokenCase> cases{
        {"binary", QByteArray("\x00\xff\xfe[[[=\x01\n\x7f", 10)},
        {"text for a number",
         "[hoofdvenster]\nx=links\ny=0\nbreedte=900\nhoogte=700\n[kolombreedtes]\n"
         "rekengrid=\"160,breed\"\nruimtegrid=\"120,130\"\n"},
        {"negative size", "[hoofdvenster]\nx=0\ny=0\nbreedte=-900\nhoogte=700\n" + good_columns},
        {"huge place",
         "[hoofdvenster]\nx=99999999999\ny=0\nbreedte=900\nhoogte=700\n" + good_columns},
        {"missing height",
         "[hoofdvenster]\nx=0\ny=0\nbreedte=900\ngemaximaliseerd=true\n" + good_columns},
        {"zero column width", "[kolombreedtes]\nrekengrid=\"160,0\"\nruimtegrid=\"120,130\"\n"},
    };
    for (const BrokenCase& c : cases) {
        const WindowSettings read = read_window_settings(file_with(c.bytes));
        EXPECT_FALSE(read.main_window) << c.what;
        EXPECT_FALSE(read.maximised) << c.what;
        EXPECT_EQ(read.column_widths.count(QStringLiteral("rekengrid")), 0U) << c.what;
        // What is sound in the same file still counts.
        if (c.bytes.contains("ruimtegrid")) {
            EXPECT_EQ(read.column_widths.at(QStringLiteral("ruimtegrid")),
                      (std::vector<int>{120, 130}))
                << c.what;
        }
    }
}

} // namespace
