// "Bestand" > "Printen": the text export from the main window and the assembly dialog.
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"
#include "input/text_file.hpp"
#include "model/project_fixture.hpp"
#include "reports/figure_files.hpp"
#include "reports/report_assembly.hpp"
#include "ui/dialogs.hpp"
#include "ui/main_window.hpp"
#include "ui/print_dialog.hpp"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace quarvelix {
namespace {

// Runs the text export of the main window and the report assembly dialog against files in a
// temporary folder. TextPathDialogs takes the place of the file dialogs: it notes the path the
// window proposes and returns the answer the test has set, where an empty one means cancelled. The
// export calculates first and writes afterwards, so a test waits for the calculation before it
// looks at the file or the messages. RecordingMessages keeps the messages shown and supplies the
// reply to a yes or no question.
class TextPathDialogs final : public Dialogs {
public:
    QString open_project_path(const QString&) override { return {}; }
    QString save_project_path(const QString&) override { return {}; }
    QString search_text() override { return {}; }
    QString save_report_path(const QString&, const QString&) override { return {}; }
    QString save_text_path(const QString& folder, const QString& file) override {
        proposed = folder + QLatin1Char('|') + file;
        return answer;
    }
    // Empty until a test sets it, so an export before that is a cancelled one.
    QString answer;
    // Folder and file of the last call, joined by "|" so that one comparison checks both.
    QString proposed;
};

class PrintCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp() keeps the test body from running.
        ASSERT_TRUE(dir.isValid());
        project.state.settings_folder = dir.filePath(QStringLiteral("settings"));
        project.state.program_folder = dir.filePath(QStringLiteral("program"));
        project.state.project_path = dir.filePath(QStringLiteral("hal.vul"));
        testing::set_variant(project, 1, QStringLiteral("Basis"));
        // Creates an empty project file, which the figure test also copies to make its figures.
        QFile file(project.state.project_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Declared first and so destroyed last: the folder is deleted only after the project and the
    // messages are gone.
    QTemporaryDir dir;
    Project project;
    RecordingMessages messages;
};

TEST_F(PrintCommands, AsciiCalculatesAndWritesTheChosenFile) {
    MainWindow form(project, messages);
    auto dialogs = std::make_unique<TextPathDialogs>();
    // Taken before the pointer is moved into the window, so the test can still change the answer
    // afterwards.
    TextPathDialogs& answers = *dialogs;
    form.set_dialogs(std::move(dialogs));

    form.export_text_file(); // cancelled
    // The folder part ends in a slash and the file part is a full path: the project's own, with
    // "hal.vul" turned into "hal.txt".
    EXPECT_EQ(answers.proposed,
              dir.path() + QStringLiteral("/|") + path(QStringLiteral("hal.txt")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("hal.txt"))));

    answers.answer = path(QStringLiteral("hal.txt"));
    form.export_text_file();
    wait_until_calculated(form.document());
    const std::optional<QStringList> lines = read_text_lines(answers.answer, 16 * 1024 * 1024);
    ASSERT_TRUE(lines.has_value());
    EXPECT_TRUE(lines->contains(QStringLiteral("Variant\tBasis")));
    EXPECT_EQ(project.state.status, QStringLiteral("Tekstbestand opgeslagen: ") + answers.answer);

    // An existing file is only overwritten when the user says so.
    QFile::resize(answers.answer, 3);
    messages.yes_no_answer = false;
    form.export_text_file();
    EXPECT_EQ(messages.shown.last(), QStringLiteral("Bestand overschrijven ?"));
    EXPECT_EQ(messages.yes_cancel_questions, QStringList{QStringLiteral("Bestand overschrijven ?")})
        << "asked with Yes and Cancel";
    // A real export holds at least the line "Variant\tBasis" and is longer than 3 bytes, so an
    // unchanged size shows that nothing was written.
    EXPECT_EQ(QFileInfo(answers.answer).size(), 3);
}

// The text file and the report say why a write failed, as a project save does.
TEST_F(PrintCommands, FailedWritesOfTextAndReportSayWhy) {
    MainWindow form(project, messages);
    auto dialogs = std::make_unique<TextPathDialogs>();
    TextPathDialogs& answers = *dialogs;
    form.set_dialogs(std::move(dialogs));
    // Both writers take a target path, so the same cases run through the window's export and
    // through save_report().
    const std::function<void(const QString&)> writers[] = {
        [&](const QString& target) {
            answers.answer = target;
            form.export_text_file();
            wait_until_calculated(form.document());
        },
        [&](const QString& target) {
            EXPECT_FALSE(save_report(target, QByteArrayLiteral("%PDF-1.4\n"), messages));
        }};
    struct Case {
        QString target;
        QString reason;
    };
    // The first folder does not exist. The second name has 300 characters, more than the 255 that
    // common file systems allow for one name.
    const Case cases[] = {
        {path(QStringLiteral("geen_map/hal.txt")), QStringLiteral("map bestaat niet")},
        {path(QString(300, QLatin1Char('x'))), QStringLiteral("naam te lang")}};
    for (const auto& write : writers)
        for (const Case& c : cases) {
            // Cleared before each write, so the comparison below also proves that a failure gives
            // exactly one message.
            messages.shown.clear();
            write(c.target);
            EXPECT_EQ(messages.shown,
                      QStringList{QStringLiteral("Het opslaan van bestand: ") + c.target +
                                  QStringLiteral(" is mislukt\nReden: ") + c.reason});
            EXPECT_FALSE(QFile::exists(c.target));
        }
}

TEST_F(PrintCommands, DialogListsFiguresAndBuildsTheReportOnOk) {
    QFile::copy(project.state.project_path, path(QStringLiteral("hal_0001.pdf")));
    QFile::copy(project.state.project_path, path(QStringLiteral("hal_0002.pdf")));
    QFile old(path(QStringLiteral("hal_0001.pdf")));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    // Dates the first figure before the project file, so it no longer counts as current.
    // setFileTime() needs the file to be open.
    old.setFileTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime);
    old.close();

    QStringList status;
    PrintHooks hooks;
    hooks.choose_file = [&](const QString&, const QString&) {
        return path(QStringLiteral("rapport.pdf"));
    };
    // The list captured here is declared before the dialog and so outlives it.
    hooks.status = [&](const QString& text) { status.append(text); };
    PrintDialog dialog(project, messages, QStringLiteral("R27c"), nullptr, hooks);
    dialog.show_choices();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rapport samenstellen"));
    // Asserted, because item(0) of an empty list is null and the next line would use it.
    ASSERT_EQ(dialog.figure_files_list->count(), 1);
    EXPECT_EQ(dialog.figure_files_list->item(0)->text(), QStringLiteral("hal_0002.pdf"));
    dialog.current_only_box->setChecked(false);
    ASSERT_EQ(dialog.figure_files_list->count(), 2);

    dialog.toggle_all_figures();
    EXPECT_EQ(dialog.figure_files_list->item(1)->checkState(), Qt::Checked);
    dialog.figures_box->setChecked(false);
    // isHidden() tells whether the widget itself was hidden; isVisible() would also be false when
    // only its window is not shown.
    EXPECT_TRUE(dialog.figure_files_list->isHidden());
    EXPECT_TRUE(dialog.select_all_button->isHidden());

    dialog.make_report();
    EXPECT_EQ(dialog.written_report(), path(QStringLiteral("rapport.pdf")));
    EXPECT_TRUE(QFile::exists(dialog.written_report()));
    EXPECT_EQ(status.last(), QStringLiteral("pdf bestand openen: ") + dialog.written_report());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PrintCommands, SelectAllOnAnEmptyListSaysSo) {
    // The folder holds only the project file, so there are no figures to select.
    PrintDialog dialog(project, messages, QStringLiteral("R27c"), nullptr, {});
    dialog.show_choices();
    dialog.toggle_all_figures();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("Geen grafiekbestanden geselecteerd")});
}

} // namespace
} // namespace quarvelix
