#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace quarvelix {

// The file that keeps the list between runs: settings_folder() + "/quarvelixMRU.txt".
QString recent_files_path();

// One file item of the "Recent" menu, as data; the window turns it into a menu item.
struct RecentMenuItem {
    QString caption; // "&1 path" for entries 0 to 9, two blanks and the path after that
    QString hint;    // "Opent " and the path
    int tag = 0;     // the entry's position in files
};

struct RecentMenu {
    bool separator = false; // a "-" item comes first, directly below the anchor
    std::vector<RecentMenuItem> items;
};

// The recent-files list, most recent first. Kept free of widgets: the window builds the
// menu from captions() whenever on_changed fires.
class RecentFiles {
public:
    static constexpr std::uint8_t default_max_entries = 9;

    QStringList files;
    std::uint8_t max_entries = default_max_entries;

    std::function<void(const QString& path)> open_requested;
    std::function<void()> on_changed;

    // Puts the path on top; an equal entry (upper and lower case alike) moves there, and
    // the oldest entries fall off beyond max_entries. An empty path is ignored.
    void add(const QString& path);
    // Replaces the list by the file's lines, all of them. On any error the list stays
    // empty and false is returned; callers may ignore it.
    bool load_from_file(const QString& file);
    // Writes one entry per line, CR LF, Windows-1252; when an entry holds a character that
    // 1252 lacks, the file is written as UTF-8 with a byte-order mark so no path is lost.
    // The file's folder is created first, with its parents, when it is missing.
    bool save_to_file(const QString& file) const;

    RecentMenu captions() const;
    // Calls open_requested with the path of the item with this tag.
    void click(int tag) const;

private:
    void notify_changed() const;
};

} // namespace quarvelix
