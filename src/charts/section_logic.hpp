#pragma once

#include "engine/engine.hpp"
#include "input/project.hpp"
#include "model/series_store.hpp"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

// The cross-section of the hall over time, decided without a display: the hall and the fire's
// room to scale, the layer at a sample, the exhaust's state, the events and the label. Drawn
// from the variant's inputs and its calculated series only.
namespace quarvelix {

// The room of a fire outside the hall, drawn against the hall's left wall. Levels in metres
// above the hall floor.
struct SectionSpace {
    double depth = 0.0;
    double floor_level = 0.0;
    double height = 0.0;
    double opening_bottom = 0.0;
    double opening_top = 0.0;
    double balcony_level = 0.0; // the spill edge
    double balcony_depth = 0.0; // into the hall
};

// The hall across its width. A sloping roof rises from the eaves at both walls to the ridge.
struct HallSection {
    double width = 0.0;
    double eaves = 0.0;
    double ridge = 0.0;
    double fire_level = 0.0;
    double escape_level = 0.0;
    double power_density = 0.0; // W/m2
    bool natural_vents = false;
    bool fans = false;
    bool inlets = false;
    std::optional<SectionSpace> space; // only for a fire outside the hall
};

// The shorter side of a rectangle with the hall's area and perimeter; the side of a square when
// no rectangle has both.
double section_width(double area, double perimeter);
HallSection hall_section(const engine::Scenario& scenario, const engine::AdjacentSpace& space);
// Roof level at x (metres from the left wall).
double roof_level(const HallSection& hall, double x);
// The smoke-free height the escape route needs.
double required_clear_height(const HallSection& hall);

// When the smoke exhaust works: from the start, or once detection (read from the series the
// way the run detects: layer smoke density over 0.05 1/m, plus the delay) has passed.
struct ExhaustControl {
    bool always_on = false;
    std::optional<double> works_after; // s
};
ExhaustControl exhaust_control(const engine::Scenario& scenario, const engine::AdjacentSpace& space,
                               const std::vector<engine::Sample>& samples, int stored);
bool exhaust_works_at(const ExhaustControl& control, double t);

// The moments of the run as its result rows hold them, in whole seconds; an event that did
// not happen within the calculated time has none.
struct SectionEvents {
    std::optional<double> detection;
    std::optional<double> sprinkler;
    std::optional<double> blockage;
    std::optional<double> aset_end; // detection + available escape time
};
SectionEvents section_events(const Project& project, int column, double end_time);

// Everything a section is drawn from.
struct SectionScene {
    HallSection hall;
    ExhaustControl exhaust;
    SectionEvents events;
    std::vector<engine::Sample> samples; // the stored samples only
    QString variant_name;
};

// Why a variant has no section, or its scene.
struct SceneOrReason {
    std::optional<SectionScene> scene;
    QString reason;
};
SceneOrReason section_scene(const Project& project, const SeriesStore& store, int column);

// The picture at one sample.
struct SectionFrame {
    double time = 0.0;          // s
    double clear_height = 0.0;  // m above the hall floor
    double layer_celsius = 0.0; // degC
    double fire_diameter = 0.0; // m
    bool exhaust_works = false;
};
SectionFrame section_frame(const SectionScene& scene, int sample);
// The sample shown at `time` seconds: the last one at or before it.
int sample_at(const SectionScene& scene, double time);

// "t = 143 s  rookvrije hoogte 7,25 m  rooklaag 81 °C".
QString section_label(const SectionFrame& frame, QChar separator);
// The name proposed for an exported picture: "doorsnede <variant> t=143s", without the
// characters a file name cannot hold.
QString section_file_name(const SectionScene& scene, int sample);

// The smoke layer's colour: light grey when cool, through yellow and orange to dark red.
QColor layer_colour(double celsius);
struct LegendStep {
    double celsius;
    QColor colour;
};
const std::vector<LegendStep>& legend_steps();

// Hall floor, walls and roof, and the layer under the roof down to `clear_height`, in metres
// (x from the hall's left wall, y as level above the hall floor).
std::vector<QPointF> hall_outline(const HallSection& hall);
std::vector<QPointF> layer_outline(const HallSection& hall, double clear_height);

// Metres to pixels: equal scales across and up, the hall below the label and left of the
// legend.
struct SectionView {
    QRectF label_box;
    QRectF legend_box;
    double scale = 1.0;   // pixels per metre
    double origin_x = 0.; // pixel x of the hall's left wall
    double floor_y = 0.;  // pixel y of the hall floor
    double text_size = 10.0;

    QPointF point(double x, double level) const {
        return {origin_x + x * scale, floor_y - level * scale};
    }
    double y_of(double level) const { return floor_y - level * scale; }
};
// Texts scale with the picture up to this size at the device's resolution.
constexpr double max_text_points = 12.0;
SectionView section_view(const HallSection& hall, const QRectF& target, double dots_per_inch);

// The events as marks on the time slider; the available escape time as a span from detection.
struct SliderMark {
    double time = 0.0; // s
    QString name;
    QColor colour;
    std::optional<double> until; // end of a span
};
std::vector<SliderMark> slider_marks(const SectionEvents& events);
// "ontdekken 143 s   sprinkler -   blokkade 515 s   ASET 372 s"
QString events_text(const SectionEvents& events);

// Columns of rekengrid that name a variant, in order.
std::vector<int> section_columns(const Project& project);

// Playback shows every sixth second at 25 frames a second: half an hour in twelve seconds.
constexpr int playback_interval_ms = 40;
constexpr int playback_step = 6;
// The sample after `current` in playback; `last` once the run's end is reached.
int next_playback_sample(int current, int last);

// The moments a report shows: detection, sprinkler activation where there is one, and
// blockage, or the end of the calculation where there is none.
struct SectionMoment {
    QString title;
    int sample = 0;
};
std::vector<SectionMoment> report_moments(const SectionScene& scene);

} // namespace quarvelix
