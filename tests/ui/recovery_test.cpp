// The recovery file as the user meets it: typed values survive a window that dies without
// closing, are offered at the next start, restored by the default answer and saved by Ctrl+S.
#include "files/recovery_file.hpp"
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"
#include "ui/grid_model.hpp"
#include "ui/grid_view.hpp"
#include "ui/main_window.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace quarvelix {

namespace {

// Starts the main window several times over one temporary state folder and checks what becomes of
// the unsaved work each run leaves behind. The fixture puts the recovery folder, the settings and
// a copy of an example project there; start() then builds a program and activates its window, by
// which time left-over files have been offered. The recovery question takes its reply from the
// fixture's answers, so a test fills the choices before a start and reads the questions after it.
// Dropping a Program without closing its window plays the program that died.
struct RecoveryAnswers {
    std::deque<RecoveryChoice> choices; // empty: "later"
    QStringList questions;
    QString save_path;
};

// Holds the answers by reference because the object itself is handed over to the window and goes
// away with it, while the test still reads the questions afterwards. The answers must therefore
// outlive the window.
class RecoveryDialogs final : public Dialogs {
public:
    explicit RecoveryDialogs(RecoveryAnswers& answers) : answers_(answers) {}
    QString open_project_path(const QString&) override { return {}; }
    QString save_project_path(const QString&) override { return answers_.save_path; }
    QString search_text() override { return {}; }
    QString save_report_path(const QString&, const QString&) override { return {}; }
    QString save_text_path(const QString&, const QString&) override { return {}; }
    RecoveryChoice ask_recovery(const QString& question) override {
        answers_.questions << question;
        if (answers_.choices.empty())
            return RecoveryChoice::later;
        // Copied, not referenced: pop_front() destroys the element.
        const RecoveryChoice choice = answers_.choices.front();
        answers_.choices.pop_front();
        return choice;
    }

private:
    RecoveryAnswers& answers_;
};

QByteArray contents(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// One running program: its project, messages and window.
struct Program {
    Project project;
    RecordingMessages messages;
    // Declared last so that it is destroyed first, while the project and messages it was built on
    // still exist.
    std::unique_ptr<MainWindow> window;
};

class RecoveryWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        saved_state_home = qgetenv("XDG_STATE_HOME");
        // Set before a window starts, so that its recovery files land in the temporary folder,
        // where folder() looks, and not among those of the person running the tests.
        qputenv("XDG_STATE_HOME", dir.filePath(QStringLiteral("staat")).toUtf8());
        QDir().mkpath(dir.filePath(QStringLiteral("settings")));
        project_path = dir.filePath(QStringLiteral("hal.vul"));
        QFile::copy(QStringLiteral(QUARVELIX_EXAMPLES_DIR "/demo0.vul"), project_path);
    }
    void TearDown() override { qputenv("XDG_STATE_HOME", saved_state_home); }

    QString folder() const { return dir.filePath(QStringLiteral("staat/quarvelix")); }
    QStringList recovery_files() const {
        return QDir(folder()).entryList({QStringLiteral("*.herstel")}, QDir::Files);
    }

    // The order matters: the scripted dialogs are in place before on_window_activated(), so
    // recovery questions raised there reach them, and start() returns with those already answered.
    std::unique_ptr<Program> start(const QStringList& arguments = {}) {
        auto program = std::make_unique<Program>();
        program->project.state.settings_folder = dir.filePath(QStringLiteral("settings"));
        program->project.state.program_folder = dir.filePath(QStringLiteral("program"));
        program->window =
            std::make_unique<MainWindow>(program->project, program->messages, arguments);
        program->window->set_dialogs(std::make_unique<RecoveryDialogs>(answers));
        // Keeps the time between an edit and its recovery file short. The wait of 60 for a late
        // write, further down, counts on this number.
        program->window->document().recovery().set_delay(20);
        program->window->on_window_activated();
        return program;
    }

    // Types into a variant cell as the cell editor stores it.
    static void type(Program& program, int col, int row, const QString& text) {
        GridModel* model = program.window->rekengrid_view()->grid_model();
        ASSERT_TRUE(model->setData(model->index_of(col, row), text, Qt::EditRole));
    }

    // Finds the field by what it shows, so call it while the field and the project name still
    // agree. Read-only fields are passed over; without a match it gives a null pointer.
    static QLineEdit* name_field(Program& program) {
        for (QLineEdit* field : program.window->findChildren<QLineEdit*>())
            if (field->text() == program.project.state.project_name && !field->isReadOnly())
                return field;
        return nullptr;
    }

    static bool written_soon(Program& program) {
        // qWaitFor keeps processing events while it polls, which lets the delayed write happen. It
        // returns as soon as the file exists; 30 seconds is the upper limit.
        return QTest::qWaitFor(
            [&] { return program.window->document().recovery().file().exists(); }, 30000);
    }

    QTemporaryDir dir;
    QByteArray saved_state_home;
    QString project_path;
    RecoveryAnswers answers;
};

} // namespace

TEST_F(RecoveryWindowTest, TypedValueSurvivesADeadProgramAndIsRestoredThenSaved) {
    const QByteArray on_disk = contents(project_path);
    auto first = start({project_path});
    ASSERT_EQ(first->project.state.project_path, project_path);
    type(*first, 1, row::hall_area, QStringLiteral("4321,5"));
    QLineEdit* name = name_field(*first);
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, QStringLiteral(" B"));
    ASSERT_TRUE(written_soon(*first));
    const QString typed_name = first->project.state.project_name;
    const StringGrid typed = first->project.rekengrid;
    first.reset(); // ends without closing, as a killed program does
    ASSERT_EQ(recovery_files().size(), 1);

    // Started again from the file manager with the same project.
    auto second = start({project_path});
    ASSERT_EQ(answers.questions.size(), 1);
    EXPECT_TRUE(answers.questions.front().contains(project_path));
    EXPECT_TRUE(answers.questions.front().contains(typed_name));
    // Not answered (the box closed some other way): the file stays for a later start.
    EXPECT_NE(second->project.rekengrid.cell(1, row::hall_area), QStringLiteral("4321,5"));
    EXPECT_FALSE(second->project.state.project_modified);
    second.reset();
    ASSERT_EQ(recovery_files().size(), 1);

    answers.choices = {RecoveryChoice::restore};
    auto third = start({project_path});
    EXPECT_TRUE(third->messages.shown.isEmpty()) << third->messages.shown.join('|').toStdString();
    EXPECT_EQ(third->project.rekengrid, typed);
    EXPECT_EQ(third->project.state.project_name, typed_name);
    EXPECT_EQ(third->project.state.project_path, project_path);
    // The restored values differ from the project file, so they must count as unsaved.
    EXPECT_TRUE(third->project.state.project_modified);
    EXPECT_TRUE(third->window->isWindowModified());
    EXPECT_EQ(contents(project_path), on_disk); // nothing overwritten before a save
    // The old copy is gone, this program's own holds the state.
    ASSERT_EQ(recovery_files().size(), 1);
    EXPECT_EQ(QDir(folder()).filePath(recovery_files().front()),
              third->window->document().recovery().file().path());

    third->window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(third->window.get()));
    QTest::keyClick(third->window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(third->project.state.project_modified);
    EXPECT_TRUE(recovery_files().isEmpty());
    // Read into a new Project, so the values come from the file and not from the window's memory.
    Project saved;
    ASSERT_TRUE(open_project_file(saved, project_path));
    EXPECT_EQ(saved.rekengrid.cell(1, row::hall_area), QStringLiteral("4321,5"));
    EXPECT_EQ(saved.state.project_name, typed_name);
    third->window->close();
    third.reset();

    answers.questions.clear();
    auto fourth = start({project_path});
    EXPECT_TRUE(answers.questions.isEmpty());
}

TEST_F(RecoveryWindowTest, UnsavedStateGivenUpOnPurposeLeavesNoFile) {
    const QString other = dir.filePath(QStringLiteral("ander.vul"));
    QFile::copy(project_path, other);
    // Each case gives up the same change in another way and must end without a recovery file, or
    // the next start would offer it.
    const struct {
        const char* name;
        std::function<void(Program&)> give_up;
    } cases[] = {
        {"sluiten zonder opslaan", [](Program& p) { p.window->close(); }},
        {"nieuw", [](Program& p) { p.window->start_new_project(); }},
        {"ander project openen", [&](Program& p) { p.window->open_recent_project(other); }},
    };
    for (const auto& action : cases) {
        SCOPED_TRACE(action.name);
        auto program = start({project_path});
        // The answer to the question about unsaved changes. This deliberate no is what separates
        // these cases from a program that died.
        program->messages.yes_no_cancel_answer = Answer::no;
        type(*program, 1, row::hall_area, QStringLiteral("77"));
        ASSERT_TRUE(written_soon(*program));
        action.give_up(*program);
        EXPECT_FALSE(program->window->document().recovery().file().exists());
        QTest::qWait(60); // no late write brings it back
        EXPECT_TRUE(recovery_files().isEmpty());
    }
}

TEST_F(RecoveryWindowTest, TwoRunningWindowsKeepTheirOwnFiles) {
    // Both windows live in one process, so a file name that depended on the process alone would be
    // shared.
    auto first = start({project_path});
    auto second = start({project_path});
    type(*first, 1, row::hall_area, QStringLiteral("1"));
    type(*second, 1, row::hall_area, QStringLiteral("2"));
    ASSERT_TRUE(written_soon(*first));
    ASSERT_TRUE(written_soon(*second));
    EXPECT_NE(first->window->document().recovery().file().path(),
              second->window->document().recovery().file().path());
    EXPECT_EQ(recovery_files().size(), 2);

    // A third start while both run offers neither.
    answers.choices = {RecoveryChoice::discard, RecoveryChoice::discard};
    // The scripted answers are discards: if a running window's file were offered, it would
    // disappear and the count below would fall under two.
    auto third = start();
    EXPECT_TRUE(answers.questions.isEmpty());
    EXPECT_EQ(recovery_files().size(), 2);
}

TEST_F(RecoveryWindowTest, DamagedFileIsReportedAndSetAsideDiscardedOneGoes) {
    QDir().mkpath(folder());
    const QString damaged = QDir(folder()).filePath(QStringLiteral("quarvelix-kapot.herstel"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A UTF-8 byte order mark and a header line, then a project line with nothing behind its
        // tab.
        file.write("\xEF\xBB\xBFquarvelix herstelbestand 1\nproject\t\n");
    }
    {
        Project unsaved;
        unsaved.state.project_name = QStringLiteral("Weg ermee");
        // Goes out of scope before the program starts, so its file counts as left behind rather
        // than in use, and is offered.
        RecoveryFile left(folder());
        ASSERT_TRUE(left.write(unsaved, QDateTime::currentDateTimeUtc()));
    }
    answers.choices = {RecoveryChoice::discard};
    auto program = start();
    // One message for the damaged file and one question for the readable one: what cannot be read
    // is reported, not offered.
    ASSERT_EQ(program->messages.shown.size(), 1);
    EXPECT_TRUE(program->messages.shown.front().contains(damaged));
    EXPECT_TRUE(QFileInfo::exists(damaged + QStringLiteral(".beschadigd")));
    ASSERT_EQ(answers.questions.size(), 1);
    EXPECT_TRUE(answers.questions.front().contains(QStringLiteral("nieuw project")));
    // Empty for two reasons: the damaged file was renamed and no longer ends in .herstel, and the
    // other was removed by the discard.
    EXPECT_TRUE(recovery_files().isEmpty());
    EXPECT_NE(program->project.state.project_name, QStringLiteral("Weg ermee"));
    EXPECT_FALSE(program->project.state.project_modified);
}

} // namespace quarvelix
