// Overview and per-variant pages, drawn into a PDF and read back with Poppler.
#include "input/catalogue.hpp"
#include "reports/report_assembly.hpp"
#include "reports/report_pages.hpp"
#include "reports/report_support.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>

namespace quarvelix {
namespace {

using testing::find_word;
using testing::page_text;
using testing::pdf_words;
using testing::report_header;
using testing::set_room;
using testing::set_variant;

// Calculated variants: each has its result rows.
Project project_with(int variants) {
    Project project;
    for (int c = 1; c <= variants; ++c) {
        // The hall area is 1001, 1002 and so on, so neighbouring columns differ in an input row
        // while the other inputs stay equal.
        set_variant(project, c, QStringLiteral("V%1").arg(c),
                    {{row::hall_area, QString::number(1000 + c)}});
        // This result is what makes a variant count as calculated; without it the variant page
        // carries a notice in place of its charts.
        project.set_result_cell(c, row::aset_result, QStringLiteral("20' 0''"));
    }
    return project;
}

QByteArray report(Project& project, ReportOptions options, const SeriesStore* series = nullptr,
                  Messages* messages = nullptr) {
    RecordingMessages recorded;
    // A null series gives variant pages without charts and one message about it. That message goes
    // into the local recorder, and is lost, unless the caller passes its own.
    ReportParts parts{options, {}, series, {}};
    return build_report(project, report_header(), parts, messages ? *messages : recorded);
}

// The flags are, in order, overview pages, variant pages and merged figure files.
constexpr ReportOptions overview_only{true, false, false};
constexpr ReportOptions variants_only{false, true, false};

TEST(OverviewGeometry, RowPitchAlternatesWithHalvesToEven) {
    // Rows lie 3.5 mm apart from 20 on, rounded to whole millimetres with halves going to the even
    // number: row 1 is 23.5 and gives 24, row 3 is 30.5 and gives 30, row 35 is 142.5 and gives
    // 142. Rounding halves up would put row 3 at 31.
    const std::vector<std::pair<int, double>> cases = {{0, 20}, {1, 24}, {2, 27},  {3, 30},
                                                       {4, 34}, {5, 38}, {35, 142}};
    for (const auto& [row, y] : cases)
        EXPECT_EQ(overview_row_y(row), y) << "row " << row;
    EXPECT_EQ(overview_column_x(1), 39);
    // Nine columns from 39 to 271 are 29 mm apart: 39 + 8 * 29 = 271.
    EXPECT_EQ(overview_column_x(9), 271);
}

TEST(OverviewGeometry, ChangedValuesAreBlueOnlyInTheInputRowsFromColumnTwo) {
    Project project = project_with(2);
    StringGrid& grid = project.rekengrid;
    grid.set_cell(1, row::hall_height, QStringLiteral("9"));
    // Column 2 now differs from column 1 in this row as well, so only the kind of row can keep it
    // black.
    grid.set_cell(2, row::layer_marker, QStringLiteral("Rooklaag"));
    // One cell of the grid and whether it must print blue. The comparison is with the column to
    // its left, so column 1 has nothing to differ from.
    struct Case {
        int col;
        int row;
        bool blue;
    };
    const std::vector<Case> cases = {
        {1, row::hall_area, false},      // column 1 is never blue
        {2, row::hall_area, true},       // 1002 after 1001
        {2, row::hall_perimeter, false}, // equal to column 1
        {2, row::hall_height, true},     // 10 after 9
        {2, row::variant_name, false},   // names always differ, never blue
        {2, 0, false},
        {2, row::layer_marker, false}, // result rows are black
    };
    for (const Case& c : cases)
        EXPECT_EQ(changed_value(grid, c.col, c.row), c.blue) << c.col << "," << c.row;
}

TEST(OverviewPages, HeaderProjectBlockAndPageNumberStandWhereTheyBelong) {
    Project project = project_with(3);
    const QByteArray pdf = report(project, overview_only);
    ASSERT_EQ(testing::page_count(pdf), 1);
    // Words come with their boxes in millimetres from the top left corner of the page. The last
    // argument of find_word is the height at which the text was drawn.
    const auto words = pdf_words(pdf, 0);

    const auto path = find_word(words, QStringLiteral("/data/hal.vul"), 10);
    ASSERT_TRUE(path);
    // Path, file time and page number share the right margin at 285, so texts of different length
    // must end there and not start at a fixed place.
    EXPECT_NEAR(path->box.right(), 285, 0.3);
    const auto date = find_word(words, QStringLiteral("07-03-2026"), 15);
    ASSERT_TRUE(date);
    const auto time = find_word(words, QStringLiteral("09:05"), 15);
    ASSERT_TRUE(time);
    EXPECT_NEAR(time->box.right(), 285, 0.3);
    const auto version = find_word(words, QStringLiteral("Quarvelix:"), 10);
    ASSERT_TRUE(version);
    EXPECT_NEAR(version->box.left(), 10, 0.3);
    ASSERT_TRUE(find_word(words, QStringLiteral("R27c"), 10));
    const auto name = find_word(words, QStringLiteral("Distributiecentrum"), 14);
    ASSERT_TRUE(name);
    EXPECT_NEAR(name->box.left(), 10, 0.3);
    ASSERT_TRUE(find_word(words, QStringLiteral("Brandcompartiment"), 18));
    const auto page = find_word(words, QStringLiteral("1/1"), 205);
    ASSERT_TRUE(page);
    EXPECT_NEAR(page->box.right(), 285, 0.3);
    EXPECT_TRUE(page_text(pdf, 0).contains(QStringLiteral("Pag: 1/1")));
    const auto printed = find_word(words, QStringLiteral("14:30"), 15);
    ASSERT_TRUE(printed);
    // The print time stands on the same line as the file date and ends at 232, which leaves the
    // space up to 285 for the file date or the notice about unsaved changes.
    EXPECT_NEAR(printed->box.right(), 232, 0.3);
    EXPECT_TRUE(page_text(pdf, 0).contains(QStringLiteral("Afgedrukt : 09-03-2026 14:30")));
}

TEST(PageHeader, TakesTheFilesTimeAsItIsOnDiskAndItsAbsolutePath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("hal.vul"));
    QFile project_file(file);
    ASSERT_TRUE(project_file.open(QIODevice::WriteOnly));
    const QDateTime saved(QDate(2026, 3, 7), QTime(9, 5));
    // The time is set while the file is open, and nothing is written afterwards that could change
    // it.
    ASSERT_TRUE(project_file.setFileTime(saved, QFileDevice::FileModificationTime));
    project_file.close();

    ProjectState state;
    // A relative path shows that the header makes it absolute by itself. The ASSERT below guards
    // the case where no relative path exists, such as a temporary folder on another Windows drive.
    state.project_path = QDir::current().relativeFilePath(file);
    ASSERT_FALSE(QFileInfo(state.project_path).isAbsolute());
    // This date differs from the one on disk, so the checks below fail if the header takes the
    // remembered date instead of asking the file.
    state.file_date = QDateTime(QDate(2020, 1, 1), QTime(0, 0)); // as it was opened
    const ReportHeader opened = report_header_of(state, QStringLiteral("R27c"));
    EXPECT_EQ(opened.project_path, file);
    EXPECT_EQ(opened.file_date, saved);
    EXPECT_FALSE(opened.unsaved_changes);
    // The print date is the current time. Five seconds of slack cover a slow test machine.
    EXPECT_LE(qAbs(opened.print_date.secsTo(QDateTime::currentDateTime())), 5);

    // Saved again: the header follows the file.
    const QDateTime resaved(QDate(2026, 3, 8), QTime(16, 45));
    // ReadWrite opens the existing file again without emptying it.
    ASSERT_TRUE(project_file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(project_file.setFileTime(resaved, QFileDevice::FileModificationTime));
    project_file.close();
    // The state is unchanged since the first header, so the new time can only come from reading
    // the file again.
    EXPECT_EQ(report_header_of(state, QStringLiteral("R27c")).file_date, resaved);

    state.project_modified = true;
    EXPECT_TRUE(report_header_of(state, QStringLiteral("R27c")).unsaved_changes);

    ProjectState never_saved;
    // Without a path there is no file to ask. The date stays invalid and must print as nothing,
    // not as some default date.
    const ReportHeader fresh = report_header_of(never_saved, QStringLiteral("R27c"));
    EXPECT_TRUE(fresh.project_path.isEmpty());
    EXPECT_FALSE(fresh.file_date.isValid());
    EXPECT_TRUE(report_date_text(fresh.file_date).isEmpty());
}

TEST(PageHeader, SaysWhatTheInputsAreOnEveryPage) {
    // A combination of file date and unsaved changes, with the text that must stand on the pages
    // and one that must not.
    struct Case {
        const char* what;
        QDateTime file_date;
        bool unsaved;
        QString expected; // at the right end of the second header line
        QString absent;
    };
    const QDateTime saved(QDate(2026, 3, 7), QTime(9, 5));
    // Unsaved changes take the place of the file date, since the date would point to a file with
    // other inputs. Without a file and without changes the line is empty.
    const std::vector<Case> cases = {
        {"saved and unchanged", saved, false, QStringLiteral("Bestandsdatum : 07-03-2026 09:05"),
         QStringLiteral("Niet opgeslagen")},
        {"changed since the save", saved, true, QStringLiteral("Niet opgeslagen wijzigingen"),
         QStringLiteral("Bestandsdatum")},
        {"never saved, unchanged", QDateTime(), false, QString(), QStringLiteral("Bestandsdatum")},
        {"never saved, typed in", QDateTime(), true, QStringLiteral("Niet opgeslagen wijzigingen"),
         QStringLiteral("1899")},
    };
    for (const Case& c : cases) {
        // Starting from the fixed header keeps the print date the same in all cases, so only the
        // two fields under test vary.
        ReportHeader frame = report_header();
        frame.file_date = c.file_date;
        frame.unsaved_changes = c.unsaved;
        EXPECT_EQ(file_date_line(frame), c.expected) << c.what;
        Project project = project_with(2);
        // An empty store is enough to get charts drawn, so the header is checked on pages with
        // charts too.
        const SeriesStore series;
        RecordingMessages messages;
        const QByteArray pdf =
            build_report(project, frame, {{true, true, false}, {}, &series, {}}, messages);
        // Two variants give one overview page and two variant pages, so both kinds of page are
        // covered.
        ASSERT_EQ(testing::page_count(pdf), 3) << c.what;
        for (int page = 0; page < 3; ++page) {
            const QString text = page_text(pdf, page);
            EXPECT_TRUE(text.contains(c.expected)) << c.what << " page " << page;
            EXPECT_FALSE(text.contains(c.absent)) << c.what << " page " << page;
            EXPECT_TRUE(text.contains(QStringLiteral("Afgedrukt : 09-03-2026 14:30")))
                << c.what << " page " << page;
        }
        // The case that prints nothing has no word whose place could be measured.
        if (!c.expected.isEmpty()) {
            // The last word of the line carries its right end: 09:05 for the file date,
            // wijzigingen for the notice.
            const auto last = find_word(pdf_words(pdf, 2), c.expected.split(' ').last(), 15);
            ASSERT_TRUE(last) << c.what;
            EXPECT_NEAR(last->box.right(), 285, 0.3) << c.what;
        }
    }
}

TEST(OverviewPages, NineVariantsAPageTheTenthStartsAgainAtX39) {
    Project project = project_with(10);
    // The tenth variant is the first that no longer fits: 9 columns give 1 page and 10 give 2.
    EXPECT_EQ(overview_page_count(project_with(9)), 1);
    EXPECT_EQ(overview_page_count(project), 2);
    const QByteArray pdf = report(project, overview_only);
    ASSERT_EQ(testing::page_count(pdf), 2);

    const auto first = pdf_words(pdf, 0);
    for (int i = 1; i <= 9; ++i) {
        // The height 24 is that of row 1, where the variant names stand.
        const auto name = find_word(first, QStringLiteral("V%1").arg(i), 24);
        ASSERT_TRUE(name) << i;
        EXPECT_NEAR(name->box.left(), overview_column_x(i), 0.3) << i;
    }
    // No height is given here, so V10 may not stand anywhere on the first page.
    EXPECT_FALSE(find_word(first, QStringLiteral("V10")));
    const auto second = pdf_words(pdf, 1);
    const auto tenth = find_word(second, QStringLiteral("V10"), 24);
    ASSERT_TRUE(tenth);
    // The columns start over on the next page, so variant 10 stands where variant 1 stood.
    EXPECT_NEAR(tenth->box.left(), 39, 0.3);
    EXPECT_TRUE(page_text(pdf, 1).contains(QStringLiteral("Pag: 2/2")));
    // The project block is repeated, so a loose second page can still be told apart from another
    // project's.
    EXPECT_TRUE(page_text(pdf, 1).contains(QStringLiteral("Distributiecentrum")));
}

TEST(OverviewPages, RowsOfAColumnFollowTheThreeFourPitch) {
    Project project = project_with(1);
    StringGrid& grid = project.rekengrid;
    // The texts are unique on the page, so the words can be found without giving the height that
    // is being tested.
    const std::vector<std::pair<int, QString>> cells = {{1, QStringLiteral("Rij1")},
                                                        {2, QStringLiteral("Rij2")},
                                                        {3, QStringLiteral("Rij3")},
                                                        {4, QStringLiteral("Rij4")}};
    for (const auto& [r, text] : cells)
        grid.set_cell(1, r, text);
    const auto words = pdf_words(report(project, overview_only), 0);
    const auto first = find_word(words, QStringLiteral("Rij1"));
    ASSERT_TRUE(first);
    for (const auto& [r, text] : cells) {
        const auto word = find_word(words, text);
        ASSERT_TRUE(word) << r;
        // Distances are taken from row 1, because the bottom of a word's box need not be the
        // height it was drawn at. The 24 is the height of row 1, which gives 0, 3, 6 and 10 mm for
        // rows 1 to 4.
        EXPECT_NEAR(word->box.bottom() - first->box.bottom(), overview_row_y(r) - 24, 0.05) << r;
        EXPECT_NEAR(word->box.left(), 39, 0.3);
    }
}

TEST(OverviewPages, ChangedValuePrintsBlueAndColumnOneBlack) {
    Project project = project_with(2);
    // Six broad digits give enough solid ink to measure, and the two values differ, so column 2
    // must turn blue.
    project.rekengrid.set_cell(1, row::hall_height, QStringLiteral("888888"));
    project.rekengrid.set_cell(2, row::hall_height, QStringLiteral("999999"));
    const QImage page = render_pdf_page(report(project, overview_only), 0, 300);
    ASSERT_FALSE(page.isNull());
    // The darkest pixel inside each value's box tells its colour.
    const auto ink = [&](double x_mm, double y_mm) {
        // Pixels per millimetre at the 300 dots per inch used for rendering, about 11.8.
        const double px = 300 / 25.4;
        QColor darkest(Qt::white);
        // The text stands on y_mm, so the search covers the 2 mm above it and 8 mm to the right,
        // well inside the 29 mm of a column.
        for (int y = int((y_mm - 2) * px); y < int(y_mm * px); ++y)
            for (int x = int(x_mm * px); x < int((x_mm + 8) * px); ++x) {
                const QColor c = page.pixelColor(x, y);
                // Pixels at the edge of a stroke are mixed with white and therefore lighter. The
                // darkest one lies inside a stroke and shows the pure colour.
                if (c.lightness() < darkest.lightness())
                    darkest = c;
            }
        return darkest;
    };
    const double y = overview_row_y(row::hall_height);
    const QColor first = ink(overview_column_x(1), y);
    const QColor second = ink(overview_column_x(2), y);
    EXPECT_LT(first.blue(), 80);
    EXPECT_LT(first.red(), 80);
    // Blue ink keeps its blue channel high with red and green low, while black ink is low in all
    // channels.
    EXPECT_GT(second.blue(), 200);
    EXPECT_LT(second.red(), 80);
    EXPECT_LT(second.green(), 80);
}

TEST(OverviewPages, TheRoomOfTheFireStandsBelowItsVariant) {
    Project project = project_with(2);
    // The room is in room column 1, but the fire that refers to it is in variant 2. The area must
    // therefore appear in the second overview column, not under the room's own number.
    set_room(project, 1, QStringLiteral("Kantoor"), {{room_row::floor_area, QStringLiteral("77")}});
    project.rekengrid.set_cell(2, row::fire_location, QStringLiteral("Kantoor"));
    const auto words = pdf_words(report(project, overview_only), 0);
    const int rows = project.rekengrid.row_count();
    const auto area =
        find_word(words, QStringLiteral("77"), overview_row_y(rows + room_row::floor_area + 3));
    ASSERT_TRUE(area);
    EXPECT_NEAR(area->box.left(), overview_column_x(2), 0.3);
}

TEST(OverviewPages, ABlankNameGetsAnOverviewColumnButNoVariantPage) {
    Project project = project_with(2);
    // Spaces count as blank too, not just an empty cell. The column still takes part in the
    // overview, but a page of its own would have no name to show.
    project.rekengrid.set_cell(2, row::variant_name, QStringLiteral("   "));
    EXPECT_EQ(overview_columns(project), (std::vector<int>{1, 2}));
    EXPECT_EQ(variant_page_columns(project), (std::vector<int>{1}));
}

QString value_at(const std::vector<TableCell>& table, double x, double y) {
    // Exact comparison works because whole millimetres are held exactly in a double.
    for (const TableCell& cell : table)
        if (cell.x == x && cell.y == y)
            return cell.text;
    // A text that no cell contains, so a missing cell fails the test even where a dash is
    // expected.
    return QStringLiteral("<geen>");
}

TEST(SummaryTable, DashesAndChoicesFollowTheVariant) {
    // Cells to change in a standard variant, and the text that must then stand at x, y in its
    // summary table.
    struct Case {
        const char* what;
        std::vector<std::pair<int, QString>> cells;
        double x;
        double y;
        QString expected;
    };
    // In the first two cases the growth stop is 600: with sprinkler Ja the table prints a dash,
    // with nee it prints 600. The wall line prefers the material and falls back on the b-factor,
    // so Beton hides 1200. The hall cases leave the fire in the large hall, where the room block
    // has nothing to show.
    const std::vector<Case> cases = {
        {"growth stop with sprinklers",
         {{row::sprinkler, QStringLiteral("Ja")}, {row::growth_stop, QStringLiteral("600")}},
         60,
         190,
         QStringLiteral("-")},
        {"growth stop without sprinklers",
         {{row::sprinkler, QStringLiteral("nee")}, {row::growth_stop, QStringLiteral("600")}},
         60,
         190,
         QStringLiteral("600")},
        {"growth stop blank",
         {{row::growth_stop, QStringLiteral("  ")}},
         60,
         190,
         QStringLiteral("-")},
        {"b-factor from row 9 when row 8 is empty",
         {{row::wall_material, QString()}, {row::b_factor, QStringLiteral("1200")}},
         170,
         150,
         QStringLiteral("1200")},
        {"wall material from row 8",
         {{row::wall_material, QStringLiteral("Beton")}, {row::b_factor, QStringLiteral("1200")}},
         170,
         150,
         QStringLiteral("Beton")},
        {"blank slope", {{row::slope_from, QStringLiteral(" ")}}, 170, 145, QStringLiteral("-")},
        {"blank RTI", {}, 170, 165, QStringLiteral("-")},
        {"activation temperature",
         {{row::activation_temp, QStringLiteral("68")}},
         170,
         170,
         QStringLiteral("68")},
        {"hall: room name", {}, 250, 130, QStringLiteral("-")},
        {"hall: room type", {}, 250, 135, QStringLiteral("-")},
        {"hall: room area", {}, 270, 140, QStringLiteral("-")},
        {"hall: balcony rise", {}, 270, 195, QStringLiteral("-")},
        {"variant name", {}, 60, 125, QStringLiteral("Hal")},
        {"fire location", {}, 60, 200, QStringLiteral("Grote ruimte")},
    };
    for (const Case& c : cases) {
        // A fresh project for each case keeps the cells of one case out of the next.
        Project project;
        set_variant(project, 1, QStringLiteral("Hal"));
        // These go over the cells that set_variant filled in, so a case lists only what matters to
        // it.
        for (const auto& [r, text] : c.cells)
            project.rekengrid.set_cell(1, r, text);
        EXPECT_EQ(value_at(summary_table(project, 1), c.x, c.y), c.expected) << c.what;
    }
}

TEST(SummaryTable, ARoomFillsBlockThreeAndLabelsKeepTheirPlaces) {
    Project project;
    set_variant(project, 1, QStringLiteral("Hal"),
                {{row::fire_location, QStringLiteral("Kantoor")}});
    // The room is put in column 2 and the variant in column 1, so the room can only be found by
    // its name.
    set_room(project, 2, QStringLiteral("Kantoor"),
             {{room_row::type, QStringLiteral("AANGRENZEND")},
              {room_row::floor_area, QStringLiteral("120")},
              {room_row::balcony_rise, QStringLiteral("3,5")}});
    const std::vector<TableCell> table = summary_table(project, 1);
    EXPECT_EQ(room_column_of(project, 1), 2);
    EXPECT_EQ(value_at(table, 250, 130), QStringLiteral("Kantoor"));
    EXPECT_EQ(value_at(table, 250, 135), QStringLiteral("AANGRENZEND"));
    EXPECT_EQ(value_at(table, 270, 140), QStringLiteral("120"));
    // The value is printed as it was typed, with its decimal comma.
    EXPECT_EQ(value_at(table, 270, 195), QStringLiteral("3,5"));
    EXPECT_EQ(value_at(table, 123, 165), QStringLiteral("RTI (ms)^1/2"));
    EXPECT_EQ(value_at(table, 123, 170), QStringLiteral("Tact [\"C\"]"));
    EXPECT_EQ(value_at(table, 120, 150), QStringLiteral("Wandmateriaal [b-factor] "));
    for (const TableCell& cell : table) {
        // The headings are listed in full and each cell is compared both ways: a heading that is
        // not bold fails, and so does a label or value that is.
        const bool heading = cell.text == QStringLiteral("Variant: ") ||
                             cell.text == QStringLiteral("Gegevens hal") ||
                             cell.text == QStringLiteral("Aangrenzende ruimte") ||
                             cell.text == QStringLiteral("Installaties") ||
                             cell.text == QStringLiteral("Brandgegevens") ||
                             cell.text == QStringLiteral("Gevelopening(en)");
        EXPECT_EQ(cell.bold, heading) << cell.text.toStdString();
    }
}

// The title of the chart in the 100 mm box whose left edge lies at x: a word across the top.
bool chart_titled(const std::vector<testing::PdfWord>& words, double x, const QString& word) {
    return std::any_of(words.begin(), words.end(), [&](const testing::PdfWord& w) {
        // Vertical words are skipped, so a caption along an axis cannot pass for the title. The
        // limits on top keep out words from the header above and from the tables below.
        return w.text == word && !w.vertical && w.box.left() > x && w.box.right() < x + 100 &&
               w.box.top() > 20 && w.box.top() < 32;
    });
}

bool has_charts(const QByteArray& pdf, int page) {
    // Charts stand in two boxes, from 10 to 110 and from 150 to 250, and both must have their
    // title.
    const auto words = pdf_words(pdf, page);
    return chart_titled(words, 10, QStringLiteral("Rookvrije")) &&
           chart_titled(words, 150, QStringLiteral("temperatuur"));
}

TEST(VariantPages, OnePageEachNumberedOfTheTotalWithTwoVectorCharts) {
    Project project = project_with(3);
    const SeriesStore series;
    RecordingMessages messages;
    QStringList status;
    // The last member receives the status texts, which are kept in order to be compared as a whole
    // below.
    ReportParts parts{variants_only, {}, &series, [&](const QString& s) { status.append(s); }};
    const QByteArray pdf = build_report(project, report_header(), parts, messages);
    ASSERT_EQ(testing::page_count(pdf), 3);
    for (int p = 0; p < 3; ++p) {
        const QString text = page_text(pdf, p);
        // Pages are counted from 0 here but from 1 in print, so page p belongs to variant p + 1.
        EXPECT_TRUE(text.contains(QStringLiteral("Pag: %1/3").arg(p + 1))) << p;
        const auto name = find_word(pdf_words(pdf, p), QStringLiteral("V%1").arg(p + 1), 125);
        ASSERT_TRUE(name) << text.toStdString();
        EXPECT_NEAR(name->box.left(), 60, 0.3);
        // Both pictures are text and lines in the PDF, not bitmaps: their titles read as words.
        EXPECT_TRUE(has_charts(pdf, p)) << text.toStdString();
    }
    const auto words = pdf_words(pdf, 0);
    const auto number = find_word(words, QStringLiteral("1/3"), 205);
    ASSERT_TRUE(number);
    EXPECT_NEAR(number->box.right(), 285, 0.3);
    const auto label = find_word(words, QStringLiteral("Resultaat"), 130);
    ASSERT_TRUE(label);
    EXPECT_NEAR(label->box.left(), 10, 0.3);

    EXPECT_TRUE(messages.shown.isEmpty());
    // One text comes for each page, and the first already states the total, so the number of pages
    // is known before drawing starts.
    EXPECT_EQ(status, (QStringList{QStringLiteral("Printen pdf bestand pagina: 1/3"),
                                   QStringLiteral("Printen pdf bestand pagina: 2/3"),
                                   QStringLiteral("Printen pdf bestand pagina: 3/3")}));
    // Building a report does not touch this mark; a report that started a calculation by itself
    // would show up here.
    for (const int c : {1, 2, 3})
        EXPECT_EQ(project.variant_calculated[static_cast<std::size_t>(c)], 0);
}

TEST(VariantPages, ChartsAreLaidOutSquareForTheirSquareBoxes) {
    EXPECT_EQ(variant_chart_pixels(), QSize(500, 500));
    // There are two variants, so a chart holding the lines of both would have two lines instead of
    // the one checked below.
    Project project = project_with(2);
    const SeriesStore series;
    const ChartPicture picture =
        variant_page_chart(project, series, 1, QuantityId::layer_temperature);
    EXPECT_EQ(picture.pixels, QSize(500, 500));
    EXPECT_EQ(picture.plan.title, QStringLiteral("Rooklaag temperatuur"));
    ASSERT_EQ(picture.plan.lines.size(), 1u);
    // The chart of variant 1 takes its line from column 2, one further than the variant's own
    // column.
    EXPECT_EQ(picture.plan.lines[0].column, 2);
    EXPECT_EQ(picture.separator, project.state.decimal_separator);
}

TEST(VariantPages, WithoutChartsThePagesKeepTheirTablesAndTheMessageIsShown) {
    Project project = project_with(2);
    RecordingMessages messages;
    // The null series is what leaves the charts out; the variants themselves have results.
    const QByteArray pdf = report(project, variants_only, nullptr, &messages);
    ASSERT_EQ(testing::page_count(pdf), 2);
    EXPECT_TRUE(page_text(pdf, 1).contains(QStringLiteral("Variant: V2")));
    EXPECT_FALSE(page_text(pdf, 1).contains(QStringLiteral("Rookvrije")));
    // Two pages lack their charts, yet the whole list holds a single message.
    EXPECT_EQ(messages.shown,
              QStringList{
                  QStringLiteral("Grafieken nog niet gevuld. Zitter er nog fouten in het model ?")})
        << "once for the whole report";
}

// A variant whose input changed since its run (its results were cleared) gets no chart: its
// page says so, in place of curves from the old input.
TEST(VariantPages, AVariantWithoutResultsSaysItIsNotCalculated) {
    Project project = project_with(3);
    // Only the results of variant 2 go; its input and name stay, so its page is still made.
    project.clear_results(2);
    const SeriesStore series;
    RecordingMessages messages;
    const QByteArray pdf = report(project, variants_only, &series, &messages);
    ASSERT_EQ(testing::page_count(pdf), 3);
    // Pages 0 and 2 belong to variants 1 and 3, whose charts must not suffer from the cleared one
    // between them.
    for (const int p : {0, 2}) {
        EXPECT_TRUE(has_charts(pdf, p)) << p;
        EXPECT_FALSE(page_text(pdf, p).contains(QStringLiteral("Niet berekend")));
    }
    const QString page = page_text(pdf, 1);
    EXPECT_TRUE(page.contains(QStringLiteral("Variant: V2")));
    EXPECT_TRUE(
        page.contains(QStringLiteral("Niet berekend: de invoer is gewijzigd of bevat fouten")))
        << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Rookvrije")));
    EXPECT_FALSE(page.contains(QStringLiteral("temperatuur")));
    // The notice on the page is enough for a single variant; the message is kept for a report
    // without a series store.
    EXPECT_TRUE(messages.shown.isEmpty());

    // Without charts the not calculated variant still says so; the message comes once.
    RecordingMessages without;
    const QByteArray bare = report(project, variants_only, nullptr, &without);
    EXPECT_TRUE(page_text(bare, 1).contains(QStringLiteral("Niet berekend")));
    EXPECT_EQ(without.shown.size(), 1);
}

TEST(VariantPages, FollowTheOverviewPagesInOneNumbering) {
    Project project = project_with(10);
    const SeriesStore series;
    const QByteArray pdf = report(project, {true, true, false}, &series);
    // Ten variants need two overview pages and ten pages of their own, 12 together.
    ASSERT_EQ(testing::page_count(pdf), 12);
    EXPECT_TRUE(page_text(pdf, 1).contains(QStringLiteral("Pag: 2/12")));
    // Index 2 is the third page, the first after the overview, and must hold variant 1.
    EXPECT_TRUE(find_word(pdf_words(pdf, 2), QStringLiteral("V1"), 125));
    EXPECT_TRUE(page_text(pdf, 11).contains(QStringLiteral("Pag: 12/12")));
}

TEST(ReportFile, AllOptionsOffGiveOneBlankPage) {
    Project project = project_with(2);
    // With nothing to print the result is still a PDF that can be opened, with one page that
    // carries neither header nor page number.
    const QByteArray pdf = report(project, {false, false, false});
    EXPECT_EQ(testing::page_count(pdf), 1);
    EXPECT_TRUE(page_text(pdf, 0).isEmpty());
}

} // namespace
} // namespace quarvelix
