#pragma once

#include "studies/study_file.hpp"
#include "studies/study_runner.hpp"
#include "studies/variant_series.hpp"

#include <QChar>
#include <cstdint>
#include <optional>
#include <vector>

namespace quarvelix {

// The values a search may answer: van + k x nauwkeurigheid inside [van, tot], and tot.
class SearchGrid {
public:
    explicit SearchGrid(const SearchStudy& search);

    std::int64_t count() const { return count_; }
    double value(std::int64_t k) const;

private:
    ValueGrid grid_;
    std::int64_t count_; // one more than the grid when tot is not on it
    double tot_;
};

// What one searched value writes: the input itself and every input that scales with it.
StudyVariation search_variation(const SearchStudy& search, double value, QChar separator);

struct SearchPoint {
    double value = 0;
    StudyResult result;
    bool meets = false;
};

struct SearchOutcome {
    std::vector<SearchPoint> evaluated; // in evaluation order
    // The value the requirement holds at while it fails one step further from where the search
    // starts (or that is where it starts), in evaluation order.
    std::vector<double> boundaries;
    // Only for a steady outcome; none: the requirement is not met anywhere scanned.
    std::optional<double> answer;
    // False when a scan found the requirement met at a value and failed further on: then there
    // is no answer, and every boundary is narrowed down and listed.
    bool steady = true;
    bool cancelled = false;
    bool with_escape = false; // the results carry rset and marge
};

// Scans the grid (at most 33 values at a time, spread evenly) from van for the smallest value,
// from tot for the largest, then narrows the first step from failing to meeting in the same way
// until it lies between neighbours; when the outcome is not steady, every such step.
SearchOutcome design_search(const VariantRunner& runner, const SearchStudy& search, QChar separator,
                            const RunControl& control = {});

// zoeken.tsv: every evaluated value in evaluation order with its results ("" for an event that
// did not happen) and "ja", "nee" or "ongeldig"; numbers with a point.
QString search_tsv(const SearchOutcome& outcome);
// The field of one result in a table: whole seconds, or empty when the event did not happen.
QString time_field(EventTime time);
// The same for any quantity: rset and marge in seconds with one decimal.
QString time_field(EventTime time, StudyQuantity quantity);
// The header fields of the results, "\tontdekken_s\t...\tvlamoverslag_s" (and rset and marge).
QString quantity_columns(bool with_escape);
// The result fields of one run, each after a tab; empty fields for an invalid run.
QString result_fields(const StudyResult& result, bool with_escape);
// "ja", "nee" or "ongeldig".
QString verdict_text(const SearchPoint& point);

// The range a search starts on for the base variant's value of `row`: from half to twice the
// value on a grid of about a hundred steps of 1, 2 or 5 times a power of ten (whole steps on a
// whole-number row), inside what the row's field check allows; 0 to 200 in steps of 0.5 (1 on
// a whole-number row) when the base holds no number above 0 there.
struct StartingRange {
    double van = 0;
    double tot = 200;
    double nauwkeurigheid = 0.5;
};
StartingRange starting_range(std::optional<double> base_value, int row);

// Dutch texts for the outcome, as the dialog and the command line show them.
QString not_reached_message(const SearchStudy& search);
QString unsteady_message(const SearchOutcome& outcome);
// "minimum" or "maximum": the key of the answer's last line.
QString answer_key(SearchDirection direction);
// " (minimaal)" or " (maximaal)": appended to the base's name for the answer's variant.
QString answer_variant_suffix(SearchDirection direction);
// "Kleinste waarde die de eis haalt: " or "Grootste ...".
QString answer_caption(SearchDirection direction);

} // namespace quarvelix
