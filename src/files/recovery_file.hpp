#pragma once

// Recovery copies of unsaved projects. Every running program keeps its unsaved state in a file
// of its own in the user's state folder, held under a lock, so that after a crash, a logout or
// a flat battery the next start can offer it. A file whose lock nobody holds any more belongs
// to a program that no longer runs.

#include "files/project_file.hpp"
#include "input/project.hpp"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLockFile;

namespace quarvelix {

// $XDG_STATE_HOME/quarvelix, by default ~/.local/state/quarvelix.
QString recovery_folder();

// What a recovery file holds.
struct RecoveredProject {
    QString project_path; // absolute; empty for a project that was never saved
    QDateTime changed;    // the last change of the unsaved state
    ProjectData data;
};

// A header (what it is, the project's path, the time of the last change), then the project as
// a project file holds it, but in UTF-8 and with points, so every cell comes back as typed.
QByteArray recovery_file_bytes(const Project& project, const QDateTime& changed);
// Nullopt when the bytes are not a complete recovery file.
std::optional<RecoveredProject> parse_recovery_file(const QByteArray& bytes);
// Shows the recovered state as the project: its grids, name and description, tied to the
// project's path and marked modified. Nothing is written: the file on disk stays as it is
// until the user saves.
void restore_project(Project& project, const RecoveredProject& recovered);

// The question asked at start for one recovery file; the answers are Herstellen and Verwijderen.
QString recovery_question(const RecoveredProject& recovered);
// The message for a damaged recovery file that was set aside as `kept`.
QString damaged_recovery_message(const QString& path, const QString& kept);

// The recovery file of this program, claimed under a lock at its first write and held until
// the object goes. The lock goes with the object, the file does not: a program that ends
// without a decision leaves it for the next start.
class RecoveryFile {
public:
    explicit RecoveryFile(QString folder);
    ~RecoveryFile();
    RecoveryFile(const RecoveryFile&) = delete;
    RecoveryFile& operator=(const RecoveryFile&) = delete;

    // Writes the project's state atomically; false when the folder or the file cannot be
    // written (an older copy then stays as it was).
    bool write(const Project& project, const QDateTime& changed);
    // Removes the file; the name stays claimed.
    void remove();
    bool exists() const;
    const QString& folder() const { return folder_; }
    // Empty until the first write claimed a name.
    const QString& path() const { return path_; }

private:
    bool claim();

    QString folder_;
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

// A recovery file of a program that no longer runs, locked by this program while it asks about
// it, so that a second program starting at the same time does not offer it too.
class LeftRecovery {
public:
    LeftRecovery(QString path, std::unique_ptr<QLockFile> lock);
    LeftRecovery(LeftRecovery&&) noexcept;
    LeftRecovery& operator=(LeftRecovery&&) noexcept;
    ~LeftRecovery();

    const QString& path() const { return path_; }
    // Nullopt when the file is damaged or cannot be read.
    std::optional<RecoveredProject> read() const;
    // Removes the file; true when it is gone.
    bool discard();
    // Renames a damaged file so that it is kept but never offered again; the new path, or the
    // old one when it could not be renamed.
    QString set_aside();

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

// The recovery files in `folder` whose programs no longer run, the newest first. Locks left
// by ended programs without a recovery file are cleared on the way.
std::vector<LeftRecovery> find_left_recoveries(const QString& folder);

// Keeps the recovery file in step with the project: a change is written within `delay` of it,
// and a project without unsaved changes has no file. The window reports changes; the writes
// happen from the event loop.
class RecoveryKeeper {
public:
    static constexpr int default_delay_ms = 2000;

    RecoveryKeeper(const Project& project, QString folder);
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

    // Something in the project changed: the state is written soon if it is unsaved.
    void project_changed();
    // The modified flag changed; without unsaved changes the file goes at once.
    void modified_changed(bool modified);
    // Writes (or removes) now instead of after the delay; false when a write failed.
    bool write_now();
    // The unsaved state was given up on purpose (closing without saving): the file goes.
    void discard();

    void set_delay(int milliseconds) { timer_.setInterval(milliseconds); }
    const RecoveryFile& file() const { return file_; }
    // The project as it is kept, when that is not the project itself (the window leaves out
    // results that no longer belong, as a save does).
    std::function<Project()> kept_project;
    // Told once per failure streak, with the Dutch message, so the user learns that the safety
    // net is gone without being asked again at every change.
    std::function<void(const QString& message)> write_failed;

private:
    const Project& project_;
    RecoveryFile file_;
    QTimer timer_;
    QDateTime last_change_;
    bool failing_ = false;
};

} // namespace quarvelix
