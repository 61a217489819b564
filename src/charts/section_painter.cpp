/*
 * Draws one sample of a hall in section with a QPainter and turns that same drawing into the bytes
 * of a PNG, SVG or PDF. paint_section asks the section logic for a view, which maps metres to
 * painter units, and a frame, which holds the state at the sample, and passes them to helpers that
 * each paint one part. The parts go down from back to front, so the order of the calls decides
 * what covers what. Metres count upward from the hall floor and to the right from the hall's left
 * wall, so a fire's room beside the hall has negative x. The section's text sizes follow
 * view.text_size, which lets one drawing serve targets of very different resolution.
 */
#include "charts/section_painter.hpp"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygonF>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

namespace quarvelix {

namespace {

const QColor wall_colour(70, 70, 75);
const QColor ground_colour(190, 180, 160);
const QColor room_colour(248, 246, 240);
const QColor escape_colour(20, 120, 40);
const QColor requirement_colour(200, 30, 30);
const QColor works_colour(0, 150, 60);
const QColor idle_colour(120, 120, 125);

// Both the fonts and the view are sized with this value, so they must take it from the same
// painter; 96 stands in when the painter has no device.
double device_dpi(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    return device != nullptr ? device->logicalDpiY() : 96.0;
}

// Converts a height in device pixels to points, which Qt turns back into pixels with the device's
// own resolution: 16 pixels at 96 dpi is 12 points, and so is 200 pixels at 1200 dpi. The floor of
// 1 is there because Qt refuses a point size of zero or less.
QFont text_font(const QPainter& painter, double pixels, bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(std::max(1.0, pixels * 72.0 / device_dpi(painter)));
    font.setBold(bold);
    return font;
}

QPolygonF to_pixels(const SectionView& view, const std::vector<QPointF>& metres) {
    QPolygonF polygon;
    for (const QPointF& point : metres)
        polygon << view.point(point.x(), point.y());
    return polygon;
}

// Flat caps end a line exactly at its end point, so walls do not creep into an opening. A width of
// 0 gives Qt's cosmetic pen, one device pixel wide at any scale.
QPen line_pen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour, width, style, Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

void paint_ground(QPainter& painter, const SectionView& view, const HallSection& hall,
                  const QRectF& target) {
    // Starts at the far side of the fire's room if there is one: a room 6 m deep moves the left
    // edge to 6 m left of the hall, plus one text size.
    const double left = view.point(hall.space ? -hall.space->depth : 0, 0).x() - view.text_size;
    const double right = view.point(hall.width, 0).x() + view.text_size;
    // The strip is cut off at the target's lower edge; if the floor already lies below that edge
    // the difference is negative and the strip gets no height.
    const double depth = std::min(view.text_size * 0.8, target.bottom() - view.floor_y);
    painter.fillRect(QRectF(left, view.floor_y, right - left, std::max(depth, 0.0)), ground_colour);
}

void paint_room(QPainter& painter, const SectionView& view, const SectionSpace& room, double wall) {
    const QRectF box(view.point(-room.depth, room.floor_level + room.height),
                     view.point(0, room.floor_level));
    painter.fillRect(box, room_colour);
    painter.setPen(line_pen(wall_colour, wall));
    // Three sides only: the right side is the hall's left wall, which paint_hall draws with the
    // opening left out.
    painter.drawLine(box.bottomLeft(), box.topLeft());
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.bottomLeft(), box.bottomRight());
}

// The walls and the roof; a fire's room takes its opening out of the left wall.
void paint_hall(QPainter& painter, const SectionView& view, const HallSection& hall, double wall) {
    painter.setPen(line_pen(wall_colour, wall));
    painter.setBrush(Qt::NoBrush);
    // An open line over walls and roof; the floor is drawn separately because it also runs under
    // the fire's room.
    std::vector<QPointF> outline = hall_outline(hall);
    if (hall.space) {
        // The opening is kept between the floor and the eaves, with its top never below its
        // bottom. With eaves at 8 m, an opening from 1 to 9 m leaves wall from 0 to 1 m and none
        // above.
        const double bottom = std::clamp(hall.space->opening_bottom, 0.0, hall.eaves);
        const double top = std::clamp(hall.space->opening_top, bottom, hall.eaves);
        painter.drawLine(view.point(0, 0), view.point(0, bottom));
        // Lifts the outline's start from the foot of the left wall to the top of the opening, so
        // the outline has to begin at that foot.
        outline.front() = QPointF(0, top);
    }
    painter.drawPolyline(to_pixels(view, outline));
    painter.drawLine(view.point(hall.space ? -hall.space->depth : 0, 0), view.point(hall.width, 0));
    if (hall.space && hall.space->balcony_depth > 0)
        painter.drawLine(view.point(0, hall.space->balcony_level),
                         view.point(hall.space->balcony_depth, hall.space->balcony_level));
}

void paint_layer(QPainter& painter, const SectionView& view, const HallSection& hall,
                 const SectionFrame& frame) {
    const std::vector<QPointF> layer = layer_outline(hall, frame.clear_height);
    if (layer.empty())
        return;
    const QColor colour = layer_colour(frame.layer_celsius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(to_pixels(view, layer));
    // The boundary as a line of its own, so it stays sharp in every picture.
    painter.setPen(line_pen(colour.darker(160), 0));
    // Joins the first and last points, so layer_outline has to begin and end at the two ends of
    // the layer's underside.
    painter.drawLine(view.point(layer.front().x(), layer.front().y()),
                     view.point(layer.back().x(), layer.back().y()));
}

void paint_fire(QPainter& painter, const SectionView& view, const HallSection& hall,
                const SectionFrame& frame) {
    // Without a room the fire stands in the middle of the hall; with one it stands in the middle
    // of the room, at negative x.
    const double centre = hall.space ? -hall.space->depth / 2 : hall.width / 2;
    const double floor = hall.space ? hall.space->floor_level : hall.fire_level;
    const double room = hall.space ? hall.space->depth : hall.width;
    // In the open hall the smoke's underside acts as the ceiling. It is not taken below the fire's
    // floor, so the height left for the flame cannot become negative.
    const double ceiling = hall.space ? hall.space->floor_level + hall.space->height
                                      : std::max(frame.clear_height, floor);
    // The length in metres of one painter unit, used for the smallest flame; the lower bound
    // avoids dividing by a scale of zero.
    const double pixel = 1.0 / std::max(view.scale, 1e-9);
    if (!hall.space && hall.fire_level > 0) {
        // The fire burns on a floor above the hall floor.
        const double reach = std::max(frame.fire_diameter, room * 0.1);
        painter.setPen(line_pen(wall_colour, std::max(1.0, view.text_size * 0.15)));
        painter.drawLine(view.point(centre - reach, floor), view.point(centre + reach, floor));
    }
    // Before the fire has a size its raised floor is still drawn, but no flame.
    if (frame.fire_diameter <= 0)
        return;
    // The width is the fire's; the flame is a sign of it, kept under the smoke or the room's
    // ceiling.
    const double width = std::max(std::min(frame.fire_diameter, room * 0.9), 2.0 * pixel);
    // A fire 3 m wide gets a flame of 2.4 m in a tall space; once the smoke hangs 2 m above its
    // floor that drops to 1.2 m. The lower limits of 2 and 3 pixels keep a tiny fire visible.
    const double height = std::max(std::min(width * 0.8, (ceiling - floor) * 0.6), 3.0 * pixel);
    QPainterPath flame;
    // Two mirrored curves that start at the edges of the fire and meet in a point above its
    // centre.
    flame.moveTo(view.point(centre - width / 2, floor));
    flame.quadTo(view.point(centre - width / 2, floor + height * 0.6),
                 view.point(centre, floor + height));
    flame.quadTo(view.point(centre + width / 2, floor + height * 0.6),
                 view.point(centre + width / 2, floor));
    flame.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 130, 0));
    painter.drawPath(flame);
}

// Where a level's caption goes: above or below its line, at its start or its end. The two
// levels lie 2.5 m apart; their captions take opposite ends so they never meet.
enum class CaptionSide { above, below };
enum class CaptionEnd { start, end };

// The caption stands on a light box: the smoke layer may reach its line and would hide it.
void paint_level(QPainter& painter, const SectionView& view, const HallSection& hall, double level,
                 const QColor& colour, const QString& text, CaptionSide side, CaptionEnd end) {
    painter.setPen(line_pen(colour, std::max(1.0, view.text_size * 0.12), Qt::DashLine));
    const QPointF from = view.point(0, level);
    const QPointF to = view.point(hall.width, level);
    painter.drawLine(from, to);
    painter.setFont(text_font(painter, view.text_size * 0.75));
    // Measured for the painter's own device: with screen metrics the caption's box and right
    // alignment would be off on a PDF page.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double gap = view.text_size * 0.25;
    const double inset = view.text_size * 0.4;
    const double x = end == CaptionEnd::start ? from.x() + inset
                                              : to.x() - inset - metrics.horizontalAdvance(text);
    // drawText places the baseline, so the descent above the line and the ascent below it keep the
    // letters clear of it. With a gap of 4 and a descent of 3 the upper caption's baseline sits 7
    // above the line.
    const double y = side == CaptionSide::above ? from.y() - gap - metrics.descent()
                                                : from.y() + gap + metrics.ascent();
    const QPointF at(x, y);
    const QRectF box = metrics.boundingRect(text).translated(at).adjusted(-gap, 0, gap, 0);
    painter.fillRect(box, QColor(255, 255, 255, 210));
    painter.setPen(colour);
    painter.drawText(at, text);
}

// Natural vents as roof flaps, fans as boxes on the roof; drawn open (green) while the exhaust
// works and closed (grey) before.
void paint_exhaust(QPainter& painter, const SectionView& view, const HallSection& hall,
                   bool works) {
    const QColor colour = works ? works_colour : idle_colour;
    const double size = std::max(view.text_size * 0.9, 3.0);
    const double stroke = std::max(1.0, view.text_size * 0.2);
    if (hall.natural_vents)
        for (const double share : {0.25, 0.75}) {
            // Two flaps as a sign, at a quarter and three quarters of the width: at 5 and 15 m in
            // a hall of 20 m.
            const double x = hall.width * share;
            const QPointF hinge = view.point(x, roof_level(hall, x));
            // Negative because y grows downward on the painter, so the flap turns up from the
            // roof.
            const double angle = works ? -1.0 : 0.0; // about 57 degrees open
            painter.setPen(line_pen(colour, stroke));
            painter.drawLine(hinge,
                             hinge + QPointF(size * std::cos(angle), size * std::sin(angle)));
        }
    if (hall.fans) {
        const double x = hall.width / 2;
        const QPointF base = view.point(x, roof_level(hall, x));
        const QRectF box(base.x() - size / 2, base.y() - size * 0.8, size, size * 0.8);
        painter.setPen(line_pen(colour, stroke * 0.6));
        painter.setBrush(works ? colour.lighter(170) : QColor(225, 225, 225));
        painter.drawRect(box);
        // Starts inside the box and ends 0.7 of its width above its top, as a sign of the air
        // blown out.
        if (works)
            painter.drawLine(box.center(), box.center() - QPointF(0, size * 1.1));
    }
    if (hall.inlets) {
        // The inlet is drawn at the foot of the right wall over a quarter of the eaves height, up
        // to 2.5 m: 1.5 m for eaves at 6 m, 2.5 m for eaves at 12 m.
        const double height = std::min(hall.eaves * 0.25, 2.5);
        const QPointF top = view.point(hall.width, height);
        const QPointF bottom = view.point(hall.width, 0);
        // An open inlet is a white line over the wall, at least as wide as the wall's own stroke,
        // so it reads as a gap. This needs the wall to be drawn already.
        painter.setPen(line_pen(works ? Qt::white : colour, stroke * 1.5));
        painter.drawLine(top, bottom);
        if (works) {
            painter.setPen(line_pen(colour, stroke * 0.6));
            const QPointF mid = (top + bottom) / 2;
            painter.drawLine(mid, mid - QPointF(size, 0));
        }
    }
}

// Inlets alone do not count as smoke exhaust.
QString exhaust_text(const HallSection& hall, const SectionFrame& frame) {
    if (!hall.natural_vents && !hall.fans)
        return QStringLiteral("Geen rookafvoer");
    return frame.exhaust_works ? QStringLiteral("Rookafvoer: werkt")
                               : QStringLiteral("Rookafvoer: werkt niet");
}

void paint_legend(QPainter& painter, const SectionView& view, const HallSection& hall,
                  const SectionFrame& frame) {
    const QRectF box = view.legend_box;
    const double t = view.text_size;
    painter.setPen(Qt::black);
    painter.setFont(text_font(painter, t * 0.8, true));
    painter.drawText(QPointF(box.left(), box.top() + t * 0.8), QStringLiteral("Rooklaag"));
    const std::vector<LegendStep>& steps = legend_steps();
    // The steps must run from coldest to hottest and span more than one temperature, because the
    // difference between the ends is divided by below.
    const double lowest = steps.front().celsius;
    const double highest = steps.back().celsius;
    // The bar takes nine text sizes, or less when the box is low: 4.5 text sizes stay reserved for
    // the title above and the exhaust text below.
    const QRectF bar(box.left(), box.top() + t * 1.4, t * 1.2,
                     std::max(0.0, std::min(box.height() - t * 4.5, t * 9)));
    QLinearGradient gradient(bar.bottomLeft(), bar.topLeft());
    // Puts each colour at its share of the temperature range, counted from the bottom. With steps
    // from 20 to 420 degrees, 120 lands at 0.25.
    for (const LegendStep& step : steps)
        gradient.setColorAt((step.celsius - lowest) / (highest - lowest), step.colour);
    painter.setPen(line_pen(wall_colour, 0));
    painter.setBrush(gradient);
    painter.drawRect(bar);
    painter.setFont(text_font(painter, t * 0.7));
    const auto y_of = [&](double celsius) {
        // A layer colder or hotter than the scale leaves the pointer at the end of the bar.
        return bar.bottom() -
               (std::clamp(celsius, lowest, highest) - lowest) / (highest - lowest) * bar.height();
    };
    for (const LegendStep& step : steps) {
        const double y = y_of(step.celsius);
        painter.drawLine(QPointF(bar.right(), y), QPointF(bar.right() + t * 0.3, y));
        painter.drawText(QPointF(bar.right() + t * 0.5, y + t * 0.25),
                         QStringLiteral("%1 \u00b0C").arg(step.celsius));
    }
    // Where the layer stands now.
    const double y = y_of(frame.layer_celsius);
    QPolygonF pointer;
    // The tip touches the bar and the body reaches 0.6 text size to the left of the legend box, so
    // that space has to stay free.
    pointer << QPointF(bar.left(), y) << QPointF(bar.left() - t * 0.6, y - t * 0.35)
            << QPointF(bar.left() - t * 0.6, y + t * 0.35);
    painter.setBrush(Qt::black);
    painter.drawPolygon(pointer);
    painter.setFont(text_font(painter, t * 0.7));
    painter.drawText(QPointF(box.left(), bar.bottom() + t * 1.4), exhaust_text(hall, frame));
}

void paint_label(QPainter& painter, const SectionView& view, const QString& text) {
    painter.setPen(Qt::black);
    painter.setFont(text_font(painter, view.text_size, true));
    painter.drawText(view.label_box.adjusted(view.text_size * 0.5, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace

void paint_section(QPainter& painter, const QRectF& target, const SectionScene& scene, int sample,
                   QChar separator, SectionLabel label) {
    // Pens, fonts, brushes and the render hint change below; the caller gets its painter back as
    // it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(target, Qt::white);
    const HallSection& hall = scene.hall;
    const SectionView view = section_view(hall, target, device_dpi(painter));
    const SectionFrame frame = section_frame(scene, sample);
    const double wall = std::max(1.5, view.text_size * 0.25);
    paint_ground(painter, view, hall, target);
    if (hall.space)
        paint_room(painter, view, *hall.space, wall);
    // The fire comes after the layer so that smoke reaching down to it does not hide the flame.
    paint_layer(painter, view, hall, frame);
    paint_fire(painter, view, hall, frame);
    // Below its line, in the air that must stay clear; the smoke comes down from above.
    paint_level(painter, view, hall, required_clear_height(hall), requirement_colour,
                QStringLiteral("eis rookvrije hoogte"), CaptionSide::below, CaptionEnd::start);
    paint_level(painter, view, hall, hall.escape_level, escape_colour, QStringLiteral("vluchtweg"),
                CaptionSide::above, CaptionEnd::end);
    // Walls and roof go over the smoke and the level lines to give them a clean edge, and the
    // exhaust follows because it draws on top of the roof and the right wall.
    paint_hall(painter, view, hall, wall);
    paint_exhaust(painter, view, hall, frame.exhaust_works);
    paint_legend(painter, view, hall, frame);
    paint_label(painter, view,
                label == SectionLabel::with_variant
                    ? scene.variant_name.trimmed() + QStringLiteral("   ") +
                          section_label(frame, separator)
                    : section_label(frame, separator));
    painter.restore();
}

void paint_no_section(QPainter& painter, const QRectF& target, const QString& reason) {
    painter.save();
    painter.fillRect(target, Qt::white);
    painter.setPen(Qt::black);
    // Five percent of the target's height, between 1 and 16: 11 for a height of 220, 16 from 320
    // upward.
    painter.setFont(text_font(painter, std::max(1.0, std::min(target.height() * 0.05, 16.0))));
    painter.drawText(target, Qt::AlignCenter | Qt::TextWordWrap, reason);
    painter.restore();
}

PictureFormat picture_format_of(const QString& path) {
    // Lower case first, so "Hal.SVG" is recognised as well.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("svg"))
        return PictureFormat::svg;
    if (suffix == QStringLiteral("pdf"))
        return PictureFormat::pdf;
    return PictureFormat::png;
}

QByteArray section_picture(const SectionScene& scene, int sample, QChar separator,
                           PictureFormat format, QSize size) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    switch (format) {
    case PictureFormat::png: {
        // A new QImage has undefined content; paint_section fills the whole area with white before
        // it draws.
        QImage image(size, QImage::Format_ARGB32);
        {
            // The inner block ends the painter before the image is saved.
            QPainter painter(&image);
            paint_section(painter, area, scene, sample, separator, SectionLabel::with_variant);
        }
        if (!image.save(&buffer, "PNG"))
            return {};
        break;
    }
    case PictureFormat::svg: {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setResolution(96); // a screen's pixel, so the drawing opens at its size
        generator.setViewBox(area);
        generator.setTitle(scene.variant_name);
        QPainter painter;
        if (!painter.begin(&generator))
            return {};
        paint_section(painter, area, scene, sample, separator, SectionLabel::with_variant);
        // The generator finishes the SVG when painting ends, so the buffer may not be read before
        // this.
        painter.end();
        break;
    }
    case PictureFormat::pdf: {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(size) * 0.25, QPageSize::Millimeter));
        // With no margins the writer's width and height cover the whole page, and the drawing
        // reaches its edges.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        // The page is measured in the writer's own dots and not in the pixels of size, so the
        // target is taken from the writer after page size and margins are set.
        const QRectF page(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
        paint_section(painter, page, scene, sample, separator, SectionLabel::with_variant);
        // Completes the PDF in the buffer; without it the bytes returned below would not form a
        // whole file.
        painter.end();
        break;
    }
    }
    return buffer.data();
}

} // namespace quarvelix
