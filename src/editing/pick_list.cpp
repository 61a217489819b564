/*
 * Builds the choice lists for grid cells, finds entries in them and writes a confirmed choice
 * back. Each kind maps to a target row and grid through pick_row and pick_grid, while
 * pick_list_for gathers the prompt and the entries, fixed or read from a source grid. Entries keep
 * their untrimmed cell text, because write_pick_choice looks a material up again by exact
 * comparison. Nothing is stored here between calls.
 */
#include "editing/pick_list.hpp"

#include "input/catalogue.hpp"
#include "input/fire_location.hpp"
#include "input/numbers.hpp"
#include "input/text.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace quarvelix {

namespace {

constexpr int first_material_row = 2;
constexpr int b_factor_row = row::b_factor;

// The list box keeps its entries sorted, without regard to case.
void sort_alphabetically(QStringList& entries) {
    // The stable sort leaves names that differ only in case in the order of their grid rows or
    // columns.
    std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

// Column-0 texts of the material rows that are not blank.
QStringList material_names(const StringGrid& materiaalgrid) {
    QStringList names;
    for (int r = first_material_row; r < materiaalgrid.row_count(); ++r)
        if (!trim_spaces(materiaalgrid.cell(0, r)).isEmpty())
            names.append(materiaalgrid.cell(0, r));
    return names;
}

// Row-1 texts of the room columns that are not blank.
QStringList room_names(const StringGrid& ruimtegrid) {
    QStringList names;
    for (int c = 1; c < ruimtegrid.col_count(); ++c) {
        const QString& name = ruimtegrid.cell(c, room_row::name);
        if (!trim_spaces(name).isEmpty())
            names.append(name);
    }
    return names;
}

// Compares exactly, blanks and case included, so `name` must be the untrimmed entry. When two rows
// carry the same name, the upper one supplies the properties.
std::optional<int> material_row(const StringGrid& materiaalgrid, const QString& name) {
    for (int r = first_material_row; r < materiaalgrid.row_count(); ++r)
        if (materiaalgrid.cell(0, r) == name)
            return r;
    return std::nullopt;
}

// sqrt(lambda * rho * cp) of a material row, read in the grid's decimal form.
double b_factor(const StringGrid& materiaalgrid, int r, QChar separator) {
    // Columns 1, 2 and 3 hold the three factors. With 2, 2000 and 1000 the product is 4000000 and
    // the result 2000. A ConversionError raised here is left to write_pick_choice, which catches
    // it.
    const double lambda = strict_to_double(materiaalgrid.cell(1, r), separator);
    const double rho = strict_to_double(materiaalgrid.cell(2, r), separator);
    const double cp = strict_to_double(materiaalgrid.cell(3, r), separator);
    return std::sqrt(lambda * rho * cp);
}

} // namespace

int pick_row(PickKind kind) {
    switch (kind) {
    case PickKind::room_type:
        return room_row::type;
    case PickKind::wall_material:
        return row::wall_material;
    case PickKind::exhaust_control:
        return row::exhaust_control;
    case PickKind::fire_location:
        return row::fire_location;
    }
    // Reached only by a value outside the enumerators.
    return 0;
}

GridKind pick_grid(PickKind kind) {
    return kind == PickKind::room_type ? GridKind::ruimtegrid : GridKind::rekengrid;
}

PickList pick_list_for(PickKind kind, const StringGrid& source) {
    // `source` has to match the kind: the material grid for wall_material, the room grid for
    // fire_location. The other two kinds have fixed entries and ignore it.
    PickList list;
    switch (kind) {
    case PickKind::room_type:
        list.prompt = QStringLiteral("Maak een keuze tussen aangrenzende ruimte of tussenvloer");
        list.entries = {QStringLiteral("Ruimte beglaasd"), QStringLiteral("Ruimte niet-beglaasd"),
                        QStringLiteral("Tussenvloer")};
        break;
    case PickKind::wall_material:
        list.prompt = QStringLiteral("Maak een keuze voor het wandmateriaal");
        list.entries = material_names(source);
        sort_alphabetically(list.entries);
        break;
    case PickKind::exhaust_control:
        list.prompt = QStringLiteral("Maak een keuze voor de aansturing van de RWA installatie");
        list.entries = {QStringLiteral("altijd open/aan"), QStringLiteral("o.b.v. detectie")};
        break;
    case PickKind::fire_location:
        list.prompt = QStringLiteral("Maak een keuze voor de brandlokatie");
        list.entries = room_names(source);
        // Sorting comes before the prepend below, otherwise the hall would be sorted in among the
        // room names.
        sort_alphabetically(list.entries);
        // The hall heads the list whatever the room names are.
        list.entries.prepend(hall_location());
        break;
    }
    return list;
}

int starting_entry(const PickList& list, const QString& pick_value) {
    if (list.entries.isEmpty())
        return -1;
    // indexOf gives -1 for a value that is not listed, and max turns that into entry 0. The
    // comparison is exact, so a value in other letter case also starts on the first entry.
    return static_cast<int>(std::max<qsizetype>(0, list.entries.indexOf(pick_value)));
}

int typed_entry(const PickList& list, const QString& typed) {
    // The lowest index wins when several entries match. In the room type list "ruimte" gives 0,
    // "ruimte n" gives 1 and "tussen" gives 2.
    for (qsizetype i = 0; i < list.entries.size(); ++i)
        if (trim_white(list.entries[i]).startsWith(typed.trimmed(), Qt::CaseInsensitive))
            return static_cast<int>(i);
    return -1;
}

QString not_on_list_message(const PickList& list, const QString& typed) {
    return QStringLiteral("\"") + typed + QStringLiteral("\" staat niet in de lijst. ") +
           list.prompt;
}

void write_pick_choice(PickKind kind, const QString& pick_value, StringGrid& target, int col,
                       int row, const StringGrid& materiaalgrid, QChar separator,
                       Messages& messages) {
    if (pick_value.isEmpty())
        return;
    // Written before the material is looked up, so the name stays in the cell even if the b-factor
    // cannot be worked out. Only the written text is trimmed; the lookup below needs `pick_value`
    // as it was listed.
    target.set_cell(col, row, trim_white(pick_value));
    if (kind != PickKind::wall_material)
        return;
    const std::optional<int> r = material_row(materiaalgrid, pick_value);
    // A name without a material row leaves the b-factor cell as it was.
    if (!r)
        return;
    try {
        // The value is computed and formatted before set_cell runs, so a conversion error leaves
        // the old b-factor in place.
        target.set_cell(col, b_factor_row,
                        format_fixed(b_factor(materiaalgrid, *r, separator), 0, separator));
    } catch (const ConversionError& error) {
        messages.show_message(error.message());
    }
}

} // namespace quarvelix
