#pragma once

#include "editing/grid_selection.hpp"
#include "input/messages.hpp"
#include "input/project.hpp"

#include <QString>
#include <QStringList>
#include <vector>

namespace quarvelix {

// One copied block of cell texts, shared by both grids.
class CopyBuffer {
public:
    bool filled() const { return width_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The text of the block's i-th column and j-th row, both counted from 1; empty outside.
    const QString& text(int i, int j) const;

    // Keeps the texts of `block` of `grid`.
    void store(const StringGrid& grid, const GridSelection& block);
    // Keeps rows of texts (as a spreadsheet hands them over); short rows are filled up with
    // empty texts. Nothing is kept when there is no text at all.
    void store_rows(const std::vector<QStringList>& rows);

private:
    void resize(int width, int height);
    QString& slot(int i, int j);

    int width_ = 0;
    int height_ = 0;
    std::vector<QString> texts_; // column by column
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
