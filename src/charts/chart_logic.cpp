/*
 * Works out what a line chart shows, without drawing it: the ticked variants, their points,
 * styles, titles and axis ranges. The quantity table says which slot of a sample a quantity uses
 * and how its value is converted. plan_chart joins the pieces: it walks the ticked entries, finds
 * the grid column of each, thins its samples and widens the axes around the points that are left.
 * The tick list belongs to the caller and must be rebuilt from the grid before it is used for a
 * plan. The helpers below the plan format ticks, titles and the hover read-out.
 */
#include "charts/chart_logic.hpp"

#include "input/numbers.hpp"
#include "input/project.hpp"
#include "input/text.hpp"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace quarvelix {

namespace {

// For indexes known to be zero or more; a negative one would become a huge position.
std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

// Applied when a value is read, so the stored samples keep their own units. With limit_200 a value
// of 350 is drawn as 200; with kelvin_to_celsius 293 becomes 20.
double converted(Conversion conversion, double value) {
    switch (conversion) {
    case Conversion::limit_200:
        return std::min(value, 200.0);
    case Conversion::kelvin_to_celsius:
        return value - 273;
    case Conversion::none:
        break;
    }
    return value;
}

} // namespace

// ---- Quantity table -----------------------------------------------------------------------

const std::vector<Quantity>& quantity_table() {
    using enum QuantityId;
    using enum Conversion;
    const QString metre = QStringLiteral("m");
    const QString celsius = QStringLiteral("\u00B0C");
    const QString metre_axis = QStringLiteral(" [m] ==>");
    const QString celsius_axis = QStringLiteral(" [\"C] ==>");
    // Built once, at the first call, and shared after that. The last number of a row is the floor
    // of its value axis: plan_chart starts the range there, so temperatures with 20 are drawn from
    // 20 up even when the samples stay higher.
    static const std::vector<Quantity> table{
        {smoke_free_height, QStringLiteral("Rookvrije laag"), 4, none, metre, metre_axis, 0},
        {layer_temperature, QStringLiteral("Rooklaag temperatuur"), 5, none, celsius, celsius_axis,
         20},
        {fire_power, QStringLiteral("Brandvermogen"), 3, none, QStringLiteral("MW"),
         QStringLiteral(" [MW] ==>"), 0},
        {smoke_mass_flow, QStringLiteral("Rookmassa debiet"), 6, none, QStringLiteral("kg/s"),
         QStringLiteral(" [kg/s] ==>"), 0},
        {rd, QStringLiteral("Rd"), 10, none, QStringLiteral("m-1"), QStringLiteral(" [m-1] ==>"),
         0},
        {rd_times_layer_depth, QStringLiteral("Rd*Drooklaag"), 11, none, QStringLiteral("-"),
         QString(), 0},
        {safe_distance, QStringLiteral("Veilige afstand"), 12, none, metre, metre_axis, 0},
        {zeros, QStringLiteral("=="), 0, none, QString(), QString(), 0},
        {visibility_homogeneous, QStringLiteral("Zichtlengte (homogeen)"), 8, limit_200, metre,
         metre_axis, 0},
        {smoke_temperature_homogeneous, QStringLiteral("Rooktemp (homogeen)"), 7, kelvin_to_celsius,
         celsius, celsius_axis, 20},
        {plume_temperature, QStringLiteral("Pluim temperatuur"), 13, none, celsius, celsius_axis,
         0},
    };
    return table;
}

const Quantity& quantity_of(QuantityId id) {
    // The table lists the quantities in the order of their ids.
    return quantity_table()[static_cast<std::size_t>(id)];
}

// `slot` must be a valid index into the sample; it is not tested here.
double slot_value(int slot, Conversion conversion, const engine::Sample& sample) {
    return converted(conversion, sample[at(slot)]);
}

double drawn_value(const Quantity& quantity, const engine::Sample& sample) {
    return slot_value(quantity.slot, quantity.conversion, sample);
}

// ---- Variant list -------------------------------------------------------------------------

bool all_variants_calculated(const Project& project) {
    // Starts at 1 because column 0 holds no variant. Columns without a name are passed over, so a
    // project without named variants counts as calculated.
    for (int c = 1; c < project.rekengrid.col_count(); ++c)
        if (!trim_spaces(project.rekengrid.cell(c, row::variant_name)).isEmpty() &&
            project.variant_calculated[at(c)] != 1)
            return false;
    return true;
}

// Reuses the entries already there, so ticks survive a rebuild. A tick belongs to the position in
// the list and not to the name.
void rebuild_variant_list(VariantList& list, const StringGrid& rekengrid) {
    std::size_t found = 0;
    for (int c = 1; c < rekengrid.col_count(); ++c) {
        const QString name = trim_white(rekengrid.cell(c, row::variant_name));
        if (name.isEmpty())
            continue;
        if (found < list.size())
            list[found].text = name;
        else
            list.push_back({name, false});
        ++found;
    }
    // Drops the entries left over when the grid now has fewer named variants.
    list.resize(found);
}

// Ticks as many entries as a chart can hold and clears the rest. Returns false when the list is
// longer than that, so the caller knows some were left out.
bool tick_first(VariantList& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].checked = i < at(max_chart_lines);
    return list.size() <= at(max_chart_lines);
}

void uncheck_all(VariantList& list) {
    for (VariantEntry& entry : list)
        entry.checked = false;
}

int checked_count(const VariantList& list) {
    return static_cast<int>(std::count_if(list.begin(), list.end(),
                                          [](const VariantEntry& entry) { return entry.checked; }));
}

// Ticks the entries that contain each word of the filter, in any order and without regard to case.
// Returns false when more entries match than a chart can hold.
bool apply_variant_filter(VariantList& list, const QString& filter_text) {
    const QStringList words = split_words(trim_white(filter_text).toUpper());
    int matches = 0;
    for (VariantEntry& entry : list) {
        const QString upper = entry.text.toUpper();
        // all_of is true for an empty list, so a filter without words matches each entry.
        const bool match = std::all_of(words.begin(), words.end(),
                                       [&](const QString& word) { return upper.contains(word); });
        // The count goes up on a match alone, because && stops before it otherwise. Matches beyond
        // the maximum are counted but not ticked, and that count decides the return value.
        entry.checked = match && ++matches <= max_chart_lines;
    }
    return matches <= max_chart_lines;
}

// ---- Series -------------------------------------------------------------------------------

ChartPoints thin_points(const std::vector<engine::Sample>& samples, int stored,
                        const Quantity& quantity, double series_max, double series_min,
                        int point_step) {
    // Keeps the samples where the line bends and drops those on a nearly straight stretch, so a
    // chart needs far fewer points for the same shape.
    ChartPoints points;
    // The smaller of the two counts, so neither a short vector nor unused room at its end is read.
    // With no samples `last` is 0 or less and `value` is never called.
    const int available = std::min(stored, static_cast<int>(samples.size()));
    const int last = std::min(drawn_samples, available); // samples 0 .. last-1 are drawn
    // The drawn values are capped at 200, so the range must be too; otherwise a huge maximum would
    // raise the threshold and hide real bends. The kelvin shift needs no such step, since it
    // leaves the difference unchanged.
    if (quantity.conversion == Conversion::limit_200)
        series_max = std::min(series_max, 200.0);
    // Steps up to 0.2% of the range count as flat: a range of 0 to 20 gives 0.04.
    const double threshold = 0.002 * std::fabs(series_max - series_min);
    // Past the end the last sample is repeated, because the loop looks one sample ahead.
    const auto value = [&](int i) {
        return drawn_value(quantity, i < available ? samples[at(i)] : samples[at(available - 1)]);
    };
    double previous = last > 0 ? value(0) : 0.0;
    for (int i = 0; i < last; ++i) {
        const double v = value(i);
        const double w = value(i + 1);
        double a = std::fabs(w - v);
        // A step of exactly zero gets a tiny size, so the ratios below do not divide by zero.
        if (a == 0)
            a = 1e-10;
        double b = std::fabs(v - previous);
        if (b == 0)
            b = 1e-10;
        // A bend is a step less than 0.85 times its neighbour, where the larger of the two exceeds
        // the threshold. Steps of 0.1 and then 0.5 give 0.2, so the point is kept if 0.5 is above
        // the threshold; equal steps give 1 and are dropped.
        const bool turning = (b / a < 0.85 && a > threshold) || (a / b < 0.85 && b > threshold);
        // A positive point_step also keeps samples 0, point_step, 2 * point_step and so on, which
        // puts points on straight stretches.
        if (turning || (point_step > 0 && i % point_step == 0)) {
            // Slot 2 is the time, the x of the chart.
            points.x.append(samples[at(i)][2]);
            points.y.append(v);
        }
        // Compares with the sample just before, kept or not, so slow drift over many samples is
        // not seen as a bend.
        previous = v;
    }
    return points;
}

// Shapes repeat after 7 positions and colours after 13. These share no factor, so positions 0 to
// 90 each get a pair of their own: position 15 is a circle (15 % 7 = 1) in 0x008000 (15 % 13 = 2).
SeriesStyle series_style(int position) {
    static constexpr std::uint32_t colours[13]{
        0xFF0000, 0x0000FF, 0x008000, 0xFF00FF, 0x808080, 0xFFFF00, 0x800000,
        0xC0C0C0, 0x00FF00, 0x00FFFF, 0x808000, 0x800080, 0x000000,
    };
    static constexpr MarkerShape shapes[7]{
        MarkerShape::square,        MarkerShape::circle,         MarkerShape::triangle_up,
        MarkerShape::triangle_down, MarkerShape::diagonal_cross, MarkerShape::triangle_right,
        MarkerShape::triangle_left,
    };
    // A negative position gets the style of position 0 instead of an index before the arrays.
    const int j = std::max(0, position);
    SeriesStyle style;
    style.shape = shapes[j % 7];
    style.marker_size = style.shape == MarkerShape::square ? 3 : 4;
    style.colour = colours[j % 13];
    const bool wide = j >= 92;
    style.line_width = wide ? 3 : 1;
    style.white_markers = wide;
    return style;
}

// Variants may share a name, so the name alone does not find the column. The second "A" in the
// list belongs to the second column named "A": `earlier` counts the same names before the entry,
// and that many columns are skipped. `position` must lie within the list.
int column_of_entry(const VariantList& list, int position, const StringGrid& rekengrid) {
    const QString name = trim_white(list[at(position)].text);
    int earlier = 0;
    for (int i = 0; i < position; ++i)
        if (trim_white(list[at(i)].text) == name)
            ++earlier;
    int first = 0;
    for (int c = 1; c < rekengrid.col_count(); ++c) {
        if (trim_white(rekengrid.cell(c, row::variant_name)) != name)
            continue;
        if (first == 0)
            first = c;
        if (earlier-- == 0)
            return c;
    }
    // With fewer columns of that name than the list expects, the first one is used; with none the
    // result is 0, which plan_chart takes as no column.
    return first;
}

ChartPlan plan_chart(const VariantList& list, const Project& project, const SeriesStore& store,
                     QuantityId quantity_id, int point_step) {
    const Quantity& quantity = quantity_of(quantity_id);
    ChartPlan plan;
    plan.quantity = quantity_id;
    plan.value_axis_title = quantity.caption + quantity.axis_suffix;
    // Both ends start at the floor and only move outwards, so the floor stays in view and a chart
    // without points still has a range.
    plan.lo = quantity.floor;
    plan.hi = quantity.floor;
    int k = 0;
    for (int j = 0; j < static_cast<int>(list.size()); ++j) {
        if (!list[at(j)].checked)
            continue;
        // Counts ticked entries alone; a tick beyond the maximum ends the loop, so a list ticked
        // elsewhere cannot overfill the chart.
        if (++k > max_chart_lines)
            break;
        DrawnSeries line;
        line.series = k;
        line.position = j;
        line.column = column_of_entry(list, j, project.rekengrid);
        line.title = list[at(j)].text + QStringLiteral("  ");
        // Styled by place in the list and not by number in the chart, so a variant keeps its
        // colour when others are ticked or cleared.
        line.style = series_style(j);
        // An entry without a column keeps its line and title but has no points.
        if (line.column > 0) {
            const int c = line.column;
            // The variant must have its samples in the store, since the series is dereferenced
            // here. The limits come from the same slot as the values.
            line.points =
                thin_points(*store.series(project, c), store.samples_per_variant(project, c),
                            quantity, store.series_max(project, c)[at(quantity.slot)],
                            store.series_min(project, c)[at(quantity.slot)], point_step);
        }
        // as_const keeps the loop from detaching the Qt container, which could copy the points.
        for (const double y : std::as_const(line.points.y)) {
            plan.lo = std::min(plan.lo, y);
            plan.hi = std::max(plan.hi, y);
        }
        plan.lines.push_back(std::move(line));
    }
    plan.value_range = drawn_value_range(plan.lo, plan.hi);
    bool found = false;
    AxisRange time;
    for (const DrawnSeries& line : plan.lines) {
        for (const double x : line.points.x) {
            // The first time found sets both ends, so the range does not start from the default of
            // AxisRange.
            time.lower = found ? std::min(time.lower, x) : x;
            time.upper = found ? std::max(time.upper, x) : x;
            found = true;
        }
    }
    // A single moment gives no span to draw, so the plan then keeps its default time range.
    if (found && time.upper > time.lower)
        plan.time_range = time;
    return plan;
}

// A chart of one variant, made by ticking a single entry of a fresh list. A position outside the
// list ticks none, which gives a plan with a title and no lines.
ChartPlan plan_variant_chart(const Project& project, const SeriesStore& store, int position,
                             QuantityId quantity) {
    VariantList list;
    rebuild_variant_list(list, project.rekengrid);
    if (position >= 0 && position < static_cast<int>(list.size()))
        list[at(position)].checked = true;
    ChartPlan plan = plan_chart(list, project, store, quantity);
    plan.title = quantity_of(quantity).caption;
    return plan;
}

AxisRange value_axis_range(double lo, double hi) {
    // A margin of 1.5% at each end keeps lines off the frame: 0 to 20 becomes -0.3 to 20.3.
    const double margin = 0.015 * (hi - lo);
    return {lo - margin, hi + margin};
}

AxisRange drawn_value_range(double lo, double hi) {
    const AxisRange range = value_axis_range(lo, hi);
    // The chart needs a span: a range that collapsed onto the floor gets one each side.
    if (range.upper > range.lower)
        return range;
    // With both ends at 20 the margin is zero, and the range becomes 19 to 21.
    return {range.lower - 1, range.upper + 1};
}

// ---- Axes ---------------------------------------------------------------------------------

QString axis_tick_label(double tick, QChar format, int precision, QChar separator) {
    // The C locale writes a point on any system, so the replacement below gives exactly the
    // separator asked for.
    QString label = QLocale::c().toString(tick, format.toLatin1(), precision);
    label.replace(QLatin1Char('.'), separator);
    return label;
}

// ---- Title --------------------------------------------------------------------------------

TitleLines split_title(const QString& text) {
    // Splits at the first # and drops it; later ones stay in the second line. "A#B#C" gives "A"
    // and "B#C".
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return {text, QString()};
    return {text.left(hash), text.mid(hash + 1)};
}

// ---- Hover read-out -----------------------------------------------------------------------

std::optional<int> readout_point(const ChartPoints& points, double xv, double yv, double dx,
                                 double dy) {
    // Takes the first point within reach in drawing order, not the nearest. The limits are strict,
    // so a dx or dy of 0 finds no point.
    for (int i = 0; i < points.x.size(); ++i)
        if (std::fabs(points.x[i] - xv) < dx && std::fabs(points.y[i] - yv) < dy)
            return i;
    return std::nullopt;
}

// Pads the whole part to two digits: 3.5 becomes 03.50, -3.5 becomes -03.50, and 12.34 stays as it
// is.
QString format_00_00(double value, QChar separator) {
    QString text = format_fixed(value, 2, separator);
    const bool negative = text.startsWith(QLatin1Char('-'));
    const qsizetype digits_start = negative ? 1 : 0;
    qsizetype whole_end = text.indexOf(separator);
    if (whole_end < 0)
        whole_end = text.size();
    // The zero goes in after a minus sign, not before it.
    if (whole_end - digits_start < 2)
        text.insert(digits_start, QLatin1Char('0'));
    return text;
}

Readout make_readout(QPoint mouse, QSize chart, const QString& title, double x_minutes,
                     double value, QChar separator) {
    // The read-out floats above the mouse by 4% of the chart height, which is 20 pixels at a
    // height of 500.
    const int h = static_cast<int>(std::lround(0.04 * chart.height()));
    int x = mouse.x();
    const int y = mouse.y();
    // In the right half the box moves to the left of the mouse, so it does not run off the chart.
    // At a width of 800, x = 500 becomes 350 and the box spans 355 to 499.
    if (x > static_cast<int>(std::lround(0.5 * chart.width())))
        x -= 150;
    Readout readout;
    // Both corner points belong to a QRect, so the box is 145 by 50 pixels. With the mouse at y =
    // 200 and h = 20 it runs from 150 to 199 and ends just above the mouse.
    readout.box = QRect(QPoint(x + 5, y - h - 30), QPoint(x + 149, y - h + 19));
    // y grows downwards, so each next line stands 13 pixels higher: the variant is at the bottom
    // and the value on top. These offsets and the box depend on each other and must change
    // together.
    readout.lines = {
        {QPoint(x + 10, y - h), QStringLiteral("Variant  : ") + title + QStringLiteral("   ")},
        {QPoint(x + 10, y - h - 13),
         QStringLiteral("Tijd       : ") + format_min_sec(x_minutes * 60) + QStringLiteral("  ")},
        {QPoint(x + 10, y - h - 26),
         QStringLiteral("Waarde : ") + format_00_00(value, separator) + QStringLiteral("    ")},
    };
    return readout;
}

} // namespace quarvelix
