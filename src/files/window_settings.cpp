/*
 * Reads and writes the main window's place and the grids' column widths as an INI file through
 * QSettings. Reading checks each number against a range: the window counts as a whole or not at
 * all, while each grid's widths stand by themselves, so a bad value costs no more than its own
 * part. Writing clears the file and puts in what the settings hold. The group and key names on
 * both sides must stay the same.
 */
#include "files/window_settings.hpp"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace quarvelix {

namespace {

const QString window_group = QStringLiteral("hoofdvenster");
const QString columns_group = QStringLiteral("kolombreedtes");

// Far beyond any screen, and far below what a damaged file may hold.
constexpr int max_coordinate = 100000;
constexpr int min_window_side = 200;
constexpr int min_column_width = 8;
constexpr int max_column_width = 4000;
constexpr std::size_t max_columns = 1000;

// Both bounds are allowed. A missing key comes back as an empty text, which is no number, so it
// ends as nullopt like "12.5" or a value out of range.
std::optional<int> whole_number(const QSettings& file, const QString& key, int low, int high) {
    bool ok = false;
    const int value = file.value(key).toString().trimmed().toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// QSettings hands a comma-separated value back as a list; one without commas as a text.
QStringList list_value(const QSettings& file, const QString& key) {
    const QVariant value = file.value(key);
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    return value.toString().split(QLatin1Char(','));
}

// One bad entry refuses the whole list: if "160,x,240" lost its middle, 240 would land on the
// wrong column. An empty text splits into one empty entry and is refused as well.
std::optional<std::vector<int>> widths_of(const QStringList& texts) {
    if (texts.size() > static_cast<qsizetype>(max_columns))
        return std::nullopt;
    std::vector<int> widths;
    for (const QString& text : texts) {
        bool ok = false;
        const int width = text.trimmed().toInt(&ok);
        if (!ok || width < min_column_width || width > max_column_width)
            return std::nullopt;
        widths.push_back(width);
    }
    return widths;
}

std::optional<QRect> main_window_of(QSettings& file) {
    file.beginGroup(window_group);
    const auto x = whole_number(file, QStringLiteral("x"), -max_coordinate, max_coordinate);
    const auto y = whole_number(file, QStringLiteral("y"), -max_coordinate, max_coordinate);
    const auto width =
        whole_number(file, QStringLiteral("breedte"), min_window_side, max_coordinate);
    const auto height =
        whole_number(file, QStringLiteral("hoogte"), min_window_side, max_coordinate);
    // Closed before the values are judged, so that an early return does not leave the group open
    // for the reads that follow.
    file.endGroup();
    if (!x || !y || !width || !height)
        return std::nullopt;
    return QRect(*x, *y, *width, *height);
}

QString joined(const std::vector<int>& widths) {
    QStringList texts;
    for (const int width : widths)
        texts.append(QString::number(width));
    return texts.join(QLatin1Char(','));
}

} // namespace

QString window_settings_path(const QString& settings_folder) {
    return settings_folder + QStringLiteral("/quarvelixvenster.ini");
}

WindowSettings read_window_settings(const QString& path) {
    WindowSettings settings;
    if (!QFileInfo(path).isFile())
        return settings;
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return settings;
    settings.main_window = main_window_of(file);
    // Without a valid normal geometry there is nothing to return to, so the maximised flag is then
    // ignored.
    settings.maximised = settings.main_window &&
                         file.value(window_group + QStringLiteral("/gemaximaliseerd")).toString() ==
                             QStringLiteral("true");
    file.beginGroup(columns_group);
    for (const QString& grid : file.childKeys()) {
        if (auto widths = widths_of(list_value(file, grid)))
            settings.column_widths[grid] = std::move(*widths);
    }
    file.endGroup();
    return settings;
}

bool write_window_settings(const QString& path, const WindowSettings& settings) {
    if (!ensure_folder(QFileInfo(path).absolutePath()))
        return false;
    QSettings file(path, QSettings::IniFormat);
    // Drops old entries too, such as the widths of a grid that the settings no longer hold.
    file.clear();
    if (settings.main_window) {
        file.beginGroup(window_group);
        const QRect& rect = *settings.main_window;
        file.setValue(QStringLiteral("x"), rect.x());
        file.setValue(QStringLiteral("y"), rect.y());
        file.setValue(QStringLiteral("breedte"), rect.width());
        file.setValue(QStringLiteral("hoogte"), rect.height());
        file.setValue(QStringLiteral("gemaximaliseerd"), settings.maximised);
        file.endGroup();
    }
    file.beginGroup(columns_group);
    // Written as one text; list_value accepts it back either as a text or as a list.
    for (const auto& [grid, widths] : settings.column_widths)
        file.setValue(grid, joined(widths));
    file.endGroup();
    // Forces the write now. Otherwise it could come as late as the destructor, after the status
    // was already returned.
    file.sync();
    return file.status() == QSettings::NoError;
}

bool ensure_folder(const QString& folder) {
    // mkpath also succeeds when the folder is already there.
    return !folder.isEmpty() && QDir().mkpath(folder);
}

} // namespace quarvelix
