/*
 * Holds the direct evaluation of uncertainty samples against what a user gets by typing the same
 * cells into a column. One study is run through SampleEvaluator, then the values of its records
 * are turned back into cell texts, typed into a copy of the project and calculated, and both
 * outcomes must agree. The other tests need no calculated column: they compare plan identities and
 * the sentences made from hand-filled records.
 */
#include "studies/uncertainty_samples.hpp"

#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "model/calculate.hpp"
#include "model/project_fixture.hpp"
#include "model/series_store.hpp"
#include "studies/typed_column.hpp"
#include "studies/variant_series.hpp"

#include <gtest/gtest.h>

namespace quarvelix {
namespace {

Project vented_hall() {
    Project project;
    testing::set_variant(project, 1, QStringLiteral("Hal"),
                         {{row::vent_area, QStringLiteral("12")},
                          {row::inlet_area, QStringLiteral("18")},
                          {row::exhaust_points, QStringLiteral("6")}});
    return project;
}

// The sample's cells typed into a new column and calculated with "Alle varianten".
struct Typed {
    QString detection;
    QString blockage;
    QString aset;
    std::vector<double> height;
    std::vector<double> temperature;
};

// Works on a copy of `base`, so no typed column stays behind for the next sample. Both vectors
// stay empty when the calculation gives no detection time.
Typed typed_and_calculated(const Project& base, const Variation& variation) {
    Project project = base;
    SeriesStore store;
    const int c = testing::typed_and_calculated_column(project, variation, store);
    Typed typed{project.result_cell(c, row::detection_seconds),
                project.result_cell(c, row::blockage_seconds),
                project.result_cell(c, row::aset_seconds),
                {},
                {}};
    // An empty detection cell marks a column without results, so its series is not read.
    if (!typed.detection.isEmpty()) {
        const SharedSamples series = store.series(project, c);
        for (int k = 0; k < store.samples_per_variant(project, c); ++k) {
            // Positions 4 and 5 of a series sample must match smoke_free_height_m and
            // layer_temperature_c of the evaluator's outcome, which the sample test compares with
            // these vectors.
            typed.height.push_back((*series)[static_cast<std::size_t>(k)][4]);
            typed.temperature.push_back((*series)[static_cast<std::size_t>(k)][5]);
        }
    }
    return typed;
}

TEST(SampleEvaluator, SampleGivesWhatItsValuesTypedIntoAColumnGive) {
    const Project project = vented_hall();
    uncertainty::UncertaintyPlan plan;
    plan.study.monsters = 12;
    plan.study.zaad = 6068;
    // The growth time reaches below its field limit (10 s), so some samples fail their check.
    plan.study.invoer = {uniform_input(row::growth_time, -200, 600),
                         triangular_input(row::power_density, 250, 300, 500),
                         normal_input(row::vent_area, 12, 4, 1)};
    plan.study.eis = {StudyQuantity::aset, true, 120};
    ASSERT_EQ(uncertainty_problem(plan.study), QString());
    // Same order as plan.study.invoer, because values are matched to rows by position.
    const std::vector<int> rows{row::growth_time, row::power_density, row::vent_area};
    const SampleEvaluator evaluate(project, 1, rows, QLatin1Char(','));
    const uncertainty::UncertaintyResults study = uncertainty::run_uncertainty(
        plan, [&](const std::vector<double>& v) { return evaluate(v); }, 2);

    int valid = 0;
    for (const uncertainty::SampleRecord& record : study.records) {
        const Variation variation =
            sample_variation(row_targets(rows), record.values, QLatin1Char(',')).cells;
        // A text with a point must also hold a comma: "12" and "1,5" pass, "1.5" does not.
        EXPECT_TRUE(variation[0].second.contains(QLatin1Char(',')) ||
                    !variation[0].second.contains(QLatin1Char('.')));
        const Typed typed = typed_and_calculated(project, variation);
        // Validity must agree in both directions. A mismatch ends the test, since the comparisons
        // below need results on both sides.
        ASSERT_EQ(record.valid, !typed.detection.isEmpty()) << record.number;
        if (!record.valid)
            continue;
        ++valid;
        // A time that is not reached is expected as the text 5970 in the typed column.
        const auto cell_of = [](EventTime time) {
            return time.reached() ? QString::number(time.seconds()) : QStringLiteral("5970");
        };
        EXPECT_EQ(cell_of(record.times[StudyQuantity::ontdekken]), typed.detection);
        EXPECT_EQ(cell_of(record.times[StudyQuantity::blokkade]), typed.blockage);
        EXPECT_EQ(cell_of(record.times[StudyQuantity::aset]), typed.aset);
        // The sample is evaluated again to get its series. The vectors are compared without
        // tolerance, so the evaluator has to calculate with the same rounded cell values as the
        // typed column.
        const uncertainty::SampleOutcome outcome = evaluate(record.values);
        EXPECT_EQ(outcome.smoke_free_height_m, typed.height) << record.number;
        EXPECT_EQ(outcome.layer_temperature_c, typed.temperature) << record.number;
    }
    // Both bounds keep the loop meaningful: with no valid sample nothing would be compared, and
    // with only valid ones the failing check would go untested.
    EXPECT_GT(valid, 0);
    EXPECT_LT(valid, plan.study.monsters);
}

TEST(UncertaintyPlanOfAStudy, ContextSeparatesStudiesOnOtherHallsOrFiles) {
    StudyFile study;
    study.variant = QStringLiteral("Hal");
    study.soort = StudyKind::onzekerheid;
    UncertaintyStudy uncertain;
    uncertain.monsters = 10;
    uncertain.zaad = 1;
    uncertain.invoer = {
        {StudyTarget::of_row(row::growth_time), Distribution::uniform, 100.0, 400.0, 0, 0, 0}};
    study.onzekerheid = uncertain;
    const Project project = vented_hall();
    const std::string identity = uncertainty::plan_identity(uncertainty_plan(study, project, 1));
    // Building the plan twice must give the same identity, otherwise the differences expected
    // below would prove nothing.
    EXPECT_EQ(identity, uncertainty::plan_identity(uncertainty_plan(study, project, 1)));

    Project other_hall = project;
    other_hall.rekengrid.set_cell(1, row::hall_height, QStringLiteral("11"));
    EXPECT_NE(identity, uncertainty::plan_identity(uncertainty_plan(study, other_hall, 1)));
    // Here only the project name in the study file changes; the hall itself is the same as in the
    // first plan.
    StudyFile other_project = study;
    other_project.project = QStringLiteral("ander.vul");
    EXPECT_NE(identity, uncertainty::plan_identity(uncertainty_plan(other_project, project, 1)));
}

TEST(UncertaintyViews, OddsSentenceAndInvalidSamples) {
    uncertainty::UncertaintyResults study;
    for (int i = 1; i <= 1002; ++i) {
        uncertainty::SampleRecord record;
        record.number = i;
        // Records 1001 and 1002 are invalid, and 973 of the 1000 valid ones pass. The share is
        // taken over the valid records: 973 / 1000 = 97,3 %.
        record.valid = i <= 1000;
        record.passes = i <= 973;
        study.records.push_back(record);
    }
    const RequirementOdds odds = requirement_odds(study);
    // The interval is not symmetric: it reaches 1,2 below the share and 0,8 above it. A plain p ±
    // 1,96 sqrt(p q / n) would give 96,3-98,3 and fail here.
    EXPECT_EQ(odds_sentence(odds, QLatin1Char(',')),
              QStringLiteral("De eis wordt gehaald in 973 van de 1000 geldige monsters: 97,3 % "
                             "(95 %: 96,1-98,1 %)"));
    EXPECT_TRUE(invalid_samples_sentence(odds).startsWith(
        QStringLiteral("2 van de 1002 monsters zijn ongeldig")));
    // Dropping the last two records leaves only valid ones, and then the sentence must be empty.
    study.records.resize(1000);
    EXPECT_TRUE(invalid_samples_sentence(requirement_odds(study)).isEmpty());
    EXPECT_TRUE(odds_sentence(RequirementOdds{}, QLatin1Char('.'))
                    .startsWith(QStringLiteral("Geen enkel monster is geldig")));
}

} // namespace
} // namespace quarvelix
