#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace quarvelix {

// The answer to the question about a recovery file at start.
enum class RecoveryChoice {
    restore, // "Herstellen"
    discard, // "Verwijderen"
    later,   // not answered: the file stays for a later start
};

// The file and input dialogs of the main window's commands, behind an interface so that
// tests can answer them.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The chosen project file, or the empty text when the user cancelled.
    virtual QString open_project_path(const QString& folder) = 0;
    virtual QString save_project_path(const QString& folder) = 0;
    // The search text; the empty text when the user cancelled.
    virtual QString search_text() = 0;
    // The report and text-export files, `file` proposed; the empty text when cancelled. The
    // caller asks before it overwrites.
    virtual QString save_report_path(const QString& folder, const QString& file) = 0;
    virtual QString save_text_path(const QString& folder, const QString& file) = 0;
    // Herstellen (the default button) or Verwijderen for the recovery file `question`
    // describes. Where no dialog is shown the file is kept for a later start.
    virtual RecoveryChoice ask_recovery(const QString& /*question*/) {
        return RecoveryChoice::later;
    }
};

class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}

    QString open_project_path(const QString& folder) override;
    QString save_project_path(const QString& folder) override;
    QString search_text() override;
    QString save_report_path(const QString& folder, const QString& file) override;
    QString save_text_path(const QString& folder, const QString& file) override;
    RecoveryChoice ask_recovery(const QString& question) override;

private:
    QPointer<QWidget> parent_;
};

} // namespace quarvelix
