/*
 * Turns a variant's inputs, stored samples and result rows into plain values for a cross-section:
 * geometry in metres, event times in seconds, colours, texts and a pixel layout. section_scene
 * gathers these into one scene, or gives the reason why there is none. From a scene, section_frame
 * derives the state at one sample, and sample_at turns a time into the index it needs. A scene
 * made by section_scene holds at least one sample, which section_frame and report_moments rely on.
 * Metres become pixels through the scale and origin that section_view works out.
 */
#include "charts/section_logic.hpp"

#include "engine/constants.hpp"
#include "engine/detection.hpp"
#include "engine/event_monitor.hpp"
#include "engine/exhaust.hpp"
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "input/numbers.hpp"
#include "input/text.hpp"
#include "model/read_variant.hpp"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace quarvelix {

namespace {

// Positions in engine::Sample. They must match the order in which the engine stores its values; a
// shifted index still compiles but shows another quantity.
constexpr std::size_t time_slot = 1;
constexpr std::size_t hrr_slot = 3;
constexpr std::size_t clear_height_slot = 4;
constexpr std::size_t layer_celsius_slot = 5;
constexpr std::size_t layer_density_slot = 10;

// Row 45 holds minutes and seconds followed by "(= N s)"; rows 50 to 52 hold N alone.
std::optional<double> whole_seconds(const QString& cell) {
    static const QRegularExpression in_brackets(QStringLiteral("\\(= (-?\\d+) s\\)$"));
    const QRegularExpressionMatch match = in_brackets.match(cell);
    std::int32_t seconds = 0;
    // "143" and a text ending in "(= 143 s)" both give 143; a cell that is no whole number gives
    // none.
    if (!try_strict_to_int(match.hasMatch() ? match.captured(1) : cell, seconds))
        return std::nullopt;
    return static_cast<double>(seconds);
}

// Both ends count as inside the run. NaN fails the comparisons and so becomes none as well.
std::optional<double> within(std::optional<double> time, double end_time) {
    if (time && *time >= 0 && *time <= end_time)
        return time;
    return std::nullopt;
}

// The first stored sample at which the layer is dense enough for the hall's detectors.
std::optional<double> hall_detection_time(const std::vector<engine::Sample>& samples, int stored) {
    const int count = std::min(stored, static_cast<int>(samples.size()));
    // The count is capped at the samples that exist, and the search starts at index 1, so the
    // first sample never counts as detection.
    for (int i = 1; i < count; ++i) {
        const engine::Sample& sample = samples[static_cast<std::size_t>(i)];
        if (sample[layer_density_slot] > engine::kDetectionDensity)
            return sample[time_slot];
    }
    return std::nullopt;
}

// Mixes per channel: f = 0 gives `from`, f = 1 gives `to`. Outside that range a channel could
// leave 0 to 255.
QColor blend(const QColor& from, const QColor& to, double f) {
    const auto mix = [f](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * f)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

// A fire room or balcony can reach higher than the ridge; section_view scales by this level so
// that they still fit.
double top_of_drawing(const HallSection& hall) {
    double top = hall.ridge;
    if (hall.space)
        top = std::max(
            {top, hall.space->floor_level + hall.space->height, hall.space->balcony_level});
    return top;
}

} // namespace

double section_width(double area, double perimeter) {
    if (!(area > 0))
        return 0.0;
    // The sides add up to `half` and multiply to `area`, so they are the roots of x² - half·x +
    // area. Area 600 and perimeter 100 give half 50, discriminant 100 and a shorter side of (50 -
    // 10) / 2 = 20, beside 30.
    const double half = perimeter / 2.0;
    const double discriminant = half * half - 4.0 * area;
    // Written as a negation so that NaN also ends at the square. Area 100 with perimeter 30 gives
    // 225 - 400, below zero, hence a side of 10.
    if (!(discriminant >= 0))
        return std::sqrt(area);
    const double shorter = (half - std::sqrt(discriminant)) / 2.0;
    return shorter > 0 ? shorter : std::sqrt(area);
}

HallSection hall_section(const engine::Scenario& scenario, const engine::AdjacentSpace& space) {
    HallSection hall;
    hall.width = section_width(scenario.hall_area, scenario.hall_perimeter);
    hall.ridge = std::max(scenario.hall_height, 0.0);
    // std::clamp needs a lower bound no higher than the upper one, so the ridge is first held at 0
    // or more. A slope starting above the ridge ends up as a flat roof.
    hall.eaves = std::clamp(scenario.slope_from, 0.0, hall.ridge);
    hall.fire_level = std::max(scenario.fire_floor_level, 0.0);
    hall.escape_level = scenario.escape_level;
    hall.power_density = scenario.power_density;
    hall.natural_vents = scenario.natural_exhaust_on;
    hall.fans = scenario.mech_exhaust_on;
    hall.inlets = scenario.inlet_area > engine::kTiny;
    if (!scenario.fire_in_hall && space.height > 0) {
        SectionSpace room;
        // The inputs give a floor area but no depth here, so the room is drawn as a square: 36 m2
        // becomes 6 m deep.
        room.depth = std::sqrt(std::max(space.floor_area, 0.0));
        room.floor_level = hall.fire_level;
        room.height = space.height;
        // Levels stack upwards from the room's floor, and negative inputs count as 0, so bottom,
        // top and balcony stay in that order. Floor 3, sill 1, opening 2 and rise 0.5 give 4, 6
        // and 6.5.
        room.opening_bottom = room.floor_level + std::max(space.sill_level, 0.0);
        room.opening_top = room.opening_bottom + std::max(space.opening_height, 0.0);
        room.balcony_level = room.opening_top + std::max(space.balcony_rise, 0.0);
        room.balcony_depth = std::max(space.balcony_depth, 0.0);
        hall.space = room;
    }
    return hall;
}

double roof_level(const HallSection& hall, double x) {
    if (hall.ridge <= hall.eaves || hall.width <= 0)
        return hall.ridge;
    const double half = hall.width / 2.0;
    // Measures from the nearer wall, so both slopes mirror each other. With width 20, eaves 6 and
    // ridge 10, x = 5 and x = 15 both give 6 + 4 · 5 / 10 = 8. Beyond the walls the level stays at
    // the eaves.
    const double from_wall = std::clamp(std::min(x, hall.width - x), 0.0, half);
    return hall.eaves + (hall.ridge - hall.eaves) * from_wall / half;
}

double required_clear_height(const HallSection& hall) {
    return hall.escape_level + engine::kMinSmokeFreeHeight;
}

ExhaustControl exhaust_control(const engine::Scenario& scenario, const engine::AdjacentSpace& space,
                               const std::vector<engine::Sample>& samples, int stored) {
    ExhaustControl control;
    control.always_on = engine::exhaust_always_on(scenario.exhaust_control);
    // Detection in the fire's own space counts as happening at time 0, which leaves just the
    // delay.
    if (!scenario.fire_in_hall && space.detection)
        control.works_after = engine::kExhaustDelay;
    if (scenario.detection_present)
        if (const std::optional<double> detected = hall_detection_time(samples, stored)) {
            const double after = *detected + engine::kExhaustDelay;
            // With both kinds of detection the earlier start wins; value_or covers the case where
            // the hall's is the only one.
            control.works_after = std::min(control.works_after.value_or(after), after);
        }
    return control;
}

// The comparison is strict: at exactly `works_after` the exhaust is still off.
bool exhaust_works_at(const ExhaustControl& control, double t) {
    return control.always_on || (control.works_after && t > *control.works_after);
}

SectionEvents section_events(const Project& project, int column, double end_time) {
    SectionEvents events;
    const auto seconds = [&](int row) { return whole_seconds(project.result_cell(column, row)); };
    events.detection = within(seconds(row::detection_seconds), end_time);
    // An activation after the simulated half hour is no activation.
    const std::optional<double> sprinkler = seconds(row::sprinkler_seconds);
    if (sprinkler && *sprinkler < engine::kEndTime + 1)
        events.sprinkler = within(sprinkler, end_time);
    // The blockage time is the instant plus its margin; a blockage that did not happen lies
    // far beyond the run.
    events.blockage = within(seconds(row::blockage_seconds), end_time);
    // Detection must have been read before this, since ASET counts from it: 143 s + 372 s ends at
    // 515 s. Without detection, or with an end past the run, there is no end of ASET.
    if (const std::optional<double> aset = seconds(row::aset_seconds); aset && events.detection)
        events.aset_end = within(*events.detection + *aset, end_time);
    return events;
}

SceneOrReason section_scene(const Project& project, const SeriesStore& store, int column) {
    const SharedSamples series = store.series(project, column);
    const Samples& samples = *series;
    const int stored =
        std::min(store.samples_per_variant(project, column), static_cast<int>(samples.size()));
    // Leaving here on an empty series is what lets the code below, and the users of the scene,
    // take the last sample without checking.
    if (stored <= 0)
        return {std::nullopt, QStringLiteral("Deze variant is niet berekend: geen doorsnede.")};
    // Messages from reading go to this local recorder and are dropped; a ConversionError does
    // reach the caller, as the reason.
    RecordingMessages silent;
    VariantReading reading;
    try {
        reading = read_variant(project, column, silent);
    } catch (const ConversionError& error) {
        return {std::nullopt, error.message()};
    }
    SectionScene scene;
    scene.hall = hall_section(reading.scenario, reading.space);
    if (!(scene.hall.width > 0) || !(scene.hall.ridge > 0))
        return {std::nullopt,
                QStringLiteral("De hal heeft geen oppervlakte of hoogte: geen doorsnede.")};
    // Copied before the next two steps, because the exhaust is read from these samples and the
    // last one's time limits the events.
    scene.samples.assign(samples.begin(), samples.begin() + stored);
    scene.exhaust = exhaust_control(reading.scenario, reading.space, scene.samples, stored);
    scene.events = section_events(project, column, scene.samples.back()[time_slot]);
    scene.variant_name = project.rekengrid.cell(column, row::variant_name);
    return {std::move(scene), QString()};
}

SectionFrame section_frame(const SectionScene& scene, int sample) {
    const int last = static_cast<int>(scene.samples.size()) - 1;
    // An index out of range shows the first or last sample. The scene must hold a sample, or the
    // clamp's bounds would cross.
    const engine::Sample& values =
        scene.samples[static_cast<std::size_t>(std::clamp(sample, 0, last))];
    SectionFrame frame;
    frame.time = values[time_slot];
    frame.clear_height = values[clear_height_slot];
    frame.layer_celsius = values[layer_celsius_slot];
    const double power_density = scene.hall.power_density;
    // The factor 1e6 brings the heat release to W, and dividing by W/m2 gives an area. A value of
    // 5 at 250000 W/m2 is 20 m2, a circle about 5.05 m across. Without a power density the fire
    // has no size.
    const double fire_area =
        power_density > 0 ? std::max(values[hrr_slot], 0.0) * 1e6 / power_density : 0.0;
    frame.fire_diameter = 2.0 * std::sqrt(fire_area / engine::kPi);
    frame.exhaust_works = exhaust_works_at(scene.exhaust, frame.time);
    return frame;
}

int sample_at(const SectionScene& scene, double time) {
    // Finds the first sample later than `time` and steps back one, which needs ascending times.
    // With samples at 0, 1 and 2 s, 1.5 s gives index 1; a time before the first gives 0.
    const auto later = std::upper_bound(
        scene.samples.begin(), scene.samples.end(), time,
        [](double t, const engine::Sample& sample) { return t < sample[time_slot]; });
    return std::max(0, static_cast<int>(later - scene.samples.begin()) - 1);
}

QString section_label(const SectionFrame& frame, QChar separator) {
    return QStringLiteral("t = %1 s  rookvrije hoogte %2 m  rooklaag %3 \u00b0C")
        .arg(std::lround(frame.time))
        .arg(format_fixed(frame.clear_height, 2, separator),
             format_fixed(frame.layer_celsius, 0, separator));
}

QString section_file_name(const SectionScene& scene, int sample) {
    QString name = QStringLiteral("doorsnede %1 t=%2s")
                       .arg(scene.variant_name.trimmed())
                       .arg(std::lround(section_frame(scene, sample).time));
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|");
    // Control characters are replaced too: variant "A/B" at 143 s becomes "doorsnede A_B t=143s".
    for (QChar& ch : name)
        if (unsafe.contains(ch) || ch.unicode() < 32)
            ch = QLatin1Char('_');
    return name;
}

// Temperatures must ascend, without duplicates: layer_colour takes the first step that is high
// enough and divides by the gap to the one before.
const std::vector<LegendStep>& legend_steps() {
    static const std::vector<LegendStep> steps{
        {20, QColor(205, 205, 210)}, {60, QColor(235, 215, 150)}, {120, QColor(245, 170, 80)},
        {200, QColor(225, 95, 40)},  {300, QColor(170, 35, 25)},  {400, QColor(100, 15, 15)},
    };
    return steps;
}

QColor layer_colour(double celsius) {
    const std::vector<LegendStep>& steps = legend_steps();
    if (!(celsius > steps.front().celsius))
        return steps.front().colour;
    for (std::size_t i = 1; i < steps.size(); ++i)
        if (celsius <= steps[i].celsius) {
            const LegendStep& from = steps[i - 1];
            // At 90 °C, between 60 and 120, f is 0.5 and the colour becomes (240, 193, 115).
            const double f = (celsius - from.celsius) / (steps[i].celsius - from.celsius);
            return blend(from.colour, steps[i].colour, f);
        }
    return steps.back().colour;
}

std::vector<QPointF> hall_outline(const HallSection& hall) {
    std::vector<QPointF> outline{{0, 0}, {0, hall.eaves}};
    // A flat roof gets no middle point, as it would lie on the line between the eaves.
    if (hall.ridge > hall.eaves)
        outline.emplace_back(hall.width / 2, hall.ridge);
    outline.emplace_back(hall.width, hall.eaves);
    outline.emplace_back(hall.width, 0);
    return outline;
}

std::vector<QPointF> layer_outline(const HallSection& hall, double clear_height) {
    const double z = std::clamp(clear_height, 0.0, hall.ridge);
    if (z >= hall.ridge)
        return {};
    // The inverse of roof_level: `reach` is how far from the wall the roof stands at z. Width 20,
    // eaves 6, ridge 10 and z = 8 give 5, so a triangle from x = 5 to 15. As z is below the ridge
    // here, the divisor is above zero.
    if (z >= hall.eaves) {
        // Only the part under the sloping roof holds smoke.
        const double reach = (z - hall.eaves) / (hall.ridge - hall.eaves) * hall.width / 2;
        return {{reach, z}, {hall.width / 2, hall.ridge}, {hall.width - reach, z}};
    }
    std::vector<QPointF> outline{{0, z}, {0, hall.eaves}};
    if (hall.ridge > hall.eaves)
        outline.emplace_back(hall.width / 2, hall.ridge);
    outline.emplace_back(hall.width, hall.eaves);
    outline.emplace_back(hall.width, z);
    return outline;
}

SectionView section_view(const HallSection& hall, const QRectF& target, double dots_per_inch) {
    SectionView view;
    // The smallest limit wins: 800 by 400 pixels at 96 dpi gives 20, 17.6 and 16, so 16. The
    // margins and boxes below are multiples of it.
    view.text_size = std::max(1.0, std::min({target.height() * 0.05, target.width() * 0.022,
                                             max_text_points * dots_per_inch / 72.0}));
    const double t = view.text_size;
    view.label_box = QRectF(target.left(), target.top(), target.width(), 2.2 * t);
    const double legend_width = 8.0 * t;
    const double below_label = view.label_box.bottom() + t;
    const QRectF area(target.left() + t, below_label, target.width() - legend_width - 2.5 * t,
                      target.bottom() - below_label - 1.5 * t);
    // The fire's room lies left of the hall's wall, at negative x, so the origin moves right by
    // its depth in pixels.
    const double left = hall.space ? -hall.space->depth : 0.0;
    const double span = std::max(hall.width - left, 1e-9);
    // Room above the roof for the vents and fans.
    const double rise = std::max(top_of_drawing(hall) * 1.12, 1e-9);
    // The tighter direction sets the one scale; the lower limits prevent division by zero and keep
    // it positive in a tiny target.
    view.scale = std::max(1e-9, std::min(area.width() / span, area.height() / rise));
    view.origin_x = area.left() - left * view.scale;
    view.floor_y = area.bottom();
    // The legend stands right beside the drawing, however wide the hall is drawn.
    view.legend_box = QRectF(area.left() + span * view.scale + 1.5 * t, below_label, legend_width,
                             std::max(0.0, target.bottom() - below_label - t));
    return view;
}

std::vector<SliderMark> slider_marks(const SectionEvents& events) {
    std::vector<SliderMark> marks;
    // The span comes first, so marks painted in list order land on top of it.
    if (events.detection && events.aset_end)
        marks.push_back(
            {*events.detection, QStringLiteral("ASET"), QColor(120, 200, 120), events.aset_end});
    if (events.detection)
        marks.push_back({*events.detection, QStringLiteral("ontdekken"), QColor(30, 90, 200), {}});
    if (events.sprinkler)
        marks.push_back({*events.sprinkler, QStringLiteral("sprinkler"), QColor(0, 160, 190), {}});
    if (events.blockage)
        marks.push_back({*events.blockage, QStringLiteral("blokkade"), QColor(200, 30, 30), {}});
    return marks;
}

QString events_text(const SectionEvents& events) {
    const auto seconds = [](const std::optional<double>& time) {
        return time ? QStringLiteral("%1 s").arg(std::lround(*time)) : QStringLiteral("-");
    };
    // Taken back from the two instants, 515 - 143 = 372, so an ASET that ends after the run shows
    // as "-".
    const std::optional<double> aset =
        events.detection && events.aset_end
            ? std::optional<double>(*events.aset_end - *events.detection)
            : std::nullopt;
    return QStringLiteral("ontdekken %1   sprinkler %2   blokkade %3   ASET %4")
        .arg(seconds(events.detection), seconds(events.sprinkler), seconds(events.blockage),
             seconds(aset));
}

std::vector<int> section_columns(const Project& project) {
    std::vector<int> columns;
    // Column 0 is skipped, and a name of just white space does not count as a variant.
    for (int c = 1; c < project.rekengrid.col_count(); ++c)
        if (!trim_white(project.rekengrid.cell(c, row::variant_name)).isEmpty())
            columns.push_back(c);
    return columns;
}

int next_playback_sample(int current, int last) {
    // With `last` at 1800, 1796 goes to 1800 and then stays there.
    return std::min(current + playback_step, last);
}

std::vector<SectionMoment> report_moments(const SectionScene& scene) {
    std::vector<SectionMoment> moments;
    const auto add = [&](const QString& title, double time) {
        moments.push_back({title, sample_at(scene, time)});
    };
    if (scene.events.detection)
        add(QStringLiteral("Ontdekken"), *scene.events.detection);
    if (scene.events.sprinkler)
        add(QStringLiteral("Sprinkler activatie"), *scene.events.sprinkler);
    // One of these two is added in either case, so a report has at least one moment.
    if (scene.events.blockage)
        add(QStringLiteral("Blokkade vluchtweg"), *scene.events.blockage);
    else
        add(QStringLiteral("Einde berekening"), scene.samples.back()[time_slot]);
    return moments;
}

} // namespace quarvelix
