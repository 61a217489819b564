#pragma once

#include "charts/section_logic.hpp"

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>

class QPainter;

namespace quarvelix {

// Paints the section of `scene` at `sample` into `target` (painter units). The same drawing
// lands on the screen, in an exported picture and, as vectors, in the report. A picture that
// leaves the program names its variant in the label; the page and the report name it beside.
enum class SectionLabel { time_only, with_variant };
void paint_section(QPainter& painter, const QRectF& target, const SectionScene& scene, int sample,
                   QChar separator, SectionLabel label = SectionLabel::time_only);
// What is shown in place of a section that cannot be drawn.
void paint_no_section(QPainter& painter, const QRectF& target, const QString& reason);

enum class PictureFormat { png, svg, pdf };
// By the file's extension; anything but .svg and .pdf is a PNG.
PictureFormat picture_format_of(const QString& path);
// The whole file, drawn at `size` pixels; empty when drawing failed.
QByteArray section_picture(const SectionScene& scene, int sample, QChar separator,
                           PictureFormat format, QSize size);

} // namespace quarvelix
