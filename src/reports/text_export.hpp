#pragma once

#include "input/messages.hpp"
#include "input/project.hpp"
#include "model/series_store.hpp"

#include <QString>
#include <QStringList>

namespace quarvelix {

// The "Ascii" export for spreadsheets, one tab-separated line each: the rows of every named
// variant side by side with their labels, then per calculated variant the chart quantities
// per second under a header line. Numbers carry the locale's decimal separator.
QStringList text_export_lines(const Project& project, const SeriesStore& store);

// The proposal of the save dialog: the project path with the extension .txt.
QString text_export_path(const QString& project_path);

// Writes the lines in Windows-1252 with CR LF, next to the target first and then renamed over
// it; on failure the message names the path and no file is left behind.
bool write_text_export(const QString& path, const Project& project, const SeriesStore& store,
                       Messages& messages);

} // namespace quarvelix
