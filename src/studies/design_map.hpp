#pragma once

#include "studies/study_file.hpp"
#include "studies/study_runner.hpp"

#include <QChar>
#include <QString>
#include <optional>
#include <vector>

namespace quarvelix {

// The values of one axis: van, van + stap, ... up to tot, as a series has them.
std::vector<double> axis_values(const MapAxis& axis);

// What one point writes: x with the inputs that follow it, and y.
StudyVariation map_variation(const MapStudy& map, double x, double y, QChar separator);

struct MapPoint {
    double x = 0;
    double y = 0;
    StudyResult result;
    bool meets = false;
};

struct MapOutcome {
    std::vector<double> xs; // ascending
    std::vector<double> ys; // ascending
    // x-major: every y for the first x, then the next x. Empty after a cancel.
    std::vector<MapPoint> points;
    bool cancelled = false;
    bool with_escape = false; // the results carry rset and marge

    const MapPoint& at(std::size_t ix, std::size_t iy) const { return points[ix * ys.size() + iy]; }
};

// Every point of the map, on all cores; the outcome does not depend on the thread count.
MapOutcome design_map(const VariantRunner& runner, const MapStudy& map, QChar separator,
                      const RunControl& control = {});

// For one y: the smallest x that meets the requirement while the x before it does not (the
// largest while the next does not, for "grootste"); none when no x meets it.
struct BoundaryPoint {
    double y = 0;
    std::optional<double> x;
};
std::vector<BoundaryPoint> map_boundary(const MapOutcome& outcome, SearchDirection direction);

// kaart.tsv and grens.tsv: numbers with a point, "" for an event that did not happen.
QString map_tsv(const MapOutcome& outcome);
QString boundary_tsv(const std::vector<BoundaryPoint>& boundary);

} // namespace quarvelix
