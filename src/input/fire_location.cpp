/*
 * Tells whether a fire is in the hall, ignoring case, and finds a room's column by its exact name.
 */
#include "input/fire_location.hpp"

#include "input/catalogue.hpp"

namespace quarvelix {

QString hall_location() {
    return QStringLiteral("Grote ruimte");
}

bool is_hall_location(const QString& fire_location) {
    return fire_location.toUpper() == hall_location().toUpper();
}

int room_column(const StringGrid& ruimtegrid, const QString& name) {
    // Column 0 holds the labels, so 0 can mean not found.
    for (int c = 1; c < ruimtegrid.col_count(); ++c)
        if (ruimtegrid.cell(c, room_row::name) == name)
            return c;
    return 0;
}

} // namespace quarvelix
