#pragma once

#include "studies/design_map.hpp"

#include <QColor>
#include <QFontMetricsF>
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
    QString x_caption; // "rij 12 Oppervlakte rookluiken [m2]"
    QString y_caption;
    QString title;                      // the quantity shown
    QString legend_title;               // what the legend's labels are: "Tijd (min:s)"
    QChar separator = QLatin1Char('.'); // of the axes' values
};

// The colour bands of the shown quantity: up to `bands` equal bands in whole seconds between
// the smallest and the largest reached time, then "niet bereikt" and "ongeldig" in colours of
// their own when some point has them. Axis values are written with `separator`.
MapPicture map_picture(const MapOutcome& outcome, const MapStudy& map, StudyQuantity shown,
                       QChar separator, int bands = 6);

// "rij 12 = 24, rij 23 = 500: blokkade 15:30 (930 s), ... voldoet: ja".
QString map_point_text(const MapStudy& map, const MapPoint& point);

// Where the parts of a map go inside its area, worked out from the size of its texts so that
// none of them is cut off or runs into another: the title above the cells, the values and
// captions of the axes left of and below them, the legend to their right.
struct MapLayout {
    QRectF area;
    QRectF cells;
    double line = 0;         // the height of a line of text
    double gap = 0;          // between texts and the parts they belong to
    std::size_t x_every = 1; // every how many columns a value is written under the cells
    std::size_t y_every = 1; // every how many rows a value is written beside them
    double legend_left = 0;
};
MapLayout map_layout(const MapPicture& picture, const QRectF& area, const QFontMetricsF& metrics);

// The grid cell index (ix, iy) under a position; none outside the cells.
std::optional<std::pair<std::size_t, std::size_t>>
map_cell_at(const MapPicture& picture, const MapLayout& layout, const QPointF& position);

// Where the cell of point (ix, iy) lies.
QRectF map_cell_rect(const MapPicture& picture, const MapLayout& layout, std::size_t ix,
                     std::size_t iy);

// Draws the title, the cells, the boundary line, the axes with their values and captions and
// the legend into `area`, in the painter's font.
void draw_map(QPainter& painter, const QRectF& area, const MapPicture& picture);

} // namespace quarvelix
