/*
 * Finds the smallest or largest value of one input that meets a requirement, without running each
 * value of the grid. design_search scans up to 33 spread positions and then scans again inside the
 * gap before the first one that meets, until no unknown position is left there. If the requirement
 * is met and further on fails again, it gives the boundaries found in place of an answer. The
 * other functions propose a starting range, map positions to values and write outcomes as table
 * fields and messages, some of them shared with the design map.
 */
#include "studies/design_search.hpp"

#include "input/numbers.hpp"
#include "input/validation.hpp"
#include "studies/study_checks.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace quarvelix {

namespace {

constexpr std::int64_t scan_width = 33;

// Up to scan_width indices spread evenly over [first, last], both included, ascending.
std::vector<std::int64_t> scan_indices(std::int64_t first, std::int64_t last) {
    // A range of at most 33 is taken whole. A wider one is cut into 32 parts and rounded down:
    // over 0 to 100 the steps of 3.125 give 0, 3, 6, 9, 12 and so on, and i = 32 gives exactly
    // 100.
    std::vector<std::int64_t> indices;
    const std::int64_t span = last - first;
    if (span + 1 <= scan_width) {
        for (std::int64_t k = first; k <= last; ++k)
            indices.push_back(k);
        return indices;
    }
    for (std::int64_t i = 0; i < scan_width; ++i)
        indices.push_back(
            first + static_cast<std::int64_t>(static_cast<double>(span) * static_cast<double>(i) /
                                              static_cast<double>(scan_width - 1)));
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

// 1, 2 or 5 times a power of ten: the smallest such step not below `step`.
double round_step(double step) {
    // For 0.3 the power is 0.1, and 0.1 and 0.2 are too small, so the result is 0.5; for 7 no
    // factor is enough and the result is 10. The tolerance keeps a step that lies a rounding error
    // above 0.2 from jumping to 0.5.
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * power >= step * (1 - 1e-12))
            return QString::number(factor * power, 'g', 15).toDouble();
    return 10 * power;
}

// `count` steps, as the search grid writes them: fifteen significant digits.
double times_step(double count, double step) {
    // Without the trip through text, 3 * 0.1 would stay 0.30000000000000004 and not equal the 0.3
    // that is written.
    return QString::number(count * step, 'g', 15).toDouble();
}

} // namespace

// Spans half to twice the base value in about 100 round steps, with the ends rounded outwards. For
// 7 that is 3.5 to 14, a raw step of 0.105 that becomes 0.2, and so 3.4 to 14. A missing,
// infinite, zero or negative base gives no scale to work from and gets a fixed range.
StartingRange starting_range(std::optional<double> base_value, int row) {
    const bool whole = row_takes_whole_numbers(row);
    if (!base_value || !std::isfinite(*base_value) || *base_value <= 0)
        return {0, 200, whole ? 1.0 : 0.5};
    constexpr double steps = 100;
    const double low = *base_value / 2;
    const double high = *base_value * 2;
    double step = round_step((high - low) / steps);
    // A whole-number row needs a step of at least 1: for a base of 7 the 0.2 becomes 1 and the
    // range 3 to 14.
    if (whole)
        step = std::max(1.0, std::round(step));
    StartingRange range{times_step(std::floor(low / step), step),
                        times_step(std::ceil(high / step), step), step};
    // The field's limits come after the rounding, so an end may no longer be a whole number of
    // steps.
    if (const FieldCheck field = row_field_check(GridKind::rekengrid, row);
        field.limits_a_number()) {
        range.van = std::max(range.van, field.minimum);
        range.tot = std::min(range.tot, field.maximum);
    }
    return range;
}

// Adds tot as a last position when the steps miss it: 0 to 10 by 3 gives 0, 3, 6, 9 and 10, a
// count of 5. count_ is computed from grid_, so grid_ has to be declared before it in the class.
SearchGrid::SearchGrid(const SearchStudy& search)
    : grid_(search.van, search.tot, search.nauwkeurigheid),
      count_(grid_.count() + (grid_.ends_at_tot() ? 0 : 1)), tot_(search.tot) {}

double SearchGrid::value(std::int64_t k) const {
    return k < grid_.count() ? grid_.value(k) : tot_;
}

StudyVariation search_variation(const SearchStudy& search, double value, QChar separator) {
    StudyVariation variation;
    add_value(variation, search.target, value, separator);
    for (const ScaledRow& scaled : search.meeschalen)
        add_value(variation, scaled.target, scaled.factor * value, separator);
    return variation;
}

// Keeps going until the first meeting position has an evaluated direct predecessor or is position
// 0. On 1001 positions the first scan takes 0, 31, 62 and so on; if 62 is the first to meet, a
// second scan of 32 to 61 settles it after 63 runs. Each later scan lies strictly between two
// evaluated positions, so no position is run twice and the loops end.
SearchOutcome design_search(const VariantRunner& runner, const SearchStudy& search, QChar separator,
                            const RunControl& control) {
    const SearchGrid grid(search);
    // Positions count from the end the search starts at: from van for the smallest value, from
    // tot for the largest, so one walk answers both.
    const bool from_top = search.richting == SearchDirection::grootste;
    const auto value_at = [&](std::int64_t position) {
        return grid.value(from_top ? grid.count() - 1 - position : position);
    };
    SearchOutcome outcome;
    outcome.with_escape = runner.with_escape();
    std::map<std::int64_t, bool> meets; // every position evaluated so far
    std::set<std::int64_t> invalid;     // of which the checks refused the values
    std::vector<std::int64_t> order;    // the positions in evaluation order
    // Done so far against a guess of the whole: the first scan and one narrowing per factor 32.
    int expected = static_cast<int>(std::min(grid.count(), scan_width));
    // For 10000 positions rest starts at 303 and then becomes 9, which adds 31 twice to the 33 of
    // the first scan: 95 runs expected.
    for (std::int64_t rest = grid.count() / scan_width; rest > 1; rest /= scan_width - 1)
        expected += static_cast<int>(scan_width - 2);

    const auto scan = [&](std::int64_t first, std::int64_t last) {
        const std::vector<std::int64_t> positions = scan_indices(first, last);
        std::vector<StudyVariation> variations;
        for (const std::int64_t k : positions)
            variations.push_back(search_variation(search, value_at(k), separator));
        const int done = static_cast<int>(outcome.evaluated.size());
        // A copy, so that this batch stops with the caller's control while its progress is counted
        // on top of the earlier scans. The total is a guess, and the max keeps it from falling
        // below the number done.
        RunControl chunk = control;
        if (control.progress)
            chunk.progress = [&](int n, int) {
                control.progress(done + n, std::max(expected, done + n));
            };
        const std::vector<StudyResult> results = runner.run_all(variations, chunk);
        // Leaves before the results are stored, so evaluated holds complete scans only.
        if (control.cancelled()) {
            outcome.cancelled = true;
            return;
        }
        // order and evaluated grow together: the boundary loop below uses one index for both.
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const bool met = results[i].meets(search.eis);
            meets[positions[i]] = met;
            if (!results[i].valid)
                invalid.insert(positions[i]);
            order.push_back(positions[i]);
            outcome.evaluated.push_back({value_at(positions[i]), results[i], met});
        }
    };

    // A meeting position whose evaluated predecessor fails further than one step away: the
    // gap between them still hides the boundary.
    const auto open_gap = [&](std::map<std::int64_t, bool>::const_iterator at) {
        return at->second && at != meets.begin() && std::prev(at)->first != at->first - 1;
    };
    // The map is sorted by position, so whatever comes before the entry found has failed.
    const auto first_meeting = [&] {
        return std::find_if(meets.cbegin(), meets.cend(), [](const auto& m) { return m.second; });
    };

    scan(0, grid.count() - 1);
    while (!outcome.cancelled) {
        const auto found = first_meeting();
        if (found == meets.cend() || !open_gap(found))
            break;
        scan(std::prev(found)->first + 1, found->first - 1);
    }
    // Met at one position and failed at a later one: more than one boundary. A value the checks
    // refuse says nothing about the result, so it is no failure here.
    bool met_before = false;
    for (const auto& [k, met] : meets) {
        if (invalid.contains(k))
            continue;
        if (met_before && !met)
            outcome.steady = false;
        met_before = met_before || met;
    }
    // Then every boundary is narrowed down, for none of them is the answer.
    for (bool narrowed = !outcome.steady; narrowed && !outcome.cancelled;) {
        narrowed = false;
        // Starts again from the front after each scan, since the new positions may have gaps of
        // their own before them.
        for (auto at = meets.cbegin(); at != meets.cend(); ++at)
            if (open_gap(at)) {
                scan(std::prev(at)->first + 1, at->first - 1);
                narrowed = true;
                break;
            }
    }
    // A cancelled search reports neither boundaries nor an answer.
    if (outcome.cancelled)
        return outcome;
    // A boundary is a position that meets and either is the first or has an evaluated direct
    // neighbour before it that does not. The list follows the order of evaluation, not the order
    // of the values.
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::int64_t k = order[i];
        const auto before = meets.find(k - 1);
        if (meets.at(k) && (k == 0 || (before != meets.end() && !before->second)))
            outcome.boundaries.push_back(outcome.evaluated[i].value);
    }
    if (const auto found = first_meeting(); outcome.steady && found != meets.cend())
        outcome.answer = value_at(found->first);
    return outcome;
}

QString time_field(EventTime time) {
    return time.reached() ? QString::number(time.seconds()) : QString();
}

// An escape quantity that was reached is written from value() with one decimal; other times go
// through the form above, in seconds().
QString time_field(EventTime time, StudyQuantity quantity) {
    if (!is_escape_quantity(quantity) || !time.reached())
        return time_field(time);
    return format_fixed(time.value(), 1, QLatin1Char('.'));
}

// Each name brings its own tab in front, so the columns attach directly to a heading that is
// already there. result_fields goes through the same quantities, which keeps the fields under
// their names.
QString quantity_columns(bool with_escape) {
    QString columns;
    for (const StudyQuantity quantity : reported_quantities(with_escape))
        columns += QLatin1Char('\t') + quantity_column(quantity);
    return columns;
}

// An invalid result still writes its tabs with empty fields, so the verdict after them stays in
// its column.
QString result_fields(const StudyResult& result, bool with_escape) {
    QString fields;
    for (const StudyQuantity quantity : reported_quantities(with_escape))
        fields += QLatin1Char('\t') +
                  (result.valid ? time_field(result.time(quantity), quantity) : QString());
    return fields;
}

// Validity goes first: a refused value is "ongeldig" whatever meets says.
QString verdict_text(const SearchPoint& point) {
    if (!point.result.valid)
        return QStringLiteral("ongeldig");
    return point.meets ? QStringLiteral("ja") : QStringLiteral("nee");
}

// Rows come in the order of evaluation; search_report sorts its own copy.
QString search_tsv(const SearchOutcome& outcome) {
    QString table = QStringLiteral("waarde") + quantity_columns(outcome.with_escape) +
                    QStringLiteral("\tvoldoet\n");
    for (const SearchPoint& point : outcome.evaluated)
        table += value_text(point.value, QLatin1Char('.')) +
                 result_fields(point.result, outcome.with_escape) + QLatin1Char('\t') +
                 verdict_text(point) + QLatin1Char('\n');
    return table;
}

QString not_reached_message(const SearchStudy& search) {
    return QStringLiteral("De eis wordt in het bereik van %1 tot en met %2 nergens gehaald")
        .arg(value_text(search.van, QLatin1Char('.')), value_text(search.tot, QLatin1Char('.')));
}

QString answer_key(SearchDirection direction) {
    return direction == SearchDirection::grootste ? QStringLiteral("maximum")
                                                  : QStringLiteral("minimum");
}

QString answer_variant_suffix(SearchDirection direction) {
    return direction == SearchDirection::grootste ? QStringLiteral(" (maximaal)")
                                                  : QStringLiteral(" (minimaal)");
}

QString answer_caption(SearchDirection direction) {
    return direction == SearchDirection::grootste
               ? QStringLiteral("Grootste waarde die de eis haalt: ")
               : QStringLiteral("Kleinste waarde die de eis haalt: ");
}

// The values have a decimal point, which keeps them apart from the commas that join them.
QString unsteady_message(const SearchOutcome& outcome) {
    QStringList values;
    for (const double value : outcome.boundaries)
        values.append(value_text(value, QLatin1Char('.')));
    return QStringLiteral("De uitkomst verandert niet gestaag met de waarde: de eis wordt gehaald "
                          "en verderop weer niet. Er is geen eenduidig antwoord; gevonden grenzen: "
                          "%1.")
        .arg(values.join(QStringLiteral(", ")));
}

} // namespace quarvelix
