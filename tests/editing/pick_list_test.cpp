/*
 * Checks how the choices for a cell are built, searched and written back. A kind of list and a
 * source grid give a prompt with entries; a cell's present text or typed letters then select an
 * entry by index, where -1 means none. Writing a choice puts the trimmed name in the target cell
 * and, for a wall material, also looks up that material and fills in its b-factor. The decimal
 * separator that built the material grid is passed along when writing, since the properties are
 * stored as text.
 */
#include "editing/pick_list.hpp"
#include "input/catalogue.hpp"

#include "../input/qstring_printer.hpp"

#include <gtest/gtest.h>

namespace quarvelix {
namespace {

// Name i goes to column i + 1 because column 0 is not a room. An empty list leaves that column
// alone, so the grid has no rooms.
StringGrid rooms_named(const QStringList& names) {
    StringGrid grid = make_ruimtegrid();
    grid.set_col_count(static_cast<int>(names.size()) + 1);
    for (qsizetype i = 0; i < names.size(); ++i)
        grid.set_cell(static_cast<int>(i) + 1, room_row::name, names[i]);
    return grid;
}

TEST(Lijstvullen, FixedListsAndPrompts) {
    // These two lists are fixed, so an empty source grid is enough for them.
    const StringGrid none;
    const PickList types = pick_list_for(PickKind::room_type, none);
    EXPECT_EQ(types.prompt,
              QStringLiteral("Maak een keuze tussen aangrenzende ruimte of tussenvloer"));
    EXPECT_EQ(types.entries,
              (QStringList{"Ruimte beglaasd", "Ruimte niet-beglaasd", "Tussenvloer"}));
    const PickList control = pick_list_for(PickKind::exhaust_control, none);
    EXPECT_EQ(control.prompt,
              QStringLiteral("Maak een keuze voor de aansturing van de RWA installatie"));
    EXPECT_EQ(control.entries, (QStringList{"altijd open/aan", "o.b.v. detectie"}));
}

TEST(Lijstvullen, MaterialsSortedFromTheBuiltInTable) {
    const PickList list =
        pick_list_for(PickKind::wall_material, make_materiaalgrid(QLatin1Char(',')));
    EXPECT_EQ(list.prompt, QStringLiteral("Maak een keuze voor het wandmateriaal"));
    EXPECT_EQ(list.entries, (QStringList{"Beton", "CaCi plaat (450 kg/m3)", "Gipskartonplaat",
                                         "Glas (beglazing )", "Hout (450 kg/m3)", "Kalkzandsteen",
                                         "Staal (7850 kg/m3)", "Steenwol (200 kg/m3)", "Tegels"}));
}

TEST(Lijstvullen, NoMaterialsGivesAnEmptyListWithoutAStart) {
    StringGrid materials(4, 12);
    // Column 0 holds the material names. A name of blanks counts as none, so the list stays empty
    // and the start is -1, as index 0 would point at nothing.
    materials.set_cell(0, 2, QStringLiteral("   "));
    const PickList list = pick_list_for(PickKind::wall_material, materials);
    EXPECT_TRUE(list.entries.isEmpty());
    EXPECT_EQ(starting_entry(list, QString()), -1);
}

TEST(Lijstvullen, FireLocationStartsWithTheHallAndSkipsBlankNames) {
    // "Aula" sorts before "Grote ruimte" and still comes after it; blanks-only names are not
    // offered; trailing blanks stay in the entry.
    const StringGrid rooms = rooms_named({"zolder", "   ", "Aula ", "", "balkon", "Zaal B"});
    // After the hall, the order ignores case: balkon comes before Zaal B, while a plain character
    // comparison would put the capital Z first.
    const PickList list = pick_list_for(PickKind::fire_location, rooms);
    EXPECT_EQ(list.prompt, QStringLiteral("Maak een keuze voor de brandlokatie"));
    EXPECT_EQ(list.entries, (QStringList{"Grote ruimte", "Aula ", "balkon", "Zaal B", "zolder"}));
    EXPECT_EQ(pick_list_for(PickKind::fire_location, rooms_named({})).entries,
              QStringList{"Grote ruimte"});
}

TEST(Lijstvullen, StartingEntryIsTheExactMatchOrTheFirst) {
    const PickList list =
        pick_list_for(PickKind::wall_material, make_materiaalgrid(QLatin1Char(',')));
    // Staal is the seventh of the sorted names, hence 6. A text without an exact match falls back
    // to entry 0 as long as the list has entries.
    EXPECT_EQ(starting_entry(list, QStringLiteral("Staal (7850 kg/m3)")), 6);
    EXPECT_EQ(starting_entry(list, QStringLiteral("staal (7850 kg/m3)")), 0); // case counts
    EXPECT_EQ(starting_entry(list, QStringLiteral("Beton ")), 0);
    EXPECT_EQ(starting_entry(list, QString()), 0);
}

struct BFactorCase {
    const char* material;
    const char* b_factor;
};

// Typed text picks the first entry it starts; a text on no entry is refused by name.
TEST(Lijstvullen, TypedTextFindsTheFirstEntryItStartsOrNone) {
    const PickList list{QStringLiteral("Maak een keuze"),
                        {QStringLiteral("Grote ruimte"), QStringLiteral(" Winkel 12"),
                         QStringLiteral("Winkel 14")}};
    // Case and the leading blank of the second entry are ignored, so WIN finds entry 1 before
    // entry 2, which it also starts. The longer winkel 14 no longer fits entry 1 and gives 2, and
    // winkel 9 starts no entry at all.
    const std::pair<const char*, int> cases[] = {
        {"g", 0}, {"WIN", 1}, {"winkel 14", 2}, {"winkel 9", -1}, {"x", -1}};
    for (const auto& [typed, entry] : cases)
        EXPECT_EQ(typed_entry(list, QString::fromLatin1(typed)), entry) << typed;
    // The message quotes the text as typed and ends with the prompt of the list, so each list
    // gives its own advice.
    EXPECT_EQ(not_on_list_message(list, QStringLiteral("Winkel 9")),
              QStringLiteral("\"Winkel 9\" staat niet in de lijst. Maak een keuze"));
}

class BFactor : public ::testing::TestWithParam<BFactorCase> {};

TEST_P(BFactor, ChoosingAMaterialWritesItsBFactor) {
    const QChar separator = QLatin1Char(',');
    const StringGrid materials = make_materiaalgrid(separator);
    StringGrid grid = make_rekengrid();
    RecordingMessages messages;
    const QString name = QString::fromUtf8(GetParam().material);
    // One call must fill two cells: the name in the given row and the b-factor in the same column,
    // here 3. The expected b-factors are whole numbers, so the separator does not show in them.
    write_pick_choice(PickKind::wall_material, name, grid, 3, row::wall_material, materials,
                      separator, messages);
    EXPECT_EQ(grid.cell(3, row::wall_material), name);
    EXPECT_EQ(grid.cell(3, row::b_factor), QString::fromUtf8(GetParam().b_factor));
    EXPECT_TRUE(messages.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(BuiltInTable, BFactor,
                         ::testing::Values(BFactorCase{"Beton", "1296"},
                                           BFactorCase{"Gipskartonplaat", "389"},
                                           BFactorCase{"Staal (7850 kg/m3)", "13422"},
                                           BFactorCase{"Steenwol (200 kg/m3)", "82"},
                                           BFactorCase{"Glas (beglazing )", "1296"}));

TEST(WritePickChoice, SameBFactorWithAPointSeparator) {
    const QChar separator = QLatin1Char('.');
    // The separator given here and the one passed on writing must agree, or the property texts
    // would not read as the intended numbers. The result equals that of the comma form, 389.
    const StringGrid materials = make_materiaalgrid(separator); // numbers in the point form
    StringGrid grid = make_rekengrid();
    RecordingMessages messages;
    write_pick_choice(PickKind::wall_material, QStringLiteral("Gipskartonplaat"), grid, 1,
                      row::wall_material, materials, separator, messages);
    EXPECT_EQ(grid.cell(1, row::b_factor), QStringLiteral("389"));
}

TEST(WritePickChoice, EmptyChoiceWritesNothing) {
    StringGrid grid = make_rekengrid();
    grid.set_cell(2, row::wall_material, QStringLiteral("Beton"));
    grid.set_cell(2, row::b_factor, QStringLiteral("1296"));
    const StringGrid before = grid;
    RecordingMessages messages;
    // An empty choice must leave the present material and its b-factor as they were, so it does
    // not work as a way to clear the cell.
    write_pick_choice(PickKind::wall_material, QString(), grid, 2, row::wall_material,
                      make_materiaalgrid(QLatin1Char(',')), QLatin1Char(','), messages);
    EXPECT_EQ(grid, before);
}

TEST(WritePickChoice, RoomNameWrittenWithoutItsBlanksAndOtherRowsUntouched) {
    StringGrid grid = make_rekengrid();
    grid.set_cell(4, row::b_factor, QStringLiteral("77"));
    RecordingMessages messages;
    // Entries keep their outer blanks in the list, so the trimming happens here, on writing. The
    // 77 in the b-factor row shows that a fire location does not touch it.
    write_pick_choice(PickKind::fire_location, QStringLiteral(" Aula \t"), grid, 4,
                      row::fire_location, make_materiaalgrid(QLatin1Char(',')), QLatin1Char(','),
                      messages);
    EXPECT_EQ(grid.cell(4, row::fire_location), QStringLiteral("Aula"));
    EXPECT_EQ(grid.cell(4, row::b_factor), QStringLiteral("77")); // only materials set it

    StringGrid rooms = make_ruimtegrid();
    // The same call serves the room grid: the target is whatever grid, column and row the caller
    // passes.
    write_pick_choice(PickKind::room_type, QStringLiteral("Tussenvloer"), rooms, 2, room_row::type,
                      make_materiaalgrid(QLatin1Char(',')), QLatin1Char(','), messages);
    EXPECT_EQ(rooms.cell(2, room_row::type), QStringLiteral("Tussenvloer"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(WritePickChoice, PropertyThatIsNoNumberReportsAndKeepsTheOldBFactor) {
    const QChar separator = QLatin1Char(',');
    StringGrid materials = make_materiaalgrid(separator);
    // Row 2 is Beton and column 2 one of its properties. The unit behind the number makes the text
    // unreadable as a value, so the message quotes it. The name is still written, but the b-factor
    // keeps 500 instead of getting a wrong value.
    materials.set_cell(2, 2, QStringLiteral("2000 kg"));
    StringGrid grid = make_rekengrid();
    grid.set_cell(1, row::b_factor, QStringLiteral("500"));
    RecordingMessages messages;
    write_pick_choice(PickKind::wall_material, QStringLiteral("Beton"), grid, 1, row::wall_material,
                      materials, separator, messages);
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("'2000 kg' is geen geldige getalwaarde")});
    EXPECT_EQ(grid.cell(1, row::wall_material), QStringLiteral("Beton"));
    EXPECT_EQ(grid.cell(1, row::b_factor), QStringLiteral("500"));
}

TEST(WritePickChoice, MaterialMissingFromTheTableWritesOnlyTheName) {
    StringGrid grid = make_rekengrid();
    RecordingMessages messages;
    // The lookup uses the choice with its trailing blank and finds no row, while the cell gets the
    // trimmed name. A blank behind a name is thus enough to lose the b-factor.
    write_pick_choice(PickKind::wall_material, QStringLiteral("Beton "), grid, 1,
                      row::wall_material, make_materiaalgrid(QLatin1Char(',')), QLatin1Char(','),
                      messages);
    EXPECT_EQ(grid.cell(1, row::wall_material), QStringLiteral("Beton"));
    EXPECT_TRUE(grid.cell(1, row::b_factor).isEmpty()); // the lookup is exact
}

} // namespace
} // namespace quarvelix
