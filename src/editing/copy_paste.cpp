/*
 * Copies, cuts and pastes blocks of cells by way of a buffer of texts, filled from a selection or
 * from rows of text. Pasting first makes sure the needed rows and columns exist, then either
 * writes the block once or repeats it over the selection. A refused copy or paste returns false
 * before any cell is written. Cut and paste mark the columns they touch as changed, so that they
 * are calculated or checked again.
 */
#include "editing/copy_paste.hpp"

#include "editing/column_state.hpp"

#include <algorithm>
#include <cstddef>

namespace quarvelix {

namespace {

const QString empty_text;

// Rows cannot be added beyond what a project file may hold either.
constexpr int grid_row_limit = 10000;

std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

QString refusal_ending() {
    return QStringLiteral("plakken niet uitgevoerd");
}

// Makes sure columns up to `needed` - 1 exist. The variant grid grows with five columns to
// spare; the room grid never grows sideways.
bool make_room_for_columns(Project& project, GridKind kind, int needed, Messages& messages) {
    const StringGrid& grid = grid_of(project, kind);
    if (needed <= grid.col_count())
        return true;
    if (kind == GridKind::ruimtegrid) {
        messages.show_message(QStringLiteral("de copie gegevens passen niet in de tabel..."));
        return false;
    }
    if (needed > grid_column_limit) {
        messages.show_message(column_limit_message(refusal_ending()));
        return false;
    }
    // Needing 20 columns gives 25; close to the limit the spare columns are cut back, so the count
    // stays within grid_column_limit.
    set_column_count(project, kind, std::min(needed + 5, grid_column_limit));
    return true;
}

bool make_room_for_rows(StringGrid& grid, GridKind kind, int needed, Messages& messages) {
    if (needed <= grid.row_count())
        return true;
    if (kind == GridKind::rekengrid) {
        messages.show_message(
            QStringLiteral("Selectie past niet in de tabel; plakken niet uitgevoerd"));
        return false;
    }
    if (needed > grid_row_limit) {
        messages.show_message(
            QStringLiteral("De tabel kan niet meer dan %1 rijen bevatten; ").arg(grid_row_limit) +
            refusal_ending());
        return false;
    }
    grid.set_row_count(needed);
    return true;
}

} // namespace

void CopyBuffer::resize(int width, int height) {
    width_ = width;
    height_ = height;
    texts_.assign(at(width) * at(height), QString());
}

QString& CopyBuffer::slot(int i, int j) {
    // Texts lie column after column and the indices start at 1: with height 3, column 2, row 1 is
    // found at 1 * 3 + 0 = 3.
    return texts_[at(i - 1) * at(height_) + at(j - 1)];
}

const QString& CopyBuffer::text(int i, int j) const {
    // The result is a reference, so outside the block it refers to empty_text, which outlives the
    // call, and not to a temporary.
    if (i < 1 || j < 1 || i > width_ || j > height_)
        return empty_text;
    return texts_[at(i - 1) * at(height_) + at(j - 1)];
}

void CopyBuffer::store(const StringGrid& grid, const GridSelection& block) {
    resize(block.width(), block.height());
    for (int i = 1; i <= width_; ++i)
        for (int j = 1; j <= height_; ++j)
            slot(i, j) = grid.cell(block.left + i - 1, block.top + j - 1);
}

void CopyBuffer::store_rows(const std::vector<QStringList>& rows) {
    int w = 0;
    // The widest row sets the width; shorter rows leave the rest of their slots empty, as resize
    // filled them.
    for (const QStringList& row : rows)
        w = std::max(w, static_cast<int>(row.size()));
    const int h = static_cast<int>(rows.size());
    if (w == 0 || h == 0)
        return;
    resize(w, h);
    for (int j = 1; j <= h; ++j) {
        const QStringList& row = rows[at(j - 1)];
        for (int i = 1; i <= static_cast<int>(row.size()); ++i)
            slot(i, j) = row[i - 1];
    }
}

QString copy_refusal(const GridSelection& selection) {
    // With height 1 the top equals the bottom, so this holds for one row lying from wall_material
    // to b_factor.
    if (selection.height() == 1 && selection.top <= row::b_factor &&
        selection.bottom >= row::wall_material)
        return QStringLiteral("Als u materiaalgegevens wilt kopiëren, moet u ook de twee rijen met "
                              "\"materiaal\" en \"b-factor\" kopiëren");
    if (selection.top <= row::power_density && selection.bottom >= row::fire_type &&
        selection.height() < row::power_density - row::fire_type + 1)
        return QStringLiteral("Als u het brandtype wilt kopiëren, moet u alle vier "
                              "rijen \"brandtype\", \"omschrijving\", \"tijdconstante\" en "
                              "\"verm. dichtheid\" selecteren");
    return {};
}

bool copy_selection(const StringGrid& grid, GridKind kind, const GridSelection& selection,
                    CopyBuffer& buffer, Messages& messages) {
    if (kind == GridKind::rekengrid) {
        const QString refusal = copy_refusal(selection);
        if (!refusal.isEmpty()) {
            messages.show_message(refusal);
            return false;
        }
    }
    buffer.store(grid, selection);
    return true;
}

void cut_selection(Project& project, GridKind kind, const GridSelection& selection,
                   CopyBuffer& buffer) {
    StringGrid& grid = grid_of(project, kind);
    // The texts are taken before the cells are emptied; the other way round the buffer would hold
    // only blanks.
    buffer.store(grid, selection);
    for (int c = selection.left; c <= selection.right; ++c) {
        for (int r = selection.top; r <= selection.bottom; ++r)
            grid.set_cell(c, r, QString());
    }
    mark_columns_changed(project, kind, selection.left, selection.right);
}

bool paste_selection(Project& project, GridKind kind, const GridSelection& selection,
                     const CopyBuffer& buffer, Messages& messages) {
    if (!buffer.filled())
        return false;
    const int w = buffer.width();
    const int h = buffer.height();
    const int left = selection.left;
    const int top = selection.top;
    mark_columns_changed(project, kind, left, selection.right);
    if (!make_room_for_rows(grid_of(project, kind), kind, top + h, messages))
        return false;

    // A single selected cell only gives the top left corner, and the whole block is written from
    // there.
    const bool block =
        selection.single_cell() || (selection.width() == w && selection.height() == h);
    // A block with several rows and columns is not repeated, so its size must match unless one
    // cell is selected; a single cell, row or column can fill a selection of another size.
    if (!block && w > 1 && h > 1) {
        messages.show_message(QStringLiteral("copie past niet in geselecteerd gebied"));
        return false;
    }
    // Only these cases can write beyond the right edge of the selection; the others stay within
    // the selected columns.
    const bool sideways = block || (h == 1 && w > 1);
    if (sideways && !make_room_for_columns(project, kind, left + w, messages))
        return false;

    StringGrid& grid = grid_of(project, kind);
    int last_written = selection.right;
    if (block) {
        for (int i = 1; i <= w; ++i) {
            for (int j = 1; j <= h; ++j)
                grid.set_cell(left + i - 1, top + j - 1, buffer.text(i, j));
        }
        last_written = left + w - 1;
    } else if (w == 1 && h == 1) {
        for (int c = left; c <= selection.right; ++c) {
            for (int r = top; r <= selection.bottom; ++r)
                grid.set_cell(c, r, buffer.text(1, 1));
        }
    } else if (h == 1) {
        // One copied row is repeated over the selected rows at its own width: three cells pasted
        // on columns 2 to 3 fill columns 2 to 4.
        for (int r = top; r <= selection.bottom; ++r) {
            for (int i = 1; i <= w; ++i)
                grid.set_cell(left + i - 1, r, buffer.text(i, 1));
        }
        last_written = left + w - 1;
    } else {
        for (int c = left; c <= selection.right; ++c) {
            for (int j = 1; j <= h; ++j)
                grid.set_cell(c, top + j - 1, buffer.text(1, j));
        }
    }
    // The selected columns were marked at the start, so only those beyond remain: a selection
    // ending at 3 with last_written 4 marks column 4, and without such columns the range is empty.
    mark_columns_changed(project, kind, selection.right + 1, last_written);
    return true;
}

} // namespace quarvelix
