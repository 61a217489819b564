/*
 * Turns the engine's times into the Dutch texts of a column's result rows and reads whole seconds
 * back out of them. write_result_rows fills both the readable rows and the hidden rows in seconds.
 * event_seconds later parses a hidden row and gives nothing where the number is so high that the
 * event did not happen. Writer and reader share a text format and some limits, so they have to
 * change together.
 */
#include "model/result_rows.hpp"

#include "engine/constants.hpp"
#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "input/text.hpp"

#include <QRegularExpression>
#include <limits>

namespace quarvelix {

namespace {

const QString over_limit = QStringLiteral(" > 20 min");

// A time with its label, or the over-limit text when it lies beyond 20 minutes (the label
// then goes too).
QString time_with_label(double seconds, const std::string& label) {
    // Exactly 1200 s is still written as a time with its label; anything above it gets the
    // over-limit text.
    if (seconds > 1200)
        return over_limit + QStringLiteral("  ");
    return format_min_sec(seconds) + QStringLiteral("  ") + QString::fromStdString(label);
}

QString sprinkler_text(const engine::SprinklerData& sprinkler) {
    // The same limit of 1801 s stands in never_from, so that the hidden row and this text agree on
    // what counts as no activation.
    if (sprinkler.t_sprinkler_act >= 1801)
        return QStringLiteral("-");
    // Both values must be below 1 for the 9 m2 text; one of them at 1 or more is enough for the
    // RTI text.
    const bool nine_m2_rule = sprinkler.rti < 1 && sprinkler.t_activation_temp < 1;
    return format_min_sec(sprinkler.t_sprinkler_act) +
           (nine_m2_rule ? QStringLiteral("   (obv 9 m2)")
                         : QStringLiteral("   (obv RTI/Tactivatie)"));
}

// Zero and negative margins get their minus sign as text, and the number is negated before
// formatting. An aset of -75 ends in "(= - 75 s )", one of 75 in "(= 75 s )".
QString aset_text(double aset) {
    if (aset > 1200)
        return over_limit;
    if (aset <= 0)
        return QStringLiteral("- ") + format_min_sec(-aset) + QStringLiteral("    (= - ") +
               format_round_even(-aset) + QStringLiteral(" s )");
    return format_min_sec(aset) + QStringLiteral("    (= ") + format_round_even(aset) +
           QStringLiteral(" s )");
}

} // namespace

// A name of nothing but spaces counts as no name.
std::vector<int> named_columns(const Project& project) {
    std::vector<int> columns;
    for (int c = 1; c < project.rekengrid.col_count(); ++c)
        if (!trim_spaces(project.rekengrid.cell(c, row::variant_name)).isEmpty())
            columns.push_back(c);
    return columns;
}

QString layer_marker_text(bool layer_uncertain) {
    return layer_uncertain ? QStringLiteral("Rooklaag is niet zeker !")
                           : QStringLiteral("Rooklaag");
}

// The margin is taken from a blockage time capped at 1200 s: detection at 100 and blockage at 1500
// give 100, 1500 and 1100. Each value is rounded by itself, so the margin can differ by one from
// the rounded times: 100.4 and 200.6 give 100, 201 and 100.
CriteriaSeconds criteria_seconds(const engine::Criteria& criteria) {
    return {format_round_even(criteria.detection_time), format_round_even(criteria.blockage_time),
            format_round_even(std::min(criteria.blockage_time, 1200.0) - criteria.detection_time)};
}

void write_result_rows(Project& project, int column, const engine::Criteria& criteria,
                       const engine::SprinklerData& sprinkler, double t_flashover) {
    project.set_result_cell(column, row::detection_result,
                            time_with_label(criteria.detection_time, criteria.detection_label));
    project.set_result_cell(column, row::sprinkler_result, sprinkler_text(sprinkler));
    project.set_result_cell(column, row::blockage_result,
                            time_with_label(criteria.blockage_time, criteria.blockage_label));
    project.set_result_cell(column, row::aset_result, aset_text(criteria.aset));
    // The closing "(= N s)" is what whole_seconds searches for, without a space before the last
    // bracket.
    project.set_result_cell(column, row::sprinkler_seconds,
                            format_min_sec(sprinkler.t_sprinkler_act) + QStringLiteral("(= ") +
                                format_round_even(sprinkler.t_sprinkler_act) +
                                QStringLiteral(" s)"));
    const CriteriaSeconds seconds = criteria_seconds(criteria);
    project.set_result_cell(column, row::detection_seconds, seconds.detection);
    project.set_result_cell(column, row::blockage_seconds, seconds.blockage);
    project.set_result_cell(column, row::aset_seconds, seconds.aset);
    project.set_result_cell(column, row::flashover_seconds, format_round_even(t_flashover));
}

namespace {

// A value from here on means the event did not happen.
double never_from(int row) {
    switch (row) {
    case row::sprinkler_seconds:
        return 1801; // row 33 shows "-" for an activation after the simulated half hour
    case row::blockage_seconds:
        return engine::kNotOccurred + 30; // the instant plus its margin of 30 s
    case row::flashover_seconds:
        return engine::kNotOccurred;
    default:
        // No whole number reaches infinity, so a number in any other row is accepted as it is.
        return std::numeric_limits<double>::infinity();
    }
}

// Row 45 holds minutes and seconds followed by "(= N s)"; the other rows hold N alone.
QString whole_seconds(const QString& cell) {
    // Anchored at the end of the cell, so the minutes and seconds in front are passed over. A cell
    // without this ending is used whole, trimmed.
    static const QRegularExpression in_brackets(QStringLiteral("\\(= (-?\\d+) s\\)$"));
    const QRegularExpressionMatch match = in_brackets.match(cell);
    return match.hasMatch() ? match.captured(1) : cell.trimmed();
}

} // namespace

// An empty cell or other text that is not a whole number gives nothing. A sprinkler cell ending in
// "(= 305 s)" gives "305", while one ending in "(= 1801 s)" reaches its limit and gives nothing.
std::optional<QString> event_seconds(const Project& project, int column, int row) {
    const QString text = whole_seconds(project.result_cell(column, row));
    bool number = false;
    const int seconds = text.toInt(&number);
    if (!number || seconds >= never_from(row))
        return std::nullopt;
    return text;
}

} // namespace quarvelix
