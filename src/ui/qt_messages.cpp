/*
 * Shows messages and questions as modal boxes titled with the application name; each call blocks
 * until the user responds. Only the Yes button counts as yes. parent_ is a QPointer, so after the
 * parent window is destroyed it reads as null and the boxes appear without a parent.
 */
#include "ui/qt_messages.hpp"

#include <QApplication>
#include <QMessageBox>

namespace quarvelix {

namespace {

// The title the task bar shows for the program.
QString box_title() {
    return QApplication::applicationName();
}

} // namespace

void QtMessages::show_message(const QString& text) {
    QMessageBox::information(parent_, box_title(), text);
}

bool QtMessages::ask_yes_no(const QString& text) {
    return QMessageBox::question(parent_, box_title(), text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool QtMessages::ask_yes_cancel(const QString& text) {
    return QMessageBox::question(parent_, box_title(), text,
                                 QMessageBox::Yes | QMessageBox::Cancel) == QMessageBox::Yes;
}

Answer QtMessages::ask_yes_no_cancel(const QString& text) {
    switch (QMessageBox::question(parent_, box_title(), text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::yes;
    case QMessageBox::No:
        return Answer::no;
    // Closing the box or pressing Escape arrives as Cancel.
    default:
        return Answer::cancel;
    }
}

} // namespace quarvelix
