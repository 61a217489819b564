#include "charts/design_map_chart.hpp"

#include "input/catalogue.hpp"
#include "input/text.hpp"
#include "studies/design_search.hpp"
#include "studies/variant_series.hpp"

#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace quarvelix {

namespace {

const QColor not_reached_colour(150, 150, 150);
const QColor invalid_colour(Qt::white);

// From blue (early) to red (late): an early event is the worse design for most quantities, but
// the legend says what each colour means.
QColor band_colour(int band, int bands) {
    const double f = bands <= 1 ? 0.0 : static_cast<double>(band) / (bands - 1);
    return QColor::fromHsvF(static_cast<float>(0.66 * (1.0 - f)), 0.75F, 0.95F);
}

QString min_sec(int seconds) {
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString row_caption(int row) {
    return QStringLiteral("rij %1  %2").arg(row).arg(variant_message_name(row));
}

struct Bands {
    int first = 0;
    double width = 1;
    int count = 0;
};

Bands bands_of(const MapOutcome& outcome, StudyQuantity shown, int wanted) {
    std::optional<int> low;
    std::optional<int> high;
    for (const MapPoint& point : outcome.points) {
        const EventTime time = point.result.time(shown);
        if (!point.result.valid || !time.reached())
            continue;
        low = std::min(low.value_or(time.seconds()), time.seconds());
        high = std::max(high.value_or(time.seconds()), time.seconds());
    }
    if (!low)
        return {};
    const int span = *high - *low + 1;
    const int count = std::clamp(span, 1, std::max(1, wanted));
    return {*low, static_cast<double>(span) / count, count};
}

int band_of(const Bands& bands, int seconds) {
    return std::clamp(static_cast<int>(std::floor((seconds - bands.first) / bands.width)), 0,
                      bands.count - 1);
}

} // namespace

MapPicture map_picture(const MapOutcome& outcome, const MapStudy& map, StudyQuantity shown,
                       int wanted) {
    MapPicture picture;
    picture.xs = outcome.xs;
    picture.ys = outcome.ys;
    picture.boundary = map_boundary(outcome, map.richting);
    picture.x_caption = row_caption(map.x.row);
    picture.y_caption = row_caption(map.y.row);
    picture.title = quantity_caption(shown);
    const Bands bands = bands_of(outcome, shown, wanted);
    bool any_not_reached = false;
    bool any_invalid = false;
    for (const MapPoint& point : outcome.points) {
        const EventTime time = point.result.time(shown);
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
    QString text = QStringLiteral("rij %1 = %2, rij %3 = %4")
                       .arg(map.x.row)
                       .arg(value_text(point.x, QLatin1Char('.')))
                       .arg(map.y.row)
                       .arg(value_text(point.y, QLatin1Char('.')));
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

constexpr double legend_share = 0.24; // of the width, on the right
constexpr double margin_share = 0.10; // for the axes' values, left and below

QRectF cells_area(const QRectF& area) {
    const double left = area.width() * margin_share;
    const double bottom = area.height() * margin_share;
    return {area.left() + left, area.top() + area.height() * 0.06,
            area.width() * (1 - legend_share) - left, area.height() * 0.94 - bottom};
}

} // namespace

std::optional<std::pair<std::size_t, std::size_t>>
map_cell_at(const MapPicture& picture, const QRectF& area, const QPointF& position) {
    const QRectF cells = cells_area(area);
    if (picture.xs.empty() || picture.ys.empty() || !cells.contains(position))
        return std::nullopt;
    const auto nx = static_cast<double>(picture.xs.size());
    const auto ny = static_cast<double>(picture.ys.size());
    const auto ix = static_cast<std::size_t>((position.x() - cells.left()) / cells.width() * nx);
    const auto iy = static_cast<std::size_t>((cells.bottom() - position.y()) / cells.height() * ny);
    if (ix >= picture.xs.size() || iy >= picture.ys.size())
        return std::nullopt;
    return std::pair{ix, iy};
}

QRectF map_cell_rect(const MapPicture& picture, const QRectF& area, std::size_t ix,
                     std::size_t iy) {
    const QRectF cells = cells_area(area);
    const double w =
        cells.width() / static_cast<double>(std::max<std::size_t>(1, picture.xs.size()));
    const double h =
        cells.height() / static_cast<double>(std::max<std::size_t>(1, picture.ys.size()));
    return {cells.left() + w * static_cast<double>(ix),
            cells.bottom() - h * static_cast<double>(iy + 1), w, h};
}

void draw_map(QPainter& painter, const QRectF& area, const MapPicture& picture) {
    painter.save();
    painter.fillRect(area, Qt::white);
    const QRectF cells = cells_area(area);
    const std::size_t nx = picture.xs.size();
    const std::size_t ny = picture.ys.size();
    QFont font = painter.font();
    font.setPointSizeF(std::max(5.0, area.height() / 60));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), area.height() * 0.06),
                     Qt::AlignCenter, picture.title);
    if (nx > 0 && ny > 0 && picture.colours.size() == nx * ny) {
        const auto cell = [&](std::size_t ix, std::size_t iy) {
            return map_cell_rect(picture, area, ix, iy);
        };
        for (std::size_t ix = 0; ix < nx; ++ix)
            for (std::size_t iy = 0; iy < ny; ++iy)
                painter.fillRect(cell(ix, iy).adjusted(0, 0, 0.5, 0.5),
                                 picture.colours[ix * ny + iy]);
        // The boundary through the cells it names, at their middle.
        QPainterPath line;
        bool drawing = false;
        for (std::size_t iy = 0; iy < ny && iy < picture.boundary.size(); ++iy) {
            const std::optional<double> x = picture.boundary[iy].x;
            if (!x) {
                drawing = false;
                continue;
            }
            const auto ix = static_cast<std::size_t>(
                std::find(picture.xs.begin(), picture.xs.end(), *x) - picture.xs.begin());
            const QPointF middle = cell(ix, iy).center();
            if (drawing)
                line.lineTo(middle);
            else
                line.moveTo(middle);
            drawing = true;
        }
        painter.setPen(QPen(Qt::black, std::max(1.0, area.width() / 300)));
        painter.drawPath(line);
        painter.setPen(Qt::black);
        painter.drawRect(cells);
        // The axes' first and last values and their rows.
        const double text_h = area.height() * 0.04;
        painter.drawText(QRectF(cells.left(), cells.bottom(), cells.width() / 3, text_h),
                         Qt::AlignLeft, value_text(picture.xs.front(), QLatin1Char('.')));
        painter.drawText(
            QRectF(cells.right() - cells.width() / 3, cells.bottom(), cells.width() / 3, text_h),
            Qt::AlignRight, value_text(picture.xs.back(), QLatin1Char('.')));
        painter.drawText(QRectF(cells.left(), cells.bottom() + text_h, cells.width(), text_h),
                         Qt::AlignCenter, picture.x_caption);
        const double left_w = cells.left() - area.left();
        painter.drawText(QRectF(area.left(), cells.bottom() - text_h, left_w - 2, text_h),
                         Qt::AlignRight, value_text(picture.ys.front(), QLatin1Char('.')));
        painter.drawText(QRectF(area.left(), cells.top(), left_w - 2, text_h), Qt::AlignRight,
                         value_text(picture.ys.back(), QLatin1Char('.')));
        painter.save();
        painter.translate(area.left() + text_h, cells.center().y());
        painter.rotate(-90);
        painter.drawText(QRectF(-cells.height() / 2, -text_h, cells.height(), text_h),
                         Qt::AlignCenter, picture.y_caption);
        painter.restore();
    }
    // The legend, one line per colour.
    const double legend_left = cells.right() + area.width() * 0.02;
    const double row_h = area.height() * 0.05;
    double y = cells.top();
    for (const MapLegendEntry& entry : picture.legend) {
        const QRectF swatch(legend_left, y, row_h * 0.8, row_h * 0.8);
        painter.fillRect(swatch, entry.colour);
        painter.setPen(Qt::black);
        painter.drawRect(swatch);
        painter.drawText(QRectF(swatch.right() + 4, y, area.right() - swatch.right() - 4, row_h),
                         Qt::AlignLeft | Qt::AlignTop, entry.label);
        y += row_h;
    }
    painter.restore();
}

} // namespace quarvelix
