/*
 * Holds the fixed texts and rules of the grid rows in tables and answers questions about them by
 * row number. The position of an entry is its row, so an entry put in or taken out moves the
 * meaning of all rows below it. Questions about labels aside, a row is looked up through row_of,
 * which has an answer for numbers outside the tables too. The make functions fill new grids from
 * the same tables, and the material table is kept as text lines that are split when its grid is
 * built.
 */
#include "input/catalogue.hpp"

#include "input/numbers.hpp"
#include "input/text.hpp"

#include <array>

namespace quarvelix {

namespace {

// What a row is to the program beside its texts.
enum RowTrait : unsigned {
    // Each trait is a bit of its own, so a row can carry several: decimal_in_file | may_vary is 4
    // + 8 = 12, and has_trait still finds either one.
    plain = 0,
    read_only = 1,       // the grid refuses typing
    shaded = 2,          // drawn grey
    decimal_in_file = 4, // the project file writes its number with the file's separator
    may_vary = 8,        // a number a study may vary
};

// The blanks in the texts count: labels are indented with them, and row_message_name returns a
// name with its trailing blanks. Only variant_row_caption folds them. A row that gives no check
// gets a default FieldCheck.
struct Row {
    const char16_t* label;
    const char16_t* message_name;
    unsigned traits = plain;
    FieldCheck check{};
};

// rekengrid rows 0 to 35: label, message name, traits, the input check of the cell.
constexpr std::array<Row, rekengrid_rows> rekengrid_catalogue{{
    {u"", u"", plain},
    {u"VARIANT naam", u"", plain},
    {u"", u"", read_only | shaded},
    {u"HOGE RUIMTE                Opp [m2]",
     u"Haloppervlakte  ",
     decimal_in_file | may_vary,
     {FieldKind::number, 0, 30000}},
    {u"                                       Omtrek [m]",
     u"Halomtrek  ",
     decimal_in_file | may_vary,
     {FieldKind::number, 0, 5000}},
    {u"                                      Hoogte [m]", u"Halhoogte  ",
     decimal_in_file | may_vary},
    {u"   Rookdetectie NEN 2535 [ja/nee]",
     u"Rookdetectie  ",
     decimal_in_file,
     {FieldKind::ja_nee, 0, 0}},
    {u"         Sprinkler aanwezig ? [ja/nee]", u"Sprinkler ", plain, {FieldKind::ja_nee, 0, 0}},
    {u"        Wand/dak materiaal (b-factor)", u"wanmateriaal  ", plain},
    {u"                                           b-factor",
     u"Convectie  ",
     decimal_in_file | may_vary,
     {FieldKind::number, 0, 50000}},
    {u"        Schuin dak vanaf hoogte [m]",
     u"schuindak vanaf[m]",
     may_vary,
     {FieldKind::number, 0, 50}},
    {u"RWA ( NEN6093, pér rooksegment )",
     u"Rookafvoer  ",
     read_only | shaded,
     {FieldKind::number, 0, 25}},
    {u"     Afvoeropp (CuAu) [m2]",
     u"Oppervlakte rookluiken  ",
     decimal_in_file | may_vary,
     {FieldKind::number, 0, 50000}},
    {u"     Toevoeropp (CiAi) [m2]",
     u"Oppervlakte toevoeropeningen  ",
     decimal_in_file | may_vary,
     {FieldKind::number, 0, 50000}},
    {u"     Aantal afvoerpunten [-]",
     u"Aantal afvoerpunten  ",
     decimal_in_file | may_vary,
     {FieldKind::whole_number, 0, 50000}},
    {u"     Mech. afvoer [m3/s]",
     u"Mech afvoercapaciteit  ",
     decimal_in_file | may_vary,
     {FieldKind::number, 0, 5000}},
    {u"     Aansturing []", u"", plain},
    {u"BRAND(SCENARIO)", u"", read_only},
    {u"     Nivo brandvloer [m]",
     u"Nivo brand  ",
     decimal_in_file | may_vary,
     {FieldKind::number, 0, 50}},
    {u"     Brandlocatie ", u"Locatie brand  ", plain},
    {u"     Brandtype", u"Brandtype  ", plain},
    {u"     Omschrijving", u"Omschrijving brand  ", decimal_in_file},
    {u"            Tijdconstante (Ta)  [s]",
     u"Tijdconstante brand  ",
     decimal_in_file | may_vary,
     {FieldKind::number, 10, 50000}},
    {u"            Verm.dichtheid [kW/m2]",
     u"Vermogensdichtheid  ",
     decimal_in_file | may_vary,
     {FieldKind::number, 10, 50000}},
    {u"            Brandgroei stopt [s,MW]", u"Brandgroei stopt[s,MW] ", plain},
    {u"VLUCHTWEG", u"", read_only | shaded},
    {u"     Niveau vluchtweg [m]",
     u"Niveau vluchtweg  ",
     decimal_in_file | may_vary,
     {FieldKind::number, 0, 50}},
    {u"SPRINKLERGEGEVENS", u"", plain},
    {u"     RTI (ms^1/2)", u"RTI sprinkler (ms^1/2)  ", may_vary},
    {u"     Tactivatie (\"C)", u"Activeringstemperatuur sprinkler (\"C)  ", may_vary},
    {u"", u"", plain},
    {u"CRITERIA/RESULTATEN", u"", read_only | shaded},
    {u"     Ontdekken brand [min' s'']", u"", read_only | shaded},
    {u"     Sprinkler activatie [min' s'']", u"", read_only | shaded},
    {u"     Blokkade vluchtweg [min' s'']", u"", read_only | shaded},
    {u"     Beschikbare vluchttijd [ASET]", u"", read_only | shaded},
}};

// ruimtegrid rows 0 to 13 as rekengrid's; row 0 holds the corner cell.
constexpr std::array<Row, ruimtegrid_rows> ruimtegrid_catalogue{{
    {u"Tussenvloer / Aangrenzende ruimte", u"", plain},
    {u"       Naam ", u"Aangrenzende ruimte  ", plain},
    {u"       Ruimte type  (*) ", u"", plain},
    {u"       Vloeroppervlakte [m2] ",
     u"Oppervlakte  ",
     decimal_in_file,
     {FieldKind::number, 0, 7500}},
    {u"       Hoogte [m]", u"hoogte ", decimal_in_file, {FieldKind::number, 0.1, 4.5}},
    {u"       Rookdetectie [ja/nee] ", u"rookdetectie  ", plain, {FieldKind::ja_nee, 0, 0}},
    {u"       Vultijd aangrenzend bepalen [ja/nee] ",
     u"vultijd bepalen [ja/nee] ",
     plain,
     {FieldKind::ja_nee, 0, 0}},
    {u"GEVELOPENING (*)", u"", decimal_in_file | read_only | shaded},
    {u"       Niveau bovenzijde opening (yg)  [m]",
     u"bovenzijde opening  ",
     decimal_in_file,
     {FieldKind::number, 0.1, 50000}},
    {u"       Hoogte opening (hg)  [m]",
     u"hoogte gevelopening  ",
     decimal_in_file,
     {FieldKind::number, 0.1, 50000}},
    {u"       Breedte gevelopening (wg)  [m]",
     u"breedte gevelopening  ",
     decimal_in_file,
     {FieldKind::number, 0.1, 50000}},
    {u"       Oppervlakte gevelopening (Ag)  [m2]",
     u"oppervlakte gevelopening  ",
     decimal_in_file,
     {FieldKind::number, 0.1, 50000}},
    {u"       Diepte balkon (db)  [m]",
     u"balkon diepte  ",
     decimal_in_file,
     {FieldKind::number, 0, 10}},
    {u"       Stijghoogte tot balkon (dy)",
     u"stijghoogte naar balkon  ",
     decimal_in_file,
     {FieldKind::number, 0, 2}},
}};

// The first two lines are headings, as material_header_rows says; the others hold a name and three
// numbers, parted by semicolons. The numbers use a point or an exponent whatever the user's
// separator is: 12e-1 stands for 1.2.
constexpr std::array<const char16_t*, 11> material_lines{
    u" ; Warmtegeleiding ; Soortelijke massa ; Warmtecapaciteit",
    u"Materiaalnaam ; Lambda [W/m.K]  ; Rho [kg/m3]       ; Cp [J/kg.K]",
    u"Beton                  ;  1             ;     2000              ;  840",
    u"Gipskartonplaat        ;  2e-1          ;     900               ;  840",
    u"Hout (450 kg/m3)       ;  1e-1          ;     450              ;  1113 ",
    u"Kalkzandsteen           ;  9e-1          ;     1900             ;  840",
    u"Staal (7850 kg/m3)     ;  54            ;     7850              ;  425",
    u"Tegels                 ;  12e-1         ;     2000              ;  840",
    u"CaCi plaat (450 kg/m3) ;  685e-4        ;     450               ;  748",
    u"Glas (beglazing )      ;  8e-1          ;     2500              ;  840",
    u"Steenwol (200 kg/m3)  ;  4e-2          ;     200               ;  840",
};

// The size counts entries, not literals: where no comma follows a literal, the next one continues
// the same note. A comma put there by mistake would break a note in two.
constexpr std::array<const char16_t*, 12> note_lines{
    u"(*) Toelichting tussenvloeren:",
    u"    = Kies voor de oppervlakte van de aangrenzende ruimte de oppervlakte van de tussenvloer",
    u"    = Kies voor het niveau van de bovenzijde van de gevelopening (yg) de hoogte van de "
    u"tussenvloer",
    u"    = Kies voor de hoogte van de gevelopening (hg) de hoogte van de tussenvloer",
    u"    = Kies voor de breedte van de gevelopening (wg) de lengte van de langsrand van de "
    u"tussenvloer",
    u"(*)Toelichting openingen in de inwendige scheiding met de hoge ruimte:",
    u"   = Beschouw alle delen van de scheiding die minimaal 20 min brandwerend zijn als gesloten "
    u"(E20)",
    u"   = Beschouw alle onvoldoende brandwerende delen als opening, en voer twee berekeningen "
    u"uit:",
    u"     1: Alle onvoldoende brandwerende delen zijn geopend bij aanvang brand ",
    u"        -> kies het ruimte-type \"ruimte niet-beglaasd\" ",
    u"     2: Alle onvoldoende brandwerende delen zijn gesloten bij aanvang brand, en bezwijken na "
    u"enige tijd",
    u"        -> kies het ruimtetype \"ruimte beglaasd\" ",
};

constexpr int rekengrid_columns = 10;
constexpr int ruimtegrid_columns = 20;
constexpr int materiaalgrid_columns = 4;
// Enough for the 11 lines of the table with one row to spare; make_materiaalgrid adds rows when
// the table outgrows this.
constexpr int materiaalgrid_rows = 12;
constexpr int materiaalgrid_growth = 5;
constexpr int material_header_rows = 2;

// The loop ends with the table, because N comes from its type, so the grid needs at least N rows.
// Rows above `first_row` keep what they hold.
template <std::size_t N>
void write_labels(StringGrid& grid, const std::array<Row, N>& catalogue, int first_row) {
    for (int r = first_row; r < static_cast<int>(N); ++r)
        grid.set_cell(0, r, QString::fromUtf16(catalogue[static_cast<std::size_t>(r)].label));
}

// A row below the table of rekengrid is a result row, as rows 31 to 35.
constexpr Row rekengrid_result_row{u"", u"", read_only | shaded, {}};
// The answer for a row that does not exist: empty texts, no traits and a default check, so callers
// need no range test of their own.
constexpr Row no_row{u"", u"", plain, {}};

// Returns a reference to constant data that lives as long as the program, so it can be held
// without a copy.
const Row& row_of(GridKind grid, int row) {
    // Settled before the cast, which would turn -1 into the largest index.
    if (row < 0)
        return no_row;
    const auto index = static_cast<std::size_t>(row);
    if (grid == GridKind::ruimtegrid)
        return index < ruimtegrid_catalogue.size() ? ruimtegrid_catalogue[index] : no_row;
    // Any kind other than ruimtegrid is looked up as rekengrid.
    if (index < rekengrid_catalogue.size())
        return rekengrid_catalogue[index];
    // Before "::" a name is looked up as a scope, so `row::first_result` is the constant and not a
    // member of the parameter `row`.
    return row >= row::first_result ? rekengrid_result_row : no_row;
}

// Follows row_of outside the tables: a negative row has no trait, while a result row below the
// rekengrid table counts as read-only and shaded.
bool has_trait(GridKind grid, int row, RowTrait trait) {
    return (row_of(grid, row).traits & trait) != 0;
}

// A property of the table (written with a point) in the grid's decimal form.
QString material_value(const QString& field, QChar separator) {
    // The field is read with a point, as the table is written, and only the result gets the grid's
    // separator. A field that does not read as a number is kept as text without its outer blanks.
    double value = 0.0;
    if (!try_strict_to_double(field, QLatin1Char('.'), value))
        return trim_spaces(field);
    return format_general(value, separator);
}

} // namespace

void write_rekengrid_labels(StringGrid& grid) {
    // Starts at row 1, so the corner cell of this grid is not written; ruimtegrid starts at 0
    // because its corner holds a heading.
    write_labels(grid, rekengrid_catalogue, 1);
}

void write_ruimtegrid_labels(StringGrid& grid) {
    write_labels(grid, ruimtegrid_catalogue, 0);
}

StringGrid make_rekengrid() {
    // The grid has as many rows as the table has entries, which write_labels relies on. The labels
    // take column 0 and leave nine columns for the rest.
    StringGrid grid(rekengrid_columns, rekengrid_rows);
    write_rekengrid_labels(grid);
    return grid;
}

StringGrid make_ruimtegrid() {
    StringGrid grid(ruimtegrid_columns, ruimtegrid_rows);
    write_ruimtegrid_labels(grid);
    return grid;
}

StringGrid make_materiaalgrid(QChar separator) {
    StringGrid grid(materiaalgrid_columns, materiaalgrid_rows);
    int row = 0;
    for (const QString& line : material_table_lines()) {
        // The grid grows before the row is written. With 12 rows at the start, a 13th line would
        // make it 17.
        if (row >= grid.row_count())
            grid.set_row_count(grid.row_count() + materiaalgrid_growth);
        grid.set_cell(0, row, trim_spaces(field_of(line, 1, QLatin1Char(';'))));
        for (int col = 1; col < materiaalgrid_columns; ++col) {
            // Fields are counted from 1 and columns from 0: column 3 takes field 4.
            const QString field = field_of(line, col + 1, QLatin1Char(';'));
            // The two heading rows stay text; from row 2 on the columns beside the name are turned
            // into the grid's decimal form.
            grid.set_cell(col, row,
                          row < material_header_rows ? trim_spaces(field)
                                                     : material_value(field, separator));
        }
        ++row;
    }
    return grid;
}

QString variant_message_name(int row) {
    return row_message_name(GridKind::rekengrid, row);
}

QString row_message_name(GridKind grid, int row) {
    return QString::fromUtf16(row_of(grid, row).message_name);
}

bool row_read_only(GridKind grid, int row) {
    return has_trait(grid, row, read_only);
}

bool row_shaded(GridKind grid, int row) {
    return has_trait(grid, row, shaded);
}

bool row_decimal_in_file(GridKind grid, int row) {
    return has_trait(grid, row, decimal_in_file);
}

// A row outside the table, or one that lists no check, gives the default FieldCheck.
FieldCheck row_field_check(GridKind grid, int row) {
    return row_of(grid, row).check;
}

bool row_may_vary(int row) {
    return has_trait(GridKind::rekengrid, row, may_vary);
}

// Built once, at the first call, from the may_vary trait; the reference stays valid afterwards.
// The rows come in rising order and begin with 3, 4, 5, 9, 10. A row joins or leaves the list
// through its trait in the table, not here.
const std::vector<int>& study_rows() {
    static const std::vector<int> rows = [] {
        std::vector<int> varying;
        for (int r = 0; r < rekengrid_rows; ++r)
            if (row_may_vary(r))
                varying.push_back(r);
        return varying;
    }();
    return rows;
}

bool row_takes_whole_numbers(int row) {
    // Row 14, the number of exhaust points, has this kind; half a point makes no sense there.
    return row_field_check(GridKind::rekengrid, row).kind == FieldKind::whole_number;
}

bool is_input_row(int row) {
    // Both ends belong to the input.
    return row >= row::first_input && row <= row::last_input;
}

// Joins the message name with the unit from the label: row 4 has "Halomtrek" and "Omtrek [m]" and
// becomes "Halomtrek [m]". A row without a message name falls back on its label, so row 1 gives
// "VARIANT naam".
QString variant_row_caption(int row) {
    // The table is indexed directly below, without row_of, so the range must be tested here; a row
    // outside it has an empty caption.
    if (row < 0 || row >= rekengrid_rows)
        return {};
    const QString label =
        QString::fromUtf16(rekengrid_catalogue[static_cast<std::size_t>(row)].label).simplified();
    const QString name = variant_message_name(row).simplified();
    if (name.isEmpty())
        return label;
    // The last bracket is taken, and the text from there to the end of the label is the unit.
    const qsizetype unit = label.lastIndexOf(QLatin1Char('['));
    // Row 10 is named "schuindak vanaf[m]" and would otherwise show its unit twice. Row 19 has no
    // unit in its label, so the name stands alone.
    if (unit < 0 || name.contains(QLatin1Char('[')))
        return name;
    return name + QLatin1Char(' ') + label.mid(unit);
}

QString room_message_name(int row) {
    return row_message_name(GridKind::ruimtegrid, row);
}

// Captions for results kept in seconds; the labels of rows 32 to 34 in the table show such times
// in minutes and seconds. An empty text means that the row is not one of these.
QString hidden_result_caption(int row) {
    switch (row) {
    case row::sprinkler_seconds:
        return QStringLiteral("Sprinkler activatie [s]");
    case row::detection_seconds:
        return QStringLiteral("Start ontdekken [s]");
    case row::blockage_seconds:
        return QStringLiteral("Blokkade vluchtweg [s]");
    case row::aset_seconds:
        return QStringLiteral("Beschikbare vluchttijd [s]");
    case row::flashover_seconds:
        return QStringLiteral("Vlamoverslag aangrenzend [s]");
    default:
        return {};
    }
}

// Returns the lines as they stand, with semicolons and padding; make_materiaalgrid splits and
// trims them itself.
QStringList material_table_lines() {
    QStringList lines;
    for (const char16_t* line : material_lines)
        lines.append(QString::fromUtf16(line));
    return lines;
}

QStringList room_page_notes() {
    QStringList notes;
    // The order matters, as the numbered cases and the arrows below them refer to the line before;
    // the leading blanks are the indentation.
    for (const char16_t* note : note_lines)
        notes.append(QString::fromUtf16(note));
    return notes;
}

} // namespace quarvelix
