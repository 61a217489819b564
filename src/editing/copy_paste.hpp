#pragma once

#include "editing/grid_selection.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"

#include <QString>
#include <QStringList>
#include <vector>

namespace quarvelix {

// One copied block of cell texts, shared by both grids. Indexed [i][j] with i from 0 to W
// (columns) and j from 0 to H (rows): [0][0] holds W and [0][1] holds H as decimal text, and
// [i][j] for i, j >= 1 the text of the block's i-th column and j-th row.
class CopyBuffer {
public:
    bool filled() const { return !cells_.empty(); }
    int width() const;
    int height() const;
    // The text of the block's i-th column and j-th row, both counted from 1.
    const QString& text(int i, int j) const;
    const std::vector<std::vector<QString>>& cells() const { return cells_; }

    // Keeps the texts of `block` of `grid`.
    void store(const StringGrid& grid, const GridSelection& block);
    // Keeps rows of texts (as a spreadsheet hands them over); short rows are filled up with
    // empty texts. Nothing is kept when there is no text at all.
    void store_rows(const std::vector<QStringList>& rows);

private:
    std::vector<std::vector<QString>> cells_;
};

// Why a copy of `selection` in the variant grid is refused; empty when it is allowed.
QString copy_refusal(const GridSelection& selection);

// Ctrl+C: copies the selection into `buffer`; the variant grid refuses material and fire type
// rows that are only partly selected (message, buffer unchanged). False when refused.
bool copy_selection(const StringGrid& grid, GridKind kind, const GridSelection& selection,
                    CopyBuffer& buffer, Messages& messages);

// Ctrl+X: copies without refusals, empties the copied cells and marks their columns changed.
void cut_selection(Project& project, GridKind kind, const GridSelection& selection,
                   CopyBuffer& buffer);

// Ctrl+V: pastes `buffer` into the selection with the growth rules of each grid. False when
// the paste was refused (message) or there was nothing to paste.
bool paste_selection(Project& project, GridKind kind, const GridSelection& selection,
                     const CopyBuffer& buffer, Messages& messages);

} // namespace quarvelix
