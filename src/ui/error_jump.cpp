#include "ui/error_jump.hpp"

#include "input/numbers.hpp"

namespace quarvelix {

namespace {

std::optional<Table> table_of(const QString& code) {
    if (code == QStringLiteral("0"))
        return Table::rekengrid;
    if (code == QStringLiteral("1"))
        return Table::ruimtegrid;
    return std::nullopt;
}

} // namespace

ErrorJump error_jump(const StringGrid& foutgrid, int line) {
    ErrorJump jump;
    jump.col = int_or_zero(foutgrid.cell(0, line));
    jump.row = int_or_zero(foutgrid.cell(1, line));
    jump.page = table_of(foutgrid.cell(3, line));
    jump.select = jump.page.has_value() && jump.col != 0 && jump.row != 0;
    return jump;
}

int scroll_leftmost(int col, int leftmost) {
    return (col - leftmost > 4 || col < leftmost) ? col : leftmost;
}

} // namespace quarvelix
