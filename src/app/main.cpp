#include "app/command_line.hpp"
#include "input/numbers.hpp"
#include "input/project.hpp"
#include "ui/main_window.hpp"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>

namespace {

QStringList arguments_of(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

int run_desktop(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarvelix"));
    quarvelix::init_decimal_separator_from_locale();
    quarvelix::Project project;
    quarvelix::TStartform window(project);
    window.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    const QStringList arguments = arguments_of(argc, argv);
    if (!quarvelix::is_command_line_run(arguments))
        return run_desktop(argc, argv);

    QCoreApplication app(argc, argv);
    quarvelix::init_decimal_separator_from_locale();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return quarvelix::run_command_line(arguments, out, err);
}
