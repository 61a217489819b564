/*
 * Asks the user for file paths, a search text and a recovery decision through modal Qt dialogs,
 * and returns the answers as plain values. The path questions set up a QFileDialog and hand it to
 * one helper that runs it. An empty string means that nothing was chosen; no file is opened or
 * written here.
 */
#include "ui/dialogs.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace quarvelix {

namespace {

const QString project_filter = QStringLiteral("vul (*.vul)");

QString chosen_file(QFileDialog& dialog) {
    // exec() blocks in its own event loop until the dialog closes. The check on the list comes
    // before first(), which Qt does not allow on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

QString QtDialogs::open_project_path(const QString& folder) {
    QFileDialog dialog(parent_, QString(), folder, project_filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosen_file(dialog);
}

QString QtDialogs::save_project_path(const QString& folder) {
    QFileDialog dialog(parent_, QString(), folder, project_filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt adds the suffix when the typed name has none: "hal" becomes "hal.vul". Unlike
    // save_file(), this dialog keeps Qt's own question before an existing file is accepted.
    dialog.setDefaultSuffix(QStringLiteral("vul"));
    return chosen_file(dialog);
}

namespace {

QString save_file(QWidget* parent, const QString& title, const QString& folder, const QString& file,
                  const QString& filter, const QString& suffix) {
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // the command asks itself
    if (!file.isEmpty())
        dialog.selectFile(file);
    return chosen_file(dialog);
}

} // namespace

QString QtDialogs::save_report_path(const QString& folder, const QString& file) {
    return save_file(parent_, QStringLiteral("Printen naar bestand (pdf)"), folder, file,
                     QStringLiteral("Uitvoer bestanden (*.pdf)"), QStringLiteral("pdf"));
}

QString QtDialogs::save_text_path(const QString& folder, const QString& file) {
    return save_file(parent_, QStringLiteral("Tekstuitvoer (Ascii)"), folder, file,
                     QStringLiteral("Tekst bestanden (*.txt)"), QStringLiteral("txt"));
}

QString QtDialogs::search_text() {
    bool ok = false;
    const QString text = QInputDialog::getText(parent_, QStringLiteral("Zoeken"),
                                               QStringLiteral("Vul de zoektekst in"),
                                               QLineEdit::Normal, QString(), &ok);
    // Cancelling and confirming an empty field give the same empty result.
    return ok ? text : QString();
}

RecoveryChoice QtDialogs::ask_recovery(const QString& question) {
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), question,
                    QMessageBox::NoButton, parent_);
    QPushButton* restore = box.addButton(QStringLiteral("Herstellen"), QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(QStringLiteral("Verwijderen"), QMessageBox::DestructiveRole);
    // Enter restores, so a hasty key press does not discard the recovery file.
    box.setDefaultButton(restore);
    box.exec();
    if (box.clickedButton() == restore)
        return RecoveryChoice::restore;
    // clickedButton() is null when the box ended without a button; neither comparison matches then
    // and the answer is later.
    return box.clickedButton() == discard ? RecoveryChoice::discard : RecoveryChoice::later;
}

} // namespace quarvelix
