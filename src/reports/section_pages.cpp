/*
 * Adds to the report a page per calculated variant that shows the hall in section at selected
 * moments. has_section_page decides whether a variant gets one, and both the count and the drawing
 * in draw_variant_pages depend on it, so the page total agrees with the pages made.
 * draw_section_page turns the stored series into a scene and stacks its moments down the page.
 */
#include "reports/section_pages.hpp"

#include "charts/section_logic.hpp"
#include "charts/section_painter.hpp"
#include "input/catalogue.hpp"
#include "reports/report_pages.hpp"

namespace quarvelix {

namespace {

// Three sections stacked across the landscape page, each under its title.
constexpr double picture_left = 10;
constexpr double picture_width = 277;
constexpr double picture_height = 50;
constexpr double first_title_y = 30;
// Titles fall at 30, 90 and 150 mm and the last picture ends at 202 mm. A fourth title would land
// at 210 mm, the bottom edge of the page.
constexpr double picture_pitch = 60;

// moment.sample must be a valid index into scene.samples. Element 1 is the time in seconds,
// rounded with halves away from zero: 90.5 prints as 91.
QString moment_title(const SectionMoment& moment, const SectionScene& scene) {
    const double time = scene.samples[static_cast<std::size_t>(moment.sample)][1];
    return moment.title + QStringLiteral(" (t = %1 s)").arg(std::lround(time));
}

} // namespace

bool has_section_page(const Project& project, const SectionSource& source, int column) {
    // The null test comes first because the last condition dereferences the store.
    return source.store != nullptr && project.has_results(column) &&
           source.store->samples_per_variant(project, column) > 0;
}

int section_page_count(const Project& project, const SectionSource& source) {
    int count = 0;
    for (const int column : variant_page_columns(project))
        if (has_section_page(project, source, column))
            ++count;
    return count;
}

// Call only when has_section_page holds, since source.store is dereferenced without a test.
void draw_section_page(ReportDocument& document, const Project& project,
                       const SectionSource& source, int column) {
    document.begin_page();
    document.page_header();
    document.page_number();
    document.set_text_size(10);
    document.set_bold(true);
    document.text(picture_left, 22,
                  QStringLiteral("Doorsnede van de hal: ") +
                      project.rekengrid.cell(column, row::variant_name));
    document.set_bold(false);
    const SceneOrReason made = section_scene(project, *source.store, column);
    // The page has already begun and is included in the count, so it stays and prints the reason
    // in place of the pictures.
    if (!made.scene) {
        document.text(picture_left, first_title_y, made.reason);
        return;
    }
    const SectionScene& scene = *made.scene;
    double y = first_title_y;
    for (const SectionMoment& moment : report_moments(scene)) {
        document.set_text_size(9);
        document.set_bold(true);
        document.text(picture_left, y, moment_title(moment, scene));
        document.set_bold(false);
        document.picture(
            [&](QPainter& painter, const QRectF& target) {
                paint_section(painter, target, scene, moment.sample, source.separator);
            },
            QRectF(picture_left, y + 2, picture_width, picture_height));
        y += picture_pitch;
    }
}

} // namespace quarvelix
