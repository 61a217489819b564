/*
 * Builds the report file: it lists and reads the figure files beside the project, draws the chosen
 * pages, merges the figures with their footers, saves the result and opens it. print_report drives
 * this and may finish later than it returns, because the writing is handed to the calculate hook
 * as a continuation. Page numbers are settled beforehand by report_page_total, since each page
 * prints the total. The last part renders a single PDF page as an image for the preview pane.
 */
#include "reports/report_assembly.hpp"

#include "files/file_problem.hpp"
#include "input/paths.hpp"
#include "input/text_file.hpp"
#include "reports/escape_pages.hpp"
#include "reports/figure_files.hpp"
#include "reports/pdf_file.hpp"

#include <QFileInfo>
#include <poppler-qt6.h>

namespace quarvelix {

namespace {

// Passed to read_file_bytes as the limit for merging and for the preview alike: 268,435,456 bytes.
constexpr qint64 max_figure_bytes = 256LL * 1024 * 1024;

// A missing file gives an invalid date, which Qt orders before every valid one.
QDateTime modified(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? info.lastModified() : QDateTime();
}

void show(const StatusLine& status, const QString& text) {
    if (status)
        status(text);
}

// One page per merged figure page: page number, the figure file's path and the age warning.
QByteArray figure_footers(const ReportHeader& header, const std::vector<FigureFile>& figures,
                          const QDateTime& project_age, int first_number, int total) {
    ReportDocument footers(header);
    // The total of the whole report, not of this footer document.
    footers.page_total = total;
    int number = first_number;
    for (const FigureFile& figure : figures)
        for (int page = 0; page < figure.pages; ++page) {
            footers.begin_page();
            // Overrides the count begin_page keeps, so that the numbers go on from the drawn
            // pages: after 7 drawn pages the first footer says 8.
            footers.page_counter = number++;
            footers.page_number();
            footers.text(10, 205, QStringLiteral("Grafiekbestand : ") + figure.path);
            if (header.unsaved_changes)
                footers.text(265, 205, unsaved_changes_text, Align::right);
            // Equal times give no warning, though figure_list with only_current leaves such a file
            // out, as it asks for a strictly later time.
            if (project_age.isValid() && figure.modified < project_age)
                footers.text(10, 15,
                             QStringLiteral("Pas op: Grafiekbestand is ouder dan invoerbestand!"));
        }
    return footers.finish();
}

} // namespace

// If the project file does not exist its age is invalid, and every existing figure file counts as
// current.
QStringList figure_list(const QString& project_path, bool only_current) {
    const QDateTime project_age = modified(project_path);
    const QString folder = figure_folder(project_path);
    QStringList list;
    for (const QString& name : figure_files(project_path))
        if (!only_current || modified(folder + name) > project_age)
            list.append(name);
    return list;
}

QString empty_figure_list_note(const QString& project_path, bool only_current) {
    if (project_path.isEmpty())
        return QStringLiteral("Het project is nog niet opgeslagen. Figuurbestanden staan naast "
                              "het projectbestand: sla het project eerst op.");
    if (!figure_list(project_path, only_current).isEmpty())
        return {};
    // The list is known to be empty here, so figure files that do exist must have been dropped by
    // the age filter.
    if (only_current && !figure_files(project_path).isEmpty())
        return QStringLiteral("Alle figuurbestanden naast het project zijn ouder dan het "
                              "projectbestand. Zet \"Alleen actuele figuren\" uit om ze te "
                              "zien.");
    return QStringLiteral("Er zijn nog geen figuurbestanden naast het project. Maak ze op het "
                          "tabblad Grafieken met \"Grafiek naar pdf\".");
}

bool toggle_all(std::vector<bool>& checked) {
    if (checked.empty())
        return false;
    // The first entry alone decides: true, false, false becomes all false, and false, true becomes
    // all true.
    const bool mark = !checked.front();
    std::fill(checked.begin(), checked.end(), mark);
    return true;
}

std::vector<FigureFile> read_figure_files(const QStringList& paths, Messages& messages) {
    std::vector<FigureFile> figures;
    for (const QString& path : paths) {
        // A file that cannot be read gets empty bytes, which count as 0 pages, so it takes the
        // same route below as a file that is no PDF.
        FigureFile figure{path, read_file_bytes(path, max_figure_bytes).value_or(QByteArray()), 0,
                          modified(path)};
        figure.pages = pdf_page_count(figure.bytes);
        if (figure.pages == 0) {
            messages.show_message(QStringLiteral("Grafiekbestand: ") + path +
                                  QStringLiteral(" kan niet worden gelezen"));
            continue;
        }
        figures.push_back(std::move(figure));
    }
    return figures;
}

// Has to agree page for page with what build_report draws and merges, under the same options;
// otherwise the printed "Pag: n/total" does not end at n equal to total.
int report_page_total(const Project& project, const ReportOptions& options,
                      const std::vector<FigureFile>& figures, const SectionSource& sections) {
    int total = 0;
    if (options.invoer)
        total += overview_page_count(project) + escape_page_count(project);
    if (options.per_scenario)
        total += static_cast<int>(variant_page_columns(project).size()) +
                 section_page_count(project, sections);
    if (options.figuren)
        for (const FigureFile& figure : figures)
            total += figure.pages;
    return total;
}

QByteArray build_report(Project& project, const ReportHeader& header, const ReportParts& parts,
                        Messages& messages, const SectionSource& sections) {
    ReportDocument document(header);
    // Stays 1 for the first page, because the first begin_page does not count up.
    document.page_counter = 1;
    document.page_total = report_page_total(project, parts.options, parts.figures, sections);
    if (parts.options.invoer) {
        draw_overview_pages(document, project);
        draw_escape_pages(document, project);
    }
    if (parts.options.per_scenario) {
        // This changes the caller's project. The flags are indexed by grid column, and column 0
        // keeps its flag.
        for (int c = 1; c < project.rekengrid.col_count(); ++c)
            project.variant_calculated[static_cast<std::size_t>(c)] = 0;
        draw_variant_pages(document, project, parts.series, messages, parts.status, sections);
    }
    const bool drawn = document.first_page_drawn();
    // The writer holds a blank first page even when nothing was drawn, and page_counter is then
    // still 1. The flag tells the two cases apart, so that figures start at page 1 and finish_pdf
    // drops the blank page.
    const int drawn_pages = drawn ? document.page_counter : 0;
    const int total = document.page_total;

    PdfParts pdf{document.finish(), drawn, {}, {}};
    if (parts.options.figuren && !parts.figures.empty()) {
        for (const FigureFile& figure : parts.figures)
            pdf.figures.push_back(figure.bytes);
        // With 7 drawn pages and figures of 2 and 3 pages, the footers run from 8 to 12.
        pdf.footers = figure_footers(header, parts.figures, modified(project.state.project_path),
                                     drawn_pages + 1, total);
        int number = drawn_pages;
        for (const FigureFile& figure : parts.figures) {
            // One status line per file, with the number of its last page: 9/12 and 12/12 in that
            // example. The merging itself follows in finish_pdf.
            number += figure.pages;
            show(parts.status, QStringLiteral("merge figuurblad: ") + QString::number(number) +
                                   QLatin1Char('/') + QString::number(total));
        }
    }
    return finish_pdf(pdf);
}

// The extension is replaced, not added to: "uit.txt" becomes "uit.pdf".
QString report_path_of(const QString& chosen) {
    return without_extension(chosen) + QStringLiteral(".pdf");
}

bool save_report(const QString& path, const QByteArray& bytes, Messages& messages) {
    // Set by the write when the disk is full, so that the message can name that cause.
    bool no_space = false;
    if (write_file_safely(path, bytes, &no_space))
        return true;
    messages.show_message(save_failed_text(path, no_space));
    return false;
}

namespace {

// The report of a chosen path, once the results are in. The path written, or the empty text.
QString write_report(Project& project, const ReportHeader& header, const ReportOptions& options,
                     const QStringList& checked_figures, const SeriesStore* series,
                     Messages& messages, const PrintHooks& hooks, const QString& path) {
    // The checked entries are bare file names, appended directly to the folder, as figure_list
    // does.
    const QString folder = figure_folder(project.state.project_path);
    QStringList figure_paths;
    if (options.figuren)
        for (const QString& name : checked_figures)
            figure_paths.append(folder + name);
    // Files are read only now, after the calculation, and those that fail are left out while the
    // report goes on.
    ReportParts parts{options, read_figure_files(figure_paths, messages), series, hooks.status};
    QByteArray bytes;
    try {
        bytes = build_report(project, header, parts, messages, hooks.sections);
    } catch (const PdfError&) {
        messages.show_message(QStringLiteral("Het opslaan van bestand: ") + path +
                              QStringLiteral(" is mislukt"));
        return {};
    }
    show(hooks.status, QStringLiteral("opslaan pdf bestand: ") + path);
    // save_report has already shown its message, so nothing more is said here.
    if (!save_report(path, bytes, messages))
        return {};
    show(hooks.status, QStringLiteral("pdf bestand openen: ") + path);
    open_document(path);
    return path;
}

} // namespace

// Every way out goes through end, so the panel returns and done is called with the empty text on a
// cancel or failure. Cancelling, declining to overwrite and a target in use all end the command
// before the calculation starts.
void print_report(Project& project, const ReportHeader& header, const ReportOptions& options,
                  const QStringList& checked_figures, const SeriesStore* series, Messages& messages,
                  const PrintHooks& hooks, const std::function<void(const QString& path)>& done) {
    // Copies the hook instead of referring to hooks, because it may run after print_report has
    // returned.
    const auto panel = [show_panel = hooks.show_panel](bool shown) {
        if (show_panel)
            show_panel(shown);
    };
    const auto end = [panel, done](const QString& written) {
        panel(true);
        if (done)
            done(written);
    };
    const QString project_path = project.state.project_path;
    const QString chosen =
        hooks.choose_file
            ? hooks.choose_file(folder_of(project_path),
                                without_extension(project_path) + QStringLiteral(".pdf"))
            : QString();
    if (chosen.isEmpty())
        return end({});
    const QString path = report_path_of(chosen);
    // Asks about the final path, not the chosen one: replacing the extension can lead to a
    // different file that exists.
    if (file_exists(path) && !messages.ask_yes_cancel(QStringLiteral("Bestand overschrijven ?")))
        return end({});
    panel(false);
    if (file_in_use(path)) {
        messages.show_message(QStringLiteral("bestand: ") + path +
                              QStringLiteral(" is in gebruik."));
        return end({});
    }
    // Everything the report needs is kept by value: it is written after the calculation.
    auto write = [&project, header, options, checked_figures, series, &messages, hooks, path, end] {
        end(write_report(project, header, options, checked_figures, series, messages, hooks, path));
    };
    // Without a calculate hook the report is written at once from the project as it stands.
    if (hooks.calculate)
        hooks.calculate(std::move(write));
    else
        write();
}

QImage render_pdf_page(const QByteArray& bytes, int page, double dpi) {
    if (bytes.isEmpty())
        return {};
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
    if (!document)
        return {};
    // unlock returns true while the document is still locked. Empty passwords open a file that has
    // only an owner password.
    if (document->isLocked() && document->unlock(QByteArray(), QByteArray()))
        return {};
    // Pages count from 0.
    if (page < 0 || page >= document->numPages())
        return {};
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    const std::unique_ptr<Poppler::Page> rendered = document->page(page);
    // At 150 dpi an A4 landscape page becomes about 1754 by 1240 pixels.
    return rendered ? rendered->renderToImage(dpi, dpi) : QImage();
}

std::optional<QImage> FigurePreview::click(const QString& path) {
    if (path == shown_)
        return std::nullopt;
    // Remembered before rendering, so a second click on a file that gave no image does not read it
    // again. renders counts such attempts too.
    shown_ = path;
    ++renders;
    const QImage image =
        render_pdf_page(read_file_bytes(path, max_figure_bytes).value_or(QByteArray()));
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace quarvelix
