#pragma once

#include "input/string_grid.hpp"

#include <QString>

namespace quarvelix {

// The code of an error line says where its cause is; the evacuation data has no grid cell.
enum class Table { rekengrid = 0, ruimtegrid = 1, ontvluchting = 2 };

// The error list (foutgrid): row 0 holds the headings, error lines start at row 1.
struct ErrorList {
    ErrorList();

    StringGrid foutgrid;
    int counter = 0; // index of the last line written
    bool input_errors = false;

    // Writes line counter+1: column, row, message, table code; grows the grid by 2 when needed.
    void add(int column, int row, const QString& message, Table table);
    // Writes the lines of `other` below these, as if they had been added here.
    void append(const ErrorList& other);
    // The input check's reset: headings and one empty line, counter 0, flag cleared.
    void clear();
};

// The column of the error list that holds the table code, and the code in words.
constexpr int error_table_column = 3;
QString table_in_words(const QString& code);

} // namespace quarvelix
