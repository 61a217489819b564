#pragma once

// The evacuation data as `key=value` lines, as the project file stores it after the grids:
// the keys in the order of the table, then one `uitgang=NAME;W;KIND` line per exit; numbers
// with a point.

#include "input/evacuation_data.hpp"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace quarvelix::evacuation {

// The line that opens the section.
inline const QString section_marker = QStringLiteral("[ontvluchting]");

// The lines after the marker. A required value that is missing writes no line.
QStringList section_lines(const EvacuationData& data);

// Reads the section line by line. A line it cannot use changes nothing and gives its Dutch
// problem; a number outside its limits is kept (nothing read is lost) and reported too.
class SectionReader {
public:
    // Nullopt when the line was used as it stands; empty lines are skipped.
    std::optional<QString> read(const QString& line);
    const EvacuationData& data() const { return data_; }

private:
    std::optional<QString> read_exit(const QString& value);
    std::optional<QString> read_value(const QString& key, const QString& value);

    EvacuationData data_;
    QSet<QString> keys_seen_;
};

} // namespace quarvelix::evacuation
