#pragma once

#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "input/string_grid.hpp"

#include <QString>
#include <QStringList>

namespace quarvelix {

// The two texts through which the pick lists and the fire type assistant receive their
// starting values and return the choice. One pair serves every list.
struct PickValues {
    QString pick_value;
    QString pick_value2;
};

// The list kinds are the grid rows they serve.
// The lists a cell is filled from.
enum class PickKind {
    room_type,       // ruimtegrid
    wall_material,   // rekengrid, source materiaalgrid
    exhaust_control, // rekengrid, no source
    fire_location,   // rekengrid, source ruimtegrid
};
// The row a list fills, and its grid.
int pick_row(PickKind kind);
GridKind pick_grid(PickKind kind);

struct PickList {
    QString prompt;
    QStringList entries;
};

// The prompt and the entries for a kind. Entries keep their cell text as it stands; only the
// test for an empty name trims.
PickList pick_list_for(PickKind kind, const StringGrid& source);

// The entry the list starts on: the first equal to `pick_value`, else the first; -1 for an
// empty list.
int starting_entry(const PickList& list, const QString& pick_value);

// The first entry that starts with `typed` (blanks before an entry and letter case do not
// count); -1 when none does: typed text not on the list is refused, never taken as the first.
int typed_entry(const PickList& list, const QString& typed);
// The refusal of such a text: the list's own prompt, after what was typed.
QString not_on_list_message(const PickList& list, const QString& typed);

// Writes a confirmed choice into (col, row) of `target`: nothing for an empty choice,
// otherwise the choice trimmed; for a material also its b-factor into row 9 of the column,
// with `separator`, the one the material grid is written in.
// A material property that is not a number is reported through `messages`; the name stays
// written and the b-factor is left alone.
void write_pick_choice(PickKind kind, const QString& pick_value, StringGrid& target, int col,
                       int row, const StringGrid& materiaalgrid, QChar separator,
                       Messages& messages);

} // namespace quarvelix
