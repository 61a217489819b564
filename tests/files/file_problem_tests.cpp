/*
 * Checks that a failed open or save gives the right FileProblem and the Dutch reason that goes
 * with it. Two tests run a table of bad paths through open_bestand and opslaanbestand, with a
 * fresh FileOutcome per row, and then call open_problem, save_problem and with_reason directly for
 * cases that a path alone does not bring about. Two more take away rights on a file or a folder,
 * and skip when the user running them is not held back by such rights.
 */
#include "files/file_problem.hpp"
#include "files/project_file.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace quarvelix;

namespace {

class FileProblemTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Also used with no bytes at all: opening for writing already creates the file, so the result
    // is an existing file of size 0.
    QString file(const QString& name, const QByteArray& bytes) const {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

// One row of a failure table, used for saves as well as opens. The what text is printed when a
// check fails, and reason is the exact wording expected for problem.
struct OpenCase {
    const char* what;
    QString path;
    FileProblem problem;
    const char* reason;
};

TEST_F(FileProblemTest, AFailedOpenNamesTheReason) {
    // 304 characters, more than the 255 that common file systems allow for one name.
    const QString long_name = dir.filePath(QString(300, QLatin1Char('a')) + QStringLiteral(".vul"));
    const std::vector<OpenCase> cases{
        {"missing", dir.filePath(QStringLiteral("weg.vul")), FileProblem::not_found,
         "bestand bestaat niet"},
        {"folder", dir.path(), FileProblem::folder, "map in plaats van bestand"},
        {"empty", file(QStringLiteral("leeg.vul"), {}), FileProblem::empty, "leeg bestand"},
        {"not a project", file(QStringLiteral("tekst.vul"), "hallo\r\n"),
         FileProblem::not_a_project, "geen volledig projectbestand"},
        {"name too long", long_name, FileProblem::name_too_long, "naam te lang"},
    };
    for (const OpenCase& c : cases) {
        Project project;
        FileOutcome outcome;
        EXPECT_FALSE(open_bestand(project, c.path, &outcome)) << c.what;
        EXPECT_EQ(outcome.problem, c.problem) << c.what;
        EXPECT_EQ(
            with_reason(QStringLiteral("Het openen van bestand: X is mislukt"), outcome.problem),
            QStringLiteral("Het openen van bestand: X is mislukt\nReden: ") +
                QLatin1String(c.reason))
            << c.what;
    }
    // 100 bytes against a limit of 99. Passing the limit in exercises the size check without a
    // huge file.
    EXPECT_EQ(open_problem(file(QStringLiteral("groot.vul"), QByteArray(100, 'x')), 99),
              FileProblem::too_large);
}

TEST_F(FileProblemTest, AnUnreadableFileIsNoAccess) {
    const QString path = file(QStringLiteral("dicht.vul"), "bestandsversie: 1.2\r\n");
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    // Tries the open instead of asking for the user id, so the test also skips wherever permission
    // bits are not enforced.
    if (QFile(path).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "root reads every file";
    Project project;
    FileOutcome outcome;
    EXPECT_FALSE(open_bestand(project, path, &outcome));
    EXPECT_EQ(outcome.problem, FileProblem::no_access);
}

TEST_F(FileProblemTest, AFailedSaveNamesTheReason) {
    Project project;
    const QString long_name = dir.filePath(QString(300, QLatin1Char('b')));
    const std::vector<OpenCase> cases{
        {"folder", dir.path(), FileProblem::folder, "map in plaats van bestand"},
        {"missing folder", dir.filePath(QStringLiteral("geen_map/x.vul")),
         FileProblem::folder_missing, "map bestaat niet"},
        {"name too long", long_name, FileProblem::name_too_long, "naam te lang"},
    };
    for (const OpenCase& c : cases) {
        FileOutcome outcome;
        EXPECT_FALSE(opslaanbestand(project, c.path, &outcome)) << c.what;
        EXPECT_EQ(outcome.problem, c.problem) << c.what;
        EXPECT_EQ(problem_text(outcome.problem), QLatin1String(c.reason)) << c.what;
    }
    // A full disk is only known from the write itself.
    EXPECT_EQ(save_problem(dir.filePath(QStringLiteral("x.vul")), true), FileProblem::no_space);
    EXPECT_EQ(problem_text(FileProblem::no_space), QStringLiteral("schijf vol"));
    // Without a problem there is no reason line, and the message comes back unchanged.
    EXPECT_EQ(with_reason(QStringLiteral("vast"), FileProblem::none), QStringLiteral("vast"));
}

TEST_F(FileProblemTest, AnUnwritableFolderIsNoAccess) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder";
    const QString folder = dir.filePath(QStringLiteral("dicht"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Read and search rights without write: the folder can be looked into, but no entry can be
    // created in it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    Project project;
    FileOutcome outcome;
    EXPECT_FALSE(opslaanbestand(project, folder + QStringLiteral("/x.vul"), &outcome));
    EXPECT_EQ(outcome.problem, FileProblem::no_access);
    // Gives the write right back before the temporary folder is cleaned up. The checks since it
    // was taken away are EXPECTs, so this line is reached even when one of them fails.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
