#pragma once

#include "studies/study_model.hpp"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quarvelix {

struct StudyParse {
    std::optional<StudyFile> study;
    QString problem; // Dutch, with the line for a JSON syntax error or the key that is wrong
};

// Reads and validates the JSON of a study; a file that breaks the schema or holds impossible
// values gives no study and the problem.
StudyParse parse_study(const QByteArray& json);
// As parse_study; the problem then names the file: "Het studiebestand PATH is onleesbaar: ...".
StudyParse read_study_file(const QString& path);

QByteArray study_json(const StudyFile& study);
// Written through a temporary file, so a failed write leaves the old file whole.
bool write_study_file(const QString& path, const StudyFile& study);

// The project path of the study resolved against the study file's folder.
QString project_path_of(const QString& study_path, const StudyFile& study);

// The number of values van, van + stap, ... up to tot (tot counts when a value comes within
// range_tolerance of it), without making them: the range may be huge.
std::int64_t value_count(double van, double tot, double stap);
double range_tolerance(double tot, double stap);
// A search grid finer than this is refused.
constexpr std::int64_t max_search_values = 1000000000;

// A time typed as "m:ss" or as seconds ("15:00", "900", "7,5" with the separator); nullopt when
// it is neither or negative.
std::optional<double> parse_time_text(const QString& text, QChar separator);
// Whole seconds as "m:ss", other values as seconds with the separator.
QString time_text(double seconds, QChar separator);

} // namespace quarvelix
