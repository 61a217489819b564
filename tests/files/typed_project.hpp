#pragma once

#include "input/catalogue.hpp"
#include "input/project.hpp"

namespace quarvelix {

// A project with the texts a round trip could spoil: both separators in decimal rows,
// characters the project file's code page lacks, blanks at the ends, results.
inline Project typed_project(const QString& path) {
    Project project;
    project.rekengrid.set_col_count(6);
    project.rekengrid.set_cell(1, row::variant_name, QStringLiteral("Hal Ω 1 "));
    project.rekengrid.set_cell(1, 3, QStringLiteral("2.5"));
    project.rekengrid.set_cell(1, 4, QStringLiteral("180,25"));
    project.rekengrid.set_cell(1, 12, QStringLiteral(" 24 m² ≥ 5"));
    project.rekengrid.set_cell(1, 31, QStringLiteral("12:34"));
    project.rekengrid.set_cell(3, row::variant_name, QStringLiteral("B"));
    project.rekengrid.set_cell(3, 22, QStringLiteral("1e3"));
    project.ruimtegrid.set_cell(2, 3, QStringLiteral("0.5"));
    project.ruimtegrid.set_cell(2, 1, QStringLiteral("Kantoor → gang"));
    project.state.project_name = QStringLiteral("Hal € 3");
    project.state.description = QStringLiteral("zonder opslaan\tgetypt");
    project.state.project_path = path;
    project.state.project_modified = true;
    return project;
}

} // namespace quarvelix
