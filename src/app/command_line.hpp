#pragma once

#include <QStringList>
#include <QTextStream>

namespace quarvelix {

// Exit statuses of a command-line run.
namespace exit_status {
constexpr int calculated = 0;
constexpr int errors = 1;
constexpr int not_opened = 2;
constexpr int usage = 64;
} // namespace exit_status

QString usage_text();
QString version_text();

// True when the arguments ask for a run without a window (--bereken, --help, --versie, or an
// unknown option).
bool is_command_line_run(const QStringList& arguments);

// Runs the command line (arguments without the program name); returns the exit status.
int run_command_line(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace quarvelix
