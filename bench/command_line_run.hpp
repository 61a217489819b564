#pragma once
// One command-line run inside the benchmark process, its output kept out of the measurement's
// way.
#include "app/command_line.hpp"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace quarvelix::bench {

inline int run_quietly(const QStringList& arguments) {
    QString out;
    QString err;
    QTextStream out_stream(&out);
    QTextStream err_stream(&err);
    return run_command_line(arguments, QLatin1Char(','), out_stream, err_stream);
}

} // namespace quarvelix::bench
