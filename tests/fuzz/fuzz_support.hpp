#pragma once
// What the fuzz targets share: a failed check stops the run as a crash would, and the files a
// target writes go to one scratch folder, in memory where the machine has one.

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace quarvelix::fuzz {

inline void check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// The folder made at the first call, named after `pattern` (ending in XXXXXX).
inline const QTemporaryDir& scratch_root(const QString& pattern) {
    static const QTemporaryDir dir((QDir(QStringLiteral("/dev/shm")).exists()
                                        ? QStringLiteral("/dev/shm")
                                        : QDir::tempPath()) +
                                   QLatin1Char('/') + pattern);
    return dir;
}

} // namespace quarvelix::fuzz
