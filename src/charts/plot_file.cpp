/*
 * Writes a chart to a picture file and asks the user where that picture should go. The path's
 * suffix links the two: the dialog sees to it that a name has one, and the save picks PDF or PNG
 * by it.
 */
#include "charts/plot_file.hpp"

#include "input/text_file.hpp"

#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <qcustomplot.h>

namespace quarvelix {

namespace {
constexpr qint64 max_picture_bytes = 256LL * 1024 * 1024;
}

bool save_plot_file(QCustomPlot& plot, const QString& path) {
    // The component writes to a scratch file; the target is replaced only by a whole file.
    QTemporaryDir scratch;
    const bool pdf =
        QFileInfo(path).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0;
    const QString written =
        scratch.filePath(pdf ? QStringLiteral("grafiek.pdf") : QStringLiteral("grafiek.png"));
    // Without a valid scratch folder nothing is drawn, `bytes` stays empty and the target is left
    // as it was.
    const bool drawn = scratch.isValid() && (pdf ? plot.savePdf(written) : plot.savePng(written));
    const std::optional<QByteArray> bytes =
        drawn ? read_file_bytes(written, max_picture_bytes) : std::optional<QByteArray>();
    return bytes && write_file_safely(path, *bytes);
}

QString ask_picture_path(QWidget* parent, const QString& title, const QString& folder) {
    QString filter;
    QString path = QFileDialog::getSaveFileName(
        parent, title, folder, QStringLiteral("PNG-afbeelding (*.png);;PDF-bestand (*.pdf)"),
        &filter);
    // "hal" with the PDF filter becomes "hal.pdf", but a typed "hal.png" stays PNG whichever
    // filter is chosen.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += filter.contains(QStringLiteral("pdf")) ? QStringLiteral(".pdf")
                                                       : QStringLiteral(".png");
    return path;
}

} // namespace quarvelix
