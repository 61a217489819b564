// The report's escape pages: where they stand, what they say for usable and unusable evacuation
// data, how a long table continues, and that a project without evacuation data gets the report
// it got before.
#include "input/catalogue.hpp"
#include "model/result_identity.hpp"
#include "reports/escape_pages.hpp"
#include "reports/report_assembly.hpp"
#include "reports/report_support.hpp"

namespace quarvelix {
namespace {

using testing::page_lines;
using testing::page_text;
using testing::set_variant;

// Stands in for a calculation: the result cells are written by hand and then sealed with the
// fingerprint of the inputs as they are now. Call it after set_variant, because an input changed
// later makes the results no longer belong to the variant.
void calculated(Project& project, int column, const QString& detection, const QString& aset) {
    project.set_result_cell(column, row::layer_marker, QStringLiteral("Rooklaag"));
    project.set_result_cell(column, row::detection_seconds, detection);
    project.set_result_cell(column, row::aset_seconds, aset);
    seal_results(project, column, input_fingerprint(project, column));
}

// Capacity 2.7 + 1.65 = 4.35 persons/s: 69.0 s at the doors, so the walk of the last one
// (120 + 50 s) decides over the queue (20 + 10 + 69.0 s).
EvacuationData two_doors(EvacuationMethod method = EvacuationMethod::capaciteit) {
    EvacuationData data;
    data.method = method;
    data.occupants = 300;
    data.alarm_delay_s = 30;
    data.pre_movement_p1_s = 20;
    data.pre_movement_p99_s = 120;
    // The walking speed keeps its default, which the report prints as 1 m/s, so 10 m and 50 m are
    // also 10 s and 50 s of walking.
    data.distance_short_m = 10;
    data.distance_long_m = 50;
    data.margin_s = 60;
    // Capacity is width times persons per minute per metre, divided by 60: 1.8 x 90 / 60 = 2.70
    // for the double door and 0.9 x 110 / 60 = 1.65 for the single one.
    data.exits = {{QStringLiteral("Voordeur"), 1.8, ExitKind::dubbele_deur},
                  {QStringLiteral("Nooddeur"), 0.9, ExitKind::enkele_deur}};
    return data;
}

// V1 is detected at 40 s and its route blocked 300 s later; V2 at 90 s and 150 s later.
Project hall(const std::optional<EvacuationData>& evacuation, QChar separator = QLatin1Char(',')) {
    Project project(separator);
    set_variant(project, 1, QStringLiteral("V1"));
    set_variant(project, 2, QStringLiteral("V2"), {{row::growth_time, QStringLiteral("150")}});
    calculated(project, 1, QStringLiteral("40"), QStringLiteral("300"));
    calculated(project, 2, QStringLiteral("90"), QStringLiteral("150"));
    // Set after both variants were sealed, while the tests still expect an RSET for each of them:
    // evacuation data must stay out of the fingerprint of a variant's inputs.
    project.evacuation.set(evacuation);
    return project;
}

// The first option chooses the overview, which brings the escape pages along, and the second the
// pages per variant. Tests that look only at the escape pages switch the second off, so that
// text_from reads no variant pages behind them.
QByteArray report(Project& project, ReportOptions options = {true, true, false}) {
    RecordingMessages messages;
    return build_report(project, testing::report_header(), {options, {}, nullptr, {}}, messages);
}

// The printed lines of pages `first` up to the end, one after the other: a paragraph reads on
// across its line breaks.
QString text_from(const QByteArray& pdf, int first) {
    // Pages count from 0 here, while the printed page numbers count from 1. Line breaks become
    // spaces as well, so an expected sentence is found wherever the layout happened to wrap it.
    QStringList pages;
    for (int page = first; page < testing::page_count(pdf); ++page)
        pages.append(page_lines(pdf, page));
    return pages.join(QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// In the table the margin is detection + ASET - RSET, as ASET counts from the detection. V1: RSET
// 40 + 30 + 170 = 240 s, margin 40 + 300 - 240 = 100 s, more than the required 60 s. V2: RSET 90 +
// 30 + 170 = 290 s, margin 90 + 150 - 290 = -50 s, so it does not pass.
TEST(EscapePages, FollowTheOverviewWithInputsExitsMethodTableAndTimeline) {
    Project project = hall(two_doors());
    const int escape_pages = escape_page_count(project);
    ASSERT_GE(escape_pages, 1);
    const QByteArray pdf = report(project);
    // One overview page, the escape pages, and one page for each of the two variants.
    const int total = 1 + escape_pages + 2;
    ASSERT_EQ(testing::page_count(pdf), total);
    EXPECT_FALSE(page_text(pdf, 0).contains(QStringLiteral("Ontvluchting")));
    EXPECT_TRUE(page_text(pdf, 1 + escape_pages).contains(QStringLiteral("Variant: V1")))
        << "the per-variant pages follow the escape pages";

    const QString first = page_text(pdf, 1);
    EXPECT_TRUE(first.startsWith(QStringLiteral("Quarvelix: R27c"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Pag: 2/%1").arg(total)));
    // Keeps what stands before the first variant page, so a text that occurs only on the variant
    // pages cannot satisfy the checks below.
    const QString escape = text_from(pdf, 1).section(QStringLiteral("Variant: V1"), 0, 0);
    for (const char* expected : {
             "Ontvluchting Invoer",
             "Methode capaciteit",
             "Aantal personen 300",
             "Alarmeringstijd 30 s",
             "Reactietijd van de snelste 1 % (p1) 20 s",
             "Reactietijd van de traagste 1 % (p99) 120 s",
             "Loopsnelheid 1 m/s",
             "Kortste loopafstand 10 m",
             "Langste loopafstand 50 m",
             "Vereiste marge 60 s",
             "Grootste uitgang vervalt nee",
             "Voordeur dubbele deur 1,8 90 2,70 ja",
             "Nooddeur enkele deur 0,9 110 1,65 ja",
             "Beschikbare capaciteit: 4,35 personen/s; doorstroomtijd 300 / 4,35 = 69,0 s.",
             "Wachtrij: 20 + 10,0 + 69,0 = 99,0 s; lopen: 120 + 50,0 = 170,0 s; bepalend: lopen.",
             "Bouwbesluit 2012",
             "110 personen door een enkele deur, 90 door een dubbele deur, 45 over een trap en "
             "135 door een andere doorgang",
             "RSET = detectie + alarmering + max(reactie p1 + eerste looptijd + doorstroomtijd, "
             "reactie p99 + laatste looptijd)",
             "Variant Detectie (s) Alarm (s) Reactie (s) Lopen (s) Doorstroming (s) RSET (s) "
             "ASET (s) Marge (s) Bepalend Voldoet",
             "V1 40 30,0 120,0 50,0 69,0 240,0 300 100,0 lopen ja",
             "V2 90 30,0 120,0 50,0 69,0 290,0 150 -50,0 lopen nee",
             "Tijdlijn per variant",
             "Detectie",
             "ASET",
         })
        EXPECT_TRUE(escape.contains(QString::fromUtf8(expected)))
            << expected << "\n in: " << escape.toStdString();
    // The notes for variants without an RSET and for a missing timeline may appear only when there
    // is something to explain.
    EXPECT_FALSE(escape.contains(QStringLiteral("Zonder RSET"))) << "every variant has one";
    EXPECT_FALSE(escape.contains(QStringLiteral("Geen tijdlijn")));
}

TEST(EscapePages, NumbersCarryTheProjectsDecimalSeparator) {
    // The separator is a property of the project, not of the evacuation data: the data is the same
    // as in the test above and only the printed form of the numbers differs.
    Project project = hall(two_doors(), QLatin1Char('.'));
    const QString escape = text_from(report(project, {true, false, false}), 1);
    EXPECT_TRUE(escape.contains(QStringLiteral("V1 40 30.0 120.0 50.0 69.0 240.0 300 100.0 lopen")))
        << escape.toStdString();
    EXPECT_TRUE(escape.contains(QStringLiteral("Voordeur dubbele deur 1.8 90 2.70 ja")));
}

TEST(EscapePages, EachMethodNamesItsSourceAndFigures) {
    // The expected texts pair a method with its source, its formula and its own column headings.
    // The data is otherwise equal for both methods, so a text that differs comes from the method
    // alone.
    struct Case {
        EvacuationMethod method;
        std::vector<const char*> expected;
    };
    const std::vector<Case> cases = {
        {EvacuationMethod::capaciteit,
         {"Methode capaciteit", "Bouwbesluit 2012, artikel 2.108", "C = W x f / 60",
          "f (personen/min per m)"}},
        {EvacuationMethod::hydraulisch,
         {"Methode hydraulisch", "SFPE Handbook of Fire Protection Engineering",
          "(0,15 m bij een deur of trap, 0,20 m bij een doorgang)", "(1,3; op een trap 1,01)",
          "C = max(0; W - 2b) x Fs", "Randzone b (m) W - 2b (m) Fs (personen/s per m)",
          // 1.8 - 0.3 = 1.5 m at 1.3 persons/(s m)
          "Voordeur dubbele deur 1,8 0,15 1,50 1,3 1,95 ja"}},
    };
    for (const Case& c : cases) {
        Project project = hall(two_doors(c.method));
        const QString escape = text_from(report(project, {true, false, false}), 1);
        for (const char* expected : c.expected)
            EXPECT_TRUE(escape.contains(QString::fromUtf8(expected)))
                << expected << "\n in: " << escape.toStdString();
    }
}

TEST(EscapePages, TheExitLeftOutIsMarked) {
    EvacuationData data = two_doors();
    // The front door has the largest capacity, 2.70 against 1.65, and drops out. It keeps its row
    // and its figure in the exit table, but the total is 1.65 persons/s. The doors then take 300 /
    // 1.65 = 181.8 s, and the queue, 20 + 10 + 181.8 s, becomes longer than the 170 s of walking.
    data.largest_exit_unavailable = true;
    Project project = hall(data);
    const QString escape = text_from(report(project, {true, false, false}), 1);
    EXPECT_TRUE(escape.contains(
        QStringLiteral("Voordeur dubbele deur 1,8 90 2,70 nee: de grootste uitgang vervalt")))
        << escape.toStdString();
    EXPECT_TRUE(escape.contains(QStringLiteral("Nooddeur enkele deur 0,9 110 1,65 ja")));
    EXPECT_TRUE(escape.contains(QStringLiteral(
        "Beschikbare capaciteit: 1,65 personen/s (zonder Voordeur); doorstroomtijd 300 / 1,65")));
}

TEST(EscapePages, UnusableDataSaysWhatCannotBeUsedInsteadOfTheTable) {
    EvacuationData data = two_doors();
    // Two faults at once, one in the general inputs and one in an exit: the report has to list
    // both, not stop at the first. The exit with width 0 still gets its row, with a capacity of
    // 0,00.
    data.occupants.reset();
    data.exits[1].clear_width_m = 0;
    Project project = hall(data);
    const QString escape = text_from(report(project, {true, false, false}), 1);
    for (const char* expected : {
             "Aantal personen ontbreekt",
             "Nooddeur enkele deur 0 110 0,00 ja",
             "De ontvluchtingsgegevens zijn nog niet bruikbaar voor de berekening; daarom staat "
             "hier geen RSET:",
             "- Het aantal personen ontbreekt (personen)",
             "- Uitgang 'Nooddeur': de vrije breedte moet groter dan 0 en ten hoogste 100 m zijn "
             "(nu: 0 m)",
             "Geen tijdlijn: de ontvluchtingsgegevens zijn nog niet bruikbaar.",
         })
        EXPECT_TRUE(escape.contains(QString::fromUtf8(expected)))
            << expected << "\n in: " << escape.toStdString();
    // With unusable data neither the RSET table nor the capacity line may appear, since their
    // figures would rest on inputs the report has just rejected.
    EXPECT_FALSE(escape.contains(QStringLiteral("RSET (s)")));
    EXPECT_FALSE(escape.contains(QStringLiteral("Beschikbare capaciteit")));
    EXPECT_EQ(escape_page_count(project), 1) << "the line in place of the timeline fits below";
}

TEST(EscapePages, VariantsWithoutResultsThatBelongHaveNoRset) {
    Project project = hall(two_doors());
    // The result cells of V2 stay filled, but the fingerprint they were sealed with no longer
    // matches the inputs.
    project.rekengrid.set_cell(2, row::hall_height, QStringLiteral("12")); // an edit after the run
    const EscapeSheet sheet = escape_sheet(project);
    // The header row and one row for each variant: a variant without an RSET keeps its place in
    // the table.
    ASSERT_EQ(sheet.escape_table.size(), 3u);
    // The name and ten empty cells make up the eleven columns of the header. Detection and ASET
    // are left empty too, although the grid still holds 90 and 150.
    EXPECT_EQ(sheet.escape_table[2],
              (QStringList{QStringLiteral("V2"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}}))
        << "its detection and ASET no longer belong to its inputs";
    // The timeline, unlike the table, leaves out a variant without an RSET.
    ASSERT_EQ(sheet.bars.size(), 1u);
    EXPECT_EQ(sheet.bars[0].name, QStringLiteral("V1"));
    const QString escape = text_from(report(project, {true, false, false}), 1);
    EXPECT_TRUE(escape.contains(QStringLiteral("V1 40 30,0 120,0 50,0 69,0 240,0 300 100,0")))
        << escape.toStdString();
    EXPECT_FALSE(escape.contains(QStringLiteral("V2 90")));
    EXPECT_TRUE(escape.contains(QStringLiteral("Zonder RSET: de variant heeft geen resultaten")));

    // Now V1 is outdated as well, so no bar is left and a line of text takes the place of the
    // timeline.
    project.rekengrid.set_cell(1, row::hall_height, QStringLiteral("12"));
    EXPECT_TRUE(
        text_from(report(project, {true, false, false}), 1)
            .contains(QStringLiteral("Geen tijdlijn: geen enkele variant heeft een RSET.")));
}

// Sixty variants and thirty exits: the tables continue under their headers on further pages,
// every page is numbered of the right total, and nothing runs into the page number.
TEST(EscapePages, LongTablesContinueOnFurtherPagesUnderTheirHeaders) {
    Project project = hall(std::nullopt);
    // Variant c is detected at c seconds, which makes each added row recognisable by its own
    // number. Columns 1 and 2 keep the 40 s and 90 s that hall gave them.
    for (int c = 3; c <= 60; ++c) {
        set_variant(project, c, QStringLiteral("V%1").arg(c));
        calculated(project, c, QString::number(c), QStringLiteral("400"));
    }
    EvacuationData data = two_doors();
    for (int i = 0; i < 30; ++i)
        data.exits.push_back({QStringLiteral("Deur %1").arg(i), 1.0, ExitKind::enkele_deur});
    project.evacuation.set(data);

    const int escape_pages = escape_page_count(project);
    const QByteArray pdf = report(project, {true, false, false});
    const int total = testing::page_count(pdf);
    // 60 variants at nine to a page take seven overview pages, the last one partly filled. That
    // makes index 7 the first escape page, where the loop below starts.
    ASSERT_EQ(total, 7 + escape_pages) << "seven overview pages of nine variants";
    ASSERT_GE(escape_pages, 3);
    int table_headers = 0;
    int exit_headers = 0;
    QString all;
    for (int page = 7; page < total; ++page) {
        const QString text = page_lines(pdf, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Ontvluchting")));
        EXPECT_TRUE(text.contains(QStringLiteral("Pag: %1/%2").arg(page + 1).arg(total)));
        table_headers += text.count(QStringLiteral("Variant Detectie (s)"));
        exit_headers += text.count(QStringLiteral("Uitgang Soort Vrije breedte"));
        for (const testing::PdfWord& word : testing::pdf_words(pdf, page)) {
            // Words that begin at 201 or lower are the page number and are skipped. Any other word
            // has to end above 200, so a table row that runs on too far down the page fails here.
            if (word.box.top() < 201) { // above the page number
                EXPECT_LT(word.box.bottom(), 200) << word.text.toStdString() << " on " << page;
            }
        }
        all += text + QLatin1Char('\n');
    }
    EXPECT_GE(table_headers, 2);
    EXPECT_GE(exit_headers, 1);
    // Each variant's row once: its name, its detection and the alarm.
    for (int c = 1; c <= 60; ++c) {
        const int detection = c == 1 ? 40 : c == 2 ? 90 : c;
        // Exactly one match catches a row lost at a page break as well as one printed on both
        // pages. The space after the name keeps V1 from matching V10.
        EXPECT_EQ(all.count(QStringLiteral("V%1 %2 30,0 ").arg(c).arg(detection)), 1) << c;
    }
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(all.count(QStringLiteral("Deur %1 enkele deur").arg(i)), 1) << i;
}

TEST(EscapePages, WithoutEvacuationDataTheReportIsAsBefore) {
    Project project = hall(std::nullopt);
    EXPECT_EQ(escape_page_count(project), 0);
    const QByteArray pdf = report(project);
    // No empty escape page may be left between the overview and the variants: V1 stands on the
    // second page, numbered 2/3.
    ASSERT_EQ(testing::page_count(pdf), 3) << "one overview page and one page per variant";
    EXPECT_FALSE(text_from(pdf, 0).contains(QStringLiteral("Ontvluchting")));
    EXPECT_TRUE(page_text(pdf, 1).contains(QStringLiteral("Variant: V1")));
    EXPECT_TRUE(page_text(pdf, 1).contains(QStringLiteral("Pag: 2/3")));

    // Data but only the per-variant pages chosen: the escape pages belong with the overview.
    Project with_data = hall(two_doors());
    // Two variants give two pages; without the overview the evacuation data adds none.
    EXPECT_EQ(testing::page_count(report(with_data, {false, true, false})), 2);
}

} // namespace
} // namespace quarvelix
