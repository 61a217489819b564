/*
 * Settles the conflict between a study that writes a filled row and the choice in the variant that
 * fills it, by emptying the rows of the choice. One table pairs the choice rows with the rows they
 * fill, and both the edit of a variation and the Dutch notes read it, so what the user is told
 * matches what is done. The notes come in two forms that share notes_of and differ in the filter
 * they pass: one for any base, one that looks at the chosen base column.
 */
#include "studies/filled_rows.hpp"

#include "input/catalogue.hpp"

#include <QStringList>
#include <algorithm>
#include <array>

namespace quarvelix {

namespace {

struct FillingChoice {
    std::vector<int> choice_rows; // emptied in a variant that writes a filled row
    std::vector<int> filled_rows;
    const char* without; // "geen brandtype en omschrijving"
};

// As the grid's key rules have it: a wall material holds the b-factor; a fire type or a
// description holds the growth time and the power density.
const std::array<FillingChoice, 2>& filling_choices() {
    static const std::array<FillingChoice, 2> choices{{
        {{row::wall_material}, {row::b_factor}, "geen wandmateriaal"},
        {{row::fire_type, row::description},
         {row::growth_time, row::power_density},
         "geen brandtype en omschrijving"},
    }};
    return choices;
}

bool contains(const std::vector<int>& rows, int row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

bool writes_any(const std::vector<int>& written, const std::vector<int>& rows) {
    return std::any_of(written.begin(), written.end(),
                       [&](int row) { return contains(rows, row); });
}

// "rij 22", "rij 22 en 23", "rij 8, 20 en 21"; "Rij ..." to start a sentence.
QString rows_text(const std::vector<int>& rows, bool capital) {
    QStringList numbers;
    for (const int row : rows)
        numbers.append(QString::number(row));
    // takeLast needs an element, so rows must not be empty; choice_sentence is called when at
    // least one filled row was matched.
    const QString last = numbers.takeLast();
    return (capital ? QStringLiteral("Rij ") : QStringLiteral("rij ")) +
           (numbers.isEmpty() ? last
                              : numbers.join(QStringLiteral(", ")) + QStringLiteral(" en ") + last);
}

QString choice_sentence(const FillingChoice& choice, const std::vector<int>& written) {
    std::vector<int> varied;
    for (const int row : written)
        if (contains(choice.filled_rows, row))
            varied.push_back(row);
    // The rows may repeat and come in any order, so they are sorted before unique, which drops
    // neighbours alone: 23, 22, 22 reads as "Rij 22 en 23".
    std::sort(varied.begin(), varied.end());
    varied.erase(std::unique(varied.begin(), varied.end()), varied.end());
    return QStringLiteral("%1 %2: de varianten van deze studie hebben %3 (%4 leeg), zodat de "
                          "waarden van de studie gelden.")
        .arg(rows_text(varied, true),
             varied.size() > 1 ? QStringLiteral("variëren") : QStringLiteral("varieert"),
             QLatin1String(choice.without), rows_text(choice.choice_rows, false));
}

bool holds_choice(const StringGrid& rekengrid, int column, const FillingChoice& choice) {
    // One filled cell is enough: a description without a fire type still counts as the choice.
    return std::any_of(choice.choice_rows.begin(), choice.choice_rows.end(),
                       [&](int row) { return !rekengrid.cell(column, row).isEmpty(); });
}

template <typename Wanted> QStringList notes_of(const std::vector<int>& rows, Wanted wanted) {
    QStringList sentences;
    for (const FillingChoice& choice : filling_choices())
        if (writes_any(rows, choice.filled_rows) && wanted(choice))
            sentences.append(choice_sentence(choice, rows));
    return sentences;
}

} // namespace

Variation with_choices_dropped(Variation variation) {
    // The written rows are listed before anything is appended, because emplace_back on variation
    // may invalidate iterators into it. Writing row 22 gives 22 with its text, then 20 and 21
    // empty; writing 22 and 23 still empties 20 and 21 once.
    std::vector<int> written;
    for (const auto& [row, text] : variation)
        written.push_back(row);
    for (const FillingChoice& choice : filling_choices())
        if (writes_any(written, choice.filled_rows))
            for (const int row : choice.choice_rows)
                variation.emplace_back(row, QString());
    return variation;
}

std::vector<int> rows_written(const StudyFile& study) {
    std::vector<int> rows;
    // A target that is evacuation data has no row in the grid and is skipped.
    for (const StudyTarget& target : study_targets(study))
        if (target.is_row())
            rows.push_back(target.row);
    return rows;
}

QStringList dropped_choice_notes(const std::vector<int>& rows) {
    return notes_of(rows, [](const FillingChoice&) { return true; });
}

QStringList dropped_choice_notes(const std::vector<int>& rows, const StringGrid& rekengrid,
                                 int base_column) {
    return notes_of(rows, [&](const FillingChoice& choice) {
        return holds_choice(rekengrid, base_column, choice);
    });
}

} // namespace quarvelix
