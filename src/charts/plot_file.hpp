#pragma once

#include <QString>

class QCustomPlot;
class QWidget;

namespace quarvelix {

// Writes `plot` as a vector PDF when the path ends in ".pdf", otherwise as PNG. The target is
// replaced only by a whole file; false when nothing was written.
bool save_plot_file(QCustomPlot& plot, const QString& path);

// Asks where a picture goes (PNG or PDF), starting in `folder`; a name without an extension
// gets the one of the chosen filter. Empty when the user cancels.
QString ask_picture_path(QWidget* parent, const QString& title, const QString& folder);

} // namespace quarvelix
