// Every study example that README.md and the manual print runs as printed, on a copy of
// examples/: the study files are the files in examples/, and each command gives exit 0 and
// the output printed below it.
#include "cli_run.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace quarvelix {
namespace {

// Reads both documents as plain lines, picks out the study JSON and the study commands they print,
// and checks them against the example files in both directions. A printed study must equal a file
// in examples/, and a printed command must run with exit status 0 and give the output shown below
// it. In return, each JSON example must be run by some document. Extracted items carry their
// document and line, so a failure points at the text to correct.
const QStringList documents = {QStringLiteral(QUARVELIX_SOURCE_DIR "/README.md"),
                               QStringLiteral(QUARVELIX_SOURCE_DIR "/docs/handleiding.md")};

// A file that cannot be opened is a non-fatal failure, because the ASSERT macros need a function
// that returns void. The caller then goes on with an empty text.
QString text_of(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

struct Printed {
    QString document;
    int line = 0; // 1-based
    QString text;
};

std::string where(const Printed& printed) {
    return (QFileInfo(printed.document).fileName() + QLatin1Char(':') +
            QString::number(printed.line))
        .toStdString();
}

// Every block of a document that opens with "{" on a line of its own (fenced or indented) and
// reads as a study file.
std::vector<std::pair<Printed, QJsonObject>> printed_studies(const QString& document) {
    std::vector<std::pair<Printed, QJsonObject>> studies;
    const QStringList lines = text_of(document).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString before = i > 0 ? lines[i - 1].trimmed() : QString();
        // A block starts after a blank line, a fence or at the top of the document. A nested "{"
        // line that follows other JSON text is therefore not taken for a new study.
        if (!lines[i].trimmed().startsWith(QLatin1Char('{')) ||
            !(before.isEmpty() || before.startsWith(QStringLiteral("```"))))
            continue;
        QString block;
        int depth = 0;
        for (int j = i; j < lines.size(); ++j) {
            block += lines[j] + QLatin1Char('\n');
            // Counting braces finds the end of the block: a line with "{" twice adds 2, and the
            // matching "}}" brings the depth back to 0. A block that never closes runs to the end
            // of the document and then fails to parse, so it is dropped.
            depth += static_cast<int>(lines[j].count(QLatin1Char('{'))) -
                     static_cast<int>(lines[j].count(QLatin1Char('}')));
            if (depth <= 0)
                break;
        }
        const QJsonDocument json = QJsonDocument::fromJson(block.toUtf8());
        // The key "soort" tells a study from other JSON in the text. The line number is i + 1
        // because i counts from 0.
        if (json.isObject() && json.object().contains(QStringLiteral("soort")))
            studies.push_back({{document, i + 1, block}, json.object()});
    }
    return studies;
}

struct PrintedCommand {
    Printed where;
    QStringList arguments;
    QStringList output; // the lines a "$ quarvelix ..." shows below it
};

// `quarvelix --studie examples/...` wherever a document prints it, in document order.
std::vector<PrintedCommand> printed_commands(const QString& document) {
    // The capture stops at a backtick or the line end, so a command in inline code loses its
    // closing backtick.
    static const QRegularExpression command(
        QStringLiteral("quarvelix (--studie examples/[^`\\n]*)"));
    std::vector<PrintedCommand> commands;
    const QStringList lines = text_of(document).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = command.match(lines[i]);
        if (!match.hasMatch())
            continue;
        PrintedCommand printed{
            {document, i + 1, match.captured(1).trimmed()},
            match.captured(1).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts),
            {}};
        // A command without the "$ " prompt keeps an empty output list, and its exit status is
        // then the sole check. Expected output ends at the first blank line, and trimming drops
        // the document's indentation.
        if (lines[i].trimmed().startsWith(QStringLiteral("$ ")))
            for (int j = i + 1; j < lines.size() && !lines[j].trimmed().isEmpty(); ++j)
                printed.output.append(lines[j].trimmed());
        commands.push_back(printed);
    }
    return commands;
}

// Text that does not parse gives an empty object, which cannot equal a printed study because that
// holds at least "soort".
QJsonObject example_file(const QString& name) {
    return QJsonDocument::fromJson(
               text_of(QStringLiteral(QUARVELIX_EXAMPLES_DIR "/") + name).toUtf8())
        .object();
}

const QStringList example_studies =
    QDir(QStringLiteral(QUARVELIX_EXAMPLES_DIR)).entryList({QStringLiteral("*.json")});

TEST(DocumentedExamples, EveryPrintedStudyIsAnExampleFile) {
    int printed = 0;
    for (const QString& document : documents)
        for (const auto& [where_printed, study] : printed_studies(document)) {
            ++printed;
            // The comparison is between parsed objects, so key order and white space may differ
            // between document and file.
            const bool found =
                std::any_of(example_studies.begin(), example_studies.end(),
                            [&](const QString& name) { return example_file(name) == study; });
            EXPECT_TRUE(found) << where(where_printed) << " prints a study that no file in "
                               << "examples/ holds:\n"
                               << where_printed.text.toStdString();
        }
    // Without this floor the test would pass with nothing checked if the extraction stopped
    // recognising blocks. A study printed in both documents counts twice.
    EXPECT_GE(printed, 5) << "the documents print fewer studies than they did";
}

TEST(DocumentedExamples, EveryPrintedCommandRunsAsPrinted) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("examples")));
    const QDir examples(QStringLiteral(QUARVELIX_EXAMPLES_DIR));
    for (const QString& name :
         examples.entryList({QStringLiteral("*.json"), QStringLiteral("*.vul")}, QDir::Files))
        ASSERT_TRUE(
            QFile::copy(examples.filePath(name), dir.filePath(QStringLiteral("examples/") + name)));
    // The commands name their files from the folder they are typed in.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // Declared after dir, so it is destroyed first: the working directory is restored before the
    // temporary folder is removed.
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });

    QStringList ran;
    QStringList studies_run;
    for (const QString& document : documents)
        for (const PrintedCommand& command : printed_commands(document)) {
            // The command text is the key across both documents, so the expected output comes from
            // the first place that prints it, with README.md read before the manual.
            if (ran.contains(command.where.text))
                continue; // printed twice, run once
            ran.append(command.where.text);
            studies_run.append(QFileInfo(command.arguments.value(1)).fileName());
            const testing::CliRun result = testing::run(command.arguments);
            EXPECT_EQ(result.status, 0)
                << where(command.where) << ": " << command.where.text.toStdString() << "\n"
                << result.err.toStdString();
            // Lines are looked up one by one, so a document may print an excerpt of the output.
            for (const QString& line : command.output)
                EXPECT_TRUE(result.out.contains(line)) << where(command.where) << " prints "
                                                       << line.toStdString() << "; the run gave\n"
                                                       << result.out.toStdString();
        }
    for (const QString& name : example_studies)
        EXPECT_TRUE(studies_run.contains(name))
            << "no document runs examples/" << name.toStdString();
}

} // namespace
} // namespace quarvelix
