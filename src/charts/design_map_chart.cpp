/*
 * Turns the outcome of a design map into a picture of plain data and paints that picture with a
 * QPainter. map_picture sorts the reached times into colour bands and gives each point a colour,
 * in the order of the outcome's points. map_layout then measures the texts in the font in use and
 * divides the area; draw_map and the cell lookups work from that layout. Row 0 lies at the bottom
 * in map_cell_rect and map_cell_at alike, so a position is only read correctly with the layout of
 * the same picture, area and font.
 */
#include "charts/design_map_chart.hpp"

#include "input/text.hpp"
#include "studies/design_search.hpp"
#include "studies/variant_series.hpp"

#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

namespace quarvelix {

namespace {

// Grey and white carry no hue, so neither can be taken for one of the bands, which are all clearly
// coloured.
const QColor not_reached_colour(150, 150, 150);
const QColor invalid_colour(Qt::white);

// From blue (early) to red (late): an early event is the worse design for most quantities, but
// the legend says what each colour means.
QColor band_colour(int band, int bands) {
    // A single band would divide by zero, so it takes f = 0 and is blue. Of six bands, band 2 has
    // f = 0.4 and hue 0.66 * 0.6 = 0.396. The hue starts at 0.66 and not at 1, because hue is a
    // circle and 1 is red again.
    const double f = bands <= 1 ? 0.0 : static_cast<double>(band) / (bands - 1);
    return QColor::fromHsvF(static_cast<float>(0.66 * (1.0 - f)), 0.75F, 0.95F);
}

// Only the seconds are padded, and minutes run on past the hour: 65 gives "1:05" and 3600 gives
// "60:00".
QString min_sec(int seconds) {
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Band i starts at first + i * width seconds. The width may be a fraction; a count of 0 means that
// no valid point reached the shown quantity.
struct Bands {
    int first = 0;
    double width = 1;
    int count = 0;
};

// Has to see all points before one can be coloured, since the bands run from the smallest to the
// largest reached time.
Bands bands_of(const MapOutcome& outcome, StudyQuantity shown, int wanted) {
    std::optional<int> low;
    std::optional<int> high;
    for (const MapPoint& point : outcome.points) {
        const EventTime time = point.result.time(shown);
        if (!point.result.valid || !time.reached())
            continue;
        // value_or lets the first reached time stand for both ends, so no starting value can
        // distort the range.
        low = std::min(low.value_or(time.seconds()), time.seconds());
        high = std::max(high.value_or(time.seconds()), time.seconds());
    }
    // Zero bands: the legend loop then adds nothing, and band_of, whose clamp needs at least one
    // band, is not called because no point has a time to place.
    if (!low)
        return {};
    // Both ends count, so one single time gives a span of 1. Capping the count at the span keeps
    // each band at least a second wide: 100 to 109 s with 4 wanted gives span 10, 4 bands and
    // width 2.5.
    const int span = *high - *low + 1;
    const int count = std::clamp(span, 1, std::max(1, wanted));
    return {*low, static_cast<double>(span) / count, count};
}

int band_of(const Bands& bands, int seconds) {
    // With first 100 and width 2.5, 104 s gives 4 / 2.5 = 1.6, so band 1. The clamp holds the
    // index inside the bands whatever the division rounds to.
    return std::clamp(static_cast<int>(std::floor((seconds - bands.first) / bands.width)), 0,
                      bands.count - 1);
}

} // namespace

MapPicture map_picture(const MapOutcome& outcome, const MapStudy& map, StudyQuantity shown,
                       QChar separator, int wanted) {
    MapPicture picture;
    picture.xs = outcome.xs;
    picture.ys = outcome.ys;
    picture.boundary = map_boundary(outcome, map.richting);
    picture.x_caption = study_target_caption(map.x.target);
    picture.y_caption = study_target_caption(map.y.target);
    picture.title = quantity_name(shown);
    picture.legend_title = QStringLiteral("Tijd (min:s)");
    picture.separator = separator;
    const Bands bands = bands_of(outcome, shown, wanted);
    bool any_not_reached = false;
    bool any_invalid = false;
    for (const MapPoint& point : outcome.points) {
        const EventTime time = point.result.time(shown);
        // Validity is asked before the time, so an invalid point is white whatever its time says.
        // Each branch adds exactly one colour, which keeps the colours in step with the points.
        if (!point.result.valid) {
            any_invalid = true;
            picture.colours.push_back(invalid_colour);
        } else if (!time.reached()) {
            any_not_reached = true;
            picture.colours.push_back(not_reached_colour);
        } else {
            picture.colours.push_back(band_colour(band_of(bands, time.seconds()), bands.count));
        }
    }
    for (int band = 0; band < bands.count; ++band) {
        // A label runs from the first whole second in its band to the one before the next band's
        // start, so labels neither overlap nor skip a second. With first 100, width 2.5 and 4
        // bands: 100-102, 103-104, 105-107, 108-109.
        const int from = bands.first + static_cast<int>(std::ceil(band * bands.width));
        const int to = bands.first + static_cast<int>(std::ceil((band + 1) * bands.width)) - 1;
        picture.legend.push_back(
            {band_colour(band, bands.count),
             from == to ? min_sec(from) : min_sec(from) + QStringLiteral(" - ") + min_sec(to)});
    }
    if (any_not_reached)
        picture.legend.push_back({not_reached_colour, QStringLiteral("niet bereikt")});
    if (any_invalid)
        picture.legend.push_back({invalid_colour, QStringLiteral("ongeldig")});
    return picture;
}

QString map_point_text(const MapStudy& map, const MapPoint& point) {
    // The four texts go into one arg call, which fills all places in a single pass; a percent sign
    // with a digit inside a name is then not taken for a place.
    QString text = QStringLiteral("%1 = %2, %3 = %4")
                       .arg(target_name(map.x.target), value_text(point.x, QLatin1Char('.')),
                            target_name(map.y.target), value_text(point.y, QLatin1Char('.')));
    // An invalid point ends with its problem; no times and no verdict follow.
    if (!point.result.valid)
        return text + QStringLiteral("\nongeldig: ") + point.result.problem;
    for (const StudyQuantity quantity : study_quantities) {
        const EventTime time = point.result.time(quantity);
        text += QLatin1Char('\n') + quantity_caption(quantity) + QStringLiteral(": ") +
                (time.reached()
                     ? QStringLiteral("%1 (%2 s)").arg(min_sec(time.seconds())).arg(time.seconds())
                     : QStringLiteral("niet bereikt"));
    }
    return text + QStringLiteral("\nvoldoet: ") +
           (point.meets ? QStringLiteral("ja") : QStringLiteral("nee"));
}

namespace {

const QString boundary_label = QStringLiteral("grens van de eis");

// The boundary may hold rows without an x, so a filled list alone does not mean there is a line to
// explain.
bool has_boundary(const MapPicture& picture) {
    return std::any_of(picture.boundary.begin(), picture.boundary.end(),
                       [](const BoundaryPoint& point) { return point.x.has_value(); });
}

// The legend's lines below its title: the colours, then the boundary line when there is one.
QStringList legend_labels(const MapPicture& picture) {
    // map_layout takes the legend's width from these texts, so they must stay the same as those
    // draw_legend writes.
    QStringList labels;
    for (const MapLegendEntry& entry : picture.legend)
        labels.append(entry.label);
    if (has_boundary(picture))
        labels.append(boundary_label);
    return labels;
}

QStringList axis_values(const std::vector<double>& values, QChar separator) {
    QStringList texts;
    for (const double value : values)
        texts.append(value_text(value, separator));
    return texts;
}

double widest(const QFontMetricsF& metrics, const QStringList& texts) {
    double width = 0;
    for (const QString& text : texts)
        width = std::max(width, metrics.horizontalAdvance(text));
    return width;
}

// Every how many cells a value can be written when each value takes `length` along the axis.
std::size_t values_every(double length, double cell_length) {
    // Written as a negation so that NaN is caught too. The huge step makes the axis loops stop
    // after their first value.
    if (!(cell_length > 0))
        return std::numeric_limits<std::size_t>::max();
    // A value of 30 on cells of 12 needs 2.5 cells, so every third is written. The minimum of 1
    // keeps the axis loops, which step by this number, moving forward.
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(length / cell_length)));
}

double tick_length(const MapLayout& layout) {
    return layout.gap / 2;
}

// Shared by the layout and the drawing, so that the width set aside is the width used. A text line
// of 20 gives a gap of 10, a tick of 5, a swatch of 16 and a legend row of 25.
double swatch_size(const MapLayout& layout) {
    return layout.line * 0.8;
}

double legend_row(const MapLayout& layout) {
    return layout.line * 1.25;
}

} // namespace

// The metrics must belong to the font and device that will draw, or the space set aside does not
// fit the texts.
MapLayout map_layout(const MapPicture& picture, const QRectF& area, const QFontMetricsF& metrics) {
    MapLayout layout;
    layout.area = area;
    layout.line = metrics.height();
    layout.gap = layout.line / 2;
    const double tick = tick_length(layout);
    const QStringList x_values = axis_values(picture.xs, picture.separator);
    const QStringList y_values = axis_values(picture.ys, picture.separator);
    const double legend_width =
        std::max(metrics.horizontalAdvance(picture.legend_title),
                 swatch_size(layout) + layout.gap + widest(metrics, legend_labels(picture)));
    // Left: the caption running up, the values, the ticks; below: ticks, values, caption.
    const double left =
        area.left() + layout.line + layout.gap + widest(metrics, y_values) + layout.gap + tick;
    const double top = area.top() + layout.line + layout.gap;
    // The legend a gap from the cells and from the right edge.
    const double right = area.right() - legend_width - 3 * layout.gap;
    // With a line of 20 this keeps 5 + 10 + 40 = 55 free; draw_x_axis uses 5 + 2.5 + 20 + 5 + 20 =
    // 52.5 of it.
    const double bottom = area.bottom() - (tick + layout.gap + 2 * layout.line);
    // An area too small for its texts gives cells of zero width or height instead of a rectangle
    // turned inside out.
    layout.cells =
        QRectF(QPointF(left, top), QPointF(std::max(left, right), std::max(top, bottom)));
    // Two of the three gaps taken off the right side lie before the legend, the third after it.
    layout.legend_left = layout.cells.right() + 2 * layout.gap;
    // An axis without values counts as one cell, which avoids dividing by zero.
    const auto nx = static_cast<double>(std::max<std::size_t>(1, picture.xs.size()));
    const auto ny = static_cast<double>(std::max<std::size_t>(1, picture.ys.size()));
    // Values under the cells take up their width along the axis, plus a gap between neighbours;
    // those beside the cells take only the height of a line.
    layout.x_every =
        values_every(widest(metrics, x_values) + layout.gap, layout.cells.width() / nx);
    layout.y_every = values_every(layout.line, layout.cells.height() / ny);
    return layout;
}

std::optional<std::pair<std::size_t, std::size_t>>
map_cell_at(const MapPicture& picture, const MapLayout& layout, const QPointF& position) {
    // A rectangle without width or height contains no position, so the divisions below do not meet
    // a zero size.
    const QRectF& cells = layout.cells;
    if (picture.xs.empty() || picture.ys.empty() || !cells.contains(position))
        return std::nullopt;
    const auto nx = static_cast<double>(picture.xs.size());
    const auto ny = static_cast<double>(picture.ys.size());
    const auto ix = static_cast<std::size_t>((position.x() - cells.left()) / cells.width() * nx);
    // Painter y grows downwards while rows count upwards, hence the distance from the bottom: 130
    // up in cells 200 high with 4 rows gives 2.6, so row 2.
    const auto iy = static_cast<std::size_t>((cells.bottom() - position.y()) / cells.height() * ny);
    // contains() counts the edges as inside, and on the right or top edge the quotient is one past
    // the last index.
    if (ix >= picture.xs.size() || iy >= picture.ys.size())
        return std::nullopt;
    return std::pair{ix, iy};
}

// The indices are not checked here. The rectangle needs its top edge, hence iy + 1: in cells 200
// high with 4 rows, row 0 covers the lowest 50.
QRectF map_cell_rect(const MapPicture& picture, const MapLayout& layout, std::size_t ix,
                     std::size_t iy) {
    const QRectF& cells = layout.cells;
    const double w =
        cells.width() / static_cast<double>(std::max<std::size_t>(1, picture.xs.size()));
    const double h =
        cells.height() / static_cast<double>(std::max<std::size_t>(1, picture.ys.size()));
    return {cells.left() + w * static_cast<double>(ix),
            cells.bottom() - h * static_cast<double>(iy + 1), w, h};
}

namespace {

void draw_title(QPainter& painter, const MapLayout& layout, const QString& title) {
    painter.save();
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    // Measured in the bold font, which differs in width from the painter's normal one, so that the
    // title is shortened at the right place.
    const QFontMetricsF metrics(bold, painter.device());
    const QRectF row(layout.cells.left(), layout.area.top(), layout.cells.width(), layout.line);
    painter.drawText(row, Qt::AlignCenter, metrics.elidedText(title, Qt::ElideRight, row.width()));
    painter.restore();
}

void draw_cells(QPainter& painter, const MapLayout& layout, const MapPicture& picture) {
    // Each cell reaches a little into its neighbours to the right and above, so that no seam
    // of background shows between them; the frame covers what reaches past the edge.
    const double overlap = layout.line / 40;
    const std::size_t ny = picture.ys.size();
    // Columns go left to right and rows upwards, so each later cell paints over the overlap of the
    // one before it. The colour index is x-major: with 4 rows, cell (2, 1) is 2 * 4 + 1 = 9.
    for (std::size_t ix = 0; ix < picture.xs.size(); ++ix)
        for (std::size_t iy = 0; iy < ny; ++iy)
            painter.fillRect(
                map_cell_rect(picture, layout, ix, iy).adjusted(0, -overlap, overlap, 0),
                picture.colours[ix * ny + iy]);
}

// The boundary through the cells it names, at their middle.
void draw_boundary(QPainter& painter, const MapLayout& layout, const MapPicture& picture,
                   const QPen& pen) {
    QPainterPath line;
    bool drawing = false;
    for (std::size_t iy = 0; iy < picture.ys.size() && iy < picture.boundary.size(); ++iy) {
        const std::optional<double> x = picture.boundary[iy].x;
        // A row without an x interrupts the line; the next row that has one starts a new piece
        // instead of being joined across the hole.
        if (!x) {
            drawing = false;
            continue;
        }
        // Found by exact equality, so the boundary's x has to be the very value held in xs, not a
        // rounded one.
        const auto ix = static_cast<std::size_t>(
            std::find(picture.xs.begin(), picture.xs.end(), *x) - picture.xs.begin());
        const QPointF middle = map_cell_rect(picture, layout, ix, iy).center();
        if (drawing)
            line.lineTo(middle);
        else
            line.moveTo(middle);
        drawing = true;
    }
    // Passing the pen along leaves the painter's own pen as it was, and the frame around the cells
    // is drawn with that next.
    painter.strokePath(line, pen);
}

void draw_x_axis(QPainter& painter, const MapLayout& layout, const MapPicture& picture) {
    const QRectF& cells = layout.cells;
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double tick = tick_length(layout);
    const double values_top = cells.bottom() + tick + layout.gap / 4;
    for (std::size_t ix = 0; ix < picture.xs.size(); ix += layout.x_every) {
        const double x = map_cell_rect(picture, layout, ix, 0).center().x();
        const QString value = value_text(picture.xs[ix], picture.separator);
        // The same width plus gap that map_layout used to choose x_every, so neighbouring values
        // stay apart.
        const double width = metrics.horizontalAdvance(value) + layout.gap;
        painter.drawLine(QPointF(x, cells.bottom()), QPointF(x, cells.bottom() + tick));
        painter.drawText(QRectF(x - width / 2, values_top, width, layout.line), Qt::AlignCenter,
                         value);
    }
    const QRectF caption(cells.left(), values_top + layout.line + layout.gap / 2, cells.width(),
                         layout.line);
    painter.drawText(caption, Qt::AlignCenter,
                     metrics.elidedText(picture.x_caption, Qt::ElideRight, caption.width()));
}

void draw_y_axis(QPainter& painter, const MapLayout& layout, const MapPicture& picture) {
    const QRectF& cells = layout.cells;
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double tick = tick_length(layout);
    const double values_right = cells.left() - tick - layout.gap / 2;
    for (std::size_t iy = 0; iy < picture.ys.size(); iy += layout.y_every) {
        const double y = map_cell_rect(picture, layout, 0, iy).center().y();
        painter.drawLine(QPointF(cells.left() - tick, y), QPointF(cells.left(), y));
        // The box reaches back to the area's left edge and the text is aligned right, so values of
        // different lengths all end beside their ticks.
        const double width = values_right - layout.area.left();
        painter.drawText(QRectF(values_right - width, y - layout.line / 2, width, layout.line),
                         Qt::AlignRight | Qt::AlignVCenter,
                         value_text(picture.ys[iy], picture.separator));
    }
    // The caption runs up along the cells at the left edge.
    painter.save();
    // After the shift and the quarter turn, x runs up the page and y to the right. The caption's
    // box, from 0 to one line in y, thus fills the strip along the left edge that map_layout kept
    // for it.
    painter.translate(layout.area.left(), cells.center().y());
    painter.rotate(-90);
    const QRectF caption(-cells.height() / 2, 0, cells.height(), layout.line);
    painter.drawText(caption, Qt::AlignCenter,
                     metrics.elidedText(picture.y_caption, Qt::ElideRight, caption.width()));
    painter.restore();
}

// The legend: its title, one line per colour and the boundary line.
void draw_legend(QPainter& painter, const MapLayout& layout, const MapPicture& picture,
                 const QPen& frame, const QPen& boundary) {
    const double left = layout.legend_left;
    const double width = layout.area.right() - left;
    double y = layout.cells.top();
    painter.drawText(QRectF(left, y, width, layout.line), Qt::AlignLeft | Qt::AlignVCenter,
                     picture.legend_title);
    y += layout.line + layout.gap / 2;
    const double swatch = swatch_size(layout);
    const double text_left = left + swatch + layout.gap;
    // Writes at the current y and then moves it down a row, so the swatch or line of an entry has
    // to be drawn before its label.
    const auto label = [&](const QString& text) {
        painter.drawText(QRectF(text_left, y, layout.area.right() - text_left, legend_row(layout)),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
        y += legend_row(layout);
    };
    for (const MapLegendEntry& entry : picture.legend) {
        const QRectF box(left, y + (legend_row(layout) - swatch) / 2, swatch, swatch);
        painter.fillRect(box, entry.colour);
        // The outline makes the white swatch of invalid points visible on the white background.
        painter.setPen(frame);
        painter.drawRect(box);
        label(entry.label);
    }
    if (has_boundary(picture)) {
        const double middle = y + legend_row(layout) / 2;
        painter.setPen(boundary);
        painter.drawLine(QPointF(left, middle), QPointF(left + swatch, middle));
        // Text takes the painter's pen, so the frame pen comes back before the label is written.
        painter.setPen(frame);
        label(boundary_label);
    }
}

} // namespace

void draw_map(QPainter& painter, const QRectF& area, const MapPicture& picture) {
    painter.save();
    painter.fillRect(area, Qt::white);
    const MapLayout layout =
        map_layout(picture, area, QFontMetricsF(painter.font(), painter.device()));
    // Lines scale with the text, so the map looks alike on screen and on paper.
    const QPen frame(Qt::black, layout.line / 16);
    // A text line of 24 gives a boundary 4 thick and a frame of 1.5.
    const QPen boundary(Qt::black, layout.line / 6);
    painter.setPen(frame);
    // Without a brush the rectangles drawn later are outlines only; a filled one would hide the
    // cells or the swatches.
    painter.setBrush(Qt::NoBrush);
    draw_title(painter, layout, picture.title);
    const std::size_t points = picture.xs.size() * picture.ys.size();
    // Cells and axes are drawn only when there is a colour for every point, as draw_cells indexes
    // the colours unchecked. Otherwise just the title and the legend appear.
    if (points > 0 && picture.colours.size() == points) {
        draw_cells(painter, layout, picture);
        draw_boundary(painter, layout, picture, boundary);
        // Comes after the cells, because it covers the overlap that sticks out at their top and
        // right edges.
        painter.drawRect(layout.cells);
        draw_x_axis(painter, layout, picture);
        draw_y_axis(painter, layout, picture);
    }
    draw_legend(painter, layout, picture, frame, boundary);
    painter.restore();
}

} // namespace quarvelix
