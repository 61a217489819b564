#pragma once

#include "studies/design_map.hpp"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

namespace quarvelix {

// A design map as it is coloured: a colour per point, the legend that explains them and the
// boundary line, computed without a display so the dialog and the report draw the same map.
struct MapLegendEntry {
    QColor colour;
    QString label; // "2:30 - 5:00", "niet bereikt", "ongeldig"
};

struct MapPicture {
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<QColor> colours; // x-major, as the outcome's points
    std::vector<MapLegendEntry> legend;
    std::vector<BoundaryPoint> boundary;
    QString x_caption;
    QString y_caption;
    QString title;
};

// The colour bands of the shown quantity: up to `bands` equal bands in whole seconds between
// the smallest and the largest reached time, then "niet bereikt" and "ongeldig" in colours of
// their own when some point has them.
MapPicture map_picture(const MapOutcome& outcome, const MapStudy& map, StudyQuantity shown,
                       int bands = 6);

// "rij 12 = 24, rij 23 = 500: blokkade 15:30 (930 s), ... voldoet: ja".
QString map_point_text(const MapStudy& map, const MapPoint& point);

// The grid cell index (ix, iy) under a position inside `area`; none outside the cells.
std::optional<std::pair<std::size_t, std::size_t>>
map_cell_at(const MapPicture& picture, const QRectF& area, const QPointF& position);

// Where the cell of point (ix, iy) lies inside `area`.
QRectF map_cell_rect(const MapPicture& picture, const QRectF& area, std::size_t ix, std::size_t iy);

// Draws the cells, the boundary line, the axes' values and the legend into `area`.
void draw_map(QPainter& painter, const QRectF& area, const MapPicture& picture);

} // namespace quarvelix
