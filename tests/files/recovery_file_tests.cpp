/*
 * Follows unsaved project state from the moment it is written to a recovery file until a later
 * start finds it, reads it and restores or discards it. Object lifetimes carry much of the
 * meaning: a living RecoveryFile stands for a running program, and destroying it leaves its file
 * behind for others to find. What find_left_recoveries returns holds a claim on the files in the
 * same way until it is destroyed. One test kills a real child process, since a destructor would
 * run in any simulated ending. The keeper writes after a delay, so its tests have to keep the
 * event loop running.
 */
#include "files/recovery_file.hpp"

#include "files/project_file.hpp"
#include "input/catalogue.hpp"
#include "typed_project.hpp"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace quarvelix;

namespace {

// Column 0 and row 0 are left out. The wider grid sets the number of columns, so with column
// counts of 3 and 5 columns 1 to 4 are compared, and a filled column missing from one side shows
// up as a difference.
void expect_same_cells(const StringGrid& expected, const StringGrid& actual) {
    const int cols = std::max(expected.col_count(), actual.col_count());
    for (int c = 1; c < cols; ++c)
        for (int r = 1; r < expected.row_count(); ++r)
            EXPECT_EQ(expected.cell(c, r), actual.cell(c, r)) << "kolom " << c << " rij " << r;
}

// A file that cannot be opened fails the test but does not stop it; the result is then empty.
QByteArray contents(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void write_bytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Hidden files are listed too, so that an empty result also rules out leftovers whose names start
// with a dot. Subfolders are not reported.
QStringList names_in(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Runs the event loop until `done` holds or a generous deadline passes.
template <typename Done> bool wait_until(Done done) {
    QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    // Asked once more, so that a condition met just as the deadline passes still counts.
    return done();
}

// Always uses up the full time, unlike wait_until. It serves to show that something does not
// happen, for which there is no condition to wait for.
void run_events_for(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

class RecoveryFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Neither of the two levels exists when a test starts, so the first write has to create them.
    QString folder() const { return dir.filePath(QStringLiteral("staat/quarvelix")); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(RecoveryFileTest, WrittenStateComesBackExactlyTiedToItsPathAndModified) {
    // The spaces and the é check that the path survives being stored as a file URL.
    const QString path = dir.filePath(QStringLiteral("map met spatie/hal é.vul"));
    const Project typed = typed_project(path);
    // A fixed time with 180 milliseconds: the exact comparison below fails if the file keeps whole
    // seconds only.
    const QDateTime changed(QDate(2026, 3, 4), QTime(15, 16, 17, 180), Qt::UTC);
    RecoveryFile file(folder());
    ASSERT_TRUE(file.write(typed, changed));
    ASSERT_TRUE(file.exists());
    EXPECT_TRUE(file.path().startsWith(folder() + QLatin1Char('/')));

    const auto recovered = parse_recovery_file(contents(file.path()));
    ASSERT_TRUE(recovered.has_value());
    EXPECT_EQ(recovered->project_path, path);
    EXPECT_EQ(recovered->changed, changed);

    Project restored;
    restored.state.last_project_folder = QStringLiteral("/eerder/");
    restore_project(restored, *recovered);
    expect_same_cells(typed.rekengrid, restored.rekengrid);
    expect_same_cells(typed.ruimtegrid, restored.ruimtegrid);
    EXPECT_EQ(restored.state.project_name, typed.state.project_name);
    EXPECT_EQ(restored.state.description, typed.state.description);
    EXPECT_EQ(restored.state.project_path, path);
    // The restored work is not in the project's own file yet, so it has to count as unsaved.
    EXPECT_TRUE(restored.state.project_modified);
    // Nothing on disk is touched by a restore.
    EXPECT_FALSE(QFileInfo::exists(path));

    const QString question = recovery_question(*recovered);
    EXPECT_TRUE(question.contains(path));
    EXPECT_TRUE(question.contains(QStringLiteral("Hal € 3")));
    // The moment is given in UTC, but the user is asked in local time, so the expected text is
    // converted first.
    EXPECT_TRUE(question.contains(file_date_text(changed.toLocalTime())));
}

TEST_F(RecoveryFileTest, NewProjectIsNamedSoAndKeepsTheFolderOfTheLastProject) {
    Project typed = typed_project(QString());
    RecoveryFile file(folder());
    ASSERT_TRUE(file.write(typed, QDateTime::currentDateTimeUtc()));
    const auto recovered = parse_recovery_file(contents(file.path()));
    ASSERT_TRUE(recovered.has_value());
    EXPECT_TRUE(recovered->project_path.isEmpty());
    EXPECT_TRUE(recovery_question(*recovered).contains(QStringLiteral("Project: nieuw project")));

    Project restored;
    restored.state.last_project_folder = QStringLiteral("/eerder/");
    restore_project(restored, *recovered);
    EXPECT_TRUE(restored.state.project_path.isEmpty());
    // Without a project path there is no folder to take over, so the earlier value must stay.
    EXPECT_EQ(restored.state.last_project_folder, QStringLiteral("/eerder/"));
    EXPECT_TRUE(restored.state.project_modified);
}

TEST_F(RecoveryFileTest, RelativeProjectPathIsStoredAbsolute) {
    const Project typed = typed_project(QStringLiteral("sub/hal.vul"));
    const auto recovered =
        parse_recovery_file(recovery_file_bytes(typed, QDateTime::currentDateTimeUtc()));
    ASSERT_TRUE(recovered.has_value());
    // Resolved against the current folder at the time of writing, because a later start may run
    // from another folder.
    EXPECT_EQ(recovered->project_path,
              QDir::current().absoluteFilePath(QStringLiteral("sub/hal.vul")));
}

TEST_F(RecoveryFileTest, RunningProgramsNeverSeeEachOthersFiles) {
    const Project project = typed_project(QString());
    // Held by pointer so that this "program" can end halfway through the test while the second
    // runs on.
    auto first = std::make_unique<RecoveryFile>(folder());
    RecoveryFile second(folder());
    ASSERT_TRUE(first->write(project, QDateTime::currentDateTimeUtc()));
    ASSERT_TRUE(second.write(project, QDateTime::currentDateTimeUtc()));
    EXPECT_NE(first->path(), second.path());
    // Both programs run: neither file is offered, and neither is touched.
    EXPECT_TRUE(find_left_recoveries(folder()).empty());
    EXPECT_TRUE(first->exists());
    EXPECT_TRUE(second.exists());

    // The first ends without a decision: only its file is left for a later start.
    const QString left_path = first->path();
    // Destruction gives up the claim but leaves the file in place.
    first.reset();
    // Kept in a variable on purpose: the claim on the file lasts as long as these objects do, and
    // the next search relies on it.
    std::vector<LeftRecovery> left = find_left_recoveries(folder());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front().path(), left_path);
    // While this program asks about it, another starting program does not offer it too.
    EXPECT_TRUE(find_left_recoveries(folder()).empty());
    EXPECT_TRUE(left.front().read().has_value());
    EXPECT_TRUE(left.front().discard());
    EXPECT_FALSE(QFileInfo::exists(left_path));
    EXPECT_TRUE(second.exists());
}

TEST_F(RecoveryFileTest, NotAnsweredFileIsOfferedAgainAtTheNextStart) {
    {
        RecoveryFile file(folder());
        ASSERT_TRUE(file.write(typed_project(QString()), QDateTime::currentDateTimeUtc()));
    }
    // The returned vector is a temporary and is gone at the end of this statement, which releases
    // its claim. The second search therefore finds the same file again.
    EXPECT_EQ(find_left_recoveries(folder()).size(), 1u); // asked, and let go unanswered
    EXPECT_EQ(find_left_recoveries(folder()).size(), 1u);
}

TEST_F(RecoveryFileTest, KilledProgramsFileIsOfferedWithItsCells) {
    QProcess child;
    // The child accepts exactly one argument, the folder. It reports the path of its file on
    // standard output and then sleeps.
    child.start(QStringLiteral(QUARVELIX_RECOVERY_CHILD), {folder()});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray output;
    ASSERT_TRUE(wait_until([&] {
        // Output may arrive in pieces, so it is collected until the line is complete; half a line
        // would give a wrong path below.
        child.waitForReadyRead(50);
        output += child.readAllStandardOutput();
        return output.contains("herstelbestand\t") && output.endsWith('\n');
    })) << output.constData();
    // While it runs, its file is not offered.
    EXPECT_TRUE(find_left_recoveries(folder()).empty());
    child.kill(); // SIGKILL: no destructor, no clean-up, the lock file stays behind
    // The kill only sends a signal. The search below must not start before the process has really
    // ended, or the file would still count as in use.
    ASSERT_TRUE(child.waitForFinished());

    const QString path = QString::fromUtf8(output.mid(output.indexOf('\t') + 1).trimmed());
    // The lock file is still there, so its presence alone must not hide the recovery file: the
    // search has to notice that its owner is dead.
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".lock")));
    std::vector<LeftRecovery> left = find_left_recoveries(folder());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front().path(), path);
    const auto recovered = left.front().read();
    ASSERT_TRUE(recovered.has_value());
    EXPECT_EQ(recovered->project_path, QStringLiteral("/projecten/hal.vul"));
    expect_same_cells(typed_project(QString()).rekengrid, recovered->data.rekengrid);
    left.front().discard();
    // Discarding has to remove the lock file along with the recovery file.
    EXPECT_TRUE(names_in(folder()).isEmpty());
}

TEST_F(RecoveryFileTest, DamagedFilesAreRefusedAndKeptAside) {
    const QByteArray good = recovery_file_bytes(typed_project(QStringLiteral("/p/hal.vul")),
                                                QDateTime::currentDateTimeUtc());
    // The undamaged bytes must parse first; otherwise the refusals below would prove nothing about
    // the damage.
    ASSERT_TRUE(parse_recovery_file(good).has_value());
    QByteArray missing_cell = good;
    // Seven bytes are the line feed and "180,25". The closing line feed stays, so exactly one line
    // disappears and the rest remains well formed.
    missing_cell.remove(missing_cell.indexOf("\n180,25\n"), 7);
    QByteArray bad_time = good;
    // Only the first digit of the year changes: 2026 becomes x026.
    bad_time.replace("gewijzigd\t2", "gewijzigd\tx");
    QByteArray bad_path = good;
    // The URL itself remains valid but no longer points to a local file.
    bad_path.replace("project\tfile://", "project\thttp://");
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"leeg", QByteArray()},
        {"afgebroken", good.left(good.size() / 2)},
        {"zonder slotregel", good.chopped(1)},
        {"ander bestand", good.mid(3)},
        {"cel ontbreekt", missing_cell},
        {"tijd onleesbaar", bad_time},
        {"geen lokaal pad", bad_path},
    };
    // The cases run from no bytes at all to a file that lacks just its last byte. The trace puts
    // the name of the case in a failure message.
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        EXPECT_FALSE(parse_recovery_file(damaged.bytes).has_value());
    }

    // No RecoveryFile has run in this test, so the folder has to be made by hand.
    QDir().mkpath(folder());
    const QString path = QDir(folder()).filePath(QStringLiteral("quarvelix-oud.herstel"));
    write_bytes(path, good.left(good.size() / 2));
    // The file has no lock, so it counts as left behind. The search offers it despite the damage,
    // which only comes to light in read().
    std::vector<LeftRecovery> left = find_left_recoveries(folder());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_FALSE(left.front().read().has_value());
    // Renames the file and keeps its bytes. With the extra ending the search no longer picks it
    // up, so the user is told about it once and can still get at the contents.
    const QString kept = left.front().set_aside();
    EXPECT_EQ(kept, path + QStringLiteral(".beschadigd"));
    EXPECT_EQ(contents(kept), good.left(good.size() / 2));
    EXPECT_TRUE(damaged_recovery_message(path, kept).contains(kept));
    EXPECT_TRUE(find_left_recoveries(folder()).empty()); // never offered again
}

TEST_F(RecoveryFileTest, KeeperWritesChangesSoonAndDropsTheFileWhenSaved) {
    Project project = typed_project(QString());
    project.state.project_modified = false;
    RecoveryKeeper keeper(project, folder());
    // A delay of 20 ms keeps the test short; the waits of 60 ms below span three of them.
    keeper.set_delay(20);
    project.state.project_modified.changed = [&](bool modified) {
        keeper.modified_changed(modified);
    };

    keeper.project_changed(); // a change without unsaved state (a calculation) writes nothing
    run_events_for(60);
    EXPECT_FALSE(keeper.file().exists());

    project.rekengrid.set_cell(1, 3, QStringLiteral("7,5"));
    // Setting the flag reaches the keeper through the callback above, and that starts the delayed
    // write.
    project.state.project_modified = true;
    ASSERT_TRUE(wait_until([&] { return keeper.file().exists(); }));
    project.rekengrid.set_cell(1, 4, QStringLiteral("9,25"));
    // The flag is already set, so the keeper has to be told about this further change separately.
    keeper.project_changed();
    // The file exists from the previous write, so waiting for its existence would end at once. The
    // new cell value is what shows that it was written again.
    ASSERT_TRUE(wait_until([&] {
        const auto recovered = parse_recovery_file(contents(keeper.file().path()));
        return recovered && recovered->data.rekengrid.cell(1, 4) == QStringLiteral("9,25");
    }));

    // The real save clears the flag, and with it the recovery file.
    ASSERT_TRUE(save_project_file(project, dir.filePath(QStringLiteral("hal.vul"))));
    EXPECT_FALSE(keeper.file().exists());
    // A write that was still pending must not bring the file back after the save.
    run_events_for(60);
    EXPECT_FALSE(keeper.file().exists());

    project.state.project_modified = true;
    // Writes at once, without waiting for the delay.
    ASSERT_TRUE(keeper.write_now());
    keeper.discard(); // closed without saving, on purpose
    EXPECT_FALSE(keeper.file().exists());
    // The callback refers to the keeper, which is destroyed before the project, so it is taken off
    // first.
    project.state.project_modified.changed = nullptr;
}

TEST_F(RecoveryFileTest, KeeperTellsOnceWhenItCannotWrite) {
    // A plain file stands where the parent folder should be, so each write fails.
    const QString blocked = dir.filePath(QStringLiteral("bestand"));
    write_bytes(blocked, "geen map");
    Project project = typed_project(QString());
    RecoveryKeeper keeper(project, blocked + QStringLiteral("/quarvelix"));
    QStringList told;
    keeper.write_failed = [&](const QString& message) { told << message; };
    EXPECT_FALSE(keeper.write_now());
    EXPECT_FALSE(keeper.write_now());
    // Both calls return false, but only the first one sends a message; repeated attempts would
    // otherwise keep bothering the user.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().contains(blocked));
}

TEST(RecoveryFolder, FollowsXdgStateHome) {
    // The environment belongs to the whole process, so the old value is kept to put back for the
    // tests that follow.
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/ergens/staat");
    EXPECT_EQ(recovery_folder(), QStringLiteral("/ergens/staat/quarvelix"));
    qunsetenv("XDG_STATE_HOME");
    EXPECT_EQ(recovery_folder(), QDir::homePath() + QStringLiteral("/.local/state/quarvelix"));
    // A null value means that the variable did not exist, and then it stays unset. One that was
    // set but empty is not null and is restored as empty.
    if (!saved.isNull())
        qputenv("XDG_STATE_HOME", saved);
}
