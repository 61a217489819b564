/*
 * Answers messages and questions without a dialog, by printing the text and returning a fixed
 * "no".
 */
#include "input/messages.hpp"

#include <cstdio>

namespace quarvelix {

namespace {

void print_line(const QString& text, QTextStream* stream) {
    QString line = text;
    // A CR/LF pair becomes two blanks; `shown` keeps the text with its line breaks.
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line += QLatin1Char('\n');
    if (stream) {
        *stream << line;
        stream->flush();
        return;
    }
    std::fputs(line.toUtf8().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

void StderrMessages::show_message(const QString& text) {
    shown.append(text);
    print_line(text, stream_);
}

// ask_yes_cancel of the base class ends here too, so it is declined.
bool StderrMessages::ask_yes_no(const QString& text) {
    show_message(text);
    return false;
}

Answer StderrMessages::ask_yes_no_cancel(const QString& text) {
    show_message(text);
    return Answer::no;
}

} // namespace quarvelix
