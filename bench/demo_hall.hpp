#pragma once
// Copies of one vented exhibition hall, for the benchmarks of big projects: every variant costs
// the engine the same, so what a path adds around the engine shows.
#include "files/project_file.hpp"
#include "input/catalogue.hpp"
#include "input/project.hpp"

#include <QFile>
#include <QString>

#include <utility>

namespace quarvelix::bench {

inline void set_demo_hall(StringGrid& grid, int column, const QString& name) {
    const std::pair<int, const char*> cells[] = {
        {row::hall_area, "4800"},
        {row::hall_perimeter, "280"},
        {row::hall_height, "12"},
        {row::detection, "ja"},
        {row::sprinkler, "nee"},
        {row::wall_material, "Beton"},
        {row::b_factor, "1296"},
        {row::vent_area, "24"},
        {row::inlet_area, "30"},
        {row::exhaust_points, "12"},
        {row::exhaust_control, "o.b.v. detectie"},
        {row::fire_floor_level, "0"},
        {row::fire_location, "Grote ruimte"},
        {row::growth_time, "150"},
        {row::power_density, "250"},
        {row::escape_level, "0"},
    };
    grid.set_cell(column, row::variant_name, name);
    for (const auto& [r, text] : cells)
        grid.set_cell(column, r, QString::fromLatin1(text));
}

// `variants` copies of the hall; with `vary_power`, a power density of 250 to 499 kW/m2.
inline Project demo_hall_copies(int variants, bool vary_power) {
    Project project;
    project.rekengrid.set_col_count(variants + 1);
    for (int c = 1; c <= variants; ++c) {
        set_demo_hall(project.rekengrid, c, QStringLiteral("RWA 24 m2 %1").arg(c));
        if (vary_power)
            project.rekengrid.set_cell(c, row::power_density, QString::number(250 + (c - 1) % 250));
    }
    return project;
}

inline void save_demo_hall_copies(const QString& path, int variants, bool vary_power) {
    Project project = demo_hall_copies(variants, vary_power);
    save_project_file(project, path);
}

inline void write_text(const QString& path, const char* text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

} // namespace quarvelix::bench
