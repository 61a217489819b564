/*
 * Tests an uncertainty study from plan to files, with a cheap formula in place of the real
 * calculation. A plan is checked for input errors, then run_uncertainty evaluates its samples and
 * returns records and bands, which are written either as five result files or as one part of a
 * split run. Merging the parts of one study has to give the same bytes as a single run. The last
 * tests build their results by hand to pin down how an event that did not happen is reported. The
 * order of the plan's inputs fixes the order of the sample values and of the rij columns.
 */
#include "studies/uncertainty/uncertainty.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <stdexcept>

namespace quarvelix::uncertainty {
namespace {

// Builds the valid plan that most tests here start from or alter. The inputs reach the evaluation
// function in this order: values[0] belongs to row 22, values[1] to row 23 and values[2] to row
// 12. Reordering them would break fake_engine and the expected headers.
UncertaintyPlan small_plan(int samples = 10) {
    UncertaintyPlan plan;
    plan.study.monsters = samples;
    plan.study.zaad = 6068;
    plan.study.invoer = {triangular_input(22, 75, 150, 300), uniform_input(23, 250, 500),
                         normal_input(12, 24, 2, 0.0)};
    // The requirement reads "aset is at least 300 s"; true selects "at least", false "at most".
    plan.study.eis = {StudyQuantity::aset, true, 300};
    plan.study_context = "hal.vul\nRWA 24 m2\n";
    return plan;
}

// A cheap stand-in for the engine: results and series that follow the values, with uneven
// series lengths, an invalid sample whenever the area is below 22 and no blockage when the heat
// release density is above 450.
SampleOutcome fake_engine(const std::vector<double>& values) {
    // The outcome depends on the argument alone, so calls from several threads cannot influence
    // each other. For 150, 300 and 24 the detection is at 150, the blockage at 150 + 300 + 240 =
    // 690 and aset is 690 - 150 = 540.
    SampleOutcome outcome;
    // An invalid outcome still carries times and series below, so it is up to the runner and the
    // writers to keep them out of the results.
    outcome.valid = values[2] >= 22.0;
    const int detection = static_cast<int>(std::lround(values[0]));
    const int blockage = static_cast<int>(std::lround(values[0] + values[1] + 10 * values[2]));
    outcome.times[StudyQuantity::ontdekken] = EventTime::at(detection);
    if (values[1] <= 450)
        outcome.times[StudyQuantity::blokkade] = EventTime::at(blockage);
    // Set for every sample, also when no blockage is recorded, so the count for aset in the
    // summary equals the number of valid samples.
    outcome.times[StudyQuantity::aset] = EventTime::at(std::min(blockage, 1200) - detection);
    // Lengths run from 20 to 26: 250 % 7 = 5 gives 25 values, 300 % 7 = 6 gives 26. The bands
    // therefore meet samples that end before others do.
    const auto length = static_cast<std::size_t>(20 + std::lround(values[1]) % 7);
    for (std::size_t k = 0; k < length; ++k) {
        const auto t = static_cast<double>(k);
        // At k = 0 the height is 12 and the temperature 20 whatever the values are; the expected
        // first line of banden.tsv relies on this.
        outcome.smoke_free_height_m.push_back(std::max(0.0, 12.0 - t * values[1] / 1000.0));
        outcome.layer_temperature_c.push_back(20.0 + t * 300.0 / values[0]);
    }
    return outcome;
}

// A file that cannot be opened yields a marker text, so that a comparison with expected contents
// fails with a readable message.
std::string file_text(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<none>");
}

// The order matters: tests address the texts by index, such as 3 for gevoeligheid.tsv.
const QStringList kOutputFiles{"monsters.tsv", "samenvatting.tsv", "kans.tsv", "gevoeligheid.tsv",
                               "banden.tsv"};

std::vector<std::string> output_texts(const QString& dir) {
    std::vector<std::string> texts;
    for (const QString& name : kOutputFiles)
        texts.push_back(file_text(QDir(dir).filePath(name)));
    return texts;
}

TEST(UncertaintyPlanCheck, RefusesBadInputWithADutchReason) {
    // Applies one change to a fresh valid plan and returns the problem found, so the cases cannot
    // affect each other. An empty text means that the plan is accepted.
    const auto with = [](auto change) {
        UncertaintyPlan plan = small_plan();
        change(plan.study);
        return uncertainty_problem(plan.study).toStdString();
    };
    EXPECT_EQ(with([](UncertaintyStudy&) {}), "");
    // The normal input has mean 24 and sd 2. A min of 200 lies (200 - 24) / 2 = 88 sd above the
    // mean, where the tail probability is 0 in double precision, and min = max = 30 leaves an
    // interval without width; neither leaves anything to draw from. The NaN mode has to be
    // reported as not finite instead of as lying outside min and max, a test that is unreliable
    // because comparisons with NaN are false.
    const struct {
        std::string expected;
        std::function<void(UncertaintyStudy&)> change;
    } cases[] = {
        {"Het aantal monsters moet een geheel getal van 2 tot en met 100000 zijn (nu 1)",
         [](UncertaintyStudy& p) { p.monsters = 1; }},
        {"Het aantal monsters moet een geheel getal van 2 tot en met 100000 zijn (nu 0)",
         [](UncertaintyStudy& p) { p.monsters = 0; }},
        {"Het aantal monsters moet een geheel getal van 2 tot en met 100000 zijn (nu 100001)",
         [](UncertaintyStudy& p) { p.monsters = 100001; }},
        {"Er is geen onzekere invoer opgegeven", [](UncertaintyStudy& p) { p.invoer.clear(); }},
        {"Rij 22 is meer dan een keer als onzekere invoer opgegeven",
         [](UncertaintyStudy& p) { p.invoer[2].target.row = 22; }},
        {"Rij 23: min (500) is groter dan max (250)",
         [](UncertaintyStudy& p) { std::swap(p.invoer[1].min, p.invoer[1].max); }},
        {"Rij 22: modus (400) ligt niet tussen min (75) en max (300)",
         [](UncertaintyStudy& p) { p.invoer[0].modus = 400; }},
        {"Rij 12: sd moet groter dan 0 zijn (nu 0)",
         [](UncertaintyStudy& p) { p.invoer[2].sd = 0; }},
        {"Rij 12: sd moet groter dan 0 zijn (nu -1)",
         [](UncertaintyStudy& p) { p.invoer[2].sd = -1; }},
        {"Rij 12: min (30) is groter dan max (20)",
         [](UncertaintyStudy& p) { p.invoer[2].min = 30, p.invoer[2].max = 20; }},
        {"Rij 12: de afkapping met min en max laat van de normale verdeling geen kans over",
         [](UncertaintyStudy& p) { p.invoer[2].min = 30, p.invoer[2].max = 30; }},
        {"Rij 12: de afkapping met min en max laat van de normale verdeling geen kans over",
         [](UncertaintyStudy& p) { p.invoer[2].min = 200; }},
        {"Rij 23: de verdeling uniform vraagt min en max",
         [](UncertaintyStudy& p) { p.invoer[1].max.reset(); }},
        {"Rij 22: een parameter is geen eindig getal",
         [](UncertaintyStudy& p) { p.invoer[0].modus = std::nan(""); }},
        {"Rij 31: deze rij mag niet variëren",
         [](UncertaintyStudy& p) { p.invoer[0].target.row = 31; }},
        {"De grens van de eis moet een tijd van 0 s of meer zijn (nu -5)",
         [](UncertaintyStudy& p) { p.eis.limit_s = -5; }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(with(c.change), c.expected);
}

// Both numbers count from 1 and k may not exceed n. The whole text has to match, so a leading
// space, a sign or a trailing character is refused.
TEST(UncertaintyPart, ParsesKOverN) {
    EXPECT_EQ(parse_part("1/1"), (Part{1, 1}));
    EXPECT_EQ(parse_part("3/8"), (Part{3, 8}));
    for (const char* bad : {"0/3", "4/3", "3", "/3", "1/", "a/3", "1/3x", "-1/3", "1/0", " 1/3"})
        EXPECT_EQ(parse_part(bad), std::nullopt) << bad;
}

TEST(UncertaintyRun, ResultsDoNotDependOnThreadsOrParts) {
    // More samples than the runner batches for the bands.
    const UncertaintyPlan plan = small_plan(601);
    // The comparisons below are exact, without a tolerance: neither the order in which threads
    // finish nor the batching may show in a record or a band.
    const UncertaintyResults one = run_uncertainty(plan, fake_engine, 1);
    const UncertaintyResults two = run_uncertainty(plan, fake_engine, 2);
    const UncertaintyResults many = run_uncertainty(plan, fake_engine, 5);
    EXPECT_FALSE(one.cancelled);
    ASSERT_EQ(one.records.size(), 601u);
    EXPECT_EQ(one.records, two.records);
    EXPECT_EQ(one.records, many.records);
    EXPECT_EQ(one.bands, two.bands);
    EXPECT_EQ(one.bands, many.bands);
    const auto valid = std::count_if(one.records.begin(), one.records.end(),
                                     [](const SampleRecord& r) { return r.valid; });
    // Each series has at least 20 values, so index 0 counts every valid sample once. A higher
    // total would mean that invalid samples had leaked into the bands.
    EXPECT_EQ(one.bands.height(0).total(), static_cast<std::uint64_t>(valid));
    for (std::size_t i = 0; i < one.records.size(); ++i)
        EXPECT_EQ(one.records[i].number, static_cast<int>(i + 1));

    // Part 2/4 holds samples 2, 6, 10, ... of the whole run, with the same values.
    const UncertaintyResults part = run_uncertainty(plan, fake_engine, 2, {2, 4});
    // Samples 2 to 598 in steps of 4 make (598 - 2) / 4 + 1 = 150. Record r of the part is sample
    // 4r + 2, found at index 4r + 1 of the whole run, and it keeps that sample number.
    ASSERT_EQ(part.records.size(), 150u);
    for (std::size_t r = 0; r < part.records.size(); ++r)
        EXPECT_EQ(part.records[r], one.records[4 * r + 1]);
}

TEST(UncertaintyRun, InvalidSamplesAreListedButLeftOutOfTheStatistics) {
    const UncertaintyResults study = run_uncertainty(small_plan(), fake_engine, 2);
    const std::string monsters = monsters_tsv(study);
    // The input columns follow the order of the plan, not the row numbers, so rij12 comes last.
    EXPECT_EQ(monsters.substr(0, monsters.find('\n')),
              "monster\trij22\trij23\trij12\tontdekken_s\tblokkade_s\taset_s\tsprinkler_"
              "s\tvlamoverslag_s\tvoldoet");
    std::size_t invalid = 0;
    for (const SampleRecord& record : study.records) {
        if (record.valid)
            continue;
        ++invalid;
        EXPECT_FALSE(record.passes);
        EXPECT_NE(monsters.find(std::to_string(record.number) + "\t"), std::string::npos);
    }
    // An area below 22 is one sd under the mean of 24, about 16% of the draws. Both bounds are
    // needed: without an invalid sample, or without a valid one, the checks on the counts would
    // prove little.
    ASSERT_GT(invalid, 0u) << "the fixture should hold an invalid sample";
    ASSERT_LT(invalid, 10u);
    const std::string valid = std::to_string(10 - invalid);
    // The count in the summary and the second column of kans.tsv are both the number of valid
    // samples, not the number drawn.
    EXPECT_NE(samenvatting_tsv(study).find("\naset_s\t" + valid + "\t"), std::string::npos);
    EXPECT_NE(kans_tsv(study).find("\t" + valid + "\t"), std::string::npos);
    // The result cells stay empty although fake_engine did supply times for the invalid sample.
    EXPECT_NE(monsters.find("\t\t\t\tongeldig\n"), std::string::npos);
}

TEST(UncertaintyRun, WritesTheFiveFilesWithTheirHeaders) {
    QTemporaryDir dir;
    const UncertaintyResults study = run_uncertainty(small_plan(), fake_engine);
    // The writer returns an empty text on success and a reason on failure.
    ASSERT_EQ(write_uncertainty_outputs(dir.filePath("uit"), study), QString());
    const std::vector<std::string> texts = output_texts(dir.filePath("uit"));
    // Listed in the order of kOutputFiles. Only the start of each file is compared, as far as it
    // is known without knowing the draws; at time 0 all samples agree, so the three percentiles
    // are equal.
    const char* headers[] = {
        "monster\trij22\trij23\trij12\tontdekken_s\tblokkade_s\taset_s\tsprinkler_s\tvlamoverslag_"
        "s\tvoldoet\n",
        "grootheid\tn\tniet_bereikt\tgemiddelde\tsd\tp5\tp50\tp95\tmin\tmax\nontdekken_s\t",
        "voldoet\tgeldig\tkans\tondergrens_95\tbovengrens_95\n",
        "rij\tgrootheid\tspearman\nrij22\tontdekken_s\t",
        "tijd_s\trookvrij_p5\trookvrij_p50\trookvrij_p95\tTrook_p5\tTrook_p50\tTrook_p95\n0\t12.000"
        "\t12.000\t12.000\t20.00\t20.00\t20.00\n1\t"};
    for (std::size_t f = 0; f < texts.size(); ++f) {
        EXPECT_EQ(texts[f].rfind(headers[f], 0), 0u) << texts[f];
        // Line ends are a bare \n, so the files do not depend on the platform's text mode.
        EXPECT_EQ(texts[f].find('\r'), std::string::npos);
        EXPECT_EQ(texts[f].back(), '\n');
        EXPECT_EQ(texts[f].find("nan"), std::string::npos);
    }
    // Detection follows the growth time only: its rank correlation with row 22 is 1.
    EXPECT_NE(texts[3].find("rij22\tontdekken_s\t1\n"), std::string::npos);
    // Row 23 plays no part in the detection time. Its rank correlation is a matter of chance in
    // the draws, so only the presence of the line is checked.
    EXPECT_NE(texts[3].find("rij23\tontdekken_s\t"), std::string::npos);
    // Every line of gevoeligheid.tsv: three inputs x five results.
    EXPECT_EQ(std::count(texts[3].begin(), texts[3].end(), '\n'), 16);
}

TEST(UncertaintyRun, ProgressCountsEverySampleAndCancelStops) {
    // The progress callback may run on a worker thread, so the shared list is guarded.
    std::mutex mutex;
    std::vector<int> seen;
    const UncertaintyResults study =
        run_uncertainty(small_plan(40), fake_engine, 2, {}, [&](int done, int total) {
            const std::lock_guard lock(mutex);
            EXPECT_EQ(total, 40);
            seen.push_back(done);
        });
    EXPECT_FALSE(study.cancelled);
    ASSERT_EQ(seen.size(), 40u);
    // The counts have to arrive as 1, 2, ... 40. The lock in the callback cannot ensure that
    // order; the runner has to count and report as one step.
    for (std::size_t k = 0; k < seen.size(); ++k)
        EXPECT_EQ(seen[k], static_cast<int>(k + 1));

    // The flag is raised from inside the callback at the fifth sample of a single-threaded run, so
    // the run is certain to be stopped midway. It is atomic because the runner reads it while the
    // callback may be writing it.
    std::atomic<bool> cancel{false};
    const UncertaintyResults stopped = run_uncertainty(
        small_plan(40), fake_engine, 1, {},
        [&](int done, int) {
            if (done == 5)
                cancel = true;
        },
        &cancel);
    EXPECT_TRUE(stopped.cancelled);
    QTemporaryDir dir;
    // A cancelled run may be saved neither as results nor as a part, and part 1/2 may not pass for
    // a whole study. The refusal has to come before the folder is created, as the last two checks
    // show.
    EXPECT_FALSE(write_uncertainty_outputs(dir.filePath("uit"), stopped).isEmpty());
    EXPECT_FALSE(write_part(dir.filePath("deel"), stopped).isEmpty());
    EXPECT_FALSE(write_uncertainty_outputs(dir.filePath("uit"),
                                           run_uncertainty(small_plan(), fake_engine, 1, {1, 2}))
                     .isEmpty());
    EXPECT_FALSE(QDir(dir.filePath("uit")).exists());
    EXPECT_FALSE(QDir(dir.filePath("deel")).exists());
}

TEST(UncertaintyRun, AFailingEvaluationReachesTheCaller) {
    // An exception that leaves a thread's function ends the program, so the runner has to catch it
    // there and throw it again in the calling thread.
    const EvaluateSample failing = [](const std::vector<double>&) -> SampleOutcome {
        throw std::runtime_error("kapot");
    };
    EXPECT_THROW(run_uncertainty(small_plan(), failing, 2), std::runtime_error);
}

// Three uneven parts of 10 samples (4, 3, 3), written, then merged.
struct PartsFixture : ::testing::Test {
    QTemporaryDir root;
    UncertaintyPlan plan = small_plan(10);

    QString part_dir(int k) const { return root.filePath(QStringLiteral("deel%1").arg(k)); }
    // Runs and writes parts 1 to count into folders named prefix1, prefix2 and so on. ASSERT_EQ
    // returns from this method only: a failed write is reported, but the calling test goes on.
    void write_parts(const UncertaintyPlan& with, int count, const QString& prefix = "deel") {
        for (int k = 1; k <= count; ++k)
            ASSERT_EQ(write_part(root.filePath(prefix + QString::number(k)),
                                 run_uncertainty(with, fake_engine, 2, {k, count})),
                      QString());
    }
};

TEST_F(PartsFixture, MergedFilesAreByteIdenticalToOneRun) {
    // The reference run uses the default number of threads and the parts use two, so the
    // comparison covers both ways of dividing the work.
    ASSERT_EQ(write_uncertainty_outputs(root.filePath("heel"), run_uncertainty(plan, fake_engine)),
              QString());
    write_parts(plan, 3);
    // The order of the folders on the command line does not matter.
    ASSERT_EQ(merge_parts({part_dir(2), part_dir(3), part_dir(1)}, root.filePath("samen")),
              QString());
    // Percentiles and rank correlations cannot be combined from the figures of separate parts.
    // Equal bytes therefore require the merge to compute them from the joined samples and bands.
    const std::vector<std::string> whole = output_texts(root.filePath("heel"));
    const std::vector<std::string> merged = output_texts(root.filePath("samen"));
    for (std::size_t f = 0; f < whole.size(); ++f)
        EXPECT_EQ(merged[f], whole[f]) << kOutputFiles[static_cast<int>(f)].toStdString();
}

TEST_F(PartsFixture, RefusesMissingRepeatedForeignAndDamagedParts) {
    write_parts(plan, 3);
    // Each variant is a sound set of parts by itself and differs from the plan's own three parts
    // in one respect: zaad, the study context or the number of parts.
    UncertaintyPlan other = plan;
    other.study.zaad = 1;
    write_parts(other, 3, "ander");
    UncertaintyPlan other_project = plan;
    other_project.study_context = "andere hal.vul\n";
    write_parts(other_project, 3, "project");
    write_parts(plan, 2, "half");
    QDir(root.path()).mkdir("leeg");

    // Each damaged folder is made from good files so that a single defect remains. Here the band
    // file is intact and the text file lacks its last 8 bytes.
    QDir(root.path()).mkdir("afgekapt");
    const std::string text = file_text(part_dir(1) + "/deel.tsv");
    QFile cut(root.filePath("afgekapt/deel.tsv"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(text.substr(0, text.size() - 8).c_str()); // the closing line
    // Closing writes out the buffered data before merge_parts opens the file by name.
    cut.close();
    QFile::copy(part_dir(1) + "/deel_banden.bin", root.filePath("afgekapt/deel_banden.bin"));
    // Holds the same part under another folder name, so the repetition has to be found from the
    // contents and not from the path.
    QDir(root.path()).mkdir("kopie2");
    QFile::copy(part_dir(2) + "/deel.tsv", root.filePath("kopie2/deel.tsv"));
    QFile::copy(part_dir(2) + "/deel_banden.bin", root.filePath("kopie2/deel_banden.bin"));
    QDir(root.path()).mkdir("kortebanden");
    QFile::copy(part_dir(1) + "/deel.tsv", root.filePath("kortebanden/deel.tsv"));
    const std::string bands = file_text(part_dir(1) + "/deel_banden.bin");
    QFile short_bands(root.filePath("kortebanden/deel_banden.bin"));
    ASSERT_TRUE(short_bands.open(QIODevice::WriteOnly));
    // The length is passed explicitly because binary data may contain zero bytes, at which a write
    // of a plain C string would stop.
    short_bands.write(bands.data(), static_cast<qint64>(bands.size() - 9));
    short_bands.close();
    QDir(root.path()).mkdir("geenbanden");
    QFile::copy(part_dir(1) + "/deel.tsv", root.filePath("geenbanden/deel.tsv"));

    const auto p = [&](const QString& name) { return root.filePath(name); };
    // The first folder serves as the reference: messages about another study or another split
    // compare with deel1. In those cases part 2/3 is absent as well, but the foreign part has to
    // be reported first, since it explains the gap.
    const struct {
        QStringList dirs;
        QString expected;
    } cases[] = {
        {{p("deel1"), p("deel3")}, "Deel 2/3 ontbreekt"},
        {{p("deel2")}, "De delen 1/3, 3/3 ontbreken"},
        {{p("deel1"), p("deel2"), p("kopie2"), p("deel3")},
         "Deel 2/3 staat twee keer in de lijst: in " + p("deel2") + " en in " + p("kopie2")},
        {{p("deel1"), p("ander2"), p("deel3")},
         "Het deel in " + p("ander2") + " hoort bij een andere studie dan het deel in " +
             p("deel1")},
        {{p("deel1"), p("project2"), p("deel3")},
         "Het deel in " + p("project2") + " hoort bij een andere studie dan het deel in " +
             p("deel1")},
        {{p("deel1"), p("half2"), p("deel3")},
         "Het deel in " + p("half2") + " komt uit een verdeling in 2 delen, het deel in " +
             p("deel1") + " uit een verdeling in 3 delen"},
        {{p("deel1"), p("leeg"), p("deel3")},
         "In " + p("leeg") + " staat geen leesbaar deel van een onzekerheidsanalyse"},
        {{p("afgekapt"), p("deel2"), p("deel3")},
         "Het deelbestand " + p("afgekapt/deel.tsv") + " is beschadigd (regel 10)"},
        {{p("geenbanden"), p("deel2"), p("deel3")},
         "Het deelbestand " + p("geenbanden/deel_banden.bin") + " is beschadigd"},
        {{p("kortebanden"), p("deel2"), p("deel3")},
         "Het deelbestand " + p("kortebanden/deel_banden.bin") + " is beschadigd"},
        {{}, "Er zijn geen delen opgegeven om samen te voegen"},
    };
    // A refused merge may not leave an output folder behind, which also means that the next case
    // starts without one.
    for (const auto& c : cases) {
        EXPECT_EQ(merge_parts(c.dirs, p("uit")).toStdString(), c.expected.toStdString());
        EXPECT_FALSE(QDir(p("uit")).exists()) << c.expected.toStdString();
    }
}

} // namespace
} // namespace quarvelix::uncertainty

namespace quarvelix::uncertainty {
namespace {

// Five valid samples, two of them without a blockage, and an invalid one.
UncertaintyResults censored_results() {
    // The value for row 22 equals the sample number, which makes its ranks known. Invalid sample 5
    // stands between valid ones, so code that skips by position instead of by the valid flag would
    // give other figures.
    UncertaintyResults results;
    results.samples = 6;
    results.targets = {StudyTarget::of_row(22)};
    // Met when the blockage comes at 250 s or later or not at all: samples 3, 4 and 6, which is 3
    // of the 5 valid ones.
    const Requirement blockage_at_least{StudyQuantity::blokkade, true, 250};
    const auto add = [&](int number, std::optional<int> blockage, bool valid = true) {
        SampleRecord record;
        record.number = number;
        record.values = {static_cast<double>(number)};
        record.valid = valid;
        // An invalid sample keeps the default times and the default passes value.
        if (valid) {
            record.times[StudyQuantity::ontdekken] = EventTime::at(10 * number);
            record.times[StudyQuantity::blokkade] =
                blockage ? EventTime::at(*blockage) : EventTime::not_reached();
            record.times[StudyQuantity::aset] = EventTime::at(1200 - 10 * number);
            record.passes = blockage_at_least.met_by(record.times);
        }
        results.records.push_back(record);
    };
    add(1, 100);
    add(2, 200);
    add(3, std::nullopt);
    add(4, std::nullopt);
    add(5, 0, false);
    add(6, 300);
    return results;
}

TEST(UncertaintyCensored, AnEventThatDidNotHappenIsNoTimeInAnyFile) {
    const UncertaintyResults results = censored_results();
    const std::string monsters = monsters_tsv(results);
    // Sample 3 has detection at 30, an empty blockage, aset 1200 - 30 = 1170 and two empty cells
    // for the quantities that were not set. It still passes, because a blockage that does not
    // occur is not too early.
    EXPECT_NE(monsters.find("\n3\t3\t30\t\t1170\t\t\tja\n"), std::string::npos) << monsters;
    EXPECT_NE(monsters.find("\n5\t5\t\t\t\t\t\tongeldig\n"), std::string::npos) << monsters;

    // Sorted: 100, 200, 300, -, -. p5 lies between 100 and 200, p50 on 300, p95 touches a
    // sample without a blockage; mean, sd and max cannot be known.
    const std::string summary = samenvatting_tsv(results);
    // Five valid samples, two without the event. p5 is at position 0.05 x 4 = 0.2, so 100 + 0.2 x
    // 100 = 120; p95 is at 3.8, between the two samples without a time, and stays empty.
    EXPECT_NE(summary.find("\nblokkade_s\t5\t2\t\t\t120\t300\t\t100\t\n"), std::string::npos)
        << summary;
    // For 10, 20, 30, 40 and 60 the mean is 160 / 5 = 32, sd = sqrt(1480 / 4) and p95 = 40 + 0.8 x
    // 20 = 56.
    EXPECT_NE(summary.find("\nontdekken_s\t5\t0\t32\t19.235384061671343"
                           "\t12\t30\t56\t10\t60\n"),
              std::string::npos)
        << summary;

    // Ranks of the blockage: 1, 2, 4.5, 4.5, 3 against 1 .. 5.
    const std::string sensitivity = gevoeligheid_tsv(results);
    // The samples without a blockage rank after all times and tie with each other. The products
    // sum to 6.5 and the squares to 10 and 9.5, so rho = 6.5 / sqrt(95) = 0.667.
    EXPECT_NE(sensitivity.find("rij22\tblokkade_s\t0.6668859288553503\n"), std::string::npos)
        << sensitivity;
    // "At least 250 s": both samples without a blockage meet it.
    EXPECT_EQ(kans_tsv(results).substr(kans_tsv(results).find('\n') + 1, 4), "3\t5\t");
    // An event that was not reached has to be an empty cell; none of these spellings may appear in
    // its place.
    for (const std::string& text : {monsters, summary, sensitivity})
        for (const char* sentinel : {"5940", "5970", "1e+09", "inf"})
            EXPECT_EQ(text.find(sentinel), std::string::npos) << sentinel;
}

TEST(UncertaintyCensored, NoEventAtAllLeavesEveryStatisticButTheCountsEmpty) {
    UncertaintyResults results = censored_results();
    // Sample 5 is changed too, but it is invalid and stays out of both counts, which are 5 and 5.
    for (SampleRecord& record : results.records)
        record.times[StudyQuantity::blokkade] = EventTime::not_reached();
    EXPECT_NE(samenvatting_tsv(results).find("\nblokkade_s\t5\t5\t\t\t\t\t\t\t\n"),
              std::string::npos);
    // "At most" fails without the event.
    EXPECT_FALSE(
        (Requirement{StudyQuantity::blokkade, false, 900}.met_by(EventTime::not_reached())));
    // An event that stays away cannot come too early, so "at least" is met.
    EXPECT_TRUE((Requirement{StudyQuantity::blokkade, true, 900}.met_by(EventTime::not_reached())));
}

TEST(UncertaintyCensored, FewerThanTwoValidSamplesGiveNoCorrelation) {
    // Only sample 1 stays valid. For one pair spearman returns 0, which would read as a measured
    // lack of correlation, so the file has to leave the cell empty.
    UncertaintyResults results = censored_results();
    for (SampleRecord& record : results.records)
        record.valid = record.number == 1;
    const std::string sensitivity = gevoeligheid_tsv(results);
    EXPECT_NE(sensitivity.find("rij22\tontdekken_s\t\n"), std::string::npos) << sensitivity;
}

} // namespace
} // namespace quarvelix::uncertainty
