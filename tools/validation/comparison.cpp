/*
 * Turns measured layer files and calculated series files into numbers, pairs them by second and
 * averages the differences. Both readers share one path: data_lines drops the header and blank
 * lines, numbers_of parses a line, and the first bad line ends the reading with its number in the
 * message. They hand on guarantees that later steps lean on: measured times rise strictly, and a
 * sample's index is its sample number.
 */
#include "validation/comparison.hpp"

#include <QList>
#include <cmath>

namespace quarvelix::validation {

namespace {

QString line_error(int line, const QString& what) {
    return QStringLiteral("regel %1: %2").arg(line).arg(what);
}

// Numbers as the files write them: with a point, whatever the locale.
std::optional<std::vector<double>> numbers_of(const QByteArray& line, char separator) {
    std::vector<double> values;
    // Two separators in a row give an empty field, which fails to parse, so a missing value is
    // refused and does not shift the later columns.
    for (const QByteArray& field : line.split(separator)) {
        bool ok = false;
        const double value = field.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        values.push_back(value);
    }
    return values;
}

// The data lines of a text file: the header left out, CR LF or LF, blank lines skipped.
// Each entry keeps its 1-based line number for messages.
std::vector<std::pair<int, QByteArray>> data_lines(const QByteArray& bytes) {
    std::vector<std::pair<int, QByteArray>> lines;
    const QList<QByteArray> all = bytes.split('\n');
    for (int i = 1; i < all.size(); ++i) {
        const QByteArray line = all[i].trimmed();
        if (!line.isEmpty())
            lines.emplace_back(i + 1, line);
    }
    return lines;
}

} // namespace

// `error` may be null and is written only on failure; after a success it keeps its old text.
std::optional<std::vector<MeasuredPoint>> read_measured(const QByteArray& bytes, QString* error) {
    std::vector<MeasuredPoint> points;
    for (const auto& [number, line] : data_lines(bytes)) {
        const auto values = numbers_of(line, ',');
        if (!values || values->size() != 4) {
            if (error != nullptr)
                *error = line_error(number, QStringLiteral("vier getallen verwacht (tijd, hoogte, "
                                                           "T onder, T boven)"));
            return std::nullopt;
        }
        const MeasuredPoint point{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
        if (!points.empty() && point.time_s <= points.back().time_s) {
            if (error != nullptr)
                *error = line_error(number, QStringLiteral("de tijd loopt niet op"));
            return std::nullopt;
        }
        points.push_back(point);
    }
    if (points.empty() && error != nullptr)
        *error = QStringLiteral("geen meetpunten");
    return points.empty() ? std::nullopt : std::optional(points);
}

std::optional<std::vector<engine::Sample>> read_series(const QByteArray& bytes, QString* error) {
    std::vector<engine::Sample> samples;
    for (const auto& [number, line] : data_lines(bytes)) {
        const auto values = numbers_of(line, '\t');
        // The sample number must equal the count read so far: the first data line has 0, the next
        // 1. A gap, repeat or swap is refused, which lets compare use the second as index.
        if (!values || values->size() != engine::kSlots ||
            (*values)[0] != static_cast<double>(samples.size())) {
            if (error != nullptr)
                *error = line_error(number, QStringLiteral("geen regel van een tijdreeks"));
            return std::nullopt;
        }
        engine::Sample sample{};
        // Column 0 is the sample number; slot 0 is unused.
        for (int slot = 1; slot < engine::kSlots; ++slot)
            sample[static_cast<std::size_t>(slot)] = (*values)[static_cast<std::size_t>(slot)];
        samples.push_back(sample);
    }
    if (samples.empty() && error != nullptr)
        *error = QStringLiteral("lege tijdreeks");
    return samples.empty() ? std::nullopt : std::optional(samples);
}

std::vector<ComparedPoint> compare(const std::vector<MeasuredPoint>& measured,
                                   const std::vector<engine::Sample>& samples) {
    constexpr std::size_t height_slot = 4;
    constexpr std::size_t temperature_slot = 5;
    std::vector<ComparedPoint> points;
    for (const MeasuredPoint& m : measured) {
        const double second = std::round(m.time_s);
        // 90.5 rounds to 91 and is skipped. The range is checked before the cast to an index: with
        // 601 samples 600 is the last second accepted.
        if (second != m.time_s || second < 0 || second >= static_cast<double>(samples.size()))
            continue;
        const engine::Sample& sample = samples[static_cast<std::size_t>(second)];
        // The model has one smoke layer temperature, set against the measured upper layer; lower_c
        // takes no part.
        points.push_back(
            {m.time_s, m.height_m, sample[height_slot], m.upper_c, sample[temperature_slot]});
    }
    return points;
}

MeanDifferences mean_differences(const std::vector<ComparedPoint>& points, double from_s,
                                 double to_s) {
    MeanDifferences mean;
    for (const ComparedPoint& point : points) {
        if (point.time_s < from_s || point.time_s > to_s)
            continue;
        mean.height_m += point.height_difference();
        mean.temperature_c += point.temperature_difference();
        ++mean.points;
    }
    // Without points in the window the means stay 0, so callers must look at `points` to tell this
    // from a perfect match.
    if (mean.points > 0) {
        mean.height_m /= mean.points;
        mean.temperature_c /= mean.points;
    }
    return mean;
}

} // namespace quarvelix::validation
