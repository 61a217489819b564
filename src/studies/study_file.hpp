#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quarvelix {

// Rows of the variant grid that hold a number and so may vary in a study.
constexpr std::array<int, 15> study_rows{3, 4, 5, 9, 10, 12, 13, 14, 15, 18, 22, 23, 26, 28, 29};
bool is_study_row(int row);

enum class StudyKind { reeks, zoeken, onzekerheid };

// The result a requirement is put on: rows 50, 51 and 52, in whole seconds.
enum class StudyQuantity { ontdekken, blokkade, aset };

struct Requirement {
    StudyQuantity quantity = StudyQuantity::blokkade;
    bool at_least = true; // "minimaal_s": value >= limit; "maximaal_s": value <= limit
    double limit_s = 0;

    bool met_by(double seconds) const { return at_least ? seconds >= limit_s : seconds <= limit_s; }
};

// Values either from `van` in steps of `stap` up to `tot`, or the explicit list `waarden`.
struct SeriesStudy {
    int row = 12;
    double van = 0;
    double tot = 0;
    double stap = 1;
    std::vector<double> waarden; // not empty: the list is used, van/tot/stap are not
};

struct ScaledRow {
    int row = 13;
    double factor = 1;
};

struct SearchStudy {
    int row = 12;
    double van = 0;
    double tot = 0;
    double nauwkeurigheid = 1;
    std::vector<ScaledRow> meeschalen;
    Requirement eis;
};

enum class Distribution { uniform, driehoek, normaal };

struct UncertainInput {
    int row = 0;
    Distribution verdeling = Distribution::uniform;
    // uniform: min, max; driehoek: min, modus, max; normaal: gemiddelde, sd and optionally
    // min and/or max that truncate it.
    std::optional<double> min;
    std::optional<double> max;
    double modus = 0;
    double gemiddelde = 0;
    double sd = 0;
};

struct UncertaintyStudy {
    int monsters = 1000; // 1 .. 100000
    std::uint64_t zaad = 0;
    std::vector<UncertainInput> invoer;
    Requirement eis;
};

constexpr int max_series_values = 1000;
constexpr int max_samples = 100000;

struct StudyFile {
    QString project; // relative to the study file's folder, or absolute
    QString variant; // the base variant, matched on row 1 after trim_spaces
    StudyKind soort = StudyKind::reeks;
    std::optional<SeriesStudy> reeks;
    std::optional<SearchStudy> zoeken;
    std::optional<UncertaintyStudy> onzekerheid;
};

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

QString quantity_key(StudyQuantity quantity);

// A time typed as "m:ss" or as seconds ("15:00", "900", "7,5" with the separator); nullopt when
// it is neither or negative.
std::optional<double> parse_time_text(const QString& text, QChar separator);
// Whole seconds as "m:ss", other values as seconds with the separator.
QString time_text(double seconds, QChar separator);

} // namespace quarvelix
