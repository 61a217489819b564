#pragma once

#include "engine/engine.hpp"
#include "input/project.hpp"
#include "input/string_grid.hpp"
#include "model/series_store.hpp"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>
#include <vector>

// What the chart page draws, decided without a display: the variant list and its check
// marks, the quantity table, point thinning, ranges, styles, title and hover read-out.
namespace quarvelix {

// The thinning keeps every sample whose number is a multiple of this step.
constexpr int chart_point_step = 20;
// Series 0 is never a variant's; series 1 to 149 carry the checked variants.
constexpr int series_pool_size = 151;
// No more variants than the chart draws are ever ticked, so a ticked variant is a drawn one.
constexpr int max_chart_lines = 149;
// Samples 0 to 1200 are drawn; sample 1201 only serves the thinning of sample 1200.
constexpr int drawn_samples = 1201;

inline const QString filter_limit_message =
    QStringLiteral("aantal lijnen overschreden; beperk selectie verder");
inline const QString time_axis_title = QStringLiteral("Tijd [min] ===>");
inline const QString not_up_to_date_status =
    QStringLiteral("Fouten in de invoer: grafiek is niet \"Up-to-Date\"!");

// ---- Quantity table -----------------------------------------------------------------------

enum class Conversion { none, limit_200, kelvin_to_celsius };

// What a chart can draw over time, in the order of the quantity box. `zeros` is the entry "==":
// slot 0, which the engine never writes.
enum class QuantityId {
    smoke_free_height,
    layer_temperature,
    fire_power,
    smoke_mass_flow,
    rd,
    rd_times_layer_depth,
    safe_distance,
    zeros,
    visibility_homogeneous,
    smoke_temperature_homogeneous,
    plume_temperature,
};

struct Quantity {
    QuantityId id = QuantityId::zeros;
    QString caption; // the entry of the quantity box and the report's chart title
    int slot = 0;
    Conversion conversion = Conversion::none;
    QString unit;        // as a table heading writes it; empty for "=="
    QString axis_suffix; // after the caption on the value axis
    double floor = 0.0;
};

// The eleven quantities in the order of the quantity box.
const std::vector<Quantity>& quantity_table();
const Quantity& quantity_of(QuantityId id);
double slot_value(int slot, Conversion conversion, const engine::Sample& sample);
double drawn_value(const Quantity& quantity, const engine::Sample& sample);

// ---- Variant list -------------------------------------------------------------------------

struct Project;
// Every named variant column holds current results; unnamed columns are no variants.
bool all_variants_calculated(const Project& project);

struct VariantEntry {
    QString text;
    bool checked = false;
};
using VariantList = std::vector<VariantEntry>;

// Names of the named columns of rekengrid, in order; check marks stay with their position.
void rebuild_variant_list(VariantList& list, const StringGrid& rekengrid);
// Ticks the first entries, as many as the chart draws; false when some stayed unticked for it.
bool tick_first(VariantList& list);
void uncheck_all(VariantList& list);
int checked_count(const VariantList& list);

// The word filter: ticks the entries holding every word, unticks the others. Only the first
// max_chart_lines matches are ticked; false when there were more.
bool apply_variant_filter(VariantList& list, const QString& filter_text);

// ---- Series -------------------------------------------------------------------------------

struct ChartPoints {
    QVector<double> x; // minutes
    QVector<double> y;
};

// The kept samples of one variant: a sample stays when the larger of its two neighbouring
// steps exceeds the threshold and the smaller one is under 85 % of it, or when its number is
// a multiple of `point_step`. Only stored samples are drawn.
ChartPoints thin_points(const std::vector<engine::Sample>& samples, int stored,
                        const Quantity& quantity, double series_max, double series_min,
                        int point_step = chart_point_step);

enum class MarkerShape {
    square,
    circle,
    triangle_up,
    triangle_down,
    diagonal_cross,
    triangle_right,
    triangle_left,
};

struct SeriesStyle {
    MarkerShape shape = MarkerShape::triangle_up;
    int marker_size = 4;
    std::uint32_t colour = 0xFF0000; // 0xRRGGBB
    int line_width = 1;
    bool white_markers = false;
};

// Styled by the 0-based position in the variant list.
SeriesStyle series_style(int position);

struct DrawnSeries {
    int series = 0;   // 1 to 149
    int position = 0; // in the variant list
    int column = 0;   // of rekengrid; its own series in the store
    QString title;    // legend text
    SeriesStyle style;
    ChartPoints points;
};

struct AxisRange {
    double lower = 0.0;
    double upper = 0.0;
};

// Everything a chart of variants over time shows, decided from the project and its series:
// the chart page shows it, report pages and figure files paint it.
struct ChartPlan {
    QuantityId quantity = QuantityId::smoke_free_height;
    QString title;            // the chart title; a line break separates its two lines
    QString value_axis_title; // the caption and the unit suffix
    std::vector<DrawnSeries> lines;
    double lo = 0.0; // value range of the kept points, starting at the quantity's floor
    double hi = 0.0;
    AxisRange value_range;
    // The span of the drawn times; none without points, or with a single time.
    std::optional<AxisRange> time_range;
};

// The column of a list entry: the first column with that name, or for a repeated name the
// column that repeats it as often as the list does before this entry.
int column_of_entry(const VariantList& list, int position, const StringGrid& rekengrid);

// A checked variant without a current run (never calculated, or its input changed since)
// gets a legend entry but no curve.
ChartPlan plan_chart(const VariantList& list, const Project& project, const SeriesStore& store,
                     QuantityId quantity, int point_step = chart_point_step);

// The chart of one variant, the entry at `position` of the variant list of the project, as a
// report page shows it: titled with the quantity's caption.
ChartPlan plan_variant_chart(const Project& project, const SeriesStore& store, int position,
                             QuantityId quantity);

// 1.5 % of the span added on either side.
AxisRange value_axis_range(double lo, double hi);
// The value axis of a plan: as above, and a span collapsed onto the floor gets 1 each side.
AxisRange drawn_value_range(double lo, double hi);

// ---- Axes ---------------------------------------------------------------------------------

// A tick label with `separator`, without digit groups.
QString axis_tick_label(double tick, QChar format, int precision, QChar separator);

// ---- Title --------------------------------------------------------------------------------

struct TitleLines {
    QString line0;
    QString line1;
};
// Split on the first "#"; blanks around it stay.
TitleLines split_title(const QString& text);

// ---- Hover read-out -----------------------------------------------------------------------

// First point within dx and dy of (xv, yv), in point order.
std::optional<int> readout_point(const ChartPoints& points, double xv, double yv, double dx,
                                 double dy);

// Pattern "00.00": two decimals, at least two integer digits.
QString format_00_00(double value, QChar separator);

struct ReadoutLine {
    QPoint top_left;
    QString text;
};

struct Readout {
    QRect box;                      // filled white
    std::vector<ReadoutLine> lines; // bottom line first
};

// The box for the mouse at `mouse` (chart pixels) showing a point of series `title`.
Readout make_readout(QPoint mouse, QSize chart, const QString& title, double x_minutes,
                     double value, QChar separator);

} // namespace quarvelix
