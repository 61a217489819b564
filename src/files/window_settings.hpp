#pragma once

#include <QRect>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace quarvelix {

// How the user left the windows: size and place of the main window and the widths of the
// grid columns. Kept in settings_folder + "/quarvelixvenster.ini", an INI file:
//
//   [hoofdvenster]
//   x=100
//   y=80
//   breedte=1393
//   hoogte=786
//   gemaximaliseerd=false
//   [kolombreedtes]
//   rekengrid=160,160,240
//   ruimtegrid=120,120
//   foutenlijst=40,42,724,46
//
// Only how things look: nothing here changes a project or a result. A missing, unreadable or
// damaged file, and any value out of range, leaves the program's own defaults.
struct WindowSettings {
    std::optional<QRect> main_window; // the normal (not maximised) geometry
    bool maximised = false;
    std::map<QString, std::vector<int>> column_widths; // by grid name, from column 1 (or 0)
};

QString window_settings_path(const QString& settings_folder);
WindowSettings read_window_settings(const QString& path);
// Creates the settings folder when it is missing. False when the file cannot be written.
bool write_window_settings(const QString& path, const WindowSettings& settings);

// Creates `folder` and its parents when they are missing; true when it exists afterwards.
bool ensure_folder(const QString& folder);

} // namespace quarvelix
