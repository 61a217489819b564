#pragma once

#include "input/messages.hpp"
#include "input/project.hpp"
#include "reports/report_document.hpp"
#include "reports/report_pages.hpp"

#include "charts/escape_timeline.hpp"
#include "charts/variant_chart.hpp"

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace quarvelix {

// The path without the extension of its file name; a dot in a folder name is no extension.
QString without_extension(const QString& path);

// Figure files lie next to the project: the project path without its extension, "_", a
// number of four digits and ".pdf". Only the project path names them, never file contents.
QString figure_base(const QString& project_path);
QString figure_folder(const QString& project_path);

// The number of a file of the folder that matches base + "_*.pdf"; an empty number part
// counts as 0. nullopt when the name does not match or the number part is not a whole number
// (a file renamed by hand does not disturb the numbering).
std::optional<int> figure_number(const QString& file_name, const QString& project_path);
// True when the name matches base + "_*.pdf", whatever its number part.
bool is_figure_file(const QString& file_name, const QString& project_path);
// The matching files of the project folder, by name.
QStringList figure_files(const QString& project_path);
// One more than the largest number among the matching files; number 1 when there is none.
QString next_figure_path(const QString& project_path);

// The chart's size brought to 3 : 2 by shrinking one side.
QSize three_by_two(QSize size);

// Writes the chart, laid out at its size brought to 3 : 2, into the next figure file; the
// status line follows the steps. Returns the path, or the empty text when the file could not be
// written (the message says so and no file is left behind).
QString write_figure_file(const ChartPicture& chart, const ReportHeader& header, Messages& messages,
                          const StatusLine& status, bool open_after);

// The escape timeline in the next figure file, as write_figure_file writes a chart.
QString write_timeline_figure_file(const TimelinePicture& timeline, const ReportHeader& header,
                                   Messages& messages, const StatusLine& status, bool open_after);

// What the figure command needs of the chart page and the main window.
struct FigureCommand {
    Project& project;
    std::function<ChartPicture()> chart_as_shown; // after the calculation and the redraw
    Messages& messages;
    QString version_code;
    QString title;                                 // the text of the title box
    std::function<void(const QString&)> add_title; // to the title box's list
    // Calculates; `then` follows once the results are in and the chart shows them.
    std::function<void(std::function<void()> then)> calculate;
    StatusLine status;
    bool open_after = true; // "pdf openen"
};

// "Grafiek naar pdf": calculates, then writes the figure file. `done` gets the path written, or
// the empty text.
void export_chart_figure(const FigureCommand& command,
                         const std::function<void(const QString& path)>& done = {});

} // namespace quarvelix
