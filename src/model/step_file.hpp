#pragma once

#include "engine/engine.hpp"

#include <QString>
#include <QStringList>
#include <vector>

namespace quarvelix {

// The per-second result file of a variant: folder of the last project + project name +
// "_" + variant name + ".txt". Separators and control characters of the variant name become
// '_', so the file always lands in that folder.
QString step_file_path(const QString& last_project_folder, const QString& project_path,
                       const std::string& variant_name);

QString step_file_header();
// Every value in the "0.000" pattern followed by a tab; empty when a value is not a finite
// number (such a line is left out).
QString step_file_line(const engine::StepLine& line, QChar separator);
QStringList step_file_lines(const std::vector<engine::StepLine>& lines, QChar separator);

} // namespace quarvelix
