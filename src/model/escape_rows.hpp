#pragma once

// The escape table of the window: one row per named variant with its escape time, from the
// results that belong to its inputs.

#include "evacuation/escape_time.hpp"
#include "input/project.hpp"

#include <QStringList>
#include <optional>
#include <vector>

namespace quarvelix {

class BelongingResults;

struct EscapeRow {
    int column = 0;
    QString name;
    std::optional<evacuation::VariantTimes> times; // none: no results that belong
    std::optional<evacuation::EscapeTime> escape;  // none as well when the data is not usable
};

// Every column that names a variant, in order. `inputs`: the usable evacuation data, if any.
std::vector<EscapeRow> escape_rows(const Project& project, const BelongingResults& belonging,
                                   const std::optional<evacuation::EscapeInputs>& inputs);

// Titles of the table's columns: variant, detection, alarm, pre-movement, walking, flow,
// RSET, ASET, margin, governing bound, verdict.
QStringList escape_column_titles();

// A row's texts under those titles, numbers with `separator`: times with one decimal,
// detection and ASET whole; empty where a value does not exist. Pre-movement and walking are
// those of the bound that decides (p1 and the nearest walk for the queue, p99 and the farthest
// walk otherwise).
QStringList escape_row_texts(const EscapeRow& row,
                             const std::optional<evacuation::EscapeInputs>& inputs,
                             QChar separator);

} // namespace quarvelix
