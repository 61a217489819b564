/*
 * Runs a study over a grid of two inputs and finds, per y, where the requirement starts to be met.
 * design_map writes one variation per grid point, runs them in a single batch and joins results to
 * points by position. map_boundary then walks that grid through MapOutcome::at(), and the two tsv
 * functions write the points and the boundary as tables.
 */
#include "studies/design_map.hpp"

#include "studies/design_search.hpp"
#include "studies/variant_series.hpp"

namespace quarvelix {

// Holds just the values of ValueGrid: a tot that the steps do not land on is not added, as
// SearchGrid does for a search.
std::vector<double> axis_values(const MapAxis& axis) {
    const ValueGrid grid(axis.van, axis.tot, axis.stap);
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(grid.count()));
    for (std::int64_t k = 0; k < grid.count(); ++k)
        values.push_back(grid.value(k));
    return values;
}

// The scaled rows follow x and not y: with x = 4 and a factor of 0.5 such a row gets 2.
StudyVariation map_variation(const MapStudy& map, double x, double y, QChar separator) {
    StudyVariation variation;
    add_value(variation, map.x.target, x, separator);
    for (const ScaledRow& scaled : map.meeschalen)
        add_value(variation, scaled.target, scaled.factor * x, separator);
    add_value(variation, map.y.target, y, separator);
    return variation;
}

MapOutcome design_map(const VariantRunner& runner, const MapStudy& map, QChar separator,
                      const RunControl& control) {
    MapOutcome outcome;
    outcome.with_escape = runner.with_escape();
    outcome.xs = axis_values(map.x);
    outcome.ys = axis_values(map.y);
    // Filled x-major, and the loops that read the results below must nest the same way, for index
    // i is all that ties a result to its point. at() counts on it too: with 3 values of y, point
    // (2, 1) is number 2 * 3 + 1 = 7.
    std::vector<StudyVariation> variations;
    variations.reserve(outcome.xs.size() * outcome.ys.size());
    for (const double x : outcome.xs)
        for (const double y : outcome.ys)
            variations.push_back(map_variation(map, x, y, separator));
    const std::vector<StudyResult> results = runner.run_all(variations, control);
    // Checked before the results are read, so a cancelled run gives no points; xs and ys stay
    // filled.
    if (control.cancelled()) {
        outcome.cancelled = true;
        return outcome;
    }
    outcome.points.reserve(results.size());
    std::size_t i = 0;
    for (const double x : outcome.xs)
        for (const double y : outcome.ys) {
            const StudyResult& result = results[i++];
            outcome.points.push_back({x, y, result, result.meets(map.eis)});
        }
    return outcome;
}

std::vector<BoundaryPoint> map_boundary(const MapOutcome& outcome, SearchDirection direction) {
    std::vector<BoundaryPoint> boundary;
    // After a cancel the axes still have values, so without this return at() would read from an
    // empty vector.
    if (outcome.points.empty())
        return boundary;
    const std::size_t count = outcome.xs.size();
    for (std::size_t iy = 0; iy < outcome.ys.size(); ++iy) {
        BoundaryPoint point{outcome.ys[iy], std::nullopt};
        for (std::size_t n = 0; n < count && !point.x; ++n) {
            // Walks from the side where the wanted extreme lies: for grootste with 5 values, n = 0
            // is index 4. The loop stops at the first x that meets, so changes further along the
            // row go unseen.
            const std::size_t ix = direction == SearchDirection::grootste ? count - 1 - n : n;
            if (outcome.at(ix, iy).meets)
                point.x = outcome.xs[ix];
        }
        boundary.push_back(point);
    }
    return boundary;
}

QString map_tsv(const MapOutcome& outcome) {
    QString table = QStringLiteral("x\ty") + quantity_columns(outcome.with_escape) +
                    QStringLiteral("\tvoldoet\n");
    for (const MapPoint& point : outcome.points) {
        table += value_text(point.x, QLatin1Char('.')) + QLatin1Char('\t') +
                 value_text(point.y, QLatin1Char('.')) +
                 result_fields(point.result, outcome.with_escape);
        // verdict_text takes a search point, so x stands in as its value; the text depends only on
        // the result and meets.
        table += QLatin1Char('\t') + verdict_text({point.x, point.result, point.meets}) +
                 QLatin1Char('\n');
    }
    return table;
}

QString boundary_tsv(const std::vector<BoundaryPoint>& boundary) {
    QString table = QStringLiteral("y\tx_grens\n");
    for (const BoundaryPoint& point : boundary)
        table += value_text(point.y, QLatin1Char('.')) + QLatin1Char('\t') +
                 (point.x ? value_text(*point.x, QLatin1Char('.')) : QString()) + QLatin1Char('\n');
    return table;
}

} // namespace quarvelix
