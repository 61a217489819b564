#pragma once

#include "input/project.hpp"
#include "model/series_store.hpp"
#include "reports/report_document.hpp"

#include <QChar>

namespace quarvelix {

// Where the report's sections come from: the calculated series and the run's separator.
struct SectionSource {
    const SeriesStore* store = nullptr; // nullptr: no section pages
    QChar separator = QLatin1Char(',');
};

// A variant with a calculated series gets a page of sections right after its own page.
bool has_section_page(const Project& project, const SectionSource& source, int column);
int section_page_count(const Project& project, const SectionSource& source);

// The hall in section at the moments that matter, each under its title, as vectors.
void draw_section_page(ReportDocument& document, const Project& project,
                       const SectionSource& source, int column);

} // namespace quarvelix
