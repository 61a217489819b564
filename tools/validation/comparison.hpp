#pragma once

#include "engine/engine.hpp"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// Model against measurement for the full-scale hall fire tests: the measured smoke layer,
// the calculated series at the same instants, and their mean differences.
namespace quarvelix::validation {

// One line of a measured layer file: time (s), interface height above the floor (m), lower
// and upper layer temperature (degrees C).
struct MeasuredPoint {
    double time_s = 0.0;
    double height_m = 0.0;
    double lower_c = 0.0;
    double upper_c = 0.0;
};

// A header line, then "time, height, T_lower, T_upper" per line, numbers with a point.
// On a malformed file: nullopt and a Dutch message naming the line.
std::optional<std::vector<MeasuredPoint>> read_measured(const QByteArray& bytes, QString* error);

// The samples of a `reeks_<kolom>.tsv` written by --bereken --uitvoer (header, then the sample
// number and slots 1 to 13 per line).
std::optional<std::vector<engine::Sample>> read_series(const QByteArray& bytes, QString* error);

struct ComparedPoint {
    double time_s = 0.0;
    double measured_height_m = 0.0;
    double model_height_m = 0.0;
    double measured_temperature_c = 0.0; // the upper layer
    double model_temperature_c = 0.0;

    double height_difference() const { return model_height_m - measured_height_m; }
    double temperature_difference() const { return model_temperature_c - measured_temperature_c; }
};

// The model's smoke-free height and layer temperature at every measured instant. The engine
// stores one sample per whole second, so an instant that is not a stored second is left out.
std::vector<ComparedPoint> compare(const std::vector<MeasuredPoint>& measured,
                                   const std::vector<engine::Sample>& samples);

// Model minus measurement, averaged over the instants from `from_s` to `to_s` (both included).
struct MeanDifferences {
    double height_m = 0.0;
    double temperature_c = 0.0;
    int points = 0;
};

constexpr double window_from_s = 120.0;
constexpr double window_to_s = 360.0;

MeanDifferences mean_differences(const std::vector<ComparedPoint>& points,
                                 double from_s = window_from_s, double to_s = window_to_s);

} // namespace quarvelix::validation
