// libFuzzer target for the whole calculate path of the command line: open, checks, engines,
// result rows, output folder, step files and saving. Any bytes must end in a clean exit, with
// no non-finite number in a calculated result, series value or step-file line, and with every
// file inside the project's folder.
#include "app/command_line.hpp"

#include "fuzz_support.hpp"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <charconv>
#include <cmath>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace {

using quarvelix::fuzz::check;

// The project lies a few folders deep, so a file written beside it by a name holding "../"
// shows up in one of the folders above.
const QTemporaryDir& root() {
    return quarvelix::fuzz::scratch_root(QStringLiteral("qfz-XXXXXX"));
}

const QRegularExpression& non_finite_word() {
    static const QRegularExpression word(QStringLiteral("\\b(nan|inf|infinity)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return word;
}

bool is_finite_number(QByteArrayView field) {
    const QByteArray text = field.trimmed().toByteArray();
    double value = 0.0;
    const auto end = text.constData() + text.size();
    const auto result = std::from_chars(text.constData(), end, value);
    return !text.isEmpty() && result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

QByteArray contents(const QString& path) {
    QFile file(path);
    check(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Every line after the header holds tab-separated finite numbers (a step file's decimal
// separator may be a comma).
void check_number_table(const QString& path) {
    const QList<QByteArray> lines = contents(path).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        line.replace(',', '.');
        line.replace('\r', "");
        for (const QByteArray& field : line.split('\t')) {
            if (!field.isEmpty())
                check(is_finite_number(field));
        }
    }
}

// A calculated column (one with a series file) has only computed texts in its result fields.
void check_results(const QDir& out) {
    const QList<QByteArray> lines =
        contents(out.filePath(QStringLiteral("resultaten.tsv"))).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        if (fields.size() < 3 ||
            !out.exists(QStringLiteral("reeks_%1.tsv").arg(QString::fromLatin1(fields[0]))))
            continue;
        for (qsizetype f = 2; f < fields.size(); ++f)
            check(!non_finite_word().match(QString::fromUtf8(fields[f])).hasMatch());
    }
}

// Only the project's own folder may receive files.
void check_nothing_escaped(const QString& top) {
    QDir dir(top);
    for (const char* sub : {"b", "c", "d"}) {
        check(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) ==
              QStringList{QString::fromLatin1(sub)});
        dir.cd(QString::fromLatin1(sub));
    }
    check(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) ==
          QStringList{QStringLiteral("project")});
    check(QDir(root().path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) ==
          QStringList{QStringLiteral("a")});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString top = root().filePath(QStringLiteral("a"));
    QDir(top).removeRecursively();
    const QDir project_dir(root().filePath(QStringLiteral("a/b/c/d/project")));
    check(QDir().mkpath(project_dir.path()));
    const QString project = project_dir.filePath(QStringLiteral("p.vul"));
    {
        QFile file(project);
        check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    const QString out_dir = project_dir.filePath(QStringLiteral("uit"));
    const QString separator =
        (std::hash<QByteArray>{}(bytes)&1) != 0 ? QStringLiteral(",") : QStringLiteral(".");
    QString out_text;
    QString err_text;
    QTextStream out(&out_text);
    QTextStream err(&err_text);
    const int status = quarvelix::run_command_line(
        {QStringLiteral("--bereken"), project, QStringLiteral("--uitvoer"), out_dir,
         QStringLiteral("--stapbestand"), QStringLiteral("--opslaan"),
         project_dir.filePath(QStringLiteral("opgeslagen.vul")), QStringLiteral("--decimaalteken"),
         separator},
        QLatin1Char(','), out, err);
    out.flush();
    err.flush();
    check(status == quarvelix::exit_status::calculated ||
          status == quarvelix::exit_status::errors || status == quarvelix::exit_status::not_opened);

    const QDir out_folder(out_dir);
    check_results(out_folder);
    for (const QString& name : out_folder.entryList({QStringLiteral("reeks_*.tsv")}, QDir::Files))
        check_number_table(out_folder.filePath(name));
    for (const QString& name : project_dir.entryList({QStringLiteral("*.txt")}, QDir::Files))
        check_number_table(project_dir.filePath(name));
    // Texts the calculation makes never show a non-finite number, unless the file itself
    // held such a word (names and cells are echoed in messages).
    if (!non_finite_word().match(QString::fromLatin1(bytes)).hasMatch()) {
        check(!non_finite_word().match(out_text).hasMatch());
        check(!non_finite_word().match(err_text).hasMatch());
        for (const QString& name : {QStringLiteral("fouten.tsv"), QStringLiteral("meldingen.txt")})
            check(!non_finite_word()
                       .match(QString::fromUtf8(contents(out_folder.filePath(name))))
                       .hasMatch());
    }
    check_nothing_escaped(top);
    return 0;
}
