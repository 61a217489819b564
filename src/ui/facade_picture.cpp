#include "ui/facade_picture.hpp"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace quarvelix {

namespace {

constexpr double canvas_width = 441.0;
constexpr double canvas_height = 345.0;

const QColor wall_colour(0xb4, 0xb4, 0xb4);
const QColor opening_colour(0xff, 0xff, 0xff);
const QColor smoke_colour(0x70, 0x70, 0x70, 0x60);
const QColor dimension_colour(0x00, 0x3c, 0x8c);

void arrow_head(QPainter& painter, QPointF tip, QPointF from) {
    const QLineF line(tip, from);
    const QLineF left = QLineF::fromPolar(5.0, line.angle() + 25.0).translated(tip);
    const QLineF right = QLineF::fromPolar(5.0, line.angle() - 25.0).translated(tip);
    painter.drawPolygon(QPolygonF{tip, left.p2(), right.p2()});
}

// A measured distance: a line with arrow heads at both ends and its name beside the middle.
void dimension(QPainter& painter, QPointF a, QPointF b, const QString& name, QPointF label_offset) {
    painter.save();
    painter.setPen(QPen(dimension_colour, 1.0));
    painter.setBrush(dimension_colour);
    painter.drawLine(a, b);
    arrow_head(painter, a, b);
    arrow_head(painter, b, a);
    QFont font = painter.font();
    font.setItalic(true);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText((a + b) / 2.0 + label_offset, name);
    painter.restore();
}

void text(QPainter& painter, QPointF at, const QString& words) {
    painter.drawText(at, words);
}

// Front view of the separation: three openings, and the one opening they count as.
void draw_front_view(QPainter& painter) {
    painter.setPen(QPen(Qt::black, 1.0));
    text(painter, {15, 16}, QStringLiteral("Aanzicht scheiding vanuit de hoge ruimte"));

    painter.setBrush(wall_colour);
    painter.drawRect(QRectF(15, 25, 190, 100));
    painter.drawRect(QRectF(240, 25, 190, 100));
    painter.setBrush(opening_colour);
    const QRectF openings[] = {{30, 50, 45, 60}, {95, 50, 20, 45}, {135, 50, 55, 55}};
    const char* names[] = {"w1", "w2", "w3"};
    for (int i = 0; i < 3; ++i) {
        painter.drawRect(openings[i]);
        text(painter, {openings[i].center().x() - 7, openings[i].center().y() + 4},
             QString::fromLatin1(names[i]));
    }
    // w1 + w2 + w3 side by side, with the area kept: the height follows.
    const QRectF one(265, 50, 120, 53);
    painter.drawRect(one);
    text(painter, {one.center().x() - 8, one.center().y() + 4}, QStringLiteral("Ag"));

    painter.setBrush(Qt::black);
    painter.drawLine(QPointF(210, 75), QPointF(233, 75));
    arrow_head(painter, {235, 75}, {210, 75});

    dimension(painter, {one.left(), 115}, {one.right(), 115}, QStringLiteral("wg"), {-6, -3});
    dimension(painter, {400, one.top()}, {400, one.bottom()}, QStringLiteral("hg"), {5, 4});
    painter.setPen(QPen(Qt::black, 1.0));
    text(painter, {15, 143},
         QStringLiteral("wg = w1 + w2 + w3      Ag = A1 + A2 + A3      hg = Ag / wg"));
}

// Cross-section: the hall, the separation with its opening and the adjacent room, with a
// balcony over the opening on the hall side and the smoke that spills under it.
void draw_section(QPainter& painter) {
    painter.setPen(QPen(Qt::black, 1.0));
    text(painter, {15, 166}, QStringLiteral("Doorsnede"));

    const double floor = 320;
    const double wall_left = 250;
    const double wall_right = 258;
    const double sill = 292;
    const double top = 238;         // top of the opening, yg above the floor
    const double slab_bottom = 206; // underside of the balcony, dy above the top
    const double slab_top = 198;
    const double balcony_edge = 196; // db in front of the separation

    // Smoke layer in the room and its spill under the balcony edge, up into the hall.
    painter.setPen(Qt::NoPen);
    painter.setBrush(smoke_colour);
    const double layer_bottom = top + 8;
    painter.drawRect(QRectF(wall_right, slab_bottom, 418 - wall_right, layer_bottom - slab_bottom));
    QPainterPath spill;
    spill.moveTo(wall_right, layer_bottom);
    spill.lineTo(wall_left, layer_bottom);
    spill.cubicTo(225, layer_bottom, balcony_edge + 2, top, balcony_edge - 10, slab_bottom + 4);
    spill.cubicTo(balcony_edge - 16, slab_bottom - 6, balcony_edge - 22, 186, balcony_edge - 24,
                  170);
    spill.lineTo(balcony_edge - 8, 170);
    spill.cubicTo(balcony_edge - 8, 185, balcony_edge - 2, 192, balcony_edge, slab_top);
    spill.lineTo(balcony_edge, slab_bottom);
    spill.lineTo(wall_right, slab_bottom);
    spill.closeSubpath();
    painter.drawPath(spill);

    // Floor, separation (sill below the opening, lintel above), slab with the balcony, room.
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(wall_colour);
    painter.drawRect(QRectF(15, floor, 410, 6));
    painter.drawRect(QRectF(wall_left, sill, wall_right - wall_left, floor - sill));
    painter.drawRect(QRectF(wall_left, slab_bottom, wall_right - wall_left, top - slab_bottom));
    painter.drawRect(QRectF(balcony_edge, slab_top, 425 - balcony_edge, slab_bottom - slab_top));
    painter.drawRect(QRectF(418, slab_bottom, 7, floor - slab_bottom));

    text(painter, {30, 250}, QStringLiteral("Hoge ruimte"));
    text(painter, {290, 300}, QStringLiteral("Aangrenzende ruimte"));
    text(painter, {300, 230}, QStringLiteral("rooklaag"));
    text(painter, {balcony_edge + 2, slab_top - 4}, QStringLiteral("balkon"));
    text(painter, {172, sill + 14}, QStringLiteral("borstwering"));

    dimension(painter, {120, floor}, {120, top}, QStringLiteral("yg"), {5, 4});
    painter.setPen(QPen(Qt::DashLine));
    painter.drawLine(QPointF(115, top), QPointF(wall_left, top));
    dimension(painter, {272, sill}, {272, top}, QStringLiteral("hg"), {5, 4});
    dimension(painter, {230, top}, {230, slab_bottom}, QStringLiteral("dy"), {-17, 4});
    dimension(painter, {balcony_edge, 182}, {wall_left, 182}, QStringLiteral("db"), {-6, -3});
}

} // namespace

FacadeOpeningsPicture::FacadeOpeningsPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("gevelopeningen"));
    setMinimumSize(220, 172);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize FacadeOpeningsPicture::sizeHint() const {
    return {static_cast<int>(canvas_width), static_cast<int>(canvas_height)};
}

int FacadeOpeningsPicture::heightForWidth(int width) const {
    return static_cast<int>(width * canvas_height / canvas_width);
}

void FacadeOpeningsPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    const double scale = std::min(width() / canvas_width, height() / canvas_height);
    painter.translate((width() - canvas_width * scale) / 2.0,
                      (height() - canvas_height * scale) / 2.0);
    painter.scale(scale, scale);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawRect(QRectF(0.5, 0.5, canvas_width - 1.0, canvas_height - 1.0));
    draw_front_view(painter);
    draw_section(painter);
}

} // namespace quarvelix
