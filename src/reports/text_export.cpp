#include "reports/text_export.hpp"

#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "input/text.hpp"
#include "input/text_file.hpp"
#include "reports/figure_files.hpp"

#include <algorithm>
#include <array>

namespace quarvelix {

namespace {

QString field(QString text) {
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

std::vector<int> named_columns(const Project& project) {
    std::vector<int> columns;
    for (int c = 1; c < project.rekengrid.col_count(); ++c)
        if (!trim_spaces(project.rekengrid.cell(c, row::variant_name)).isEmpty())
            columns.push_back(c);
    return columns;
}

// The hidden result rows hold the same results in whole seconds; a spreadsheet wants those.
struct HiddenRow {
    int row;
    const char* label;
};
constexpr std::array<HiddenRow, 5> hidden_rows{{
    {row::sprinkler_seconds, "Sprinkler activatie [s]"},
    {row::detection_seconds, "Start ontdekken [s]"},
    {row::blockage_seconds, "Blokkade vluchtweg [s]"},
    {row::aset_seconds, "Beschikbare vluchttijd [s]"},
    {row::flashover_seconds, "Vlamoverslag aangrenzend [s]"},
}};

// The chart's quantities: slot and how the chart draws it.
struct Quantity {
    const char* heading;
    int slot;
    double offset;
    double limit;
};
constexpr double no_limit = 1e300;
constexpr std::array<Quantity, 12> quantities{{
    {"Tijd [s]", 1, 0, no_limit},
    {"Tijd [min]", 2, 0, no_limit},
    {"Rookvrije laag [m]", 4, 0, no_limit},
    {"Rooklaag temperatuur [\xc2\xb0"
     "C]",
     5, 0, no_limit},
    {"Brandvermogen [MW]", 3, 0, no_limit},
    {"Rookmassa debiet [kg/s]", 6, 0, no_limit},
    {"Rd [m-1]", 10, 0, no_limit},
    {"Rd*Drooklaag [-]", 11, 0, no_limit},
    {"Veilige afstand [m]", 12, 0, no_limit},
    {"Zichtlengte (homogeen) [m]", 8, 0, 200},
    {"Rooktemp (homogeen) [\xc2\xb0"
     "C]",
     7, -273, no_limit},
    {"Pluim temperatuur [\xc2\xb0"
     "C]",
     13, 0, no_limit},
}};

void append_series(QStringList& lines, const Project& project, const SeriesStore& store,
                   int column) {
    const QChar separator = decimal_separator();
    lines.append(QString());
    lines.append(QStringLiteral("Variant\t") +
                 field(project.rekengrid.cell(column, row::variant_name)));
    QStringList heading;
    for (const Quantity& quantity : quantities)
        heading.append(QString::fromUtf8(quantity.heading));
    lines.append(heading.join(QLatin1Char('\t')));
    const std::vector<engine::Sample>& samples = store.series(column);
    const int count = std::min(store.samples_per_variant(column), static_cast<int>(samples.size()));
    for (int i = 0; i < count; ++i) {
        const engine::Sample& sample = samples[static_cast<std::size_t>(i)];
        QString line;
        for (const Quantity& quantity : quantities) {
            if (!line.isEmpty())
                line += QLatin1Char('\t');
            const double value =
                std::min(sample[static_cast<std::size_t>(quantity.slot)], quantity.limit) +
                quantity.offset;
            line += format_general(value, separator);
        }
        lines.append(line);
    }
}

} // namespace

QStringList text_export_lines(const Project& project, const SeriesStore& store) {
    const std::vector<int> columns = named_columns(project);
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
    for (const HiddenRow& hidden : hidden_rows)
        add_row(QString::fromUtf8(hidden.label), hidden.row);
    for (const int c : columns)
        if (project.variant_calculated[static_cast<std::size_t>(c)] != 0 &&
            store.samples_per_variant(c) > 0)
            append_series(lines, project, store, c);
    return lines;
}

QString text_export_path(const QString& project_path) {
    return without_extension(project_path) + QStringLiteral(".txt");
}

bool write_text_export(const QString& path, const Project& project, const SeriesStore& store,
                       Messages& messages) {
    if (write_text_lines(path, text_export_lines(project, store)).ok)
        return true;
    messages.show_message(QStringLiteral("Het opslaan van bestand: ") + path +
                          QStringLiteral(" is mislukt"));
    return false;
}

} // namespace quarvelix
