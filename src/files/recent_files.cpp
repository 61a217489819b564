#include "files/recent_files.hpp"

#include "files/project_file.hpp"
#include "input/paths.hpp"
#include "input/text_file.hpp"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace quarvelix {

namespace {

// The list is a few kilobytes; anything near this is not a recent-files list.
constexpr qint64 max_list_bytes = 16LL * 1024 * 1024;

const QByteArray utf8_bom("\xEF\xBB\xBF");

// A UTF-16 byte-order mark selects UTF-16; the rest (UTF-8 mark or none) is left to
// decode_lines.
QStringList lines_of(const QByteArray& bytes) {
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (!utf16)
        return decode_lines(bytes);
    QStringDecoder decoder(QStringDecoder::Utf16, QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes);
    return decode_lines(utf8_bom + text.toUtf8());
}

QString doubled_ampersands(const QString& text) {
    QString doubled = text;
    return doubled.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

QString recent_files_path() {
    return settings_folder() + QStringLiteral("/quarvelixMRU.txt");
}

void RecentFiles::add(const QString& path) {
    if (path.isEmpty())
        return;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (files[i].compare(path, Qt::CaseInsensitive) == 0) {
            files.removeAt(i);
            break;
        }
    }
    while (!files.isEmpty() && files.size() >= max_entries)
        files.removeAt(std::max<qsizetype>(max_entries, 1) - 1);
    files.insert(0, path);
    notify_changed();
}

bool RecentFiles::load_from_file(const QString& file) {
    files.clear();
    const auto bytes = read_file_bytes(file, max_list_bytes);
    if (bytes)
        files = lines_of(*bytes);
    notify_changed();
    return bytes.has_value();
}

bool RecentFiles::save_to_file(const QString& file) const {
    int unmappable = 0;
    QByteArray bytes = encode_lines(files, &unmappable);
    if (unmappable > 0) {
        bytes = utf8_bom;
        for (const QString& line : files)
            bytes += line.toUtf8() + "\r\n";
    }
    // A fresh account has no settings folder yet; one that cannot be made (a file in its
    // place, no rights) only means the list is not kept.
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    return write_file_safely(file, bytes);
}

RecentMenu RecentFiles::captions() const {
    RecentMenu menu;
    menu.separator = !files.isEmpty();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& path = files[i];
        const QString prefix = i < 10 ? QStringLiteral("&%1 ").arg(i + 1) : QStringLiteral("  ");
        menu.items.push_back({prefix + doubled_ampersands(path), QStringLiteral("Opent ") + path,
                              static_cast<int>(i)});
    }
    return menu;
}

void RecentFiles::click(int tag) const {
    if (!open_requested || tag < 0 || tag >= files.size())
        return;
    // A copy: the handler may save first, and saving adds to this list.
    const QString path = files[tag];
    open_requested(path);
}

void RecentFiles::notify_changed() const {
    if (on_changed)
        on_changed();
}

} // namespace quarvelix
