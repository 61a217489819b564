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

void TMRUFiles::Add(const QString& path) {
    if (path.isEmpty())
        return;
    for (qsizetype i = 0; i < Files.size(); ++i) {
        if (Files[i].compare(path, Qt::CaseInsensitive) == 0) {
            Files.removeAt(i);
            break;
        }
    }
    while (!Files.isEmpty() && Files.size() >= MaxEntries)
        Files.removeAt(std::max<qsizetype>(MaxEntries, 1) - 1);
    Files.insert(0, path);
    changed();
}

bool TMRUFiles::LoadFromFile(const QString& file) {
    Files.clear();
    const auto bytes = read_file_bytes(file, max_list_bytes);
    if (bytes)
        Files = lines_of(*bytes);
    changed();
    return bytes.has_value();
}

bool TMRUFiles::SaveToFile(const QString& file) const {
    int unmappable = 0;
    QByteArray bytes = encode_lines(Files, &unmappable);
    if (unmappable > 0) {
        bytes = utf8_bom;
        for (const QString& line : Files)
            bytes += line.toUtf8() + "\r\n";
    }
    // A fresh account has no settings folder yet; one that cannot be made (a file in its
    // place, no rights) only means the list is not kept.
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    return write_file_safely(file, bytes);
}

RecentMenu TMRUFiles::captions() const {
    RecentMenu menu;
    menu.separator = !Files.isEmpty();
    for (qsizetype i = 0; i < Files.size(); ++i) {
        const QString& path = Files[i];
        const QString shown = doubled_ampersands(FullPath ? path : file_name_of(path));
        QString prefix;
        if (Numbered)
            prefix = i < 10 ? QStringLiteral("&%1 ").arg(i + 1) : QStringLiteral("  ");
        QString hint = Hint;
        menu.items.push_back(
            {prefix + shown, hint.replace(QStringLiteral("%s"), path), static_cast<int>(i)});
    }
    return menu;
}

void TMRUFiles::click(int tag) const {
    if (!OnClick || tag < 0 || tag >= Files.size())
        return;
    // A copy: the handler may save first, and saving adds to this list.
    const QString path = Files[tag];
    OnClick(path);
}

void TMRUFiles::changed() const {
    if (OnChange)
        OnChange();
}

} // namespace quarvelix
