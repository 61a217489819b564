#include "input/catalogue.hpp"

#include "input/numbers.hpp"
#include "input/text.hpp"

#include <array>

namespace quarvelix {

namespace {

struct Row {
    const char16_t* label;
    const char16_t* message_name;
};

// rekengrid rows 0 to 35: label, message name.
constexpr std::array<Row, rekengrid_rows> rekengrid_catalogue{{
    {u"", u""},
    {u"VARIANT naam", u""},
    {u"", u""},
    {u"HOGE RUIMTE                Opp [m2]", u"Haloppervlakte  "},
    {u"                                       Omtrek [m]", u"Halomtrek  "},
    {u"                                      Hoogte [m]", u"Halhoogte  "},
    {u"   Rookdetectie NEN 2535 [ja/nee]", u"Rookdetectie  "},
    {u"         Sprinkler aanwezig ? [ja/nee]", u"Sprinkler "},
    {u"        Wand/dak materiaal (b-factor)", u"wanmateriaal  "},
    {u"                                           b-factor", u"Convectie  "},
    {u"        Schuin dak vanaf hoogte [m]", u"schuindak vanaf[m]"},
    {u"RWA ( NEN6093, pér rooksegment )", u"Rookafvoer  "},
    {u"     Afvoeropp (CuAu) [m2]", u"Oppervlakte rookluiken  "},
    {u"     Toevoeropp (CiAi) [m2]", u"Oppervlakte toevoeropeningen  "},
    {u"     Aantal afvoerpunten [-]", u"Aantal afvoerpunten  "},
    {u"     Mech. afvoer [m3/s]", u"Mech afvoercapaciteit  "},
    {u"     Aansturing []", u""},
    {u"BRAND(SCENARIO)", u""},
    {u"     Nivo brandvloer [m]", u"Nivo brand  "},
    {u"     Brandlocatie ", u"Locatie brand  "},
    {u"     Brandtype", u"Brandtype  "},
    {u"     Omschrijving", u"Omschrijving brand  "},
    {u"            Tijdconstante (Ta)  [s]", u"Tijdconstante brand  "},
    {u"            Verm.dichtheid [kW/m2]", u"Vermogensdichtheid  "},
    {u"            Brandgroei stopt [s,MW]", u"Brandgroei stopt[s,MW] "},
    {u"VLUCHTWEG", u""},
    {u"     Niveau vluchtweg [m]", u"Niveau vluchtweg  "},
    {u"SPRINKLERGEGEVENS", u""},
    {u"     RTI (ms^1/2)", u"RTI sprinkler (ms^1/2)  "},
    {u"     Tactivatie (\"C)", u"Activeringstemperatuur sprinkler (\"C)  "},
    {u"", u""},
    {u"CRITERIA/RESULTATEN", u""},
    {u"     Ontdekken brand [min' s'']", u""},
    {u"     Sprinkler activatie [min' s'']", u""},
    {u"     Blokkade vluchtweg [min' s'']", u""},
    {u"     Beschikbare vluchttijd [ASET]", u""},
}};

// ruimtegrid rows 0 to 13; row 0 holds the corner cell.
constexpr std::array<Row, ruimtegrid_rows> ruimtegrid_catalogue{{
    {u"Tussenvloer / Aangrenzende ruimte", u""},
    {u"       Naam ", u"Aangrenzende ruimte  "},
    {u"       Ruimte type  (*) ", u""},
    {u"       Vloeroppervlakte [m2] ", u"Oppervlakte  "},
    {u"       Hoogte [m]", u"hoogte "},
    {u"       Rookdetectie [ja/nee] ", u"rookdetectie  "},
    {u"       Vultijd aangrenzend bepalen [ja/nee] ", u"vultijd bepalen [ja/nee] "},
    {u"GEVELOPENING (*)", u""},
    {u"       Niveau bovenzijde opening (yg)  [m]", u"bovenzijde opening  "},
    {u"       Hoogte opening (hg)  [m]", u"hoogte gevelopening  "},
    {u"       Breedte gevelopening (wg)  [m]", u"breedte gevelopening  "},
    {u"       Oppervlakte gevelopening (Ag)  [m2]", u"oppervlakte gevelopening  "},
    {u"       Diepte balkon (db)  [m]", u"balkon diepte  "},
    {u"       Stijghoogte tot balkon (dy)", u"stijghoogte naar balkon  "},
}};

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
constexpr int materiaalgrid_rows = 12;
constexpr int materiaalgrid_growth = 5;
constexpr int material_header_rows = 2;

template <std::size_t N>
void write_labels(StringGrid& grid, const std::array<Row, N>& catalogue, int first_row) {
    for (int r = first_row; r < static_cast<int>(N); ++r)
        grid.set_cell(0, r, QString::fromUtf16(catalogue[static_cast<std::size_t>(r)].label));
}

template <std::size_t N> QString message_name(const std::array<Row, N>& catalogue, int row) {
    if (row < 0 || row >= static_cast<int>(N))
        return {};
    return QString::fromUtf16(catalogue[static_cast<std::size_t>(row)].message_name);
}

// A property of the table (written with a point) in the grid's decimal form.
QString material_value(const QString& field, QChar separator) {
    double value = 0.0;
    if (!try_strict_to_double(field, QLatin1Char('.'), value))
        return trim_spaces(field);
    return format_general(value, separator);
}

} // namespace

void write_rekengrid_labels(StringGrid& grid) {
    write_labels(grid, rekengrid_catalogue, 1);
}

void write_ruimtegrid_labels(StringGrid& grid) {
    write_labels(grid, ruimtegrid_catalogue, 0);
}

StringGrid make_rekengrid() {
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
        if (row >= grid.row_count())
            grid.set_row_count(grid.row_count() + materiaalgrid_growth);
        grid.set_cell(0, row, trim_spaces(field_of(line, 1, QLatin1Char(';'))));
        for (int col = 1; col < materiaalgrid_columns; ++col) {
            const QString field = field_of(line, col + 1, QLatin1Char(';'));
            grid.set_cell(col, row,
                          row < material_header_rows ? trim_spaces(field)
                                                     : material_value(field, separator));
        }
        ++row;
    }
    return grid;
}

QString variant_message_name(int row) {
    return message_name(rekengrid_catalogue, row);
}

QString variant_row_caption(int row) {
    if (row < 0 || row >= rekengrid_rows)
        return {};
    const QString label =
        QString::fromUtf16(rekengrid_catalogue[static_cast<std::size_t>(row)].label).simplified();
    const QString name = variant_message_name(row).simplified();
    if (name.isEmpty())
        return label;
    const qsizetype unit = label.lastIndexOf(QLatin1Char('['));
    if (unit < 0 || name.contains(QLatin1Char('[')))
        return name;
    return name + QLatin1Char(' ') + label.mid(unit);
}

QString room_message_name(int row) {
    return message_name(ruimtegrid_catalogue, row);
}

QStringList material_table_lines() {
    QStringList lines;
    for (const char16_t* line : material_lines)
        lines.append(QString::fromUtf16(line));
    return lines;
}

QStringList room_page_notes() {
    QStringList notes;
    for (const char16_t* note : note_lines)
        notes.append(QString::fromUtf16(note));
    return notes;
}

} // namespace quarvelix
