// Studies of the escape time: inputs that are evacuation data or an exit's width, the
// quantities rset and marge, and the one engine run a study of evacuation data alone needs.
#include "studies/design_map.hpp"
#include "studies/design_search.hpp"
#include "studies/study_checks.hpp"
#include "studies/study_file.hpp"
#include "studies/study_runner.hpp"
#include "studies/uncertainty/uncertainty.hpp"
#include "studies/uncertainty_samples.hpp"

#include "model/project_fixture.hpp"

#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace quarvelix {
namespace {

// 800 occupants, two doors and a stair, the largest exit counting: the hydraulic model.
EvacuationData shop_escape() {
    // With these numbers the queue governs by a narrow margin. The exits pass 1.17 + 0.78 + 1.01 =
    // 2.96 persons a second, so 800 occupants need 270.3 s; with 30 s of pre-movement and 5 s of
    // walking that is 305.3 s, against 240 + 60 = 300 s for the slow walkers. Small changes here
    // can therefore alter which branch the tests below reach.
    EvacuationData data;
    data.method = EvacuationMethod::hydraulisch;
    data.occupants = 800;
    data.alarm_delay_s = 60;
    data.pre_movement_p1_s = 30;
    data.pre_movement_p99_s = 240;
    data.distance_short_m = 5;
    data.distance_long_m = 60;
    data.exits = {{QStringLiteral("Oost"), 1.2, ExitKind::dubbele_deur},
                  {QStringLiteral("West"), 0.9, ExitKind::enkele_deur},
                  {QStringLiteral("Trap"), 1.3, ExitKind::trap}};
    return data;
}

// Passing std::nullopt gives a project without evacuation data; leaving the argument out gives the
// shop above.
Project shop(std::optional<EvacuationData> evacuation = shop_escape()) {
    Project project;
    testing::set_variant(project, 1, QStringLiteral("Winkel"));
    project.evacuation.set(std::move(evacuation));
    return project;
}

// RSET by hand: detection + alarm + the larger of the queue and the walk; capacities
// (W - 2b) x Fs with b 0.15 m at doors and stairs, Fs 1.3 (doors) and 1.01 (stair) p/(s m).
struct HandEscape {
    // The defaults repeat the values of shop_escape and have to change together with them, or the
    // case without any variation fails first.
    double occupants = 800;
    double alarm = 60;
    double p1 = 30;
    double p99 = 240;
    double east = 1.2;
    double west = 0.9;
    double stair = 1.3;
    double rset(int detection) const {
        // Each width loses 0.15 m on both sides, hence 0.3 m per exit. For the defaults this is
        // 0.9 x 1.3 + 0.6 x 1.3 + 1.0 x 1.01 = 2.96 persons a second.
        const double capacity = (east - 0.3) * 1.3 + (west - 0.3) * 1.3 + (stair - 0.3) * 1.01;
        // The literals 5 and 60 are the walking times over the short and the long distance of
        // shop_escape, at 1 m/s. The first argument of max is the queue, the second the walk of
        // the slowest occupants.
        return detection + alarm + std::max(p1 + 5 + occupants / capacity, p99 + 60);
    }
};

// The study gives RSET and margin in tenths of a second, so the hand calculation is rounded the
// same way, and only once at the end: the margin is rounded from the unrounded RSET.
double tenths(double seconds) {
    return std::round(seconds * 10) / 10;
}

// Runs the variant once without changes for its detection time and ASET, then compares every case
// with the hand calculation built on those two times. The engine's own results are thus taken as
// given and only the escape part is tested.
TEST(EscapeStudy, EachInputGivesTheEscapeTimeOfAHandCalculation) {
    const Project project = shop();
    const VariantRunner runner(project, 1);
    const StudyResult base = runner.run(StudyVariation{});
    ASSERT_TRUE(base.valid) << base.problem.toStdString();
    // Both times come from the engine. Evacuation data does not influence them, so the values of
    // the base serve for all cases.
    const int detection = base.time(StudyQuantity::ontdekken).seconds();
    const int aset = base.time(StudyQuantity::aset).seconds();
    const auto key = [](const char* name) {
        return StudyTarget::of_key(QString::fromLatin1(name));
    };
    const auto exit = [](const char* name) {
        return StudyTarget::of_exit(QString::fromLatin1(name));
    };
    // Each case states a change twice: as study targets for the runner and as an edit of
    // HandEscape for the expected value. The two have to describe the same change. Not every case
    // stays with the queue: at an eastern width of 2.5 m the capacity is 4.65, the queue ends
    // after 207 s and the walk of 300 s takes over.
    const struct {
        const char* name;
        std::vector<TargetValue> values;
        std::function<void(HandEscape&)> by_hand;
    } cases[] = {
        {"the project's own data", {}, [](HandEscape&) {}},
        {"more occupants queue longer",
         {{key("personen"), 1500}},
         [](HandEscape& h) { h.occupants = 1500; }},
        {"a fraction of an occupant is rounded",
         {{key("personen"), 1200.4}},
         [](HandEscape& h) { h.occupants = 1200; }},
        {"a wider exit queues shorter", {{exit("Oost"), 2.5}}, [](HandEscape& h) { h.east = 2.5; }},
        {"slow pre-movement lets the walk govern",
         {{key("reactie_p99_s"), 600}},
         [](HandEscape& h) { h.p99 = 600; }},
        {"a later alarm and two widths at once",
         {{key("alarmering_s"), 150}, {exit("West"), 0.4}, {exit("Trap"), 2.0}},
         [](HandEscape& h) {
             // Here the exits pass 1.17 + 0.13 + 1.717 = 3.017 persons a second, so the queue ends
             // after about 300.2 s, just beyond the walk of 300 s. The alarm then adds 150 s
             // instead of 60.
             h.alarm = 150;
             h.west = 0.4;
             h.stair = 2.0;
         }},
    };
    for (const auto& c : cases) {
        StudyVariation variation;
        variation.evacuation = c.values;
        const StudyResult result = runner.run(variation);
        ASSERT_TRUE(result.valid) << c.name << ": " << result.problem.toStdString();
        // A new object for each case, so that an edit made for one case does not carry over into
        // the next.
        HandEscape hand;
        c.by_hand(hand);
        const double rset = hand.rset(detection);
        EXPECT_DOUBLE_EQ(result.time(StudyQuantity::rset).value(), tenths(rset)) << c.name;
        // ASET counts from detection whereas RSET includes the detection time, which is why
        // detection is added before subtracting.
        EXPECT_DOUBLE_EQ(result.time(StudyQuantity::marge).value(), tenths(detection + aset - rset))
            << c.name;
        // A change of evacuation data must leave ASET exactly as it was in the base.
        EXPECT_EQ(result.times[StudyQuantity::aset], base.times[StudyQuantity::aset]) << c.name;
    }
}

// Covers the ways to end up without an escape time: a refused value makes the whole result
// invalid, whereas missing detection or missing evacuation data only leaves the escape quantities
// unreached.
TEST(EscapeStudy, RefusedValuesGiveNoResultAndNoDetectionGivesNoEscapeTime) {
    const VariantRunner runner(shop(), 1);
    // Zero occupants is outside what the evacuation check accepts. The run reports this through
    // valid and problem, and the message names the offending key.
    StudyVariation nobody;
    nobody.evacuation = {{StudyTarget::of_key(QStringLiteral("personen")), 0}};
    const StudyResult refused = runner.run(nobody);
    EXPECT_FALSE(refused.valid);
    EXPECT_TRUE(refused.problem.contains(QStringLiteral("personen")))
        << refused.problem.toStdString();

    // The engine always detects within 13 minutes; the times of a run that did not are made here.
    RunTimes unseen;
    // Only ASET is filled in; detection keeps its initial state of not reached.
    unseen[StudyQuantity::aset] = EventTime::at(300);
    add_escape_times(unseen, *evacuation::check_evacuation(shop_escape()).inputs);
    EXPECT_FALSE(unseen[StudyQuantity::rset].reached());
    EXPECT_FALSE(unseen[StudyQuantity::marge].reached());
    // Nobody is alarmed: a margin fails at any limit, RSET at most fails, RSET at least holds.
    EXPECT_FALSE(Requirement({StudyQuantity::marge, true, 0}).met_by(unseen));
    // An RSET that is not reached counts as later than any limit, so even a maximum of 1e6 s is
    // not met. The middle field of a requirement is true for a minimum and false for a maximum.
    EXPECT_FALSE(Requirement({StudyQuantity::rset, false, 1e6}).met_by(unseen));
    EXPECT_TRUE(Requirement({StudyQuantity::rset, true, 0}).met_by(unseen));

    // The run itself goes ahead without evacuation data; just the escape time stays unreached.
    const StudyResult rows_only = VariantRunner(shop(std::nullopt), 1).run(StudyVariation{});
    EXPECT_FALSE(rows_only.time(StudyQuantity::rset).reached()) << "no evacuation data";
}

// The study file names each input by one key; the project's evacuation data is checked once the
// project is open.
TEST(EscapeStudy, StudyFileAndProjectProblemsAreNamed) {
    // Builds a search study around one piece of JSON. The target lands on the second line of the
    // text, which is why the expected messages say "regel 2"; a change to the line breaks would
    // alter them. The range is fixed at 100 to 2000, whatever the target is.
    const auto search_on = [](const QString& target, const QString& eis = QStringLiteral("marge")) {
        return QStringLiteral(R"({"project": "a.vul", "variant": "Winkel", "soort": "zoeken",
  "zoeken": {%1, "van": 100, "tot": 2000, "nauwkeurigheid": 1,
             "eis": {"grootheid": "%2", "minimaal_s": 0}}})")
            .arg(target, eis)
            .toUtf8();
    };
    // These studies must already be refused by the parser, without a project at hand: unknown or
    // non-numeric keys, two targets in one object, an empty exit name, an unknown quantity,
    // evacuation data in a series, and an exit that is both an axis and a scaled target.
    const struct {
        QByteArray json;
        const char* problem;
    } file_cases[] = {
        {search_on(QStringLiteral(R"("ontvluchting": "mensen")")),
         "regel 2: onbekende ontvluchtingssleutel \"mensen\"; wel: personen, alarmering_s"},
        {search_on(QStringLiteral(R"("ontvluchting": "methode")")),
         "regel 2: \"methode\" is geen getal en kan niet variëren; wel: personen"},
        {search_on(QStringLiteral(R"("ontvluchting": "personen", "rij": 12)")),
         "\"zoeken\" moet precies een van \"rij\", \"ontvluchting\" en \"uitgang\" hebben"},
        {search_on(QStringLiteral(R"("uitgang": "")")),
         "\"zoeken.uitgang\" moet een niet-lege tekst zijn"},
        {search_on(QStringLiteral(R"("ontvluchting": "personen")"), QStringLiteral("vlucht")),
         "onbekende grootheid \"vlucht\"; wel: ontdekken, blokkade, aset, sprinkler, vlamoverslag, "
         "rset of marge"},
        {QByteArray(R"({"project": "a.vul", "variant": "Winkel", "soort": "reeks",
  "reeks": {"ontvluchting": "personen", "van": 100, "tot": 900, "stap": 100}})"),
         "een reeks voegt varianten toe en kan alleen een rij variëren"},
        {QByteArray(R"({"project": "a.vul", "variant": "Winkel", "soort": "kaart",
  "kaart": {"x": {"uitgang": "Oost", "van": 1, "tot": 2, "stap": 1},
            "y": {"ontvluchting": "personen", "van": 100, "tot": 900, "stap": 100},
            "meeschalen": [{"uitgang": "Oost", "factor": 2}],
            "eis": {"grootheid": "rset", "maximaal_s": 600}}})"),
         "uitgang Oost staat meer dan eens in \"kaart\""},
    };
    for (const auto& c : file_cases) {
        const StudyParse parse = parse_study(c.json);
        EXPECT_FALSE(parse.study) << c.json.toStdString();
        EXPECT_TRUE(parse.problem.contains(QString::fromUtf8(c.problem)))
            << c.json.toStdString() << "\n  gave: " << parse.problem.toStdString();
    }

    // These studies parse, and are then judged against the evacuation data of a project. The fixed
    // range does the work for the widths: 100 m is still permitted but 2000 is not, so the message
    // quotes the upper end. The two studies on row 12 show that the quantity alone decides: rset
    // needs evacuation data, aset does not.
    const struct {
        QByteArray json;
        std::optional<EvacuationData> evacuation;
        const char* problem; // empty: the study may run
    } project_cases[] = {
        {search_on(QStringLiteral(R"("ontvluchting": "personen")")), shop_escape(), ""},
        {search_on(QStringLiteral(R"("uitgang": "Oost")")), shop_escape(),
         "Uitgang Oost = 2000: Uitgang 'Oost': de vrije breedte moet groter dan 0 en ten hoogste "
         "100 m zijn"},
        {search_on(QStringLiteral(R"("uitgang": "Noord")")), shop_escape(),
         "het project heeft geen uitgang \"Noord\"; wel: Oost, West, Trap"},
        {search_on(QStringLiteral(R"("ontvluchting": "personen")")), std::nullopt,
         "de studie gebruikt ontvluchtingsgegevens, maar het project heeft er geen"},
        {search_on(QStringLiteral(R"("rij": 12)"), QStringLiteral("rset")), std::nullopt,
         "de studie gebruikt ontvluchtingsgegevens, maar het project heeft er geen"},
        {search_on(QStringLiteral(R"("rij": 12)"), QStringLiteral("aset")), std::nullopt, ""},
        {search_on(QStringLiteral(R"("ontvluchting": "reactie_p1_s")")), shop_escape(),
         "Ontvluchting reactie_p1_s = 2000: "},
    };
    for (const auto& c : project_cases) {
        // Parsing has to succeed first, because the study is dereferenced in the next call.
        const StudyParse parse = parse_study(c.json);
        ASSERT_TRUE(parse.study) << parse.problem.toStdString();
        const QString problem = study_evacuation_problem(*parse.study, c.evacuation);
        // The empty expectation needs its own branch: every string starts with an empty one, so
        // startsWith would accept any problem.
        if (QString::fromUtf8(c.problem).isEmpty())
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        else
            EXPECT_TRUE(problem.startsWith(QString::fromUtf8(c.problem)))
                << c.json.toStdString() << "\n  gave: " << problem.toStdString();
    }
}

// Takes a study with a key, an exit and a row as targets through two round trips: study to JSON
// and back, and target to column name and back.
TEST(EscapeStudy, EvacuationTargetsSurviveTheStudyFile) {
    const QByteArray json(R"({"project": "a.vul", "variant": "Winkel", "soort": "onzekerheid",
  "onzekerheid": {"monsters": 10, "zaad": 1,
    "invoer": [{"ontvluchting": "reactie_p99_s", "verdeling": "uniform", "min": 100, "max": 300},
               {"uitgang": "Oost", "verdeling": "normaal", "gemiddelde": 1.2, "sd": 0.1, "min": 0.5},
               {"rij": 12, "verdeling": "uniform", "min": 10, "max": 20}],
    "eis": {"grootheid": "marge", "minimaal_s": 0}}})");
    const StudyParse parse = parse_study(json);
    ASSERT_TRUE(parse.study) << parse.problem.toStdString();
    // The targets come back in the order of "invoer".
    const std::vector<StudyTarget> targets = study_targets(*parse.study);
    EXPECT_EQ(targets, (std::vector<StudyTarget>{
                           StudyTarget::of_key(QStringLiteral("reactie_p99_s")),
                           StudyTarget::of_exit(QStringLiteral("Oost")), StudyTarget::of_row(12)}));
    // One row among the inputs is enough to make this false, since a row changes what the engine
    // calculates.
    EXPECT_FALSE(varies_only_evacuation(*parse.study));
    const StudyParse again = parse_study(study_json(*parse.study));
    ASSERT_TRUE(again.study) << again.problem.toStdString();
    // Compares the text written from the reread study with the text written from the first, so a
    // field lost on the way shows as a difference.
    EXPECT_EQ(study_json(*again.study), study_json(*parse.study));
    for (const StudyTarget& target : targets)
        EXPECT_EQ(target_from_column(target_column(target)), target)
            << target_column(target).toStdString();
}

// A study of evacuation data alone takes the base's one engine run; running the engine for
// every value gives the same files.
TEST(EscapeStudy, OneEngineRunGivesTheFilesOfARunPerValue) {
    const Project project = shop();
    const VariantRunner once(project, 1);
    // This runner calls the engine for every variation and serves as the reference for the runner
    // above.
    const VariantRunner every(project, 1, EngineRuns::every_variation);
    // Three widths (0.6, 1.2 and 1.8 m) against three numbers of occupants (400, 800 and 1200)
    // make nine points. The western exit follows at 0.75 times the width: 0.45, 0.9 and 1.35 m.
    MapStudy map;
    map.x = {StudyTarget::of_exit(QStringLiteral("Oost")), 0.6, 1.8, 0.6};
    map.y = {StudyTarget::of_key(QStringLiteral("personen")), 400, 1200, 400};
    map.meeschalen = {{StudyTarget::of_exit(QStringLiteral("West")), 0.75}};
    map.eis = {StudyQuantity::marge, true, 0};
    const MapOutcome map_once = design_map(once, map, QLatin1Char(','));
    EXPECT_EQ(map_tsv(map_once), map_tsv(design_map(every, map, QLatin1Char(','))));
    EXPECT_TRUE(map_tsv(map_once).startsWith(QStringLiteral(
        "x\ty\tontdekken_s\tblokkade_s\taset_s\tsprinkler_s\tvlamoverslag_s\trset_s\t"
        "marge_s\tvoldoet\n")));

    // Number of samples and seed are fixed, so both ways of running draw the same samples and
    // their files can be compared as text. The two ranges do not overlap: p1 stays at or below 60
    // s and p99 at or above 120 s, so p1 is the smaller in every sample.
    uncertainty::UncertaintyPlan plan;
    plan.study.monsters = 12;
    plan.study.zaad = 5;
    plan.study.invoer = {
        uniform_input(StudyTarget::of_key(QStringLiteral("reactie_p1_s")), 10, 60),
        triangular_input(StudyTarget::of_key(QStringLiteral("reactie_p99_s")), 120, 240, 480)};
    plan.study.eis = {StudyQuantity::marge, true, 0};
    plan.with_escape = true;
    // The evaluator receives bare numbers, so the targets must stand in the same order as the
    // inputs of the plan.
    const std::vector<StudyTarget> targets{plan.study.invoer[0].target,
                                           plan.study.invoer[1].target};
    // Joins the five result tables into one string, so that a single comparison covers them all.
    const auto files = [&](EngineRuns runs) {
        const SampleEvaluator evaluate(project, 1, targets, QLatin1Char(','), runs);
        const uncertainty::UncertaintyResults study = uncertainty::run_uncertainty(
            plan, [&](const std::vector<double>& v) { return evaluate(v); }, 2);
        return uncertainty::monsters_tsv(study) + uncertainty::samenvatting_tsv(study) +
               uncertainty::kans_tsv(study) + uncertainty::gevoeligheid_tsv(study) +
               uncertainty::banden_tsv(study);
    };
    const std::string once_files = files(EngineRuns::once_for_base);
    EXPECT_EQ(once_files, files(EngineRuns::every_variation));
    // Equal files could still both lack the escape data. This check and the next make sure that
    // the varied keys have a column and that RSET has a row, whose 12 matches the number of
    // samples.
    EXPECT_NE(once_files.find("monster\tontvluchting_reactie_p1_s\tontvluchting_reactie_p99_s\t"),
              std::string::npos);
    EXPECT_NE(once_files.find("\nrset_s\t12\t0\t"), std::string::npos) << once_files;
}

// The smallest width at which the margin holds, one step less failing, and where a hand
// calculation puts the boundary: (W - 0.3) x 1.3 + (0.75 W - 0.3) x 1.3 + 1.0 x 1.01 must carry
// 800 occupants within ASET + detection - (detection + alarm + p1 + first walk).
TEST(EscapeStudy, WidthSearchAnswersTheSmallestWidthThatHolds) {
    const Project project = shop();
    const VariantRunner runner(project, 1);
    // At the lower end of 0.4 m the western exit is scaled to 0.3 m, exactly the width lost at its
    // sides, so it passes nobody. Below that its effective width would be negative.
    SearchStudy search;
    search.target = StudyTarget::of_exit(QStringLiteral("Oost"));
    search.van = 0.4;
    search.tot = 4;
    search.nauwkeurigheid = 0.01;
    search.meeschalen = {{StudyTarget::of_exit(QStringLiteral("West")), 0.75}};
    search.eis = {StudyQuantity::marge, true, 30};
    const SearchOutcome outcome = design_search(runner, search, QLatin1Char(','));
    ASSERT_TRUE(outcome.steady);
    ASSERT_TRUE(outcome.answer);
    const double answer = *outcome.answer;
    // Both sides of the boundary are checked with runs of their own: the answer holds, and one
    // step of the search accuracy less fails. search_variation also sets the scaled western exit.
    EXPECT_TRUE(runner.run(search_variation(search, answer, QLatin1Char(','))).meets(search.eis));
    EXPECT_FALSE(
        runner.run(search_variation(search, answer - 0.01, QLatin1Char(','))).meets(search.eis));

    const StudyResult base = runner.run(StudyVariation{});
    const int detection = base.time(StudyQuantity::ontdekken).seconds();
    const int aset = base.time(StudyQuantity::aset).seconds();
    // The time left for the queue once the required margin of 30 s, the alarm (60), the first
    // pre-movement (30) and the first walk (5) are taken off. Detection cancels out, leaving ASET
    // - 125 s.
    const double door_s = detection + aset - 30 - (detection + 60 + 30 + 5);
    // The capacity is 2.275 W + 0.23, set equal to 800 / door_s and solved for W. With 200 s, for
    // example, 4 persons a second are needed and W = 3.77 / 2.275 = 1.66 m. This holds as long as
    // the queue governs and not the walk.
    const double width = (800 / door_s - 1.01 + 0.6 * 1.3) / (1.75 * 1.3);
    // The tolerance is the search accuracy of 0.01 m plus a little for the margin being rounded to
    // tenths of a second.
    EXPECT_GE(answer, width - 0.011);
    EXPECT_LE(answer, width + 0.011);
    EXPECT_TRUE(search_tsv(outcome).startsWith(QStringLiteral("waarde\tontdekken_s")));
}

} // namespace
} // namespace quarvelix
