#pragma once

#include "input/messages.hpp"
#include "input/project.hpp"
#include "model/series_store.hpp"

#include <QStringList>
#include <QTextStream>
#include <optional>

namespace quarvelix {

// Exit statuses of a command-line run.
namespace exit_status {
constexpr int calculated = 0;
constexpr int errors = 1;
constexpr int not_opened = 2;
constexpr int usage = 64;
} // namespace exit_status

// What --bereken was asked to do.
struct BerekenArguments {
    QString project;
    QString output_folder;
    QString save_as;
    QString report;
    QString text_export;
    bool step_file = false;
    std::optional<QChar> separator;
};

// The part of --bereken after the project is open: calculate every variant ("Alle varianten")
// and write standard output, the output folder, the saved project, report and text export.
int calculate_and_write(Project& project, SeriesStore& store, StderrMessages& messages,
                        const BerekenArguments& arguments, QTextStream& out, QTextStream& err,
                        unsigned workers = 0);
// The error lines as standard error gets them: tab-separated, one per line.
QString error_lines_text(const ErrorList& errors);

QString usage_text();
QString version_text();

// True when the arguments ask for a run without a window (--bereken, --help, --versie, or an
// unknown option).
bool is_command_line_run(const QStringList& arguments);

// True when the run draws PDF pages and charts and so needs a (window-less) GUI application.
bool needs_gui_for_run(const QStringList& arguments);

// Runs the command line (arguments without the program name); returns the exit status.
// Without --decimaalteken numbers are read and written with `default_separator`. `workers`
// threads calculate and format the output, one per core when 0; any count writes the same
// files.
int run_command_line(const QStringList& arguments, QChar default_separator, QTextStream& out,
                     QTextStream& err, unsigned workers = 0);

} // namespace quarvelix
