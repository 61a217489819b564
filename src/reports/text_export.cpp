/*
 * Turns a project and its calculated series into tab-separated text. One generator,
 * for_each_text_export_part, hands out the blocks in order: first the grid rows of the named
 * variants side by side, then a time series per calculated variant. text_export_lines collects the
 * blocks in memory, while write_text_export encodes and writes them one by one, so both give the
 * same content.
 */
#include "reports/text_export.hpp"

#include "charts/chart_logic.hpp"
#include "files/file_problem.hpp"
#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "input/text.hpp"
#include "input/text_file.hpp"
#include "model/result_rows.hpp"
#include "reports/figure_files.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace quarvelix {

namespace {

// A tab or line break inside a cell would shift the columns or split the row. Each such character
// becomes one space, so CR LF leaves two.
QString field(QString text) {
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// The chart's quantities, converted as the chart draws them, after the two time columns.
struct Column {
    QString heading;
    int slot = 0;
    Conversion conversion = Conversion::none;
};
// Built on the first call and shared by the heading and the value lines, which keeps the two in
// the same order.
const std::vector<Column>& columns() {
    static const std::vector<Column> table = [] {
        std::vector<Column> made{{QStringLiteral("Tijd [s]"), 1, Conversion::none},
                                 {QStringLiteral("Tijd [min]"), 2, Conversion::none}};
        for (const Quantity& quantity : quantity_table())
            if (quantity.id != QuantityId::zeros)
                made.push_back(
                    {quantity.caption + QStringLiteral(" [") + quantity.unit + QLatin1Char(']'),
                     quantity.slot, quantity.conversion});
        return made;
    }();
    return table;
}

QStringList series_lines(const Project& project, const SeriesStore& store, int column) {
    const QChar separator = project.state.decimal_separator;
    QStringList lines;
    // The empty line sets the block apart from the one before it.
    lines.append(QString());
    lines.append(QStringLiteral("Variant\t") +
                 field(project.rekengrid.cell(column, row::variant_name)));
    QStringList heading;
    for (const Column& column : columns())
        heading.append(column.heading);
    lines.append(heading.join(QLatin1Char('\t')));
    const SharedSamples series = store.series(project, column);
    const Samples& samples = *series;
    // The smaller of the two counts, so the loop cannot run past the samples actually held.
    const int count =
        std::min(store.samples_per_variant(project, column), static_cast<int>(samples.size()));
    for (int i = 0; i < count; ++i) {
        const engine::Sample& sample = samples[static_cast<std::size_t>(i)];
        QString line;
        // Inside this loop `column` is the table entry and hides the grid column of the same name.
        for (const Column& column : columns()) {
            // Emptiness marks the first value, so this relies on the time in seconds never
            // formatting to an empty text.
            if (!line.isEmpty())
                line += QLatin1Char('\t');
            line += format_general(slot_value(column.slot, column.conversion, sample), separator);
        }
        lines.append(line);
    }
    return lines;
}

QStringList row_lines(const Project& project, const std::vector<int>& columns) {
    const StringGrid& grid = project.rekengrid;
    QStringList lines;
    const auto add_row = [&](const QString& label, int r) {
        QString line = field(label);
        for (const int c : columns)
            line += QLatin1Char('\t') + field(project.result_cell(c, r));
        lines.append(line);
    };
    for (int r = 0; r < grid.row_count(); ++r)
        add_row(trim_white(grid.cell(0, r)), r);
    // The hidden rows in whole seconds, which a spreadsheet wants as numbers only.
    for (const int hidden : hidden_result_rows) {
        // An event without a time gives an empty field but keeps its tab, so later variants stay
        // in their own columns: with no time for the first of two variants, the line reads
        // caption, tab, tab, value.
        QString line = hidden_result_caption(hidden);
        for (const int c : columns)
            line += QLatin1Char('\t') + event_seconds(project, c, hidden).value_or(QString());
        lines.append(line);
    }
    return lines;
}

// The rows first, then the series of one variant at a time: a project of many variants is
// never held whole as text.
void for_each_text_export_part(const Project& project, const SeriesStore& store,
                               const std::function<void(const QStringList&)>& part) {
    const std::vector<int> columns = named_columns(project);
    part(row_lines(project, columns));
    // variant_calculated is indexed by grid column, not by position in `columns`. A variant that
    // fails either test still has its column in the rows above and only lacks a series.
    for (const int c : columns)
        if (project.variant_calculated[static_cast<std::size_t>(c)] != 0 &&
            store.samples_per_variant(project, c) > 0)
            part(series_lines(project, store, c));
}

} // namespace

// Holds the complete export in memory, unlike write_text_export.
QStringList text_export_lines(const Project& project, const SeriesStore& store) {
    QStringList lines;
    for_each_text_export_part(project, store, [&](const QStringList& part) { lines += part; });
    return lines;
}

QString text_export_path(const QString& project_path) {
    return without_extension(project_path) + QStringLiteral(".txt");
}

bool write_text_export(const QString& path, const Project& project, const SeriesStore& store,
                       Messages& messages) {
    SafeFileWriter file(path);
    for_each_text_export_part(project, store,
                              [&](const QStringList& part) { file.write(encode_lines(part)); });
    bool no_space = false;
    // Success is judged here alone; the separate writes are not checked. commit also reports
    // through no_space whether the disk was full, which selects the wording of the message.
    if (file.commit(&no_space))
        return true;
    messages.show_message(save_failed_text(path, no_space));
    return false;
}

} // namespace quarvelix
