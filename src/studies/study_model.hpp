#pragma once

// The one model of a study: what the study file holds, what the dialogs edit, what the runners
// run and what the result files and report pages show.

#include "input/catalogue.hpp"

#include <QString>
#include <QStringView>
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quarvelix {

// "rij 12 Oppervlakte rookluiken [m2]": a study's input row as charts and report pages name it.
QString study_row_caption(int row);

enum class StudyKind { reeks, zoeken, onzekerheid, kaart };

// What a study varies: a row of the variant grid, a number of the project's evacuation data
// (named by its key) or the clear width of one of its exits (named by the exit).
enum class TargetKind { rij, ontvluchting, uitgang };
struct StudyTarget {
    TargetKind kind = TargetKind::rij;
    int row = 0;  // rij
    QString name; // ontvluchting: the key; uitgang: the exit's name

    static StudyTarget of_row(int row) { return {TargetKind::rij, row, {}}; }
    static StudyTarget of_key(const QString& key) { return {TargetKind::ontvluchting, 0, key}; }
    static StudyTarget of_exit(const QString& exit) { return {TargetKind::uitgang, 0, exit}; }
    bool is_row() const { return kind == TargetKind::rij; }

    bool operator==(const StudyTarget&) const = default;
    bool operator<(const StudyTarget& other) const;
};

// "rij12", "ontvluchting_personen", "uitgang_Noord": the column of an input in the result files.
QString target_column(const StudyTarget& target);
std::optional<StudyTarget> target_from_column(QStringView column);
// "rij 12", "ontvluchting personen", "uitgang Noord": the input in a Dutch sentence.
QString target_name(const StudyTarget& target);
// "Rij 12", "Ontvluchting personen", "Uitgang Noord": the start of a Dutch message about it.
QString target_label(const StudyTarget& target);
// "rij 12 Oppervlakte rookluiken [m2]", "ontvluchting personen", "breedte uitgang Noord [m]":
// as charts and report pages name it.
QString study_target_caption(const StudyTarget& target);
// Whole numbers only: a row that takes them, or the number of occupants.
bool target_takes_whole_numbers(const StudyTarget& target);

// The results a study reports and a requirement may be put on, in the order of the result
// files' columns. The escape time and its margin come last and only with evacuation data.
enum class StudyQuantity { ontdekken, blokkade, aset, sprinkler, vlamoverslag, rset, marge };
constexpr std::array<StudyQuantity, 5> study_quantities{
    StudyQuantity::ontdekken, StudyQuantity::blokkade, StudyQuantity::aset,
    StudyQuantity::sprinkler, StudyQuantity::vlamoverslag};
constexpr std::array<StudyQuantity, 7> escape_study_quantities{
    StudyQuantity::ontdekken, StudyQuantity::blokkade,     StudyQuantity::aset,
    StudyQuantity::sprinkler, StudyQuantity::vlamoverslag, StudyQuantity::rset,
    StudyQuantity::marge};
constexpr std::size_t quantity_count = study_quantities.size();
constexpr std::size_t all_quantity_count = escape_study_quantities.size();
// The quantities of a study's files: with rset and marge when the project has evacuation data.
std::span<const StudyQuantity> reported_quantities(bool with_escape);
// rset and marge: in tenths of a second, the others in whole seconds.
bool is_escape_quantity(StudyQuantity quantity);
constexpr std::size_t index_of(StudyQuantity quantity) {
    return static_cast<std::size_t>(quantity);
}

// "blokkade": the name in a study file's "grootheid".
QString quantity_key(StudyQuantity quantity);
std::optional<StudyQuantity> quantity_from_key(QStringView key);
// "blokkade_s": the column of the result files.
QString quantity_column(StudyQuantity quantity);
// "Blokkade vluchtweg (s)": the caption of tables and charts.
QString quantity_caption(StudyQuantity quantity);
// "Blokkade vluchtweg": the quantity without its unit, for a picture that shows it otherwise.
QString quantity_name(StudyQuantity quantity);

// The instant of an event in whole seconds (the escape time and its margin in tenths), or the
// fact that it did not happen within the calculated time. An event that did not happen orders
// after every instant.
class EventTime {
public:
    static EventTime at(int seconds) { return EventTime(seconds); }
    // A time in tenths of a second: the double its one-decimal text reads back as, so a value
    // read from a result file is the value that was written.
    static EventTime at_tenths(double seconds);
    static EventTime not_reached() { return EventTime(); }

    bool reached() const { return seconds_.has_value(); }
    // Only for a reached event.
    int seconds() const { return static_cast<int>(*seconds_); }
    double value() const { return *seconds_; }
    // The value a rank statistic sorts by: not reached is +infinity.
    double rank_value() const;

    bool operator==(const EventTime&) const = default;
    std::strong_ordering operator<=>(const EventTime& other) const;

private:
    EventTime() = default;
    explicit EventTime(double seconds) : seconds_(seconds) {}
    std::optional<double> seconds_;
};

// The results of one run, one time per quantity.
struct RunTimes {
    std::array<EventTime, all_quantity_count> times{
        EventTime::not_reached(), EventTime::not_reached(), EventTime::not_reached(),
        EventTime::not_reached(), EventTime::not_reached(), EventTime::not_reached(),
        EventTime::not_reached()};
    EventTime operator[](StudyQuantity quantity) const { return times[index_of(quantity)]; }
    EventTime& operator[](StudyQuantity quantity) { return times[index_of(quantity)]; }
    bool operator==(const RunTimes&) const = default;
};

struct Requirement {
    StudyQuantity quantity = StudyQuantity::blokkade;
    bool at_least = true; // "minimaal_s": value >= limit; "maximaal_s": value <= limit
    double limit_s = 0;

    // An event that does not happen comes after every limit: "at least" holds, "at most" fails.
    bool met_by(EventTime time) const;
    // A margin needs an escape time: without detection nobody is alarmed and it fails.
    bool met_by(const RunTimes& times) const;
};

// Values either from `van` in steps of `stap` up to `tot`, or the explicit list `waarden`.
struct SeriesStudy {
    StudyTarget target = StudyTarget::of_row(row::vent_area);
    double van = 0;
    double tot = 0;
    double stap = 1;
    std::vector<double> waarden; // not empty: the list is used, van/tot/stap are not
};

// An input that follows the varied value: a row, or evacuation data as well.
struct ScaledRow {
    StudyTarget target = StudyTarget::of_row(row::inlet_area);
    double factor = 1;
};

// Which boundary a search looks for: the smallest value that meets the requirement, or the
// largest (the most fire load or the slowest sprinkler a design still allows).
enum class SearchDirection { kleinste, grootste };
QString direction_key(SearchDirection direction);
std::optional<SearchDirection> direction_from_key(QStringView key);

struct SearchStudy {
    StudyTarget target = StudyTarget::of_row(row::vent_area);
    double van = 0;
    double tot = 0;
    double nauwkeurigheid = 1;
    std::vector<ScaledRow> meeschalen;
    SearchDirection richting = SearchDirection::kleinste;
    Requirement eis;
};

// One input of a design map: van, van + stap, ... up to tot, as a series steps.
struct MapAxis {
    StudyTarget target = StudyTarget::of_row(row::vent_area);
    double van = 0;
    double tot = 0;
    double stap = 1;
};

constexpr std::int64_t max_map_points = 10000;

// A design map over two inputs; the rows in `meeschalen` follow x.
struct MapStudy {
    MapAxis x;
    MapAxis y{StudyTarget::of_row(row::power_density), 0, 0, 1};
    std::vector<ScaledRow> meeschalen;
    SearchDirection richting = SearchDirection::kleinste;
    Requirement eis;
};

enum class Distribution { uniform, driehoek, normaal };
QString distribution_key(Distribution distribution);
std::optional<Distribution> distribution_from_key(QStringView key);

struct UncertainInput {
    StudyTarget target = StudyTarget::of_row(0);
    Distribution verdeling = Distribution::uniform;
    // uniform: min, max; driehoek: min, modus, max; normaal: gemiddelde, sd and optionally
    // min and/or max that truncate it. Parameters a distribution does not use stay unset.
    std::optional<double> min;
    std::optional<double> max;
    double modus = 0;
    double gemiddelde = 0;
    double sd = 0;
};

UncertainInput uniform_input(StudyTarget target, double min, double max);
UncertainInput triangular_input(StudyTarget target, double min, double mode, double max);
UncertainInput normal_input(StudyTarget target, double mean, double sd,
                            std::optional<double> min = {}, std::optional<double> max = {});
inline UncertainInput uniform_input(int row, double min, double max) {
    return uniform_input(StudyTarget::of_row(row), min, max);
}
inline UncertainInput triangular_input(int row, double min, double mode, double max) {
    return triangular_input(StudyTarget::of_row(row), min, mode, max);
}
inline UncertainInput normal_input(int row, double mean, double sd, std::optional<double> min = {},
                                   std::optional<double> max = {}) {
    return normal_input(StudyTarget::of_row(row), mean, sd, min, max);
}

constexpr int min_samples = 2; // a standard deviation needs two
constexpr int max_samples = 100000;

struct UncertaintyStudy {
    int monsters = 1000;
    std::uint64_t zaad = 0;
    std::vector<UncertainInput> invoer;
    Requirement eis;
};

// The checks of a study's parts, for the file reader, the dialogs and the runners alike: empty
// when the part is fine, else the Dutch reason.
QString samples_problem(double monsters);
QString uncertain_input_problem(const UncertainInput& input);
QString requirement_problem(const Requirement& requirement);

// The one check of an uncertainty study, for the file reader, the dialog and the runner: empty
// when it can run, else the Dutch reason.
QString uncertainty_problem(const UncertaintyStudy& study);

constexpr int max_series_values = 1000;

struct StudyFile;
// Every input the study varies (also those that follow another), in the file's order.
std::vector<StudyTarget> study_targets(const StudyFile& study);
// The study varies only evacuation data: one engine run of the base serves every value.
bool varies_only_evacuation(const StudyFile& study);
// The study names evacuation data: an input of it or a requirement on rset or marge.
bool uses_evacuation(const StudyFile& study);

struct StudyFile {
    QString project; // relative to the study file's folder, or absolute
    QString variant; // the base variant, matched on row 1 after trim_spaces
    StudyKind soort = StudyKind::reeks;
    std::optional<SeriesStudy> reeks;
    std::optional<SearchStudy> zoeken;
    std::optional<UncertaintyStudy> onzekerheid;
    std::optional<MapStudy> kaart;
};

} // namespace quarvelix
