/*
 * Draws report pages through a QPainter on a QPdfWriter that writes into a memory buffer. Callers
 * work in millimetres from the top-left corner of an A4 landscape page, and each drawing call
 * converts to the writer's units. Font and pen are state that lasts between calls. The caller sets
 * page_counter and page_total, calls begin_page before each page, and takes the bytes with finish,
 * after which nothing more can be drawn.
 */
#include "reports/report_document.hpp"

#include "charts/variant_chart.hpp"
#include "input/project.hpp"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>

namespace quarvelix {

namespace {

constexpr int resolution = 1200; // dots per inch of the PDF writer's coordinates
constexpr double mm_per_inch = 25.4;

// Metric-compatible with Arial, so the layout holds; registered once from the files so
// that the report does not depend on the font configuration of the machine.
QString report_font_family() {
    // The static's initialiser runs once per process, on the first call, however many documents
    // follow.
    static const QString family = [] {
        const QString folder = QStringLiteral("/usr/share/fonts/truetype/liberation/");
        QFontDatabase::addApplicationFont(folder + QStringLiteral("LiberationSans-Regular.ttf"));
        QFontDatabase::addApplicationFont(folder + QStringLiteral("LiberationSans-Bold.ttf"));
        return QStringLiteral("Liberation Sans");
    }();
    return family;
}

// Pads 7 to "07"; longer numbers are not cut.
QString two_digits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

// The values are filled in by position, so their order must match the fields of ReportHeader. A
// project without a file on disk gets an invalid date, which file_date_line turns into an empty
// line.
ReportHeader report_header_of(const ProjectState& state, const QString& version_code) {
    const QFileInfo file(state.project_path);
    const bool saved = !state.project_path.isEmpty() && file.isFile();
    return {state.project_path.isEmpty() ? QString() : file.absoluteFilePath(),
            saved ? file.lastModified() : QDateTime(),
            version_code,
            state.project_name,
            state.description,
            QDateTime::currentDateTime(),
            state.project_modified};
}

QString report_date_text(const QDateTime& date) {
    if (!date.isValid())
        return {};
    return two_digits(date.date().day()) + QLatin1Char('-') + two_digits(date.date().month()) +
           QLatin1Char('-') + QString::number(date.date().year()) + QLatin1Char(' ') +
           two_digits(date.time().hour()) + QLatin1Char(':') + two_digits(date.time().minute());
}

// Unsaved changes go before the date, since the date would describe a file that differs from what
// is printed.
QString file_date_line(const ReportHeader& header) {
    if (header.unsaved_changes)
        return unsaved_changes_text;
    if (!header.file_date.isValid())
        return {};
    return QStringLiteral("Bestandsdatum : ") + report_date_text(header.file_date);
}

QString print_date_line(const ReportHeader& header) {
    if (!header.print_date.isValid())
        return {};
    return QStringLiteral("Afgedrukt : ") + report_date_text(header.print_date);
}

QSize chart_pixels(const QSizeF& mm) {
    return (mm * chart_pixels_per_mm).toSize();
}

ReportDocument::ReportDocument(ReportHeader header) : header_(std::move(header)) {
    buffer_.open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(&buffer_);
    writer_->setResolution(resolution);
    // Has to be set before the painter starts, or it would not hold for the first page. Without
    // margins, coordinates count from the paper's edge.
    writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    writer_->setTitle(QString());
    writer_->setCreator(QStringLiteral("Veltrano bv"));
    // 1200 / 25.4 gives about 47.24 units per millimetre, so the 0.2 mm pen is about 9.4 units
    // wide.
    scale_ = resolution / mm_per_inch;
    painter_ = std::make_unique<QPainter>(writer_.get());
    font_ = QFont(report_font_family());
    font_.setStyleStrategy(QFont::PreferOutline);
    font_.setKerning(false);
    set_text_size(8);
    painter_->setPen(QPen(Qt::black, 0.2 * scale_));
}

ReportDocument::~ReportDocument() {
    // The painter must end while its writer and buffer still exist; after finish it has ended
    // already.
    if (painter_ && painter_->isActive())
        painter_->end();
}

double ReportDocument::device(double mm) const {
    return mm * scale_;
}

void ReportDocument::begin_page() {
    // The writer opens with a page ready, so the first call only marks it as used. Starting at 1,
    // three calls leave page_counter at 3.
    if (!first_page_drawn_) {
        first_page_drawn_ = true;
        return;
    }
    writer_->newPage();
    ++page_counter;
}

// The painter keeps its own copy of the font, so each change to font_ has to be passed on.
void ReportDocument::apply_font() {
    painter_->setFont(font_);
}

void ReportDocument::set_text_size(double points) {
    font_.setPointSizeF(points);
    apply_font();
}

void ReportDocument::set_bold(bool bold) {
    font_.setBold(bold);
    apply_font();
}

void ReportDocument::set_color(const QColor& color) {
    QPen pen = painter_->pen();
    pen.setColor(color);
    painter_->setPen(pen);
}

void ReportDocument::text(double x, double y, const QString& text, Align align) {
    // For right-aligned text x is the right edge, so the size and weight must be set before the
    // call.
    const double left = align == Align::right ? x - text_width(text) : x;
    painter_->drawText(QPointF(device(left), device(y)), text);
}

double ReportDocument::text_width(const QString& text) const {
    // Measured for the writer's resolution, not the screen's, then brought back to millimetres.
    return QFontMetricsF(font_, writer_.get()).horizontalAdvance(text) / scale_;
}

void ReportDocument::line(double x1, double y1, double x2, double y2) {
    // Lines are black whatever set_color chose; the pen is put back so that later text keeps its
    // colour.
    const QPen pen = painter_->pen();
    painter_->setPen(QPen(Qt::black, 0.2 * scale_));
    painter_->drawLine(QPointF(device(x1), device(y1)), QPointF(device(x2), device(y2)));
    painter_->setPen(pen);
}

void ReportDocument::picture(const ChartPicture& chart, const QRectF& area) {
    picture([&chart](QPainter& painter,
                     const QRectF& target) { paint_chart_picture(chart, painter, target); },
            area);
}

void ReportDocument::picture(const std::function<void(QPainter&, const QRectF&)>& paint,
                             const QRectF& area) {
    // What paint changes, such as pen, clip or transformation, ends at restore. It gets its target
    // in writer units, not millimetres, and cannot draw outside it.
    painter_->save();
    const QRectF target(device(area.x()), device(area.y()), device(area.width()),
                        device(area.height()));
    painter_->setClipRect(target);
    paint(*painter_, target);
    painter_->restore();
    // Brings the painter back in step with font_, which text_width measures with.
    apply_font();
}

void ReportDocument::page_header() {
    set_text_size(8);
    text(285, 10, header_.project_path, Align::right);
    set_bold(header_.unsaved_changes);
    text(285, 15, file_date_line(header_), Align::right);
    set_bold(false);
    // Ends at 232, which leaves 53 mm for the file date or the bold warning that ends at 285.
    text(232, 15, print_date_line(header_), Align::right);
    text(10, 10, QStringLiteral("Quarvelix: ") + header_.version_code);
}

void ReportDocument::project_block() {
    set_text_size(8);
    text(10, 14, header_.project_name);
    text(10, 18, header_.description);
}

void ReportDocument::page_number() {
    set_text_size(8);
    // Prints both numbers as they are now, so the total must be known before the first page is
    // drawn.
    text(285, 205,
         QStringLiteral("Pag: ") + QString::number(page_counter) + QLatin1Char('/') +
             QString::number(page_total),
         Align::right);
}

QByteArray ReportDocument::finish() {
    // Ending the painter writes the closing part of the PDF; before that the buffer is incomplete.
    if (painter_->isActive())
        painter_->end();
    buffer_.close();
    return buffer_.data();
}

} // namespace quarvelix
