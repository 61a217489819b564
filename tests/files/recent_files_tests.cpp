/*
 * Pins down how a recent-files list behaves in memory and on disk. Adding a path puts it on top,
 * so expected lists run newest first, and the menu captions and clicks count positions in that
 * same order. The tests that need files get a temporary folder of their own and compare raw bytes
 * as well as loaded lists, so that encoding and line ends are fixed too. Lists are made with a
 * limit of 30 by one helper, except where the built-in limit is the subject.
 */
#include "files/recent_files.hpp"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quarvelix;

namespace {

// Counts from 1 up to and including count: numbered("/p/%1.vul", 3) gives /p/1.vul, /p/2.vul and
// /p/3.vul. A count of zero gives an empty list.
QStringList numbered(const QString& pattern, int count) {
    QStringList paths;
    for (int i = 1; i <= count; ++i)
        paths << pattern.arg(i);
    return paths;
}

// The sizes of 30 expected below rest on the limit set here; a list made without this helper stops
// at 9.
RecentFiles program_list() {
    RecentFiles list;
    list.max_entries = 30;
    return list;
}

class RecentFilesFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // The bytes land unchanged because the file is not opened in text mode, and an existing file
    // is emptied first. A failed ASSERT leaves only this helper, not the test that called it.
    void write(const QString& file, const QByteArray& bytes) const {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // Uses EXPECT because a gtest ASSERT returns without a value, which a function with a result
    // cannot do.
    QByteArray contents(const QString& file) const {
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll();
    }
    // gtest builds a new fixture for each test, so each starts with an empty folder, which
    // QTemporaryDir removes on destruction.
    QTemporaryDir dir;
};

} // namespace

TEST(RecentFiles, AddPutsThePathOnTopAndDropsACaseInsensitiveDuplicate) {
    RecentFiles list = program_list();
    int changes = 0;
    list.on_changed = [&] { ++changes; };
    list.add(QStringLiteral("C:\\A\\x.vul"));
    list.add(QStringLiteral("/data/b.vul"));
    // Differs from the first path in case only: the old entry goes and the new spelling takes the
    // top place.
    list.add(QStringLiteral("c:\\a\\X.VUL"));
    // An empty path is ignored without a call to on_changed, hence three changes from four calls.
    list.add(QString());
    EXPECT_EQ(list.files,
              (QStringList{QStringLiteral("c:\\a\\X.VUL"), QStringLiteral("/data/b.vul")}));
    EXPECT_EQ(changes, 3);
}

TEST(RecentFiles, TheListKeepsAtMostMaxEntries) {
    RecentFiles list = program_list();
    // One path more than fits: /p/1.vul, the oldest, falls off, which leaves /p/31.vul down to
    // /p/2.vul.
    for (const QString& path : numbered(QStringLiteral("/p/%1.vul"), 31))
        list.add(path);
    ASSERT_EQ(list.files.size(), 30);
    EXPECT_EQ(list.files.first(), QStringLiteral("/p/31.vul"));
    EXPECT_EQ(list.files.last(), QStringLiteral("/p/2.vul"));
    EXPECT_FALSE(list.files.contains(QStringLiteral("/p/1.vul")));

    RecentFiles component; // the component's own default
    for (const QString& path : numbered(QStringLiteral("/q/%1.vul"), 12))
        component.add(path);
    EXPECT_EQ(component.files.size(), 9);

    // Re-adding an entry when the list is full keeps every other entry.
    list.add(QStringLiteral("/P/2.VUL"));
    EXPECT_EQ(list.files.size(), 30);
    // The path matched the bottom entry, /p/2.vul, so it only moves up and /p/3.vul stays in the
    // list.
    EXPECT_EQ(list.files.first(), QStringLiteral("/P/2.VUL"));
    EXPECT_TRUE(list.files.contains(QStringLiteral("/p/3.vul")));
}

TEST(RecentFiles, CaptionsNumberTheFirstTenAndDoubleAmpersands) {
    RecentFiles list = program_list();
    // An empty list asks for no separator either, so the menu gets no loose line.
    EXPECT_FALSE(list.captions().separator);
    EXPECT_TRUE(list.captions().items.empty());

    QStringList paths = numbered(QStringLiteral("/p/%1.vul"), 10);
    paths << QStringLiteral("/R&D/hal & co.vul");
    // Adding from back to front cancels out the newest-first order, so the list ends up in the
    // order of paths, with /p/1.vul on top.
    for (auto it = paths.crbegin(); it != paths.crend(); ++it)
        list.add(*it);
    list.add(QStringLiteral("/nieuw.vul")); // pushes everything one place down

    const RecentMenu menu = list.captions();
    EXPECT_TRUE(menu.separator);
    ASSERT_EQ(menu.items.size(), 12u);
    EXPECT_EQ(menu.items[0].caption, QStringLiteral("&1 /nieuw.vul"));
    EXPECT_EQ(menu.items[1].caption, QStringLiteral("&2 /p/1.vul"));
    EXPECT_EQ(menu.items[9].caption, QStringLiteral("&10 /p/9.vul"));
    // The eleventh entry, at index 10, is the first without a number; two spaces take its place.
    EXPECT_EQ(menu.items[10].caption, QStringLiteral("  /p/10.vul"));
    // A single ampersand in a Qt menu text marks the shortcut key, so those in the path are
    // doubled. The hint is plain text and keeps them as they are.
    EXPECT_EQ(menu.items[11].caption, QStringLiteral("  /R&&D/hal && co.vul"));
    EXPECT_EQ(menu.items[11].hint, QStringLiteral("Opent /R&D/hal & co.vul"));
    // Tags count from 0 and captions from 1, so the item with "&1" has tag 0.
    for (std::size_t i = 0; i < menu.items.size(); ++i)
        EXPECT_EQ(menu.items[i].tag, static_cast<int>(i));
}

TEST(RecentFiles, ClickingAnItemHandsOverItsPath) {
    RecentFiles list = program_list();
    list.add(QStringLiteral("/a.vul"));
    list.add(QStringLiteral("/b.vul"));
    QStringList clicked;
    list.open_requested = [&](const QString& path) { clicked << path; };
    // The last path added is on top, so index 1 is /a.vul. Index 2 is one past the end and -1 lies
    // before the start; neither calls open_requested.
    list.click(1);
    list.click(2);
    list.click(-1);
    EXPECT_EQ(clicked, QStringList{QStringLiteral("/a.vul")});
}

TEST_F(RecentFilesFile, SaveAndLoadKeepTheListInWindows1252WithCrLf) {
    RecentFiles saved = program_list();
    saved.add(QStringLiteral("/data/caf\u00E9 \u20AC.vul"));
    saved.add(QStringLiteral("/data/b.vul"));
    ASSERT_TRUE(saved.save_to_file(path("mru.txt")));
    // In Windows-1252 é is the byte E9 and the euro sign 80. The last line ends in CR LF as well,
    // and there is no byte order mark.
    EXPECT_EQ(contents(path("mru.txt")), QByteArray("/data/b.vul\r\n/data/caf\xE9 \x80.vul\r\n"));

    RecentFiles loaded = program_list();
    // Must be gone after loading: the file replaces the list and is not added to it.
    loaded.add(QStringLiteral("/weg.vul"));
    ASSERT_TRUE(loaded.load_from_file(path("mru.txt")));
    EXPECT_EQ(loaded.files, saved.files);
}

TEST_F(RecentFilesFile, PathsOutside1252SurviveThroughAUtf8ByteOrderMark) {
    RecentFiles saved = program_list();
    // These characters do not exist in Windows-1252, so the whole file is written as UTF-8 with a
    // mark in front.
    saved.add(QStringLiteral("/home/\u7528\u6237/a.vul"));
    saved.add(QStringLiteral("/data/b.vul"));
    ASSERT_TRUE(saved.save_to_file(path("mru.txt")));
    EXPECT_TRUE(contents(path("mru.txt")).startsWith("\xEF\xBB\xBF/data/b.vul\r\n"));
    RecentFiles loaded = program_list();
    loaded.load_from_file(path("mru.txt"));
    EXPECT_EQ(loaded.files, saved.files);
}

TEST_F(RecentFilesFile, LoadingTakesEveryLineAndAnyByteOrderMark) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList expected;
    };
    QByteArray utf16 = "\xFF\xFE";
    // The loop also visits the literal's closing zero, which must not end up in the file. Each
    // unit is copied in memory order, which matches the FF FE mark on a little-endian machine. The
    // last line has no line end and must still count.
    for (const char16_t unit : u"/\u00E9.vul\r\n/b.vul")
        if (unit != 0)
            utf16 += QByteArray(reinterpret_cast<const char*>(&unit), 2);
    QByteArray forty;
    for (int i = 1; i <= 40; ++i)
        forty += "/p/" + QByteArray::number(i) + ".vul\r\n";
    for (const Case& t :
         {Case{"lf", "/a.vul\n/b.vul\n", {QStringLiteral("/a.vul"), QStringLiteral("/b.vul")}},
          Case{"utf-8", "\xEF\xBB\xBF/\xC3\xA9.vul\r\n", {QStringLiteral("/\u00E9.vul")}},
          Case{"utf-16", utf16, {QStringLiteral("/\u00E9.vul"), QStringLiteral("/b.vul")}},
          Case{"forty", forty, numbered(QStringLiteral("/p/%1.vul"), 40)},
          Case{"empty", QByteArray(), {}}}) {
        write(path("mru.txt"), t.bytes);
        RecentFiles list = program_list();
        // An empty file loads successfully as an empty list, whereas a missing file gives false.
        EXPECT_TRUE(list.load_from_file(path("mru.txt"))) << t.what;
        EXPECT_EQ(list.files, t.expected) << t.what;
    }
    // No limit while loading; the next add applies it.
    RecentFiles list = program_list();
    write(path("mru.txt"), forty);
    list.load_from_file(path("mru.txt"));
    list.add(QStringLiteral("/nieuw.vul"));
    // 40 loaded plus 1 added is cut back to 30.
    EXPECT_EQ(list.files.size(), 30);
}

TEST_F(RecentFilesFile, MissingFilesAreNoErrorAndMissingFoldersAreCreated) {
    RecentFiles list = program_list();
    list.add(QStringLiteral("/a.vul"));
    EXPECT_FALSE(list.load_from_file(path("ontbreekt.txt")));
    // A failed load still empties the list, which is why /a.vul is added again below.
    EXPECT_TRUE(list.files.isEmpty());
    list.add(QStringLiteral("/a.vul"));
    // A fresh account: neither the settings folder nor its parent exists yet.
    const QString fresh = path("config/veltrano/quarvelixMRU.txt");
    ASSERT_TRUE(list.save_to_file(fresh));
    RecentFiles again = program_list();
    ASSERT_TRUE(again.load_from_file(fresh));
    EXPECT_EQ(again.files, QStringList{QStringLiteral("/a.vul")});
}

TEST_F(RecentFilesFile, AFolderBlockedByAFileKeepsTheListInMemory) {
    // A plain file takes the name the folder needs, so the folder cannot be made, neither directly
    // nor one level deeper.
    write(path("veltrano"), "geen map");
    RecentFiles list = program_list();
    list.add(QStringLiteral("/a.vul"));
    EXPECT_FALSE(list.save_to_file(path("veltrano/quarvelixMRU.txt")));
    EXPECT_FALSE(list.save_to_file(path("veltrano/sub/quarvelixMRU.txt")));
    EXPECT_EQ(list.files, QStringList{QStringLiteral("/a.vul")});
    EXPECT_EQ(contents(path("veltrano")), QByteArray("geen map")) << "nothing written in its place";
}

TEST(RecentFiles, TheListLivesInTheSettingsFolder) {
    // Only the end is compared, because the start depends on the user and the machine.
    EXPECT_TRUE(recent_files_path().endsWith(QStringLiteral("/veltrano/quarvelixMRU.txt")))
        << recent_files_path().toStdString();
}
