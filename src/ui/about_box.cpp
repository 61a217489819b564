/*
 * Paints two pictures and shows them with two lines of text in a dialog of fixed size. The
 * constructor places four labels at absolute positions, without a layout, and routes their events
 * through eventFilter. A mouse press on a label and a key press both end in accept().
 */
#include "ui/about_box.hpp"

#include "input/version.hpp"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace quarvelix {

namespace {

// The positions in the constructor depend on these sizes: the banner at x = 23 ends at 23 + 721 =
// 744, which leaves 23 pixels on the right as well.
constexpr QSize about_size(767, 528);
constexpr QSize banner_size(721, 185);
constexpr QSize flame_size(201, 89);

// base is the middle of the bottom edge. As y grows downwards, the height is subtracted. The first
// curve runs from the left foot to the tip, the second mirrors it down to the right foot.
QPainterPath flame_path(QPointF base, double width, double height) {
    QPainterPath path(base + QPointF(-width / 2, 0));
    path.cubicTo(base + QPointF(-width / 2, -height * 0.5),
                 base + QPointF(-width * 0.1, -height * 0.6), base + QPointF(0, -height));
    path.cubicTo(base + QPointF(width * 0.1, -height * 0.6),
                 base + QPointF(width / 2, -height * 0.5), base + QPointF(width / 2, 0));
    path.closeSubpath();
    return path;
}

// The yellow flame is drawn second, on the same base and smaller, so an orange rim stays visible.
// The painter is left without a pen and with a yellow brush, so callers must set their own
// afterwards.
void draw_flame(QPainter& painter, QPointF base, double width, double height) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 80, 20));
    painter.drawPath(flame_path(base, width, height));
    painter.setBrush(QColor(250, 200, 40));
    painter.drawPath(flame_path(base, width * 0.55, height * 0.6));
}

QLabel* picture_label(const QPixmap& picture, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(picture);
    label->setFixedSize(picture.size());
    return label;
}

// With no layout to size the label, adjustSize has to follow the font change, or the larger text
// could be cut off.
QLabel* text_label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(12);
    label->setFont(font);
    label->adjustSize();
    return label;
}

} // namespace

// Painted from back to front, so the order of the steps matters. Like any QPixmap, it needs a
// running QGuiApplication.
QPixmap banner_picture() {
    QPixmap picture(banner_size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF hall(40, 30, 640, 140);
    // The smoke layer under the roof, darker towards the top.
    QLinearGradient smoke(hall.topLeft(), QPointF(hall.left(), hall.top() + 60));
    smoke.setColorAt(0, QColor(90, 90, 100));
    smoke.setColorAt(1, QColor(190, 190, 200));
    painter.fillRect(QRectF(hall.left(), hall.top(), hall.width(), 60), smoke);
    // The plume rising from the fire into the layer.
    QPainterPath plume(QPointF(350, hall.bottom() - 20));
    // The plume widens from 20 pixels above the fire to 120 at the lower edge of the smoke, 60
    // pixels under the roof.
    plume.lineTo(300, hall.top() + 60);
    plume.lineTo(420, hall.top() + 60);
    plume.lineTo(370, hall.bottom() - 20);
    plume.closeSubpath();
    painter.fillPath(plume, QColor(170, 170, 180, 160));
    draw_flame(painter, QPointF(360, hall.bottom()), 44, 40);
    // Roof vents with their exhaust.
    painter.setPen(QPen(QColor(60, 60, 60), 3));
    for (const double x : {160.0, 560.0}) {
        painter.drawLine(QPointF(x - 20, hall.top()), QPointF(x - 5, hall.top() - 14));
        painter.setPen(QPen(QColor(140, 140, 150), 2, Qt::DashLine));
        painter.drawLine(QPointF(x, hall.top()), QPointF(x + 6, 6));
        // Back to the solid pen, or the next vent would be drawn with the dashes of the exhaust.
        painter.setPen(QPen(QColor(60, 60, 60), 3));
    }
    // The hall itself: walls, roof and floor.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(30, 30, 30), 3));
    // Drawn after smoke and plume so the outline covers their edges. With the flame's yellow brush
    // still set, this would fill the hall and hide everything in it.
    painter.drawRect(hall);
    // A person escaping beneath the smoke.
    painter.setPen(QPen(QColor(20, 110, 40), 3));
    const QPointF feet(560, hall.bottom());
    // Offsets are measured up from the feet: the head's centre is at 44 with radius 6, so it ends
    // at 38, where the body starts. The top of the head is at y = 120, below the smoke's edge at
    // 90.
    painter.drawEllipse(feet + QPointF(0, -44), 6, 6);
    painter.drawLine(feet + QPointF(0, -38), feet + QPointF(0, -18));
    painter.drawLine(feet + QPointF(0, -18), feet + QPointF(-8, 0));
    painter.drawLine(feet + QPointF(0, -18), feet + QPointF(9, 0));
    painter.drawLine(feet + QPointF(0, -32), feet + QPointF(12, -24));
    return picture;
}

QPixmap flame_picture() {
    QPixmap picture(flame_size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The flame spans x = 20 to 70 and y = 10 to 80, clear of the text, which starts at x = 80.
    draw_flame(painter, QPointF(45, 80), 50, 70);
    painter.setPen(QColor(30, 30, 30));
    QFont font = painter.font();
    font.setPointSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(80, 20, 120, 60), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("NEN 6068"));
    return picture;
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Over Quarvelix"));
    setFixedSize(about_size);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    QLabel* banner = picture_label(banner_picture(), this);
    banner->move(23, 12);
    QLabel* title = text_label(QStringLiteral("Quarvelix"), this);
    title->move(300, 240);
    QLabel* version = text_label(QStringLiteral("Versie : ") + version_code, this);
    version->move(300, 272);
    QLabel* flame = picture_label(flame_picture(), this);
    // Measured from the bottom: 528 - 89 - 16 puts the top at 423, with 16 pixels left beneath the
    // picture.
    flame->move(23, about_size.height() - flame_size.height() - 16);
    for (QLabel* label : {banner, title, version, flame})
        label->installEventFilter(this);
}

// Returning true ends the handling of the press; all other events take the normal path.
bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The base handler is not called, so Escape too closes the box as accepted instead of rejected.
void AboutBox::keyPressEvent(QKeyEvent*) {
    accept();
}

} // namespace quarvelix
