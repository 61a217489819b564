#pragma once

#include <QRectF>
#include <QSize>
#include <QString>
#include <vector>

class QPainter;

namespace quarvelix {

// What the user chose to see on the chart page; a report puts it back when it is done.
struct ChartSelection {
    std::vector<bool> checked; // per entry of the variant list
    QString quantity;          // the text of the quantity box
};

// What the report pages and the figure files need of the chart page: choose what it shows,
// redraw it, take it out of the page layout at a given size, and paint it as vectors.
// The chart page implements it; report tests use a stand-in.
class ChartSurface {
public:
    virtual ~ChartSurface() = default;

    virtual ChartSelection selection() const = 0;
    // Check marks of entries that no longer exist are dropped; the chart is not redrawn.
    virtual void restore(const ChartSelection& selection) = 0;

    // Entries of the variant list (`variantbox`), one per named variant column.
    virtual int variant_count() const = 0;
    virtual void set_checked(int entry, bool checked) = 0;
    virtual void uncheck_all() = 0;
    // Entry of the quantity box: 0 "Rookvrije laag", 1 "Rooklaag temperatuur", ...
    virtual void select_quantity(int index) = 0;
    virtual void undo_zoom() = 0;
    // Draws the checked variants again (draw_checked_variants).
    virtual void redraw() = 0;

    // Takes the chart out of the page layout and gives it `size` pixels, or puts it back so
    // that it fills its page again.
    virtual void detach(QSize size) = 0;
    // Gives the title box's title back as well.
    virtual void reattach() = 0;
    // A title of its own while detached, in place of the title box's lines.
    virtual void set_title(const QString& text) = 0;
    virtual QSize chart_size() const = 0;

    // Paints the chart's whole rectangle, as vectors, scaled into `target` (painter units).
    virtual void paint(QPainter& painter, const QRectF& target) = 0;
};

} // namespace quarvelix
