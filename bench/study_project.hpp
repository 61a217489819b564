/*
 * Fills a project with halls worked out purely from their column number, so that every benchmark
 * run gets the same study. The remainder c % 4 picks vents, roof slope, sprinkler and growth time,
 * while floor area and height vary separately. It writes inputs and no results; calculating is up
 * to the caller.
 */
#pragma once
// A comparison study for the benchmarks: halls that differ in size, exhaust and sprinklers, so
// that runs and curves differ as in a real study.
#include "input/catalogue.hpp"
#include "input/project.hpp"

namespace quarvelix::bench {

inline Project study(int variants) {
    Project project;
    // Variants start at column 1, so the grid needs one column more.
    project.rekengrid.set_col_count(variants + 1);
    for (int c = 1; c <= variants; ++c) {
        StringGrid& g = project.rekengrid;
        // Kind 1 has vents, 2 vents under a sloping roof, 3 sprinklers, 0 neither but a faster
        // fire. Column 6 is kind 2: 1060 m2 and 14 m high.
        const int kind = c % 4;
        g.set_cell(c, row::variant_name, QStringLiteral("Variant %1").arg(c));
        g.set_cell(c, row::hall_area, QString::number(1000 + 10 * c));
        g.set_cell(c, row::hall_perimeter, QStringLiteral("200"));
        g.set_cell(c, row::hall_height, QString::number(8 + c % 7));
        g.set_cell(c, row::detection, QStringLiteral("ja"));
        g.set_cell(c, row::sprinkler, kind == 3 ? QStringLiteral("ja") : QStringLiteral("nee"));
        g.set_cell(c, row::b_factor, QStringLiteral("1296"));
        g.set_cell(c, row::slope_from, kind == 2 ? QStringLiteral("6") : QString());
        if (kind == 1 || kind == 2) {
            g.set_cell(c, row::vent_area, QStringLiteral("12"));
            g.set_cell(c, row::inlet_area, QStringLiteral("18"));
            g.set_cell(c, row::exhaust_points, QStringLiteral("6"));
        }
        g.set_cell(c, row::fire_location, QStringLiteral("Grote ruimte"));
        g.set_cell(c, row::growth_time, kind == 0 ? QStringLiteral("150") : QStringLiteral("300"));
        g.set_cell(c, row::power_density, QStringLiteral("500"));
        if (kind == 3) {
            g.set_cell(c, row::rti, QStringLiteral("50"));
            g.set_cell(c, row::activation_temp, QStringLiteral("68"));
        }
    }
    return project;
}

} // namespace quarvelix::bench
