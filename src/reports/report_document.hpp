#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

namespace quarvelix {

struct ChartPicture;
struct ProjectState;

// What the page header and the project block print.
struct ReportHeader {
    QString project_path; // absolute
    QDateTime file_date;  // the project file's time on disk; invalid when there is no file
    QString version_code;
    QString project_name;
    QString description;
    QDateTime print_date;
    bool unsaved_changes = false; // the grids are not what the file holds
};

// The header for a report made now: the project file's time as it is on disk at this moment
// (a save moves it on), its absolute path, and whether the grids hold unsaved changes.
ReportHeader report_header_of(const ProjectState& state, const QString& version_code);

// "16-12-2026 10:48": day-month-year, hours and minutes; empty for an invalid date.
QString report_date_text(const QDateTime& date);

inline const QString unsaved_changes_text = QStringLiteral("Niet opgeslagen wijzigingen");
// What the header says about the inputs: the unsaved-changes notice, the file date, or
// nothing for a project that was never saved.
QString file_date_line(const ReportHeader& header);
QString print_date_line(const ReportHeader& header);

enum class Align { left, right };

// Charts are laid out at 0.2 mm a pixel, so that their 10 pt texts print at 7.5 pt on every page.
constexpr double chart_pixels_per_mm = 5;
// The pixels a chart is laid out at to fill `mm` on a page.
QSize chart_pixels(const QSizeF& mm);

// One PDF being drawn: A4 landscape pages, positions in millimetres from the top-left
// corner, text sizes in points, Liberation Sans standing in for Arial.
class ReportDocument {
public:
    explicit ReportDocument(ReportHeader header);
    ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    const ReportHeader& header() const { return header_; }

    // The number of the page being drawn and the report's page total.
    int page_counter = 1;
    int page_total = 0;

    bool first_page_drawn() const { return first_page_drawn_; }
    // The first page when nothing has been drawn yet, otherwise a new page at the end; the
    // page counter goes up with every appended page.
    void begin_page();

    void set_text_size(double points);
    void set_bold(bool bold);
    void set_color(const QColor& color);
    // Left-aligned text starts at x, right-aligned text ends there; y is the baseline.
    void text(double x, double y, const QString& text, Align align = Align::left);
    // The width of `text` in the current font, in millimetres.
    double text_width(const QString& text) const;
    void line(double x1, double y1, double x2, double y2);
    // The chart's whole rectangle as vectors, scaled into `area` (millimetres).
    void picture(const ChartPicture& chart, const QRectF& area);
    // Whatever `paint` draws into its target rectangle, as vectors, in `area` (millimetres).
    void picture(const std::function<void(QPainter&, const QRectF&)>& paint, const QRectF& area);

    void page_header();
    void project_block();
    void page_number();

    // Ends the drawing; the pages as the PDF writer made them.
    QByteArray finish();

private:
    double device(double mm) const;
    void apply_font();

    ReportHeader header_;
    QBuffer buffer_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    QFont font_;
    double scale_ = 1.0;
    bool first_page_drawn_ = false;
};

} // namespace quarvelix
