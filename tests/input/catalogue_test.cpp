/*
 * Pins the fixed texts and shapes of the input grids, the row names used in messages and captions,
 * the room page notes and the material table. Texts are compared exactly, so changed blanks, order
 * or row numbers fail here. Column 0 of the two input grids holds labels, while the material grid
 * is also read back as numbers to show that its cells work in a calculation.
 */
#include "input/catalogue.hpp"
#include "input/numbers.hpp"

#include "qstring_printer.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace quarvelix;

namespace {
// Puts the leading blanks in as a count, since a long run of spaces in a literal is hard to check
// by eye. The text is taken as Latin-1.
QString indented(int blanks, const char* text) {
    return QString(blanks, QLatin1Char(' ')) + QString::fromLatin1(text);
}
} // namespace

TEST(Catalogue, RekengridShapeAndLabels) {
    const StringGrid grid = make_rekengrid();
    // One label column plus nine columns for input, numbered from 1; valid rows are 0 to 35.
    EXPECT_EQ(grid.col_count(), 10);
    EXPECT_EQ(grid.row_count(), 36);
    EXPECT_EQ(grid.cell(0, 0), QString());
    EXPECT_EQ(grid.cell(0, row::variant_name), QStringLiteral("VARIANT naam"));
    EXPECT_EQ(grid.cell(0, 2), QString());
    EXPECT_EQ(grid.cell(0, row::hall_area), QStringLiteral("HOGE RUIMTE                Opp [m2]"));
    EXPECT_EQ(grid.cell(0, row::hall_perimeter), indented(39, "Omtrek [m]"));
    EXPECT_EQ(grid.cell(0, row::hall_height), indented(38, "Hoogte [m]"));
    EXPECT_EQ(grid.cell(0, row::b_factor), indented(43, "b-factor"));
    // The accented letter is written as an escape in a UTF-16 literal, so the expected text does
    // not depend on the encoding of this source file.
    EXPECT_EQ(grid.cell(0, row::exhaust_heading),
              QString::fromUtf16(u"RWA ( NEN6093, p\u00E9r rooksegment )"));
    EXPECT_EQ(grid.cell(0, row::fire_location), indented(5, "Brandlocatie "));
    EXPECT_EQ(grid.cell(0, row::activation_temp), indented(5, "Tactivatie (\"C)"));
    EXPECT_EQ(grid.cell(0, 30), QString());
    EXPECT_EQ(grid.cell(0, row::layer_marker), QStringLiteral("CRITERIA/RESULTATEN"));
    EXPECT_EQ(grid.cell(0, row::detection_result), indented(5, "Ontdekken brand [min' s'']"));
    EXPECT_EQ(grid.cell(0, row::aset_result), indented(5, "Beschikbare vluchttijd [ASET]"));
    // Starts at column 1 because column 0 holds the labels, but at row 0 because the header cells
    // must be empty too. ASSERT stops at the first filled cell instead of reporting up to 324 of
    // them.
    for (int c = 1; c < grid.col_count(); ++c)
        for (int r = 0; r < grid.row_count(); ++r)
            ASSERT_TRUE(grid.cell(c, r).isEmpty()) << c << "," << r;
}

TEST(Catalogue, RuimtegridShapeAndLabels) {
    const StringGrid grid = make_ruimtegrid();
    EXPECT_EQ(grid.col_count(), 20);
    EXPECT_EQ(grid.row_count(), 14);
    // Unlike the rekengrid, whose corner cell is empty, this grid carries its title there.
    EXPECT_EQ(grid.cell(0, 0), QStringLiteral("Tussenvloer / Aangrenzende ruimte"));
    EXPECT_EQ(grid.cell(0, room_row::name), indented(7, "Naam "));
    EXPECT_EQ(grid.cell(0, room_row::fill_time),
              indented(7, "Vultijd aangrenzend bepalen [ja/nee] "));
    EXPECT_EQ(grid.cell(0, room_row::opening_heading), QStringLiteral("GEVELOPENING (*)"));
    EXPECT_EQ(grid.cell(0, room_row::balcony_rise), indented(7, "Stijghoogte tot balkon (dy)"));
}

TEST(Catalogue, MessageNamesKeepTheirBlanks) {
    // The number of trailing blanks differs per name, two here and one for the sprinkler, and is
    // part of the expected text. Trimming the names would change the messages built from them.
    EXPECT_EQ(variant_message_name(row::hall_area), QStringLiteral("Haloppervlakte  "));
    EXPECT_EQ(variant_message_name(row::sprinkler), QStringLiteral("Sprinkler "));
    EXPECT_EQ(variant_message_name(row::wall_material), QStringLiteral("wanmateriaal  "));
    EXPECT_EQ(variant_message_name(row::slope_from), QStringLiteral("schuindak vanaf[m]"));
    EXPECT_EQ(variant_message_name(row::exhaust_heading), QStringLiteral("Rookafvoer  "));
    EXPECT_EQ(variant_message_name(row::growth_stop), QStringLiteral("Brandgroei stopt[s,MW] "));
    EXPECT_EQ(variant_message_name(row::exhaust_control), QString());
    // Checked rows name themselves, so a message never ends in a stray " : ".
    EXPECT_EQ(variant_message_name(row::escape_level), QStringLiteral("Niveau vluchtweg  "));
    // Row 0 and numbers outside the grid, negative ones included, give an empty name, so a caller
    // may pass a row number without checking its range first.
    EXPECT_EQ(variant_message_name(0), QString());
    EXPECT_EQ(variant_message_name(99), QString());
    EXPECT_EQ(variant_message_name(-1), QString());
    EXPECT_EQ(room_message_name(room_row::name), QStringLiteral("Aangrenzende ruimte  "));
    EXPECT_EQ(room_message_name(room_row::height), QStringLiteral("hoogte "));
    EXPECT_EQ(room_message_name(room_row::fill_time), QStringLiteral("vultijd bepalen [ja/nee] "));
    EXPECT_EQ(room_message_name(room_row::type), QString());
    // The ruimtegrid has 14 rows, so 14 is the first number past its end. The type row above lies
    // inside the grid and has an empty name as well.
    EXPECT_EQ(room_message_name(14), QString());
}

// Charts and report pages name a row once, with its unit, without the label's runs of blanks.
TEST(Catalogue, RowCaptionsCarryTheUnitOfTheLabel) {
    // A caption joins the message name, without its trailing blanks, to the bracketed unit of the
    // grid label. For hall_area, "Haloppervlakte  " and the label ending in "Opp [m2]" give
    // "Haloppervlakte [m2]". A row number outside the grid gives an empty caption.
    const std::vector<std::pair<int, QString>> cases = {
        {row::hall_area, QStringLiteral("Haloppervlakte [m2]")},
        {row::vent_area, QStringLiteral("Oppervlakte rookluiken [m2]")},
        {row::growth_time, QStringLiteral("Tijdconstante brand [s]")},
        {row::power_density, QStringLiteral("Vermogensdichtheid [kW/m2]")},
        {row::slope_from, QStringLiteral("schuindak vanaf[m]")}, // its unit named once
        {row::b_factor, QStringLiteral("Convectie")},            // a label without a unit
        {row::escape_level, QStringLiteral("Niveau vluchtweg [m]")},
        {row::rti, QStringLiteral("RTI sprinkler (ms^1/2)")}, // its unit is in its name
        {99, QString()},
    };
    for (const auto& [r, caption] : cases)
        EXPECT_EQ(variant_row_caption(r), caption) << r;
}

TEST(Catalogue, RoomPageNotes) {
    const QStringList notes = room_page_notes();
    // Has to be fatal, because the lines below index into the list.
    ASSERT_EQ(notes.size(), 12);
    EXPECT_EQ(notes.first(), QStringLiteral("(*) Toelichting tussenvloeren:"));
    EXPECT_EQ(
        notes[5],
        QStringLiteral("(*)Toelichting openingen in de inwendige scheiding met de hoge ruimte:"));
    EXPECT_EQ(notes[9], indented(8, "-> kies het ruimte-type \"ruimte niet-beglaasd\" "));
    EXPECT_EQ(notes.last(), indented(8, "-> kies het ruimtetype \"ruimte beglaasd\" "));
}

TEST(Catalogue, MaterialTableLines) {
    const QStringList lines = material_table_lines();
    ASSERT_EQ(lines.size(), 11);
    // The table text writes this conductivity as 2e-1, while the material grid shows the same
    // value as 0,2; the two forms are checked separately.
    EXPECT_EQ(
        lines[3],
        QStringLiteral("Gipskartonplaat        ;  2e-1          ;     900               ;  840"));
}

TEST(Catalogue, MateriaalgridInTheProjectsDecimalForm) {
    // Rows 0 and 1 are headings, materials start at row 2, and the last row, 11, stays blank. The
    // separator passed in appears only in the decimal cells; whole numbers such as 2000 carry no
    // grouping sign.
    const StringGrid grid = make_materiaalgrid(QLatin1Char(','));
    EXPECT_EQ(grid.col_count(), 4);
    EXPECT_EQ(grid.row_count(), 12);
    const auto row_of = [&grid](int r) {
        return QStringList{grid.cell(0, r), grid.cell(1, r), grid.cell(2, r), grid.cell(3, r)};
    };
    EXPECT_EQ(row_of(0),
              (QStringList{"", "Warmtegeleiding", "Soortelijke massa", "Warmtecapaciteit"}));
    EXPECT_EQ(row_of(1),
              (QStringList{"Materiaalnaam", "Lambda [W/m.K]", "Rho [kg/m3]", "Cp [J/kg.K]"}));
    EXPECT_EQ(row_of(2), (QStringList{"Beton", "1", "2000", "840"}));
    EXPECT_EQ(row_of(3), (QStringList{"Gipskartonplaat", "0,2", "900", "840"}));
    EXPECT_EQ(row_of(4), (QStringList{"Hout (450 kg/m3)", "0,1", "450", "1113"}));
    // All four decimals of 0,0685 must be kept, as rounding the cell would alter the b-factor
    // calculated from it.
    EXPECT_EQ(row_of(8), (QStringList{"CaCi plaat (450 kg/m3)", "0,0685", "450", "748"}));
    EXPECT_EQ(row_of(9), (QStringList{"Glas (beglazing )", "0,8", "2500", "840"}));
    EXPECT_EQ(row_of(10), (QStringList{"Steenwol (200 kg/m3)", "0,04", "200", "840"}));
    EXPECT_EQ(row_of(11), (QStringList{"", "", "", ""}));
}

TEST(Catalogue, MateriaalgridReadsBackAsTheBFactor) {
    // The material pick list reads the grid strictly in the project's form.
    const struct {
        // Counts grid rows including the two heading rows, so 2 is Beton and 10 is Steenwol.
        int row;
        double b_factor;
    } cases[] = {{2, 1296}, {3, 389}, {6, 13422}, {10, 82}};
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        const StringGrid grid = make_materiaalgrid(separator);
        // Shows that the separator really reaches the cell text, so the loop below reads two
        // different forms and not the same one twice.
        EXPECT_EQ(grid.cell(1, 3),
                  separator == QLatin1Char(',') ? QStringLiteral("0,2") : QStringLiteral("0.2"));
        for (const auto& c : cases) {
            // The b-factor is the square root of conductivity times density times heat capacity,
            // columns 1 to 3. For Beton 1 * 2000 * 840 = 1680000, whose root 1296.15 rounds to
            // 1296; for Gipskartonplaat 0.2 * 900 * 840 = 151200 gives 388.8, so 389. Rounding to
            // a whole number is what allows the exact comparison.
            double product = 1.0;
            for (int col = 1; col <= 3; ++col)
                product *= strict_to_double(grid.cell(col, c.row), separator);
            EXPECT_EQ(std::round(std::sqrt(product)), c.b_factor) << c.row;
        }
    }
}
