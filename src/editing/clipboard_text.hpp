#pragma once

#include "editing/grid_selection.hpp"
#include "input/string_grid.hpp"

#include <QString>
#include <QStringList>
#include <vector>

namespace quarvelix {

// Cells as spreadsheets exchange them through the system clipboard: tab between cells, a line
// end after every row, and a cell holding a tab, a line end or a leading double quote written
// between double quotes with its quotes doubled.
QString block_as_tab_text(const StringGrid& grid, const GridSelection& block);
// The same block as an HTML table, which word processors and spreadsheets also take.
QString block_as_html(const StringGrid& grid, const GridSelection& block);

// Rows of cell texts from tab-separated text. Rows end in CR LF, LF or a lone CR; the line
// end after the last row is optional. An empty text gives no rows.
std::vector<QStringList> parse_tab_text(const QString& text);

} // namespace quarvelix
