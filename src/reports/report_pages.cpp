/*
 * Lays out the report's overview pages and per-variant pages at fixed millimetre positions. An
 * overview page sets up to nine grid columns beside the row labels, with the data of the room on
 * fire below; a per-variant page puts a summary table under two charts, or under a notice when
 * there are no results. The table is built as positioned cells first and drawn afterwards.
 * Choosing columns and counting overview pages are functions of their own that need no document,
 * so totals can be worked out before drawing; they must keep to the same rules as the drawing
 * loops.
 */
#include "reports/report_pages.hpp"

#include "charts/chart_logic.hpp"
#include "charts/variant_chart.hpp"
#include "input/catalogue.hpp"
#include "input/fire_location.hpp"
#include "input/text.hpp"

#include <QColor>
#include <QSize>
#include <cmath>

namespace quarvelix {

namespace {

// A tenth column would start at 10 * 29 + 10 = 300 mm, past the 297 mm width of an A4 landscape
// page; the ninth starts at 271 mm.
constexpr int variants_per_overview_page = 9;
// The two charts of a per-variant page fill square boxes of 100 mm, laid out square.
constexpr double variant_chart_mm = 100;
const QString dash = QStringLiteral("-");

// Also true for a name that trimming leaves empty, which isEmpty() alone would accept as a name.
bool blank(const QString& text) {
    return trim_white(text).isEmpty();
}

// The labels are the cells of grid column 0. They end at 37 mm, 2 mm before the first variant's
// column at 39 mm.
void draw_label_column(ReportDocument& document, const Project& project) {
    document.set_text_size(6);
    const int rows = project.rekengrid.row_count();
    for (int r = 0; r < rows; ++r)
        document.text(37, overview_row_y(r), project.rekengrid.cell(0, r), Align::right);
    // The room rows continue the same row count after a gap of three rows. If the first grid had
    // 30 rows, its last would print at 122 mm and the first room row, row 33, at 136 mm.
    // draw_overview_column uses the same offset, and the two must stay equal or values and labels
    // drift apart.
    for (int r = 0; r < project.ruimtegrid.row_count(); ++r)
        document.text(37, overview_row_y(rows + r + 3), project.ruimtegrid.cell(0, r),
                      Align::right);
}

void start_overview_page(ReportDocument& document, const Project& project) {
    document.begin_page();
    document.page_header();
    document.project_block();
    draw_label_column(document, project);
    document.page_number();
    // Set once more, so the variant columns print at 6 pt whatever size the page number left
    // behind.
    document.set_text_size(6);
}

// `column` is the grid column and `i` the place on the page, from 1. They differ once an unnamed
// column is skipped: grid columns 1, 2 and 4 print at places 1, 2 and 3.
void draw_overview_column(ReportDocument& document, const Project& project, int column, int i) {
    document.line(0, 20, 300, 20);
    document.line(0, 123, 300, 123);
    document.line(0, 148, 300, 148);
    const double x = overview_column_x(i);
    const StringGrid& grid = project.rekengrid;
    for (int r = 0; r < grid.row_count(); ++r) {
        // The colour stays in force until it is set again, so black has to be chosen as explicitly
        // as blue.
        document.set_color(changed_value(grid, column, r) ? QColor(0, 0, 255) : QColor(Qt::black));
        document.text(x, overview_row_y(r), grid.cell(column, r));
    }
    // Column 0 of the room grid holds labels, so 0 can stand for "no room": the lower block then
    // stays empty for this variant.
    if (const int room = room_column_of(project, column); room > 0)
        for (int r = 0; r < project.ruimtegrid.row_count(); ++r)
            document.text(x, overview_row_y(grid.row_count() + r + 3),
                          project.ruimtegrid.cell(room, r));
}

QString dash_if_blank(const QString& text) {
    return blank(text) ? dash : text;
}

// The boxes span 10 to 110 mm and 150 to 250 mm across and 20 to 120 mm down, which ends them
// above the summary table's first baseline at 125 mm.
void draw_figures(ReportDocument& document, const Project& project, const SeriesStore& series,
                  int entry) {
    struct Figure {
        QuantityId quantity;
        double left;
    };
    for (const Figure figure :
         {Figure{QuantityId::smoke_free_height, 10}, Figure{QuantityId::layer_temperature, 150}})
        document.picture(variant_page_chart(project, series, entry, figure.quantity),
                         QRectF(figure.left, 20, variant_chart_mm, variant_chart_mm));
}

// In place of the figures: no curve may stand beside input it was not calculated from.
void draw_not_calculated(ReportDocument& document) {
    // The 12 pt size is still set on return, so whatever is drawn next has to choose its own; only
    // bold is undone.
    document.set_text_size(12);
    document.set_bold(true);
    document.text(10, 30, not_calculated_text());
    document.set_bold(false);
}

} // namespace

QString not_calculated_text() {
    return QStringLiteral("Niet berekend: de invoer is gewijzigd of bevat fouten");
}

// Row 1 gives 3.5, rounded to 4, so 24 mm; row 3 gives 10.5, rounded to 10, so 30 mm. std::round
// would put row 3 at 31 mm.
double overview_row_y(int row) {
    return 20 + std::nearbyint(3.5 * row); // the default rounding mode: halves to even
}

double overview_column_x(int i) {
    return 29.0 * i + 10;
}

// Starts at 1 because column 0 holds the row labels. A name of spaces only is listed here but not
// by variant_page_columns, so the two lists can differ in length.
std::vector<int> overview_columns(const Project& project) {
    std::vector<int> columns;
    for (int c = 1; c < project.rekengrid.col_count(); ++c)
        if (!project.rekengrid.cell(c, row::variant_name).isEmpty())
            columns.push_back(c);
    return columns;
}

// The order matters as well as the content: draw_variant_pages takes a column's position in this
// list as its chart entry.
std::vector<int> variant_page_columns(const Project& project) {
    std::vector<int> columns;
    for (int c = 1; c < project.rekengrid.col_count(); ++c)
        if (!blank(project.rekengrid.cell(c, row::variant_name)))
            columns.push_back(c);
    return columns;
}

int overview_page_count(const Project& project) {
    const int n = static_cast<int>(overview_columns(project).size());
    // Division rounded up: 9 variants give 17 / 9 = 1 page and 10 give 18 / 9 = 2. No variants
    // still give 1, because draw_overview_pages starts a page before it looks at any column.
    return std::max(1, (n + variants_per_overview_page - 1) / variants_per_overview_page);
}

// Column 1 is never marked, since its left neighbour holds the labels. The cells are compared as
// text, so "3" and "3,0" count as different, and the neighbour is the grid column to the left even
// when that one is not printed.
bool changed_value(const StringGrid& grid, int col, int row) {
    return col >= 2 && is_input_row(row) && grid.cell(col, row) != grid.cell(col - 1, row);
}

void draw_overview_pages(ReportDocument& document, const Project& project) {
    start_overview_page(document, project);
    int i = 0;
    for (const int column : overview_columns(project)) {
        // The tenth variant raises i to 10, which opens a new page and puts that variant in place
        // 1.
        if (++i > variants_per_overview_page) {
            start_overview_page(document, project);
            i = 1;
        }
        draw_overview_column(document, project, column, i);
    }
    // The last cell drawn may have left the colour blue, which would carry over into the pages
    // that follow.
    document.set_color(Qt::black);
}

int room_column_of(const Project& project, int column) {
    const QString location = project.rekengrid.cell(column, row::fire_location);
    return is_hall_location(location) ? 0 : room_column(project.ruimtegrid, location);
}

std::vector<TableCell> summary_table(const Project& project, int column) {
    const auto cell = [&](int r) { return project.result_cell(column, r); };
    const int room = room_column_of(project, column);
    // Without a room the cells show a dash, where the overview page leaves them empty.
    const auto room_cell = [&](int r) {
        return room > 0 ? project.ruimtegrid.cell(room, r) : dash;
    };
    // The b-factor stands in only when the material cell is completely empty.
    const QString wall =
        cell(row::wall_material).isEmpty() ? cell(row::b_factor) : cell(row::wall_material);
    // A growth stop is printed only for a variant without sprinklers: "ja" in any letter case
    // turns it into a dash, as does a blank cell.
    const QString growth_stop =
        !blank(cell(row::growth_stop)) && cell(row::sprinkler).toLower() != QStringLiteral("ja")
            ? cell(row::growth_stop)
            : dash;

    struct Line {
        double y;
        const char* label1;
        QString value1;
        const char* label2;
        QString value2;
        const char* label3;
        QString value3;
    };
    const QString none;
    const std::vector<Line> lines = {
        {125, "Variant: ", cell(row::variant_name), "Gegevens hal", none, "Aangrenzende ruimte",
         none},
        {130, "Resultaat", cell(row::layer_marker), "Oppervlakte hal [m2]", cell(row::hall_area),
         "Naam ", room_cell(room_row::name)},
        {135, "Start ontdekken", cell(row::detection_result), "Omtrek hal [m]",
         cell(row::hall_perimeter), "Type ", room_cell(room_row::type)},
        {140, "Sprinkler activatie", cell(row::sprinkler_result), "Hoogte hal [m]",
         cell(row::hall_height), "Oppervlakte [m2]", room_cell(room_row::floor_area)},
        {145, "Blokkade vluchtweg", cell(row::blockage_result), "Schuin dak vanaf [m]",
         dash_if_blank(cell(row::slope_from)), "Hoogte [m]", room_cell(room_row::height)},
        {150, "Beschikbare vluchttijd", cell(row::aset_result), "Wandmateriaal [b-factor] ", wall,
         "Rookdetectie ", room_cell(room_row::detection)},
        {155, "Niveau vluchtweg [m]", cell(row::escape_level), "Installaties", none,
         "Vultijd aangrenzend berekenen ", room_cell(room_row::fill_time)},
        {160, "", none, "Sprinklerinstallatie ", cell(row::sprinkler), "", none},
        {165, "Brandgegevens", none, "RTI (ms)^1/2", dash_if_blank(cell(row::rti)),
         "Gevelopening(en)", none},
        {170, "Brandniveau [m]", cell(row::fire_floor_level), "Tact [\"C\"]",
         dash_if_blank(cell(row::activation_temp)), "Bovenzijde [m] ",
         room_cell(room_row::opening_top)},
        {175, "Brandtype", cell(row::fire_type), "Rookluiken opp. [m2] ", cell(row::vent_area),
         "Hoogte [m] ", room_cell(room_row::opening_height)},
        {180, "Brand omschr.", cell(row::description), "Toevoer opp. [m2] ", cell(row::inlet_area),
         "Breedte [m] ", room_cell(room_row::opening_width)},
        {185, "Brand tijdconstante Ta [s]", cell(row::growth_time), "Aantal afvoerpunten ",
         cell(row::exhaust_points), "Oppervlakte [m2] ", room_cell(room_row::opening_area)},
        {190, "Brandgroei stopt [s,MW]", growth_stop, "Mech. rookafvoer [m3/s] ",
         cell(row::mech_exhaust), "Diepte balkon [m] ", room_cell(room_row::balcony_depth)},
        {195, "Brand qpaeff [kW/m2]", cell(row::power_density), "Rookdetectie (NEN 2535)",
         cell(row::detection), "Stijghoogte tot balkon [m] ", room_cell(room_row::balcony_rise)},
        {200, "Brandlokatie ", cell(row::fire_location), "Aansturing RWA ",
         cell(row::exhaust_control), "", none},
    };
    // Matched against the whole label, trailing space included. A heading reworded in the lines
    // above must be reworded here too, or it loses its bold type.
    const QStringList headings = {
        QStringLiteral("Variant: "),           QStringLiteral("Gegevens hal"),
        QStringLiteral("Aangrenzende ruimte"), QStringLiteral("Installaties"),
        QStringLiteral("Brandgegevens"),       QStringLiteral("Gevelopening(en)")};

    std::vector<TableCell> table;
    // Empty texts produce no cell, which is how `none` and "" leave a position on a line unused.
    const auto add = [&](double x, double y, const QString& text) {
        if (!text.isEmpty())
            table.push_back({x, y, text, false});
    };
    const auto add_label = [&](double x, double y, const char* label) {
        const QString text = QString::fromUtf8(label);
        if (!text.isEmpty())
            table.push_back({x, y, text, headings.contains(text)});
    };
    for (const Line& line : lines) {
        // The labels at 165 and 170 mm, RTI and Tact, are indented by 3 mm under the sprinkler
        // line. Exact comparison of doubles works here because y comes straight from whole-number
        // literals; moving a line means changing these tests too.
        const bool sub_label = line.y == 165 || line.y == 170;
        add_label(10, line.y, line.label1);
        add(60, line.y, line.value1);
        add_label(sub_label ? 123 : 120, line.y, line.label2);
        add(170, line.y, line.value2);
        add_label(210, line.y, line.label3);
        add(line.y == 130 || line.y == 135 ? 250 : 270, line.y, line.value3);
    }
    return table;
}

QSize variant_chart_pixels() {
    return chart_pixels({variant_chart_mm, variant_chart_mm});
}

ChartPicture variant_page_chart(const Project& project, const SeriesStore& series, int entry,
                                QuantityId quantity) {
    return {plan_variant_chart(project, series, entry, quantity), variant_chart_pixels(),
            project.state.decimal_separator};
}

// Nothing here sets document.page_total, so the caller has to do so beforehand for the status line
// to show the right total.
void draw_variant_pages(ReportDocument& document, const Project& project, const SeriesStore* series,
                        Messages& messages, const StatusLine& status,
                        const SectionSource& sections) {
    bool unfilled_told = false;
    int entry = 0;
    for (const int column : variant_page_columns(project)) {
        document.begin_page();
        document.page_header();
        document.page_number();
        document.set_text_size(8);
        // The table goes first, while 8 pt is in force; draw_not_calculated changes the size.
        for (const TableCell& cell : summary_table(project, column)) {
            document.set_bold(cell.bold);
            document.text(cell.x, cell.y, cell.text);
        }
        document.set_bold(false);
        // Counted for variants without results too, so entries stay in step with
        // variant_page_columns. With columns 1, 3 and 4 named and 3 not calculated, column 4 is
        // still entry 2.
        const int this_entry = entry++;
        // Missing results are tested before missing series, so such a variant gets the notice on
        // its page even when `series` is null, and does not trigger the message.
        if (!project.has_results(column)) {
            draw_not_calculated(document);
        } else if (series != nullptr) {
            draw_figures(document, project, *series, this_entry);
        } else if (!unfilled_told) {
            messages.show_message(
                QStringLiteral("Grafieken nog niet gevuld. Zitter er nog fouten in het model ?"));
            unfilled_told = true;
        }
        if (has_section_page(project, sections, column))
            draw_section_page(document, project, sections, column);
        // An empty std::function throws when called, so a caller that wants no progress may pass
        // one.
        if (status)
            status(QStringLiteral("Printen pdf bestand pagina: ") + QString::number(column) +
                   QLatin1Char('/') + QString::number(document.page_total));
    }
}

} // namespace quarvelix
