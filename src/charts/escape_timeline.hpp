#pragma once

// The escape timeline: per variant a stacked bar of detection, alarm, pre-movement and
// movement up to RSET, with its ASET beside it. Worked out without drawing, so the page and a
// report draw the same bars.

#include "model/escape_rows.hpp"

#include <QChar>
#include <QRectF>
#include <QSize>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class QCustomPlot;
class QPainter;

namespace quarvelix {

struct TimelineBar {
    QString name;
    // Detection, alarm, pre-movement and movement in s; they add up to RSET. Pre-movement and
    // movement are those of the bound that decides.
    std::array<double, 4> parts{};
    // When the escape route is blocked, counted like the bar from ignition: detection + ASET,
    // since ASET counts from detection. None: ASET not reached in the calculated time.
    std::optional<double> route_blocked_s;
    bool passes = false;

    double rset_s() const { return parts[0] + parts[1] + parts[2] + parts[3]; }
};

// The names of the four parts, as the legend shows them.
const std::array<QString, 4>& timeline_part_names();

// One bar per row with an RSET, in the rows' order; variants without one (no results, no
// detection, no usable data) have no bar.
std::vector<TimelineBar> escape_timeline(const std::vector<EscapeRow>& rows,
                                         const evacuation::EscapeInputs& inputs);

// Draws the bars on `plot`, the failing ones in red and the end of ASET as a mark on each bar.
void draw_escape_timeline(QCustomPlot& plot, const std::vector<TimelineBar>& bars, QChar separator);

// The timeline as a page of paper gets it: the bars, laid out at `pixels`, numbers with
// `separator`.
struct TimelinePicture {
    std::vector<TimelineBar> bars;
    QSize pixels;
    QChar separator = QLatin1Char(',');
};

// Draws the picture on a plot of its own, without any page, and paints it as vectors scaled into
// `target`: the page's bars and marks, with the text sizes of the report's charts and the legend
// below the bars, where it hides none of them.
void paint_timeline_picture(const TimelinePicture& picture, QPainter& painter,
                            const QRectF& target);

} // namespace quarvelix
