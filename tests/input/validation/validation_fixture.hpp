#pragma once

#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "input/project.hpp"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include <utility>
#include <vector>

namespace quarvelix::testing {

// Row and text of cells to fill; a vector so that tables of cases can keep it.
using Cells = std::vector<std::pair<int, const char*>>;

inline void fill_column(StringGrid& grid, int column, const Cells& cells) {
    for (const auto& [row, text] : cells)
        grid.set_cell(column, row, QString::fromUtf8(text));
}

// A variant that passes every check: a 1000 m2 hall, 10 m high, fire on the floor.
inline void fill_valid_variant(StringGrid& grid, int column, const char* name) {
    fill_column(grid, column,
                {{row::variant_name, name},
                 {row::hall_area, "1000"},
                 {row::hall_perimeter, "130"},
                 {row::hall_height, "10"},
                 {row::detection, "ja"},
                 {row::sprinkler, "nee"},
                 {row::b_factor, "1000"},
                 {row::exhaust_control, "o.b.v. detectie"},
                 {row::fire_floor_level, "0"},
                 {row::fire_location, "Grote ruimte"},
                 {row::growth_time, "300"},
                 {row::power_density, "500"},
                 {row::escape_level, "0"}});
}

// A glazed room 4 m high with a 2 m by 5 m opening, no balcony.
inline void fill_valid_room(StringGrid& grid, int column, const char* name) {
    fill_column(grid, column,
                {{room_row::name, name},
                 {room_row::type, "Ruimte beglaasd"},
                 {room_row::floor_area, "100"},
                 {room_row::height, "4"},
                 {room_row::detection, "nee"},
                 {room_row::fill_time, "nee"},
                 {room_row::opening_top, "3"},
                 {room_row::opening_height, "2"},
                 {room_row::opening_width, "5"},
                 {room_row::opening_area, "8"},
                 {room_row::balcony_depth, "0"},
                 {room_row::balcony_rise, "0"}});
}

// A mezzanine 4 m above the hall floor: its opening is its full height.
inline void fill_valid_mezzanine(StringGrid& grid, int column, const char* name) {
    fill_column(grid, column,
                {{room_row::name, name},
                 {room_row::type, "Tussenvloer"},
                 {room_row::floor_area, "200"},
                 {room_row::height, "4"},
                 {room_row::detection, "nee"},
                 {room_row::fill_time, "nee"},
                 {room_row::opening_top, "4"},
                 {room_row::opening_height, "4"},
                 {room_row::opening_width, "20"},
                 {room_row::opening_area, "50"},
                 {room_row::balcony_depth, "0"},
                 {room_row::balcony_rise, "0"}});
}

// An error line with its grid as the command line codes it, so that tables of cases stay short.
struct CheckedLine {
    int column;
    int row;
    QString message;
    QString table;
    friend bool operator==(const CheckedLine&, const CheckedLine&) = default;
};

inline void PrintTo(const CheckedLine& line, std::ostream* out) {
    *out << "(" << line.column << ", " << line.row << ", \"" << line.message.toStdString() << "\", "
         << line.table.toStdString() << ")";
}

inline std::vector<CheckedLine> lines_of(const ErrorList& errors) {
    std::vector<CheckedLine> lines;
    for (const ErrorLine& line : errors.lines)
        lines.push_back({line.column, line.row, line.message, grid_code(line.grid)});
    return lines;
}

inline QStringList messages_of(const ErrorList& errors) {
    QStringList messages;
    for (const CheckedLine& line : lines_of(errors))
        messages.append(line.message);
    return messages;
}

} // namespace quarvelix::testing
