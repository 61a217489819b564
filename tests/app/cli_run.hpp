#pragma once
// One command-line run inside the test process, with its outputs kept.
#include "app/command_line.hpp"
#include "input/numbers.hpp"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace quarvelix::testing {

struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the arguments (workers 0: one per core), with ',' as the separator unless they choose
// one.
inline CliRun run(const QStringList& arguments, unsigned workers = 0) {
    CliRun result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.status = run_command_line(arguments, QLatin1Char(','), out, err, workers);
    out.flush();
    err.flush();
    return result;
}

inline QString read_utf8(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<ontbreekt>");
    return QString::fromUtf8(file.readAll());
}

} // namespace quarvelix::testing
