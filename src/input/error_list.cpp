/*
 * Collects the errors of the input check and the calculation, and turns them into codes, words and
 * a table. Entries go in through add, also when lists are joined, so input_errors is set with the
 * first line and stays set until clear.
 */
#include "input/error_list.hpp"

#include <algorithm>

namespace quarvelix {

void ErrorList::clear() {
    lines.clear();
    input_errors = false;
}

void ErrorList::add(int column, int row, const QString& message, std::optional<GridKind> grid) {
    lines.push_back({column, row, message, grid});
    input_errors = true;
}

// Going through add raises the flag here as well; an empty `other` leaves it as it was.
void ErrorList::append(const ErrorList& other) {
    for (const ErrorLine& line : other.lines)
        add(line.column, line.row, line.message, line.grid);
}

QString grid_code(std::optional<GridKind> grid) {
    if (!grid)
        return QStringLiteral("2");
    return *grid == GridKind::ruimtegrid ? QStringLiteral("1") : QStringLiteral("0");
}

QString grid_in_words(std::optional<GridKind> grid) {
    if (!grid)
        return QStringLiteral("Ontvluchting");
    return *grid == GridKind::ruimtegrid ? QStringLiteral("Ruimten")
                                         : QStringLiteral("Reken tabel");
}

StringGrid error_table(const ErrorList& errors) {
    // Row 0 is the heading, so 3 errors give 4 rows and none gives 2.
    StringGrid table(4, std::max(2, errors.count() + 1));
    table.set_cell(0, 0, QStringLiteral("kolom"));
    table.set_cell(1, 0, QStringLiteral("rij"));
    table.set_cell(2, 0, QStringLiteral("omschrijving foutieve invoer"));
    table.set_cell(3, 0, QStringLiteral("tabel"));
    int n = 0;
    for (const ErrorLine& line : errors.lines) {
        ++n;
        table.set_cell(0, n, QString::number(line.column));
        table.set_cell(1, n, QString::number(line.row));
        table.set_cell(2, n, line.message);
        table.set_cell(3, n, grid_in_words(line.grid));
    }
    return table;
}

} // namespace quarvelix
