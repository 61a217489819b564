/*
 * Checks how paths are split, where the program looks for its own files, how files are probed and
 * how documents are handed to an opener. Tests that need files create them in a temporary folder
 * that is removed when the test ends. The opener and the QUARVELIX_NO_OPEN variable belong to the
 * whole process, so the last test clears the one and restores the other before it returns.
 */
#include "input/paths.hpp"

#include "qstring_printer.hpp"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarvelix;

// The cut falls behind the last separator of either kind, even when a path mixes them. The folder
// keeps that separator, so folder plus name gives the path back; without any separator the folder
// is empty.
TEST(Paths, FolderAndFileNameWithBothSeparators) {
    const struct {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"C:\\data\\x.vul", "C:\\data\\", "x.vul"},
        {"/home/ir/x.vul", "/home/ir/", "x.vul"},
        {"C:\\data/sub\\x.vul", "C:\\data/sub\\", "x.vul"},
        {"/home\\ir/x.vul", "/home\\ir/", "x.vul"},
        {"x.vul", "", "x.vul"},
        {"C:\\data\\", "C:\\data\\", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(folder_of(QString::fromLatin1(c.path)), QString::fromLatin1(c.folder));
        EXPECT_EQ(file_name_of(QString::fromLatin1(c.path)), QString::fromLatin1(c.name));
    }
}

TEST(Paths, ProgramSettingsAndHelp) {
    EXPECT_EQ(program_folder(), QCoreApplication::applicationDirPath());
    // Unlike the result of folder_of, this folder has no slash at the end, so whoever appends a
    // name must add one, as the help path below does.
    EXPECT_FALSE(program_folder().endsWith(QLatin1Char('/')));
    EXPECT_TRUE(settings_folder().endsWith(QStringLiteral("/veltrano")));
    EXPECT_EQ(help_document_path(), program_folder() + QStringLiteral("/helpbestandquarvelix.pdf"));
}

// The build tree keeps the program's files next to the executable; an installed program finds
// them under ../share/quarvelix.
TEST(Paths, ProgramDataFileNextToTheExecutableOrInstalled) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bin = dir.filePath(QStringLiteral("bin"));
    const QString beside = bin + QStringLiteral("/examples/demo0.vul");
    const QString installed = dir.filePath(QStringLiteral("share/quarvelix/examples/demo0.vul"));
    // Creates the folders on the way and then an empty file. The file closes when the lambda
    // returns, and the result tells whether it could be opened.
    const auto make = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    const QString name = QStringLiteral("examples/demo0.vul");
    EXPECT_EQ(program_data_file(bin, name), beside) << "neither exists: the path beside";
    // The order matters: the installed file is made while nothing lies beside the executable,
    // which shows the fallback. It still exists when the other file is added, so the last check
    // shows which one wins.
    ASSERT_TRUE(make(installed));
    EXPECT_EQ(program_data_file(bin, name), installed);
    ASSERT_TRUE(make(beside));
    EXPECT_EQ(program_data_file(bin, name), beside) << "the build tree goes first";
}

TEST(Paths, FileTests) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing.vul"));
    const QString present = dir.filePath(QStringLiteral("present.vul"));
    QFile file(present);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    // Closed before the probes, so that the test itself no longer holds the file open.
    file.close();

    EXPECT_FALSE(file_exists(missing));
    EXPECT_FALSE(can_open_file(missing));
    // A missing file is not in use, although it cannot be opened either. The two probes are
    // therefore not each other's opposite.
    EXPECT_FALSE(file_in_use(missing));
    EXPECT_FALSE(QFile::exists(missing)) << "a test must not create the file";

    EXPECT_TRUE(file_exists(present));
    EXPECT_TRUE(can_open_file(present));
    EXPECT_FALSE(file_in_use(present));

    // A folder is found, but cannot be opened as a file.
    EXPECT_TRUE(file_exists(dir.path()));
    EXPECT_FALSE(can_open_file(dir.path()));
    EXPECT_TRUE(file_in_use(dir.path()));

    EXPECT_FALSE(file_exists(QString()));
    EXPECT_FALSE(can_open_file(QString()));
}

TEST(Paths, OpenDocumentGoesThroughTheInstalledOpenerUnlessSwitchedOff) {
    // A null result means the variable was not set, which differs from set but empty; the end of
    // the test relies on that to restore it.
    const QByteArray before = qgetenv("QUARVELIX_NO_OPEN");
    QStringList opened;
    // The lambda refers to the local list, so it must be uninstalled before the list goes out of
    // scope. The test uses no ASSERT that could return before that.
    set_document_opener([&opened](const QString& file) {
        opened.append(file);
        return true;
    });
    qunsetenv("QUARVELIX_NO_OPEN");
    EXPECT_TRUE(open_document(QStringLiteral("/data/rapport.pdf")));
    EXPECT_TRUE(open_help());
    qputenv("QUARVELIX_NO_OPEN", "1");
    // When switched off, the call returns false and the opener is not reached: this path is absent
    // from the list compared below.
    EXPECT_FALSE(open_document(QStringLiteral("/data/ander.pdf")));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("/data/rapport.pdf"), help_document_path()}));

    set_document_opener(nullptr);
    qunsetenv("QUARVELIX_NO_OPEN");
    // Without an opener the result is false even though the variable no longer blocks opening.
    EXPECT_FALSE(open_document(QStringLiteral("/data/rapport.pdf")));
    if (before.isNull())
        qunsetenv("QUARVELIX_NO_OPEN");
    else
        qputenv("QUARVELIX_NO_OPEN", before);
}
