// A study may vary the rows a fire type or a wall material fills; its variants drop the choice.
#include "studies/filled_rows.hpp"

#include "editing/key_rules.hpp"
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "model/calculate.hpp"
#include "model/project_fixture.hpp"
#include "model/series_store.hpp"
#include "studies/study_checks.hpp"
#include "studies/study_runner.hpp"
#include "studies/variant_series.hpp"

#include <gtest/gtest.h>

namespace quarvelix {
namespace {

const QString storage_type = QStringLiteral("Opslag (S2)");
// 9 m of goods in a hall of 10 m: any lower roof breaks the rule of 1 m free under it.
const QString storage_description = QStringLiteral("9 m stapelhoogte");

// A vented hall whose fire type, description and wall material fill rows 22, 23 and 9.
Project hall_with_choices() {
    // No hall height is given, so the variant keeps the 10 m of the fixture, which leaves exactly
    // the 1 m that goods of 9 m need. Rows 22, 23 and 9 are not typed either: the choices fill
    // them.
    Project project;
    testing::set_variant(project, 1, QStringLiteral("Opslag"),
                         {{row::vent_area, QStringLiteral("12")},
                          {row::inlet_area, QStringLiteral("18")},
                          {row::exhaust_points, QStringLiteral("6")},
                          {row::wall_material, QStringLiteral("Beton")},
                          {row::fire_type, storage_type},
                          {row::description, storage_description}});
    return project;
}

// Takes the first variation by value and extends that copy, so the arguments of the caller stay as
// they are. The order is kept, which matters because the tests compare variations entry by entry.
Variation joined(Variation first, const Variation& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The value 100 is arbitrary: which choices are dropped depends on the rows written, not on what
// is written in them.
Variation written(std::initializer_list<int> rows) {
    Variation variation;
    for (const int row : rows)
        variation.emplace_back(row, QStringLiteral("100"));
    return variation;
}

// Checks that emptied choices are appended after the study's own values, and only for rows that a
// choice fills.
TEST(FilledRows, AVariationOfAFilledRowEmptiesTheChoiceThatFillsIt) {
    const Variation type_dropped{{row::fire_type, QString()}, {row::description, QString()}};
    const Variation material_dropped{{row::wall_material, QString()}};
    struct Case {
        Variation variation;
        Variation appended;
    };
    // Two rows filled by the same fire type drop it once, not twice. The fire type takes its
    // description along. Vent area, inlet area and hall height are filled by no choice, so nothing
    // is appended for them.
    const Case cases[] = {
        {written({row::growth_time}), type_dropped},
        {written({row::power_density, row::growth_time}), type_dropped},
        {written({row::b_factor}), material_dropped},
        {written({row::b_factor, row::power_density}), joined(material_dropped, type_dropped)},
        {written({row::vent_area, row::inlet_area}), {}},
        {written({row::hall_height}), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(with_choices_dropped(c.variation), joined(c.variation, c.appended))
            << c.variation.front().first;
}

// Adds a series on row 23 and inspects the new columns in the grid, then confirms that the base
// column was left alone.
TEST(FilledRows, AddedVariantsHoldTheStudysValuesAndNoLongerTheChoice) {
    Project project = hall_with_choices();
    const AddedColumns added =
        add_series(project, 1, row::power_density, {250, 750}, QLatin1Char(','));
    // An assertion rather than an expectation, as the checks below read columns 2 and 3 directly.
    ASSERT_EQ(added.columns, (std::vector<int>{2, 3}));
    const StringGrid& grid = project.rekengrid;
    for (const int c : added.columns) {
        EXPECT_TRUE(grid.cell(c, row::fire_type).isEmpty());
        EXPECT_TRUE(grid.cell(c, row::description).isEmpty());
        // Dropping the fire type does not clear what it had filled in: the growth time, which this
        // study does not vary, keeps the value of the base.
        EXPECT_EQ(grid.cell(c, row::growth_time), grid.cell(1, row::growth_time));
        EXPECT_EQ(grid.cell(c, row::wall_material), QStringLiteral("Beton")) << "row 9 kept";
        // The grid's own rules: the fire's rows of the new variant take typing again.
        EXPECT_EQ(rekengrid_row_rule(grid, c, row::power_density, u'5').action,
                  RowRule::Action::none);
    }
    EXPECT_EQ(grid.cell(3, row::power_density), QStringLiteral("750"));
    EXPECT_EQ(grid.cell(1, row::fire_type), storage_type) << "the base keeps its fire type";
    // In the base the fire type still stands, so typing in the row it fills is answered with a
    // message instead of being accepted.
    EXPECT_EQ(rekengrid_row_rule(grid, 1, row::power_density, u'5').action,
              RowRule::Action::message);
}

// The storage height of the description only counts while the fire type stands: a run that
// varies the growth time no longer knows it, exactly as the variant the study would add.
TEST(FilledRows, ARunIsTheVariantTheStudyAdds) {
    const Project project = hall_with_choices();
    const VariantRunner runner(project, 1);
    // With goods of 9 m under a roof of 9.5 m only 0.5 m stays free, less than the required 1 m,
    // so the run is refused while the description counts.
    const Variation lower_roof{{row::hall_height, QStringLiteral("9,5")}};
    const StudyResult kept_type = runner.run(lower_roof);
    EXPECT_FALSE(kept_type.valid);
    EXPECT_TRUE(kept_type.problem.startsWith(QStringLiteral("Het brandniveau is te hoog")))
        << kept_type.problem.toStdString();

    // The same roof with a varied growth time. That row belongs to the fire type, so type and
    // description are dropped and the storage height no longer blocks the run.
    const Variation faster_fire = joined(lower_roof, {{row::growth_time, QStringLiteral("150")}});
    const StudyResult varied = runner.run(faster_fire);
    ASSERT_TRUE(varied.valid) << varied.problem.toStdString();

    // The same variant typed by hand: the fire type and description emptied, the values typed.
    Project typed = project;
    // Goes into column 2 of a copy, so the base in column 1 stays available and the project used
    // by the runner does not change.
    testing::set_variant(typed, 2, QStringLiteral("Met de hand"),
                         {{row::vent_area, QStringLiteral("12")},
                          {row::inlet_area, QStringLiteral("18")},
                          {row::exhaust_points, QStringLiteral("6")},
                          {row::wall_material, QStringLiteral("Beton")},
                          {row::hall_height, QStringLiteral("9,5")},
                          {row::growth_time, QStringLiteral("150")}});
    SeriesStore store;
    RecordingMessages messages;
    // Marks the variants first, so that the calculation below takes them up and fills the result
    // cells.
    mark_all_for_recalculation(typed);
    calculate_all_variants(typed, store, messages);
    // Result cells hold text, so the seconds of the study run are turned into text before
    // comparing.
    EXPECT_EQ(QString::number(varied.time(StudyQuantity::blokkade).seconds()),
              typed.result_cell(2, row::blockage_seconds));
    EXPECT_EQ(QString::number(varied.time(StudyQuantity::ontdekken).seconds()),
              typed.result_cell(2, row::detection_seconds));
}

// A row filled by a choice may be varied, but its values still pass the ordinary checks of that
// row; an empty string means there is no problem.
TEST(FilledRows, AStudyOnAFilledRowIsMadeAndItsValuesStillChecked) {
    const Project project = hall_with_choices();
    // Wraps a series in a study file and checks it against variant 1, whose fire type and wall
    // material are both still set.
    const auto problem = [&](SeriesStudy series) {
        StudyFile study;
        study.soort = StudyKind::reeks;
        study.reeks = std::move(series);
        return study_value_problem(study, project.rekengrid, project.ruimtegrid, 1,
                                   QLatin1Char(','));
    };
    // The values can be given as a list (75 and 600, with the range left at zero) or as a range:
    // the next line runs from 500 to 1500 in steps of 500 with an empty list.
    EXPECT_EQ(problem({StudyTarget::of_row(row::growth_time), 0, 0, 1, {75, 600}}), QString());
    EXPECT_EQ(problem({StudyTarget::of_row(row::b_factor), 500, 1500, 500, {}}), QString());
    // A refusal names both the row and the value, so the user can tell which point of the study is
    // wrong.
    EXPECT_TRUE(problem({StudyTarget::of_row(row::growth_time), 0, 0, 1, {5}})
                    .startsWith(QStringLiteral("Rij 22, waarde 5:")))
        << problem({StudyTarget::of_row(row::growth_time), 0, 0, 1, {5}}).toStdString();
}

// The notes are compared as whole sentences, since wording, row numbers and singular or plural all
// depend on the rows varied.
TEST(FilledRows, TheNoteNamesTheVariedRowsAndTheChoicesDropped) {
    const QString growth = QStringLiteral(
        "Rij 22 varieert: de varianten van deze studie hebben geen brandtype en omschrijving "
        "(rij 20 en 21 leeg), zodat de waarden van de studie gelden.");
    const QString fire = QStringLiteral(
        "Rij 22 en 23 variëren: de varianten van deze studie hebben geen brandtype en "
        "omschrijving (rij 20 en 21 leeg), zodat de waarden van de studie gelden.");
    const QString material = QStringLiteral(
        "Rij 9 varieert: de varianten van deze studie hebben geen wandmateriaal (rij 8 leeg), "
        "zodat de waarden van de studie gelden.");
    struct Case {
        std::vector<int> rows;
        QStringList notes;
    };
    // The rows in a note are sorted and free of duplicates: 23 before 22 still reads "22 en 23",
    // and 22 given twice is named once. Vent area adds nothing to the note. Two different choices
    // give two notes, the wall material first.
    const Case cases[] = {
        {{row::growth_time}, {growth}},
        {{row::power_density, row::vent_area, row::growth_time}, {fire}},
        {{row::growth_time, row::growth_time}, {growth}},
        {{row::b_factor, row::growth_time}, {material, growth}},
        {{row::vent_area, row::inlet_area}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dropped_choice_notes(c.rows), c.notes) << c.rows.front();

    // What a dialog says depends on the base: only the choices it holds.
    Project project = hall_with_choices();
    // From here the choices of the base are removed one at a time. Without the wall material its
    // note disappears although row 9 is still varied, and the note about the fire remains.
    project.rekengrid.set_cell(1, row::wall_material, QString());
    EXPECT_EQ(dropped_choice_notes({row::b_factor, row::growth_time}, project.rekengrid, 1),
              QStringList{growth});
    project.rekengrid.set_cell(1, row::fire_type, QString());
    EXPECT_EQ(dropped_choice_notes({row::growth_time}, project.rekengrid, 1), QStringList{growth})
        << "a description alone holds the fire's rows too";
    // With the description gone as well, the base holds no choice that fills row 22, so there is
    // nothing left to announce.
    project.rekengrid.set_cell(1, row::description, QString());
    EXPECT_TRUE(dropped_choice_notes({row::growth_time}, project.rekengrid, 1).isEmpty());
}

// Builds one study of each kind and checks which rows it writes, scaled rows included, as a row
// written through scaling can belong to a choice too.
TEST(FilledRows, EveryStudyKindNamesTheRowsItWrites) {
    StudyFile search;
    search.soort = StudyKind::zoeken;
    search.zoeken = SearchStudy{};
    search.zoeken->target.row = row::vent_area;
    // The power density is written here only through its factor of 10, yet it has to be listed.
    search.zoeken->meeschalen = {{StudyTarget::of_row(row::inlet_area), 1.5},
                                 {StudyTarget::of_row(row::power_density), 10}};
    StudyFile map;
    map.soort = StudyKind::kaart;
    map.kaart = MapStudy{};
    map.kaart->x.target.row = row::vent_area;
    map.kaart->y.target.row = row::growth_time;
    // The scaled row follows the x axis, so it is expected between the x row and the y row.
    map.kaart->meeschalen = {{StudyTarget::of_row(row::inlet_area), 1.5}};
    StudyFile uncertain;
    uncertain.soort = StudyKind::onzekerheid;
    uncertain.onzekerheid = UncertaintyStudy{
        10, 1, {uniform_input(row::b_factor, 1, 2), uniform_input(row::hall_height, 8, 9)}, {}};
    // Leaves soort at its initial value, unlike the three studies above.
    StudyFile series;
    series.reeks = SeriesStudy{StudyTarget::of_row(row::power_density), 0, 0, 1, {}};
    EXPECT_EQ(rows_written(search),
              (std::vector<int>{row::vent_area, row::inlet_area, row::power_density}));
    EXPECT_EQ(rows_written(map),
              (std::vector<int>{row::vent_area, row::inlet_area, row::growth_time}));
    EXPECT_EQ(rows_written(uncertain), (std::vector<int>{row::b_factor, row::hall_height}));
    EXPECT_EQ(rows_written(series), std::vector<int>{row::power_density});
}

} // namespace
} // namespace quarvelix
