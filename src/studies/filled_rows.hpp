#pragma once

// Rows that a choice in the variant grid fills and then holds: the wall material fills the
// b-factor (row 9), the fire type with its description the growth time and the power density
// (rows 22 and 23). The grid refuses typing there while the choice stands. A study may vary
// such a row all the same, as an engineer varies the fire of a chosen type: every variant it
// calculates or adds holds the values the study set and no longer the choice, so the grid's
// own rules hold for it.

#include "input/string_grid.hpp"
#include "studies/study_runner.hpp"

#include <QString>
#include <QStringList>
#include <vector>

namespace quarvelix {

// `variation` with the cells of every choice that fills a row it writes emptied.
Variation with_choices_dropped(Variation variation);

// The rows a study writes into the variants it calculates, in the study's order.
std::vector<int> rows_written(const StudyFile& study);

// One sentence per choice that fills a row in `rows`, saying what a study writing those rows
// does to it ("Rij 22 varieert: de varianten van deze studie hebben geen brandtype en
// omschrijving (rij 20 en 21 leeg), ..."); none when the study writes no filled row.
QStringList dropped_choice_notes(const std::vector<int>& rows);

// The same, only for the choices the base variant (column `base_column`) holds: what a dialog
// says about the base the user chose.
QStringList dropped_choice_notes(const std::vector<int>& rows, const StringGrid& rekengrid,
                                 int base_column);

} // namespace quarvelix
