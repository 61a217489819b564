/*
 * Checks the fire type assistant, which turns a building function and its details into the four
 * values for grid rows 20 to 23. fire_type_ok takes the fields and a decimal separator and yields
 * either a result or the text of a refusal. open_fields goes the other way and sets the fields
 * from the first two of those values, so what one writes the other must be able to read. The
 * tables also fix the limits of the stacking height, the production types, the goods and packaging
 * classes and the fields shown for each function.
 */
#include "editing/fire_type.hpp"

#include "../input/qstring_printer.hpp"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace quarvelix {
namespace {

namespace function {
// The numbers are positions in fire_functions(), so both must keep the same order.
constexpr int kantoor = 0;
constexpr int winkel = 1;
constexpr int low = 2;
constexpr int normal = 3;
constexpr int storage = 4;
constexpr int production = 5;
} // namespace function

// Class 4 for goods and packaging is the default. The empty height is refused by functions that
// need one and ignored by the others.
FireTypeFields fields_for(int function, const char* height = "", int goods = 4, int packaging = 4) {
    FireTypeFields fields;
    fields.function = function;
    fields.storage_height = QString::fromUtf8(height);
    fields.goods = goods;
    fields.packaging = packaging;
    return fields;
}

// indexOf wants the exact text, including the run of spaces before the subclass, and gives -1 when
// nothing matches.
int production_index(const QString& type) {
    return static_cast<int>(production_types().indexOf(type));
}

// A QString in the outcome is a refusal. The failure then quotes it and an empty result is
// returned, so the test goes on instead of throwing in std::get.
FireTypeResult accepted(const FireTypeFields& fields, QChar separator = QLatin1Char(',')) {
    const auto outcome = fire_type_ok(fields, separator);
    if (const auto* message = std::get_if<QString>(&outcome)) {
        ADD_FAILURE() << "refused: " << message->toStdString();
        return {};
    }
    return std::get<FireTypeResult>(outcome);
}

// An unexpected acceptance is reported here and then returns an empty text, which keeps std::get
// from throwing.
QString refused(const FireTypeFields& fields, QChar separator = QLatin1Char(',')) {
    const auto outcome = fire_type_ok(fields, separator);
    EXPECT_TRUE(std::holds_alternative<QString>(outcome));
    return std::holds_alternative<QString>(outcome) ? std::get<QString>(outcome) : QString();
}

// The members are named after the main grid rows that receive the values.
struct ExampleCase {
    FireTypeFields fields;
    const char* row20;
    const char* row21;
    int row22;
    int row23;
};

class FireTypeExample : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(FireTypeExample, GridReceives) {
    const ExampleCase& example = GetParam();
    const FireTypeResult result = accepted(example.fields);
    EXPECT_EQ(result.fire_type, QString::fromUtf8(example.row20));
    EXPECT_EQ(result.description, QString::fromUtf8(example.row21));
    EXPECT_EQ(result.time_constant, example.row22);
    EXPECT_EQ(result.power_density, example.row23);
}

// The type is looked up by its text, so the example does not depend on its place in the list.
FireTypeFields drukkerij() {
    FireTypeFields fields = fields_for(function::production);
    fields.production = production_index(QStringLiteral("Drukkerij   (S3)"));
    return fields;
}

// For a normal fire load the density is 500 per metre of height but not below 500: 0,5 m gives 500
// and 2,4 m gives 1200. Storage has no such floor in the cases below; 4 m gives 2000. The height
// is written back with two decimals, so "4" becomes "4,00 m stapelhoogte".
INSTANTIATE_TEST_SUITE_P(
    Examples, FireTypeExample,
    ::testing::Values(
        ExampleCase{fields_for(function::kantoor), "Kantoor", "----", 300, 300},
        ExampleCase{fields_for(function::winkel), "Winkel", "----", 150, 500},
        ExampleCase{fields_for(function::low), "Lage vuurlast   ( < 8 kg/m2)", "----", 600, 200},
        ExampleCase{fields_for(function::normal, "0,5"), "Normale vuurlast ( > 8 kg/m2)",
                    "0,50 m stapelhoogte", 150, 500},
        ExampleCase{fields_for(function::normal, "2,4"), "Normale vuurlast ( > 8 kg/m2)",
                    "2,40 m stapelhoogte", 150, 1200},
        ExampleCase{fields_for(function::storage, "4", 2, 1), "Opslagfunctie G2 V1",
                    "4,00 m stapelhoogte", 300, 2000},
        ExampleCase{drukkerij(), "Productiefunctie", "Drukkerij   (S3)", 300, 1500},
        // A height typed where none is asked is ignored.
        ExampleCase{fields_for(function::kantoor, "geen"), "Kantoor", "----", 300, 300}));

// A refused case fills its two numbers with 0 and gives the message; an accepted one leaves the
// message empty.
struct HeightCase {
    int function;
    int goods;
    int packaging;
    const char* height;
    int time_constant;
    int power_density; // 0: refused with `message`
    const char* message;
};

class StorageHeight : public ::testing::TestWithParam<HeightCase> {};

TEST_P(StorageHeight, AcceptedOrRefused) {
    const HeightCase& c = GetParam();
    const FireTypeFields fields = fields_for(c.function, c.height, c.goods, c.packaging);
    // Zero can serve as the sign for a refusal because the accepted cases here all have a density
    // above it.
    if (c.power_density == 0) {
        EXPECT_EQ(refused(fields), QString::fromUtf8(c.message));
        return;
    }
    const FireTypeResult result = accepted(fields);
    EXPECT_EQ(result.time_constant, c.time_constant);
    // Densities are rounded up, which is why 1,1 m expects 551. The double nearest 1.1 exceeds it
    // by so little that a product rounded to double would be exactly 550, so the excess must
    // survive until the rounding up.
    EXPECT_EQ(result.power_density, c.power_density);
}

// The space at the end belongs to the message, here and in the next one, and the comparison is
// exact.
constexpr const char* too_high_3 =
    "Stapelhoogte is groter dan de maximale stapelhoogte ( = 3,00 m ) voor deze opslagfunctie ";
constexpr const char* too_low =
    "Stapelhoogte is kleiner dan de minimale stapelhoogte ( = 0,25 m ) voor deze opslagfunctie ";

// The class is the higher of the goods and packaging digits, so G4 V1 and G1 V4 share the 3 m
// limit. Classes 1 to 4 expect time constants of 600, 300, 150 and 75, each with 500 per metre.
// Limits are inclusive: 0,25 m gives 125 and 3 m gives 1500, while 3,01 m is refused. A height
// with the other separator, a unit or no text at all gets the message about an incorrect value.
INSTANTIATE_TEST_SUITE_P(
    Limits, StorageHeight,
    ::testing::Values(
        // class 4 (the higher digit of G4 V1): at most 3 m
        HeightCase{function::storage, 4, 1, "3", 75, 1500, ""},
        HeightCase{function::storage, 4, 1, "3,01", 0, 0, too_high_3},
        HeightCase{function::storage, 1, 4, "3,01", 0, 0, too_high_3},
        HeightCase{function::storage, 2, 3, "5", 150, 2500, ""},
        HeightCase{function::storage, 2, 3, "5,01", 0, 0,
                   "Stapelhoogte is groter dan de maximale stapelhoogte ( = 5,00 m ) voor deze "
                   "opslagfunctie "},
        HeightCase{function::storage, 1, 1, "8", 600, 4000, ""},
        HeightCase{function::storage, 1, 1, "8,5", 0, 0,
                   "Stapelhoogte is groter dan de maximale stapelhoogte ( = 8,00 m ) voor deze "
                   "opslagfunctie "},
        HeightCase{function::storage, 2, 2, "6", 300, 3000, ""},
        HeightCase{function::storage, 2, 2, "0,2", 0, 0, too_low},
        HeightCase{function::storage, 2, 2, "0,25", 300, 125, ""},
        // the product is formed from the double read: 1,1 lies just above 1.1
        HeightCase{function::storage, 2, 2, "1,1", 300, 551, ""},
        HeightCase{function::storage, 2, 2, "2", 300, 1000, ""},
        HeightCase{function::storage, 2, 2, "1,5", 300, 750, ""},
        // read in the locale's form only
        HeightCase{function::storage, 2, 2, "1.5", 0, 0,
                   "Waarde voor stapelhoogte is niet correct"},
        HeightCase{function::storage, 2, 2, "", 0, 0, "Waarde voor stapelhoogte is niet correct"},
        HeightCase{function::storage, 2, 2, "2 m", 0, 0,
                   "Waarde voor stapelhoogte is niet correct"},
        // normal fire load: 500 below 1 m, at most 3 m
        HeightCase{function::normal, 4, 4, "0,8", 150, 500, ""},
        HeightCase{function::normal, 4, 4, "1", 150, 500, ""},
        HeightCase{function::normal, 4, 4, "1,5", 150, 750, ""},
        HeightCase{function::normal, 4, 4, "1,1", 150, 551, ""},
        HeightCase{function::normal, 4, 4, "3,01", 0, 0, too_high_3},
        HeightCase{function::normal, 4, 4, "0,2", 0, 0, too_low}));

// The separator governs reading as well as writing: with a point, "2,4" is no longer a number, and
// the limit in the message becomes 8.00.
TEST(FireType, PointSeparatorFormatsAndMessagesWithAPoint) {
    const QChar point = QLatin1Char('.');
    EXPECT_EQ(accepted(fields_for(function::normal, "2.4"), point).description,
              QStringLiteral("2.40 m stapelhoogte"));
    EXPECT_EQ(refused(fields_for(function::normal, "2,4"), point),
              QStringLiteral("Waarde voor stapelhoogte is niet correct"));
    EXPECT_EQ(refused(fields_for(function::storage, "9", 1, 1), point),
              QStringLiteral("Stapelhoogte is groter dan de maximale stapelhoogte ( = 8.00 m ) "
                             "voor deze opslagfunctie "));
}

TEST(FireType, ProductionTypesAndTheirSubclasses) {
    const QStringList& types = production_types();
    ASSERT_EQ(types.size(), 109);
    EXPECT_EQ(types.first(), QStringLiteral("Subklasse (S1)"));
    EXPECT_EQ(types[5], QStringLiteral("Subklasse (S6)"));
    EXPECT_EQ(types[23], QStringLiteral("Deurenfabriek [aluminium]   (S2)"));
    EXPECT_EQ(types.last(), QStringLiteral("Zuivelfabriek  (S1)"));
    // Requires a text that does not start with a space and that ends in a space and a subclass
    // from (S1) to (S6), the part the values depend on.
    const QRegularExpression form(QStringLiteral("^\\S.* {1,3}\\(S[1-6]\\)$"));
    for (const QString& type : types)
        EXPECT_TRUE(form.match(type).hasMatch()) << type.toStdString();

    // Indexed by subclass, each row holding time constant and power density. Row 0 is a filler, so
    // that S1 sits at index 1.
    const int expected[7][2] = {{0, 0},      {600, 400},  {600, 700}, {300, 1500},
                                {300, 2000}, {300, 2500}, {150, 2500}};
    for (int subclass = 1; subclass <= 6; ++subclass) {
        // The height is no number on purpose: production does not ask for one, so it must not
        // cause a refusal.
        FireTypeFields fields = fields_for(function::production, "onzin");
        // The list opens with the six plain subclasses in order, so S1 is at index 0 and S6 at
        // index 5.
        fields.production = subclass - 1;
        const FireTypeResult result = accepted(fields);
        EXPECT_EQ(result.fire_type, QStringLiteral("Productiefunctie"));
        EXPECT_EQ(result.description, types[subclass - 1]);
        EXPECT_EQ(result.time_constant, expected[subclass][0]) << subclass;
        EXPECT_EQ(result.power_density, expected[subclass][1]) << subclass;
    }
    FireTypeFields fields = fields_for(function::production);
    // A named type must get the values of the subclass in its text, here S6 with 150.
    fields.production = production_index(QStringLiteral("Houtwolfabriek   (S6)"));
    EXPECT_EQ(accepted(fields).time_constant, 150);
}

TEST(FireType, ClassesAndTheirLines) {
    EXPECT_EQ(goods_classes()[0].caption, QStringLiteral("G1"));
    EXPECT_EQ(goods_classes()[0].lines.size(), 3);
    EXPECT_EQ(goods_classes()[0].lines[2], QStringLiteral("Voedingsmiddelen in blik/glas"));
    EXPECT_EQ(packaging_classes()[0].caption, QStringLiteral("V1"));
    EXPECT_EQ(packaging_classes()[0].lines,
              (QStringList{"NEN 6064, onbrandbaar óf", "NEN 6065, klasse 2 of beter, óf"}));
    // Index 0 is left out because V1 has lines of its own; V2 to V4 repeat those of G2 to G4.
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(packaging_classes()[i].caption, QStringLiteral("V%1").arg(i + 1));
        EXPECT_EQ(packaging_classes()[i].lines, goods_classes()[i].lines);
    }
    EXPECT_EQ(goods_classes()[2].lines[1], QStringLiteral("5% < schuimpercentage < 15%"));
}

TEST(FireType, VisibleFieldsFollowTheFunction) {
    const QStringList& functions = fire_functions();
    ASSERT_EQ(functions.size(), 6);
    struct Expected {
        bool production, height, panels, foam;
    };
    // One row per function in the order of fire_functions(). Index 3, the normal fire load, shows
    // just the height, and index 4, storage, adds the panels and the foam line.
    const Expected expected[6] = {{false, false, false, false}, {false, false, false, false},
                                  {false, false, false, false}, {false, true, false, false},
                                  {false, true, true, true},    {true, false, false, false}};
    for (int i = 0; i < 6; ++i) {
        const FieldVisibility shown = velden_zichtbaar(functions[i]);
        EXPECT_EQ(shown.production, expected[i].production) << i;
        EXPECT_EQ(shown.storage_height, expected[i].height) << i;
        EXPECT_EQ(shown.storage_panels, expected[i].panels) << i;
        EXPECT_EQ(shown.foam_line, expected[i].foam) << i;
    }
}

// The first two texts are what the grid holds for type and description; the rest is the state
// expected after opening.
struct OpeningCase {
    const char* pick_value;
    const char* pick_value2;
    int function;
    const char* height;
    int production;
    int goods;
    int packaging;
};

class Opening : public ::testing::TestWithParam<OpeningCase> {};

// Starts from a used assistant: production type 10, height "1", G1 and V1.
TEST_P(Opening, FieldsFromTheVariant) {
    const OpeningCase& c = GetParam();
    // The start values differ from what most texts would set, so a field that should stay alone
    // and one that should change can be told apart.
    FireTypeFields fields = fields_for(function::winkel, "1", 1, 1);
    fields.production = 10;
    open_fields(fields, {QString::fromUtf8(c.pick_value), QString::fromUtf8(c.pick_value2)});
    EXPECT_EQ(fields.function, c.function);
    // The height keeps the space in front of the "m": "2,50 m stapelhoogte" opens as "2,50 ".
    EXPECT_EQ(fields.storage_height, QString::fromUtf8(c.height));
    EXPECT_EQ(fields.production, c.production);
    EXPECT_EQ(fields.goods, c.goods);
    EXPECT_EQ(fields.packaging, c.packaging);
}

// Empty texts select the first function but leave the other fields as they were. The height and
// the class buttons change only when the description gives reason to: "Opslagfunctie G3 V2" with
// "2,50 m stapelhoogte" sets 3 and 2, and without a description both stay at 1.
INSTANTIATE_TEST_SUITE_P(
    Rules, Opening,
    ::testing::Values(
        OpeningCase{"Opslagfunctie G3 V2", "2,50 m stapelhoogte", function::storage, "2,50 ", 10, 3,
                    2},
        OpeningCase{"", "", function::kantoor, "1", 10, 1, 1},
        OpeningCase{"Kantoor", "----", function::kantoor, "1", 10, 1, 1},
        OpeningCase{"Winkel", "----", function::winkel, "1", 10, 1, 1},
        OpeningCase{"Lage vuurlast   ( < 8 kg/m2)", "----", function::low, "1", 10, 1, 1},
        OpeningCase{"Normale vuurlast ( > 8 kg/m2)", "0,50 m stapelhoogte", function::normal,
                    "0,50 ", 10, 1, 1},
        OpeningCase{"Productiefunctie", "Drukkerij   (S3)", function::production, "1", 25, 1, 1},
        // a description that names no type leaves the production type alone
        OpeningCase{"Productiefunctie", "Bakkerij", function::production, "1", 10, 1, 1},
        // the search text comes from the rules, so old spellings still open
        OpeningCase{"Industrie:  Opslagfunctie", "", function::storage, "1", 10, 1, 1},
        // radio buttons: of several captions the one checked last (G1 after G4) stays
        OpeningCase{"Opslagfunctie G4 G1 V4", "----", function::storage, "1", 10, 1, 4},
        // without a description the buttons keep their state
        OpeningCase{"Opslagfunctie G3 V2", "", function::storage, "1", 10, 1, 1},
        // an unknown text keeps the previous function
        OpeningCase{"zelf getypt", "", function::winkel, "1", 10, 1, 1}));

// Starts from untouched fields, so the values must come from the two texts. The height opens with
// a trailing space and still has to be read as a number. G3 V2 counts as class 3, hence 150, and
// 2,5 x 500 gives 1250.
TEST(FireType, ReopeningAStorageVariantGivesItsValuesBack) {
    FireTypeFields fields;
    open_fields(fields,
                {QStringLiteral("Opslagfunctie G3 V2"), QStringLiteral("2,50 m stapelhoogte")});
    const FireTypeResult result = accepted(fields);
    EXPECT_EQ(result.fire_type, QStringLiteral("Opslagfunctie G3 V2"));
    EXPECT_EQ(result.description, QStringLiteral("2,50 m stapelhoogte"));
    EXPECT_EQ(result.time_constant, 150);
    EXPECT_EQ(result.power_density, 1250);
}

} // namespace
} // namespace quarvelix
