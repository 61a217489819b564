/*
 * Turns the unsaved state of a project into a file and back, and uses a lock beside each file to
 * settle which program may touch it. A change reported to the keeper starts a timer, and its end
 * leads through write_now, claim and write to the disk. At the next start the scan returns the
 * files whose lock it could take; each is then read and applied to a project, discarded or set
 * aside. The lock is taken before a file is written and let go only after it is removed or
 * renamed, so two programs do not handle the same file at once.
 */
#include "files/recovery_file.hpp"

#include "input/text_file.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QUrl>
#include <QtGlobal>
#include <utility>

namespace quarvelix {

namespace {

const QByteArray utf8_mark("\xEF\xBB\xBF");
const QByteArray first_line("quarvelix herstelbestand 1");
const QByteArray path_key("project\t");
const QByteArray changed_key("gewijzigd\t");
const QByteArray last_line("einde herstelbestand");
const QString extension = QStringLiteral(".herstel");
// UTF-8 may take more room than the 1252 of a project file.
constexpr qint64 max_recovery_file_bytes = 2 * max_project_file_bytes;

// The suffix is five characters long, and clear_ended_locks cuts off exactly five to get back to
// the recovery file; the two must change together.
QString lock_path(const QString& path) {
    return path + QStringLiteral(".lock");
}

// A lock that counts as stale only when its program no longer runs, never by age: a program
// may keep its recovery file for days.
std::unique_ptr<QLockFile> try_lock(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    // Zero means no waiting: a lock held by a living program is an answer in itself, and the
    // caller goes on to the next name or file.
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

// The line starting at `pos`, without its LF; `pos` moves past it.
std::optional<QByteArray> take_line(const QByteArray& bytes, qsizetype& pos) {
    // Text after the last LF counts as no line at all, and `pos` then stays where it was.
    const qsizetype end = bytes.indexOf('\n', pos);
    if (end < 0)
        return std::nullopt;
    QByteArray line = bytes.mid(pos, end - pos);
    pos = end + 1;
    return line;
}

// Takes the result of take_line as it is, so a missing line and a line with another key both end
// as nullopt. A key with nothing behind it gives an empty value instead, which is how a project
// without a path is stored.
std::optional<QByteArray> value_of(const std::optional<QByteArray>& line, const QByteArray& key) {
    if (!line || !line->startsWith(key))
        return std::nullopt;
    return line->mid(key.size());
}

// An empty path is a valid answer here, a project never saved; nullopt is kept for a damaged or
// non-local URL.
std::optional<QString> path_from(const QByteArray& encoded) {
    if (encoded.isEmpty())
        return QString();
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    return url.toLocalFile();
}

// UTC keeps the names from repeating when the clock goes back an hour, and the process id parts
// programs started in the same millisecond.
QString stem_for_this_program() {
    return QStringLiteral("quarvelix-%1-%2")
        .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmsszzz")))
        .arg(QCoreApplication::applicationPid());
}

void clear_ended_locks(const QDir& dir) {
    const QStringList locks = dir.entryList(
        {QStringLiteral("*") + extension + QStringLiteral(".lock")}, QDir::Files | QDir::Hidden);
    for (const QString& name : locks) {
        // "x.herstel.lock" gives "x.herstel". A lock whose recovery file still exists is left
        // alone.
        const QString recovery = dir.filePath(name.chopped(5));
        // A living program also holds its lock while it has no file, for instance after a save, so
        // the lock must be tried and not simply deleted.
        if (!QFileInfo::exists(recovery))
            try_lock(dir.filePath(name)); // taken and let go: the file goes with it
    }
}

} // namespace

QString recovery_folder() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    const QString state = QStandardPaths::writableLocation(QStandardPaths::GenericStateLocation);
#else
    // Older Qt has no state location; this is the rule of the XDG base directories it follows.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset variable is an empty text, which is not an absolute path either, so it takes the
    // default as well.
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
#endif
    return state + QStringLiteral("/quarvelix");
}

QByteArray recovery_file_bytes(const Project& project, const QDateTime& changed) {
    const QString& path = project.state.project_path;
    // Absolute, because the next start may have another working folder. The encoding also keeps a
    // line break in a folder name from splitting the header line.
    const QByteArray url =
        path.isEmpty() ? QByteArray()
                       : QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
    QByteArray bytes = utf8_mark + first_line + '\n' + path_key + url + '\n' + changed_key +
                       changed.toUTC().toString(Qt::ISODateWithMs).toUtf8() + '\n';
    // With a point as the separator the decimal rows are written as they stand.
    for (const QString& line : project_file_lines(project, QLatin1Char('.')))
        bytes += line.toUtf8() + '\n';
    // The closing line lets the parser see that the file is complete: one that was cut off does
    // not end with it.
    return bytes + last_line + '\n';
}

std::optional<RecoveredProject> parse_recovery_file(const QByteArray& bytes) {
    const QByteArray head = utf8_mark + first_line + '\n';
    // The leading LF makes sure that the closing words stand on a line of their own.
    const QByteArray tail = '\n' + last_line + '\n';
    if (!bytes.startsWith(head) || !bytes.endsWith(tail))
        return std::nullopt;
    qsizetype pos = head.size();
    const auto url = value_of(take_line(bytes, pos), path_key);
    const auto changed_text = value_of(take_line(bytes, pos), changed_key);
    if (!url || !changed_text)
        return std::nullopt;
    const auto path = path_from(*url);
    const QDateTime changed =
        QDateTime::fromString(QString::fromUtf8(*changed_text), Qt::ISODateWithMs);
    // The first LF of the tail also ends the last project line, so one is added to keep it in the
    // body. The tail is 22 bytes: in a file of 500 bytes it starts at 478, and the body runs up
    // to, not including, 479.
    const qsizetype body_end = bytes.size() - tail.size() + 1;
    if (!path || !changed.isValid() || pos > body_end)
        return std::nullopt;
    // The mark was cut off with the head, so it is put before the body again. The separator must
    // be the point that recovery_file_bytes wrote with.
    const auto data =
        parse_project_file(utf8_mark + bytes.mid(pos, body_end - pos), QLatin1Char('.'));
    if (!data)
        return std::nullopt;
    return RecoveredProject{*path, changed, *data};
}

void restore_project(Project& project, const RecoveredProject& recovered) {
    const QString& path = recovered.project_path;
    // A copy, taken before the project data is applied, so that a project without a path can get
    // its earlier folder back below.
    const QString folder = project.state.last_project_folder;
    const QFileInfo on_disk(path);
    apply_project_data(project, recovered.data, path,
                       !path.isEmpty() && on_disk.exists() ? on_disk.lastModified() : QDateTime());
    if (path.isEmpty())
        project.state.last_project_folder = folder;
    project.state.set_status(QStringLiteral("Hersteld, laatst gewijzigd ") +
                             file_date_text(recovered.changed.toLocalTime()));
    // Set after the data is applied. With the flag off, the keeper's write_now would remove its
    // recovery file instead of writing one.
    project.state.project_modified = true;
}

QString recovery_question(const RecoveredProject& recovered) {
    QString text = QStringLiteral("Quarvelix is beëindigd zonder dat deze wijzigingen zijn "
                                  "opgeslagen.\n\nProject: ") +
                   (recovered.project_path.isEmpty() ? QStringLiteral("nieuw project")
                                                     : recovered.project_path);
    if (!recovered.data.project_name.isEmpty())
        text += QStringLiteral("\nNaam: ") + recovered.data.project_name;
    return text + QStringLiteral("\nLaatst gewijzigd: ") +
           file_date_text(recovered.changed.toLocalTime()) +
           QStringLiteral("\n\nHerstellen toont de wijzigingen weer (nog niet opgeslagen); "
                          "Verwijderen gooit ze weg.");
}

QString damaged_recovery_message(const QString& path, const QString& kept) {
    const QString text = QStringLiteral("Het herstelbestand ") + path +
                         QStringLiteral(" is beschadigd en kan niet worden hersteld.");
    // Equal paths are how set_aside reports that the rename failed; the sentence about the kept
    // file is then left out.
    return kept == path ? text : text + QStringLiteral(" Het is bewaard als ") + kept + '.';
}

RecoveryFile::RecoveryFile(QString folder) : folder_(std::move(folder)) {}

// Defined here because the header only declares QLockFile, and the unique_ptr needs the full type
// to delete it. The same goes for LeftRecovery below.
RecoveryFile::~RecoveryFile() = default;

bool RecoveryFile::claim() {
    // The name is claimed once; later writes replace the same file.
    if (lock_)
        return true;
    if (!QDir().mkpath(folder_))
        return false;
    const QString stem = QDir(folder_).filePath(stem_for_this_program());
    // Two windows of one program may start within the same millisecond.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path =
            (attempt == 0 ? stem : stem + QLatin1Char('-') + QString::number(attempt)) + extension;
        auto lock = try_lock(lock_path(path));
        // The lock comes first, then the look at the file. A file with a free lock was left by an
        // ended program and may still be recovered, so its name is passed over and the lock
        // dropped.
        if (lock && !QFileInfo::exists(path)) {
            lock_ = std::move(lock);
            path_ = path;
            return true;
        }
    }
    return false;
}

bool RecoveryFile::write(const Project& project, const QDateTime& changed) {
    return claim() && write_file_safely(path_, recovery_file_bytes(project, changed));
}

void RecoveryFile::remove() {
    if (!path_.isEmpty())
        QFile::remove(path_);
}

bool RecoveryFile::exists() const {
    return !path_.isEmpty() && QFileInfo::exists(path_);
}

LeftRecovery::LeftRecovery(QString path, std::unique_ptr<QLockFile> lock)
    : path_(std::move(path)), lock_(std::move(lock)) {}
LeftRecovery::LeftRecovery(LeftRecovery&&) noexcept = default;
LeftRecovery& LeftRecovery::operator=(LeftRecovery&&) noexcept = default;
LeftRecovery::~LeftRecovery() = default;

std::optional<RecoveredProject> LeftRecovery::read() const {
    const auto bytes = read_file_bytes(path_, max_recovery_file_bytes);
    return bytes ? parse_recovery_file(*bytes) : std::nullopt;
}

bool LeftRecovery::discard() {
    // A file that had already vanished counts as gone too.
    const bool gone = QFile::remove(path_) || !QFileInfo::exists(path_);
    lock_.reset();
    return gone;
}

QString LeftRecovery::set_aside() {
    QString kept = path_ + QStringLiteral(".beschadigd");
    // The first free name is taken: ".beschadigd", then ".beschadigd2", ".beschadigd3".
    // QFile::rename does not overwrite an existing file. The new ending no longer matches the
    // "*.herstel" of the scan.
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = path_ + QStringLiteral(".beschadigd") + QString::number(n);
    const bool moved = QFile::rename(path_, kept);
    lock_.reset();
    return moved ? kept : path_;
}

std::vector<LeftRecovery> find_left_recoveries(const QString& folder) {
    const QDir dir(folder);
    std::vector<LeftRecovery> found;
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*") + extension},
                                                  QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo& file : files) {
        // The lock moves into the result, so the file stays reserved for as long as the caller
        // keeps the entry.
        if (auto lock = try_lock(lock_path(file.filePath())))
            found.emplace_back(file.filePath(), std::move(lock));
    }
    clear_ended_locks(dir);
    return found;
}

RecoveryKeeper::RecoveryKeeper(const Project& project, QString folder)
    : project_(project), file_(std::move(folder)) {
    timer_.setSingleShot(true);
    timer_.setInterval(default_delay_ms);
    // The callback holds `this`, so the keeper must stay at its address; `project_` is a
    // reference, and the project must outlive the keeper.
    timer_.callOnTimeout([this] { write_now(); });
}

void RecoveryKeeper::project_changed() {
    last_change_ = QDateTime::currentDateTimeUtc();
    // Not restarted by later changes: steady typing is still written within the delay.
    if (!timer_.isActive())
        timer_.start();
}

void RecoveryKeeper::modified_changed(bool modified) {
    if (modified) {
        project_changed();
        return;
    }
    timer_.stop();
    file_.remove();
    // A new streak of failures after this is reported again.
    failing_ = false;
}

bool RecoveryKeeper::write_now() {
    // A direct call takes the place of the pending write, which would otherwise follow it.
    timer_.stop();
    if (!project_.state.project_modified) {
        file_.remove();
        return true;
    }
    // This can be called before any change was reported. An invalid time would be written as an
    // empty text, and parse_recovery_file refuses a file with that.
    if (!last_change_.isValid())
        last_change_ = QDateTime::currentDateTimeUtc();
    const bool written = kept_project ? file_.write(kept_project(), last_change_)
                                      : file_.write(project_, last_change_);
    // Failure, failure, success, failure gives a message at the first and the fourth write.
    // `failing_` is updated below, after this test.
    if (!written && !failing_ && write_failed)
        write_failed(
            QStringLiteral("De niet-opgeslagen wijzigingen kunnen niet worden bewaard in ") +
            file_.folder() + QStringLiteral("; na een storing zijn ze niet te herstellen"));
    failing_ = !written;
    return written;
}

void RecoveryKeeper::discard() {
    // Stopped first: the project may still be marked modified, and a pending write would then
    // bring the file back.
    timer_.stop();
    file_.remove();
}

} // namespace quarvelix
