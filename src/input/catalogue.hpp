#pragma once

#include "input/string_grid.hpp"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace quarvelix {

// The two grids the user edits; the materials grid is fixed.
enum class GridKind { rekengrid = 0, ruimtegrid = 1 };

// Rows of rekengrid.
namespace row {
constexpr int variant_name = 1;
constexpr int hall_area = 3;
constexpr int hall_perimeter = 4;
constexpr int hall_height = 5;
constexpr int detection = 6;
constexpr int sprinkler = 7;
constexpr int wall_material = 8;
constexpr int b_factor = 9;
constexpr int slope_from = 10;
constexpr int exhaust_heading = 11;
constexpr int vent_area = 12;
constexpr int inlet_area = 13;
constexpr int exhaust_points = 14;
constexpr int mech_exhaust = 15;
constexpr int exhaust_control = 16;
constexpr int fire_floor_level = 18;
constexpr int fire_location = 19;
constexpr int fire_type = 20;
constexpr int description = 21;
constexpr int growth_time = 22;
constexpr int power_density = 23;
constexpr int growth_stop = 24;
constexpr int escape_level = 26;
constexpr int rti = 28;
constexpr int activation_temp = 29;
constexpr int layer_marker = 31;
constexpr int detection_result = 32;
constexpr int sprinkler_result = 33;
constexpr int blockage_result = 34;
constexpr int aset_result = 35;
// Hidden result rows, kept beside the grid.
constexpr int sprinkler_seconds = 45;
constexpr int detection_seconds = 50;
constexpr int blockage_seconds = 51;
constexpr int aset_seconds = 52;
constexpr int flashover_seconds = 53;
// What the user fills in lies between these; results follow.
constexpr int first_input = 2;
constexpr int last_input = 30;
constexpr int first_result = layer_marker;
} // namespace row

// The result rows the grid shows.
constexpr std::array<int, 5> shown_result_rows{row::layer_marker, row::detection_result,
                                               row::sprinkler_result, row::blockage_result,
                                               row::aset_result};
// The result rows kept beside the grid, in whole seconds.
constexpr std::array<int, 5> hidden_result_rows{row::sprinkler_seconds, row::detection_seconds,
                                                row::blockage_seconds, row::aset_seconds,
                                                row::flashover_seconds};
// "Start ontdekken [s]": how exports head a row of hidden_result_rows.
QString hidden_result_caption(int row);

// Rows of ruimtegrid.
namespace room_row {
constexpr int name = 1;
constexpr int type = 2;
constexpr int floor_area = 3;
constexpr int height = 4;
constexpr int detection = 5;
constexpr int fill_time = 6;
constexpr int opening_heading = 7;
constexpr int opening_top = 8;
constexpr int opening_height = 9;
constexpr int opening_width = 10;
constexpr int opening_area = 11;
constexpr int balcony_depth = 12;
constexpr int balcony_rise = 13;
} // namespace room_row

constexpr int rekengrid_rows = 36;
constexpr int ruimtegrid_rows = 14;
constexpr int max_grid_columns = 10000;

// Grids in their start-up shape with the labels of column 0 (and cell (0,0) of ruimtegrid).
StringGrid make_rekengrid();
StringGrid make_ruimtegrid();
// Filled from the built-in materials table, numbers in the current decimal form.
StringGrid make_materiaalgrid(QChar separator);

// Writes the labels of column 0 (used at start-up and after a grid was replaced).
void write_rekengrid_labels(StringGrid& grid);
void write_ruimtegrid_labels(StringGrid& grid);

// How the input check reads the cells of a row; `none` for a row it leaves alone.
enum class FieldKind { none, number, whole_number, ja_nee };
struct FieldCheck {
    FieldKind kind = FieldKind::none;
    double minimum = 0;
    double maximum = 0;

    // Both limits inclusive.
    bool limits_a_number() const {
        return kind == FieldKind::number || kind == FieldKind::whole_number;
    }
};

// The facts of a row of either grid, all from one table.
bool row_read_only(GridKind grid, int row);
bool row_shaded(GridKind grid, int row);
// The project file writes the row's number with the file's decimal separator.
bool row_decimal_in_file(GridKind grid, int row);
FieldCheck row_field_check(GridKind grid, int row);
QString row_message_name(GridKind grid, int row);
// A row of rekengrid between the name and the results.
bool is_input_row(int row);
// A number of rekengrid that a study may vary, and the list of them in row order.
bool row_may_vary(int row);
const std::vector<int>& study_rows();
bool row_takes_whole_numbers(int row);

// The message name of a row for validation messages; empty for rows without one.
QString variant_message_name(int row);
QString room_message_name(int row);
// "Oppervlakte rookluiken [m2]": a variant row named for charts and report pages, its message
// name with the unit of its label, or its label where it has no message name.
QString variant_row_caption(int row);

// The built-in materials table, one line per row, fields separated by ';'.
QStringList material_table_lines();

// The explanatory notes below the room grid, one label each, in page order.
QStringList room_page_notes();

} // namespace quarvelix
