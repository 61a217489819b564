#pragma once

#include "reports/report_document.hpp"
#include "studies/design_map.hpp"
#include "studies/design_search.hpp"
#include "studies/study_model.hpp"
#include "studies/uncertainty/uncertainty.hpp"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

namespace quarvelix {

// The report pages of a study, made from the study and its results alone (never from what a
// dialog shows), so a study merged from parts gives the report of one run.

// Every input with its distribution and the parameters that distribution uses, the samples
// and the seed, the requirement; numbers with `separator`.
QStringList uncertainty_study_lines(const StudyFile& study, QChar separator);
// The percentile table: a header row, then one row per quantity (caption first); an empty
// field where the statistic cannot be known because an event did not happen.
std::vector<QStringList> percentile_table(const uncertainty::UncertaintyResults& results,
                                          QChar separator);

// A first page with the study, the odds, the percentiles and the histogram of the
// requirement's quantity, then the bands and the sensitivity, two charts per page.
QByteArray uncertainty_report(const ReportHeader& header, const StudyFile& study,
                              const uncertainty::UncertaintyResults& results, QChar separator);

// One page with the study (base variant, row, range, requirement), the chart and the answer,
// then the table of every evaluated value.
QByteArray search_report(const ReportHeader& header, const StudyFile& study,
                         const SearchOutcome& outcome, QChar separator);

// One page with the study (base variant, both inputs, requirement) and the coloured map of the
// requirement's quantity with its boundary, then the boundary table.
QByteArray map_report(const ReportHeader& header, const StudyFile& study, const MapOutcome& outcome,
                      QChar separator);

} // namespace quarvelix
