#include "app/command_line.hpp"
#include "input/numbers.hpp"
#include "input/paths.hpp"
#include "input/project.hpp"
#include "ui/dutch_texts.hpp"
#include "ui/main_window.hpp"
#include "ui/qt_messages.hpp"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QUrl>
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
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quarvelix")));
    quarvelix::install_dutch_qt_texts();
    quarvelix::set_document_opener(
        [](const QString& file) { return QDesktopServices::openUrl(QUrl::fromLocalFile(file)); });
    quarvelix::Project project(quarvelix::system_decimal_separator());
    quarvelix::QtMessages messages;
    // QApplication has taken its own options out of argv; the rest names the project.
    quarvelix::MainWindow window(project, messages, arguments_of(argc, argv));
    messages.set_parent(&window);
    window.show();
    return QApplication::exec();
}

int run_without_window(const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    return quarvelix::run_command_line(arguments, quarvelix::system_decimal_separator(), out, err);
}

} // namespace

int main(int argc, char** argv) {
    const QStringList arguments = arguments_of(argc, argv);
    if (!quarvelix::is_command_line_run(arguments))
        return run_desktop(argc, argv);
    if (!quarvelix::needs_gui_for_run(arguments)) {
        QCoreApplication app(argc, argv);
        return run_without_window(arguments);
    }
    // The report draws fonts and charts without showing a window, also on a machine without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error belongs to the messages and error lines of the run: the platform's notes
    // (a missing runtime folder, font fallbacks) stay out of it.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    QApplication app(argc, argv);
    return run_without_window(arguments);
}
