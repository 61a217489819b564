#pragma once

#include "input/messages.hpp"
#include "input/project.hpp"
#include "reports/report_document.hpp"
#include "reports/report_pages.hpp"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace quarvelix {

// The parts of a report the user chose in the dialog.
struct ReportOptions {
    bool invoer = true;       // "Invoergegevens en resultaten", with the escape pages
    bool per_scenario = true; // "Uitvoerbladen alle scenario's"
    bool figuren = true;      // "Figuurbladen toevoegen"
};

// The figure files of the project folder for the list, by name; with `only_current` only those
// modified after the project file.
QStringList figure_list(const QString& project_path, bool only_current);
// Why that list is empty, in words for the dialog; empty when it is not.
QString empty_figure_list_note(const QString& project_path, bool only_current);

// "Alles (de)selecteren": every entry gets the opposite of the first entry's mark. False (and
// nothing changed) when the list is empty.
bool toggle_all(std::vector<bool>& checked);

// A figure file read for merging: its bytes, its pages and its age.
struct FigureFile {
    QString path;
    QByteArray bytes;
    int pages = 0;
    QDateTime modified;
};

// Reads the checked figure files; a file that cannot be read as a PDF is left out with a
// message.
std::vector<FigureFile> read_figure_files(const QStringList& paths, Messages& messages);

// The report's page total, counted before anything is drawn.
int report_page_total(const Project& project, const ReportOptions& options,
                      const std::vector<FigureFile>& figures, const SectionSource& sections = {});

struct ReportParts {
    ReportOptions options;
    std::vector<FigureFile> figures;
    // What the per-variant charts draw; nullptr: the per-variant pages get no figures.
    const SeriesStore* series = nullptr;
    StatusLine status;
};

// Draws the chosen pages, merges the figure files with their footers and finishes the file.
// The per-variant pages clear every variant's calculated flag; with a series store each
// calculated variant's page is followed by its sections. Throws PdfError.
QByteArray build_report(Project& project, const ReportHeader& header, const ReportParts& parts,
                        Messages& messages, const SectionSource& sections = {});

// The file a report is saved under: the chosen path without its extension + ".pdf".
QString report_path_of(const QString& chosen);

// Writes the bytes next to the target and renames them over it; false (no file left) when that
// fails. The message names the path.
bool save_report(const QString& path, const QByteArray& bytes, Messages& messages);

// What "Ok" of the assembly dialog needs of the windows around it.
struct PrintHooks {
    // The save dialog: title, folder and proposed file; the empty text when cancelled.
    std::function<QString(const QString& folder, const QString& file)> choose_file;
    // The main window's calculate command; `then` follows once the results are in.
    std::function<void(std::function<void()> then)> calculate;
    std::function<void(bool)> show_panel;
    StatusLine status;
    SectionSource sections;
};

// "Ok" (make_report): name the report, calculate, then build, save and open it. `done` gets the
// path written, or the empty text when nothing was written; it follows the calculation.
void print_report(Project& project, const ReportHeader& header, const ReportOptions& options,
                  const QStringList& checked_figures, const SeriesStore* series, Messages& messages,
                  const PrintHooks& hooks, const std::function<void(const QString& path)>& done);

// Page 1 of a PDF file rendered at `dpi`; a null image when it cannot be read.
QImage render_pdf_page(const QByteArray& bytes, int page = 0, double dpi = 150);

// The preview pane: a click on the file shown already does nothing.
class FigurePreview {
public:
    // The new picture, or nullopt when the pane keeps its picture.
    std::optional<QImage> click(const QString& path);
    const QString& shown_path() const { return shown_; }
    int renders = 0;

private:
    QString shown_;
};

} // namespace quarvelix
