/*
 * Names, numbers and writes PDF files that each hold one picture. The names already in the
 * project's folder decide the next number; write_picture_file then draws a one-page report
 * document and saves it, with charts and timelines differing only in the paint function they pass.
 * export_chart_figure puts input checks and an optional calculation before this, and reports the
 * outcome through `done`: the path, or an empty text when nothing was written.
 */
#include "reports/figure_files.hpp"

#include "files/file_problem.hpp"
#include "input/numbers.hpp"
#include "input/paths.hpp"
#include "input/text.hpp"
#include "input/text_file.hpp"
#include "reports/pdf_file.hpp"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace quarvelix {

namespace {

const QString pdf_suffix = QStringLiteral(".pdf");

// The file-name part of the base: what a matching name starts with, before its "_".
QString base_name(const QString& project_path) {
    return file_name_of(figure_base(project_path));
}

// The number part of a matching name; nullopt when the name does not match.
std::optional<QString> number_part(const QString& file_name, const QString& project_path) {
    // For a project plan.dat the prefix is "plan_": plan_0012.PDF gives "0012", plan2_0001.pdf
    // gives nullopt. Upper and lower case count in the prefix but not in the extension.
    const QString prefix = base_name(project_path) + QLatin1Char('_');
    if (!file_name.startsWith(prefix) || !file_name.endsWith(pdf_suffix, Qt::CaseInsensitive) ||
        file_name.size() < prefix.size() + pdf_suffix.size())
        return std::nullopt;
    return before_last_dot(file_name.mid(prefix.size()));
}

// The status line is optional; without one the text is dropped.
void show(const StatusLine& status, const QString& text) {
    if (status)
        status(text);
}

// The picture on a page of its own in the next figure file.
QString write_picture_file(const std::function<void(QPainter&, const QRectF&)>& paint,
                           const ReportHeader& header, Messages& messages, const StatusLine& status,
                           bool open_after) {
    show(status, QStringLiteral("bestandsnaam maken..."));
    const QString path = next_figure_path(header.project_path);
    show(status, QStringLiteral("printbestand = ") + path);
    // Four digits wrap after 9999: an older figure is never overwritten.
    if (file_exists(path)) {
        messages.show_message(QStringLiteral("Grafiekbestand ") + path +
                              QStringLiteral(" bestaat al; de grafiek is niet opgeslagen"));
        return {};
    }

    ReportDocument document(header);
    document.begin_page();
    document.page_header();
    document.page_counter = 1;
    show(status, QStringLiteral("printbestand = ") + path + QStringLiteral(" printen..."));
    // The area is 275 by 183, a ratio of about 1.5, which is the shape three_by_two gives the
    // pixels of both kinds of picture.
    document.picture(paint, QRectF(10, 17, 275, 183));

    bool saved = false;
    bool no_space = false;
    try {
        // finish_pdf runs before anything is written, so a PdfError leaves no_space false and ends
        // in the same failure branch as an unsuccessful write.
        saved = write_file_safely(path, finish_pdf({document.finish(), true, {}, {}}), &no_space);
    } catch (const PdfError&) {
        saved = false;
    }
    if (!saved) {
        messages.show_message(save_failed_text(path, no_space));
        return {};
    }
    show(status, path + QStringLiteral(" opgeslagen..."));
    if (open_after) {
        show(status, path + QStringLiteral(" openen..."));
        open_document(path);
    }
    return path;
}

} // namespace

// Only the file name is searched for a dot, so a dot in a folder does no harm: "v1.2/plan" stays
// as it is, and "v1.2/plan.b.dat" becomes "v1.2/plan.b".
QString without_extension(const QString& path) {
    const QString name = file_name_of(path);
    if (!name.contains(QLatin1Char('.')))
        return path;
    return path.left(path.size() - name.size()) + before_last_dot(name);
}

QString figure_base(const QString& project_path) {
    return without_extension(project_path);
}

QString figure_folder(const QString& project_path) {
    const QString folder = folder_of(figure_base(project_path));
    // A bare file name has no folder, so the current directory is searched. next_figure_path keeps
    // the bare name, which resolves to that same directory.
    return folder.isEmpty() ? QDir::currentPath() + QLatin1Char('/') : folder;
}

std::optional<int> figure_number(const QString& file_name, const QString& project_path) {
    const std::optional<QString> part = number_part(file_name, project_path);
    if (!part)
        return std::nullopt;
    // Nothing between "_" and the extension counts as number 0, so plan_.pdf does not raise the
    // next number above 1.
    if (trim_white(*part).isEmpty())
        return 0;
    std::int32_t number = 0;
    if (!try_strict_to_int(*part, number))
        return std::nullopt;
    return number;
}

// Wider than figure_number: plan_old.pdf is a figure file too, although it has no number.
bool is_figure_file(const QString& file_name, const QString& project_path) {
    return number_part(file_name, project_path).has_value();
}

QStringList figure_files(const QString& project_path) {
    const QDir folder(figure_folder(project_path));
    QStringList files;
    // Hidden and system files are listed as well; if they were skipped, their numbers could be
    // given out again.
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names)
        if (is_figure_file(name, project_path))
            files.append(name);
    return files;
}

QString next_figure_path(const QString& project_path) {
    // Starting from 0 makes the first file _0001. The highest number counts and gaps stay open:
    // after 0001 and 0007 comes 0008. Names without a number count as 0. The sum below is made in
    // long long, so the largest int does not overflow.
    int largest = 0;
    for (const QString& name : figure_files(project_path))
        largest = std::max(largest, figure_number(name, project_path).value_or(0));
    return figure_base(project_path) + QLatin1Char('_') + zero_padded(largest + 1LL, 4) +
           pdf_suffix;
}

// Shortens the side that is too long: 1200 x 600 becomes 900 x 600, and 900 x 700 becomes 900 x
// 600. The test on the height prevents a division by zero; such a size gets its height from the
// width.
QSize three_by_two(QSize size) {
    const double width = size.width();
    const double height = size.height();
    if (height > 0 && width / height > 1.5)
        return {static_cast<int>(std::nearbyint(1.5 * height)), size.height()};
    return {size.width(), static_cast<int>(std::nearbyint(width / 1.5))};
}

QString write_figure_file(const ChartPicture& chart, const ReportHeader& header, Messages& messages,
                          const StatusLine& status, bool open_after) {
    // The caller's chart stays unchanged; only the copy gets the new size. The paint function
    // refers to that copy, which outlives the call because the document is finished inside
    // write_picture_file.
    ChartPicture laid_out = chart;
    laid_out.pixels = three_by_two(chart.pixels);
    return write_picture_file(
        [&laid_out](QPainter& painter, const QRectF& target) {
            paint_chart_picture(laid_out, painter, target);
        },
        header, messages, status, open_after);
}

QString write_timeline_figure_file(const TimelinePicture& timeline, const ReportHeader& header,
                                   Messages& messages, const StatusLine& status, bool open_after) {
    TimelinePicture laid_out = timeline;
    laid_out.pixels = three_by_two(timeline.pixels);
    return write_picture_file(
        [&laid_out](QPainter& painter, const QRectF& target) {
            paint_timeline_picture(laid_out, painter, target);
        },
        header, messages, status, open_after);
}

void export_chart_figure(const FigureCommand& command,
                         const std::function<void(const QString& path)>& done) {
    const auto end = [done](const QString& written) {
        if (done)
            done(written);
    };
    if (command.project.errors.input_errors) {
        command.messages.show_message(
            QStringLiteral("De invoer bevat fouten; resultaten kunnen niet worden geprint!"));
        return end({});
    }
    if (command.add_title)
        command.add_title(command.title);
    // The errors are tested again because a calculation may come between the first test and the
    // writing. The function holds its own copies of command and end, so it does not depend on the
    // locals of this call.
    auto write = [command, end] {
        if (command.project.errors.input_errors) {
            command.messages.show_message(
                QStringLiteral("Fouten aanwezig in invoer; printen afgebroken..."));
            return end({});
        }
        show(command.status, QStringLiteral("Bezig met printen...."));
        // The chart is asked for only now, after any calculation, so the file shows the picture as
        // it is at that moment.
        end(write_figure_file(command.chart_as_shown(),
                              report_header_of(command.project.state, command.version_code),
                              command.messages, command.status, command.open_after));
    };
    // With a calculation, writing is left to it as the next step; otherwise it happens at once.
    if (command.calculate)
        command.calculate(std::move(write));
    else
        write();
}

} // namespace quarvelix
