#include "input/error_list.hpp"

namespace quarvelix {

namespace {
Table table_of(const QString& code) {
    if (code == QStringLiteral("1"))
        return Table::ruimtegrid;
    if (code == QStringLiteral("2"))
        return Table::ontvluchting;
    return Table::rekengrid;
}
} // namespace

ErrorList::ErrorList() {
    clear();
}

void ErrorList::clear() {
    foutgrid = StringGrid(4, 2);
    foutgrid.set_cell(0, 0, QStringLiteral("kolom"));
    foutgrid.set_cell(1, 0, QStringLiteral("rij"));
    foutgrid.set_cell(2, 0, QStringLiteral("omschrijving foutieve invoer"));
    foutgrid.set_cell(3, 0, QStringLiteral("tabel"));
    counter = 0;
    input_errors = false;
}

void ErrorList::add(int column, int row, const QString& message, Table table) {
    ++counter;
    const int line = counter;
    if (line >= foutgrid.row_count())
        foutgrid.set_row_count(foutgrid.row_count() + 2);
    foutgrid.set_cell(0, line, QString::number(column));
    foutgrid.set_cell(1, line, QString::number(row));
    foutgrid.set_cell(2, line, message);
    foutgrid.set_cell(3, line, QString::number(static_cast<int>(table)));
    input_errors = true;
}

QString table_in_words(const QString& code) {
    if (code == QStringLiteral("0"))
        return QStringLiteral("Reken tabel");
    if (code == QStringLiteral("1"))
        return QStringLiteral("Ruimten");
    if (code == QStringLiteral("2"))
        return QStringLiteral("Ontvluchting");
    return code;
}

void ErrorList::append(const ErrorList& other) {
    const StringGrid& lines = other.foutgrid;
    for (int n = 1; n <= other.counter; ++n)
        add(lines.cell(0, n).toInt(), lines.cell(1, n).toInt(), lines.cell(2, n),
            table_of(lines.cell(3, n)));
}

} // namespace quarvelix
