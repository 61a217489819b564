/*
 * Tests project files at three levels: bytes through parse_project_file, whole projects through
 * open_project_file and save_project_file, and writing in parts through SafeFileWriter. Much of
 * the input comes from FileFixture: a test changes the choice it is about and turns the result
 * into bytes. A failed open is compared with a Snapshot taken before it. Failed saves run under a
 * lowered file size limit or aim at targets that cannot be written, and must leave the old file
 * alone. The last test feeds damaged bytes to the parser.
 */
#include "files/project_file.hpp"

#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "input/text_file.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <climits>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>

using namespace quarvelix;

namespace {

using CellText = std::function<QString(int col, int row)>;

// A project file as lines, built from a few choices so each test states only what matters.
struct FileFixture {
    QString version_line = QStringLiteral("bestandsversie: 1.2"); // empty: no version line
    QString name = QStringLiteral("Hal");
    QString description = QStringLiteral("Omschrijving");
    // The counts include column 0 and row 0, which are not written. So 4 by 36 gives 3 * 35 = 105
    // cell lines, and the room grid of 3 by 14 gives 2 * 13 = 26. With the five lines before the
    // cells and the two room counts, the default file has 138 lines.
    int cols = 4;
    int rows = 36;
    // The default text names its own column and row, so a cell that lands in the wrong place shows
    // up in a comparison.
    CellText cell = [](int c, int r) { return QStringLiteral("c%1r%2").arg(c).arg(r); };
    int room_cols = 3;
    int room_rows = 14;
    CellText room_cell = [](int c, int r) { return QStringLiteral("k%1r%2").arg(c).arg(r); };

    QStringList lines() const {
        QStringList out;
        if (!version_line.isEmpty())
            out << version_line;
        out << name << description << QString::number(cols) << QString::number(rows);
        // Cells go column by column, with the rows of one column together. The positions
        // calculated in the tests below, such as 5 + 3 * 35 for the room counts, depend on this
        // order.
        for (int c = 1; c < cols; ++c)
            for (int r = 1; r < rows; ++r)
                out << cell(c, r);
        out << QString::number(room_cols) << QString::number(room_rows);
        for (int c = 1; c < room_cols; ++c)
            for (int r = 1; r < room_rows; ++r)
                out << room_cell(c, r);
        return out;
    }
    QByteArray bytes() const { return encode_lines(lines()); }
};

// Like FileFixture::bytes(), but with a line end of the caller's choice. The last line gets one
// too, which a test can chop off again.
QByteArray joined(const QStringList& lines, const QByteArray& line_end) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += encode_windows1252(line) + line_end;
    return bytes;
}

class ProjectFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The file is closed on return, so the path can be opened at once. Writing to the same name
    // again replaces the earlier contents, which some tests do in a loop.
    QString write(const QString& name, const QByteArray& bytes) const {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QByteArray contents(const QString& path) const {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir;
};

// The open project's state that a failed open must leave alone.
struct Snapshot {
    // Takes copies, so later changes to the project do not reach the snapshot. Only what is listed
    // here is compared: a new piece of state needs both a field and an entry in this list before
    // the failure tests notice a change to it.
    explicit Snapshot(const Project& p)
        : rekengrid(p.rekengrid), ruimtegrid(p.ruimtegrid), hidden(p.hidden_results),
          flags(p.variant_calculated), name(p.state.project_name), description(p.state.description),
          path(p.state.project_path), folder(p.state.last_project_folder), status(p.state.status),
          modified(p.state.project_modified), date(p.state.file_date) {}
    bool operator==(const Snapshot&) const = default;

    StringGrid rekengrid, ruimtegrid, hidden;
    std::vector<std::uint8_t> flags;
    QString name, description, path, folder, status;
    bool modified;
    QDateTime date;
};

} // namespace

// --- Saving and opening again ------------------------------------------------------------

TEST_F(ProjectFileTest, SaveAndOpenKeepEveryCellNameAndDescription) {
    Project saved;
    saved.state.project_name = QStringLiteral("Hal \u20AC 5 é");
    saved.state.description = QStringLiteral("Omschrijving; met . en , tekens");
    // Decimal rows get a plain number such as "1,2", because there commas become points in the
    // file and points become commas on opening. A text with both, such as "1.2,x", would come back
    // from such a row as "1,2,x". Rows stored as typed get exactly that kind of mixed text, which
    // must survive.
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r < rekengrid_rows; ++r)
            saved.rekengrid.set_cell(c, r,
                                     row_decimal_in_file(GridKind::rekengrid, r)
                                         ? QStringLiteral("%1,%2").arg(c).arg(r)
                                         : QStringLiteral("tekst %1.%2,x ë").arg(c).arg(r));
    for (int c = 1; c < saved.ruimtegrid.col_count(); ++c)
        for (int r = 1; r < ruimtegrid_rows; ++r)
            saved.ruimtegrid.set_cell(c, r,
                                      row_decimal_in_file(GridKind::ruimtegrid, r)
                                          ? QStringLiteral("%1,%2").arg(c).arg(r)
                                          : QStringLiteral("ruimte %1.%2,").arg(c).arg(r));
    saved.state.project_modified = true;
    const QString path = dir.filePath(QStringLiteral("project.vul"));

    FileOutcome saving;
    ASSERT_TRUE(save_project_file(saved, path, &saving));
    EXPECT_EQ(saved.state.project_path, path);
    EXPECT_EQ(saved.state.last_project_folder, dir.path() + QLatin1Char('/'));
    EXPECT_FALSE(saved.state.project_modified);
    EXPECT_EQ(saving.recent_path, QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(saving.unmappable, 0);

    Project opened;
    // Old flags, one near the start and one far beyond the columns in use, so the check further
    // down that all flags are 0 has something to prove.
    opened.variant_calculated[2] = 1;
    opened.variant_calculated[10000] = 1;
    opened.state.project_modified = true;
    FileOutcome opening;
    ASSERT_TRUE(open_project_file(opened, path, &opening));
    EXPECT_EQ(opened.state.project_name, saved.state.project_name);
    EXPECT_EQ(opened.state.description, saved.state.description);
    // The saved grid still has its 10 start-up columns and the opened one has 8. The comparison
    // therefore also covers columns 8 and 9, where a cell beyond the opened grid has to read as
    // empty.
    for (int c = 1; c < saved.rekengrid.col_count(); ++c)
        for (int r = 1; r < rekengrid_rows; ++r)
            EXPECT_EQ(opened.rekengrid.cell(c, r), saved.rekengrid.cell(c, r)) << c << "," << r;
    EXPECT_EQ(opened.ruimtegrid, saved.ruimtegrid);
    EXPECT_EQ(opened.rekengrid.row_count(), rekengrid_rows);
    EXPECT_EQ(opened.rekengrid.col_count(), 8); // three used columns and four empty ones

    EXPECT_EQ(opened.state.project_path, path);
    EXPECT_EQ(opened.state.last_project_folder, dir.path() + QLatin1Char('/'));
    EXPECT_FALSE(opened.state.project_modified);
    // The date kept in the state is that of the file itself, not the moment of opening. The status
    // text is checked for its shape only: day, month and year, two spaces, then the time.
    EXPECT_EQ(opened.state.file_date, QFileInfo(path).lastModified());
    EXPECT_TRUE(opened.state.status.contains(
        QRegularExpression(QStringLiteral("^\\d\\d-\\d\\d-\\d{4}  \\d\\d:\\d\\d:\\d\\d$"))))
        << opened.state.status.toStdString();
    EXPECT_TRUE(std::all_of(opened.variant_calculated.begin(), opened.variant_calculated.end(),
                            [](std::uint8_t flag) { return flag == 0; }));
    EXPECT_EQ(opening.recent_path, QFileInfo(path).absoluteFilePath());
}

TEST_F(ProjectFileTest, WriterLayoutIsVersionOneTwoWithPointsInDecimalRowsOnly) {
    Project project; // start-up sizes: 10 x 36 and 20 x 14
    // Each grid gets rows of both sorts: hall_area, description and opening_area are decimal rows,
    // where a comma is written as a point, while slope_from and fill_time are stored as typed.
    project.rekengrid.set_cell(1, row::hall_area, QStringLiteral("1,5"));
    project.rekengrid.set_cell(1, row::slope_from, QStringLiteral("2,5"));
    project.rekengrid.set_cell(1, row::description, QStringLiteral("Pallets, 3,5 m"));
    project.ruimtegrid.set_cell(1, room_row::opening_area, QStringLiteral("4,5"));
    project.ruimtegrid.set_cell(1, room_row::fill_time, QStringLiteral("6,5"));
    const QString path = dir.filePath(QStringLiteral("layout.vul"));
    ASSERT_TRUE(save_project_file(project, path));

    const QByteArray bytes = contents(path);
    // 5 opening lines, 9 * 35 = 315 cells, 2 room counts and 19 * 13 = 247 room cells make 569.
    EXPECT_EQ(bytes.count("\r\n"), 569);
    // The same count as for the pairs, so there is no line feed without a carriage return before
    // it.
    EXPECT_EQ(bytes.count('\n'), 569);
    const QStringList lines = decode_lines(bytes);
    ASSERT_EQ(lines.size(), 569);
    EXPECT_EQ(lines[0], QStringLiteral("bestandsversie: 1.2"));
    EXPECT_EQ(lines[3], QStringLiteral("10"));
    EXPECT_EQ(lines[4], QStringLiteral("36"));
    const auto cell_line = [](int c, int r) { return 5 + (c - 1) * 35 + (r - 1); };
    EXPECT_EQ(lines[cell_line(1, row::hall_area)], QStringLiteral("1.5"));
    EXPECT_EQ(lines[cell_line(1, row::slope_from)], QStringLiteral("2,5"));
    // In a decimal row each comma changes, also one that is plain punctuation.
    EXPECT_EQ(lines[cell_line(1, row::description)], QStringLiteral("Pallets. 3.5 m"));
    EXPECT_EQ(lines[320], QStringLiteral("20"));
    EXPECT_EQ(lines[321], QStringLiteral("14"));
    EXPECT_EQ(lines[322 + room_row::opening_area - 1], QStringLiteral("4.5"));
    EXPECT_EQ(lines[322 + room_row::fill_time - 1], QStringLiteral("6,5"));
    // Writing never changes the separator or the grid.
    EXPECT_EQ(project.state.decimal_separator, QLatin1Char(','));
    EXPECT_EQ(project.rekengrid.cell(1, row::hall_area), QStringLiteral("1,5"));
}

TEST_F(ProjectFileTest, TextsThatCannotBeStoredAreWrittenAsQuestionMarksAndBlanks) {
    Project project;
    // A line break inside a text would add a line to the file and shift everything after it,
    // counts included. That is why breaks are turned into blanks on saving.
    project.state.project_name = QStringLiteral("twee\r\nregels");
    project.state.description = QStringLiteral("a\nb\rc");
    project.rekengrid.set_cell(1, row::variant_name, QStringLiteral("Hal \u6587\U0001F525"));
    const QString path = dir.filePath(QStringLiteral("tekens.vul"));
    FileOutcome outcome;
    ASSERT_TRUE(save_project_file(project, path, &outcome));
    // Two characters do not exist in Windows-1252. The second takes two code units in a QString
    // but counts once and is written as one question mark.
    EXPECT_EQ(outcome.unmappable, 2);
    // Counts texts, not breaks: the name has one break and the description two, yet the result is
    // 2. The CR LF pair in the name becomes a single blank.
    EXPECT_EQ(outcome.line_breaks, 2);
    const QStringList lines = decode_lines(contents(path));
    ASSERT_EQ(lines.size(), 569);
    EXPECT_EQ(lines[1], QStringLiteral("twee regels"));
    EXPECT_EQ(lines[2], QStringLiteral("a b c"));
    EXPECT_EQ(lines[5], QStringLiteral("Hal ??"));
}

// --- Decimal separators ----------------------------------------------------------------

struct SeparatorCase {
    // The decimal separators of the system that saves and of the system that opens.
    char save_separator, open_separator;
    const char* typed; // in a decimal row and in a row stored as typed
    const char* decimal_row_after;
    const char* typed_row_after;
};

// Joins the temporary folder and the file helpers to the parameter, so each case runs with a
// folder of its own.
class SeparatorTest : public ProjectFileTest,
                      public ::testing::WithParamInterface<SeparatorCase> {};

TEST_P(SeparatorTest, DecimalRowsFollowTheOpeningSystemOtherRowsKeepTheTypedText) {
    const SeparatorCase& t = GetParam();
    Project saved(QLatin1Char(t.save_separator));
    const QString typed = QString::fromLatin1(t.typed);
    saved.rekengrid.set_cell(1, row::variant_name, QStringLiteral("V1"));
    // The same text goes into both sorts of row. After opening, only the rows can explain a
    // difference: hall_area and escape_level follow the opening system, the other four keep what
    // was typed.
    for (int r : {row::hall_area, row::escape_level, row::slope_from, row::growth_stop, row::rti,
                  row::activation_temp})
        saved.rekengrid.set_cell(1, r, typed);
    for (int r : {room_row::floor_area, room_row::balcony_rise, room_row::fill_time})
        saved.ruimtegrid.set_cell(1, r, typed);
    const QString path = dir.filePath(QStringLiteral("scheiding.vul"));
    ASSERT_TRUE(save_project_file(saved, path));

    Project opened(QLatin1Char(t.open_separator));
    ASSERT_TRUE(open_project_file(opened, path));
    for (int r : {row::hall_area, row::escape_level})
        EXPECT_EQ(opened.rekengrid.cell(1, r), QLatin1String(t.decimal_row_after)) << r;
    for (int r : {row::slope_from, row::growth_stop, row::rti, row::activation_temp})
        EXPECT_EQ(opened.rekengrid.cell(1, r), QLatin1String(t.typed_row_after)) << r;
    EXPECT_EQ(opened.ruimtegrid.cell(1, room_row::floor_area), QLatin1String(t.decimal_row_after));
    EXPECT_EQ(opened.ruimtegrid.cell(1, room_row::balcony_rise),
              QLatin1String(t.decimal_row_after));
    EXPECT_EQ(opened.ruimtegrid.cell(1, room_row::fill_time), QLatin1String(t.typed_row_after));
}

// Both changes of separator and both cases without one. In the first, "12,5" is stored as "12.5"
// in a decimal row and stays so on a system with points, while the row stored as typed still says
// "12,5". In the third the file holds a point as well, but opening turns it back into a comma.
INSTANTIATE_TEST_SUITE_P(Systems, SeparatorTest,
                         ::testing::Values(SeparatorCase{',', '.', "12,5", "12.5", "12,5"},
                                           SeparatorCase{'.', ',', "12.5", "12,5", "12.5"},
                                           SeparatorCase{',', ',', "12,5", "12,5", "12,5"},
                                           SeparatorCase{'.', '.', "12.5", "12.5", "12.5"}));

// --- Versions and row mapping ------------------------------------------------------------

struct VersionCase {
    // The first line of the file. An empty text makes the fixture leave the line out, so the file
    // then starts with the project name.
    const char* version_line; // "" for files without one
    const char* version;
    std::vector<std::pair<int, const char*>> rows; // grid row -> expected text ("" = empty)
};

class VersionTest : public ProjectFileTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionTest, FileRowsLandInTheirGridRowsAndOldResultsAreCleared) {
    const VersionCase& t = GetParam();
    FileFixture fixture;
    fixture.version_line = QString::fromLatin1(t.version_line);
    fixture.cols = 2;
    // One variant column whose text is the row number in the file, so the expected tables show
    // directly which file row ended up in which grid row.
    fixture.cell = [](int, int r) { return QStringLiteral("r%1").arg(r); };
    const auto data = parse_project_file(fixture.bytes(), QLatin1Char(','));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->version, QLatin1String(t.version));
    EXPECT_EQ(data->project_name, QStringLiteral("Hal"));
    EXPECT_EQ(data->description, QStringLiteral("Omschrijving"));
    // Rows 1 to 26 have the same place in each version; the differences start at row 27.
    for (int g = 1; g <= 26; ++g)
        EXPECT_EQ(data->rekengrid.cell(1, g), QStringLiteral("r%1").arg(g));
    for (const auto& [g, text] : t.rows)
        EXPECT_EQ(data->rekengrid.cell(1, g), QLatin1String(text)) << "grid row " << g;
    EXPECT_EQ(data->ruimtegrid.cell(2, 13), QStringLiteral("k2r13")); // same in every version
}

INSTANTIATE_TEST_SUITE_P(
    Versions, VersionTest,
    ::testing::Values(
        VersionCase{
            "", "", {{27, ""}, {28, ""}, {29, ""}, {30, "r27"}, {31, ""}, {33, ""}, {35, ""}}},
        VersionCase{"bestandsversie: 1.0",
                    "1.0",
                    {{27, ""}, {28, ""}, {29, ""}, {30, "r27"}, {31, ""}, {33, ""}, {35, ""}}},
        VersionCase{"bestandsversie: 1.1",
                    "1.1",
                    {{27, "r27"}, {28, "r28"}, {29, "r29"}, {30, "r30"}, {31, ""}, {35, ""}}},
        VersionCase{
            "bestandsversie: 1.2", "1.2", {{27, "r27"}, {30, "r30"}, {31, "r31"}, {35, "r35"}}},
        VersionCase{"bestandsversie: 2.0", "2.0", {{30, "r30"}, {31, "r31"}, {35, "r35"}}}));

TEST(ProjectFileRows, MappingFollowsTheVersionTextOrder) {
    // Versions are compared as text: "" and "0.9" come before "1.0", "1.05" falls between "1.0"
    // and "1.1", and "1.10" comes after "1.1". Before 1.1, rows from 27 on shift by 3. File row 31
    // shifts by 10 from version "1.0" on, to 41, which lies outside a grid of 36 rows.
    struct Case {
        const char* version;
        int file_row, grid_row;
    };
    for (const Case& t : {Case{"", 26, 26}, Case{"", 27, 30}, Case{"", 31, 34}, Case{"1.0", 30, 33},
                          Case{"1.0", 31, 41}, Case{"1.05", 31, 41}, Case{"0.9", 31, 34},
                          Case{"1.1", 35, 35}, Case{"1.10", 29, 29}})
        EXPECT_EQ(grid_row_of(QLatin1String(t.version), t.file_row), t.grid_row)
            << t.version << " " << t.file_row;
    EXPECT_TRUE(row_cleared(QStringLiteral("1.1"), 31));
    EXPECT_FALSE(row_cleared(QStringLiteral("1.1"), 30));
    EXPECT_FALSE(row_cleared(QStringLiteral("1.2"), 35));
    // Without the prefix there is no version, even if the line ends in something like "1.2". Such
    // a line is the project name of a file that has no version line.
    EXPECT_EQ(file_version(QStringLiteral("bestandsversie: 1.2")), QStringLiteral("1.2"));
    EXPECT_EQ(file_version(QStringLiteral("Hal 1.2")), QString());
}

// --- Accepted shapes of a file -----------------------------------------------------------

TEST_F(ProjectFileTest, LineEndsOfEveryKindAndAByteOrderMarkAreAccepted) {
    const FileFixture fixture;
    const QStringList lines = fixture.lines();
    const auto reference = parse_project_file(fixture.bytes(), QLatin1Char(','));
    ASSERT_TRUE(reference);
    QByteArray mixed;
    // Takes turns between LF, CR and CR LF. A line that ends in LF alone never follows one that
    // ends in CR, so two separate ends cannot run together into one CR LF.
    for (qsizetype i = 0; i < lines.size(); ++i)
        mixed += encode_windows1252(lines[i]) + (i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r" : "\r\n");
    QByteArray no_final_end = joined(lines, "\r\n");
    no_final_end.chop(2); // the last line ("k2r13") is not empty, so it still exists
    // The last entry adds surplus lines after the room cells, one with text and one empty; they
    // must not count as an error.
    for (const QByteArray& bytes :
         {joined(lines, "\n"), joined(lines, "\r"), mixed, no_final_end,
          QByteArray("\xEF\xBB\xBF") + joined(lines, "\r\n"),
          joined(lines + QStringList{QStringLiteral("overbodig"), QString()}, "\r\n")}) {
        const auto data = parse_project_file(bytes, QLatin1Char(','));
        ASSERT_TRUE(data) << bytes.left(40).toStdString();
        EXPECT_EQ(data->rekengrid, reference->rekengrid);
        EXPECT_EQ(data->ruimtegrid, reference->ruimtegrid);
        EXPECT_EQ(data->project_name, reference->project_name);
    }
}

TEST_F(ProjectFileTest, BytesAreReadAsWindows1252AndUtf8AfterAByteOrderMark) {
    FileFixture fixture;
    // The euro sign is byte 80 in Windows-1252 and does not exist in Latin-1, so this name tells
    // the two encodings apart.
    fixture.name = QStringLiteral("Caf\u00E9 \u20AC");
    const auto ansi = parse_project_file(fixture.bytes(), QLatin1Char(','));
    ASSERT_TRUE(ansi);
    EXPECT_EQ(ansi->project_name, fixture.name);
    // The name starts at byte 21: 19 characters of version line plus CR LF.
    EXPECT_EQ(fixture.bytes().mid(21, 6), QByteArray("Caf\xE9 \x80"));
    // The same lines as UTF-8. The byte order mark in front is what makes the reader choose that
    // encoding.
    QByteArray utf8 = "\xEF\xBB\xBF";
    for (const QString& line : fixture.lines())
        utf8 += line.toUtf8() + "\r\n";
    const auto unicode = parse_project_file(utf8, QLatin1Char(','));
    ASSERT_TRUE(unicode);
    EXPECT_EQ(unicode->project_name, fixture.name);
}

TEST_F(ProjectFileTest, RowsBeyondTheGridsAreIgnoredAndRowCountsNeverChange) {
    FileFixture fixture;
    fixture.rows = 40;      // file rows 36 to 39 have no place in the grid
    fixture.room_rows = 20; // room rows 14 to 19 neither
    Project project;
    ASSERT_TRUE(open_project_file(project, write(QStringLiteral("groot.vul"), fixture.bytes())));
    EXPECT_EQ(project.rekengrid.row_count(), rekengrid_rows);
    EXPECT_EQ(project.ruimtegrid.row_count(), ruimtegrid_rows);
    EXPECT_EQ(project.rekengrid.cell(3, 35), QStringLiteral("c3r35"));
    EXPECT_EQ(project.ruimtegrid.cell(2, 13), QStringLiteral("k2r13"));
    // The room cells were found after the 39 rows of each variant column.
    EXPECT_EQ(project.ruimtegrid.col_count(), 3);

    // The same project is used again, so the rows from 10 on must lose the text of the larger file
    // opened just before.
    fixture.rows = 10; // a short file leaves the other rows empty
    ASSERT_TRUE(open_project_file(project, write(QStringLiteral("klein.vul"), fixture.bytes())));
    EXPECT_EQ(project.rekengrid.cell(1, 9), QStringLiteral("c1r9"));
    EXPECT_EQ(project.rekengrid.cell(1, 10), QString());
    EXPECT_EQ(project.rekengrid.cell(1, 35), QString());
    EXPECT_EQ(project.rekengrid.row_count(), rekengrid_rows);
}

TEST_F(ProjectFileTest, ColumnsFollowTheLastColumnWithTextAndLabelsStay) {
    Project project;
    const QString label = project.rekengrid.cell(0, row::hall_area);
    const QString room_label = project.ruimtegrid.cell(0, room_row::floor_area);
    struct Case {
        int file_cols;
        std::vector<int> used; // columns with one non-empty line
        int expected_cols;
    };
    // The expected width is the last used column plus 5: column 0, the columns up to the last used
    // one, and four empty ones. With column 3 in use that is 8, also when the file itself has 10
    // columns, and without any text it is 5. Column 9999 would give 10004, so there the limit of
    // 10000 applies.
    for (const Case& t : {Case{4, {1, 2, 3}, 8}, Case{10, {1, 3}, 8}, Case{10, {}, 5},
                          Case{12, {11}, 16}, Case{10000, {9999}, 10000}}) {
        FileFixture fixture;
        fixture.cols = t.file_cols;
        // Two rows per column keep the file with 10000 columns small.
        fixture.rows = 3;
        fixture.cell = [&](int c, int r) {
            const bool used = std::find(t.used.begin(), t.used.end(), c) != t.used.end();
            // The text is in row 2, not in the name row, so a column without a name also counts as
            // used.
            return used && r == 2 ? QStringLiteral("x") : QString();
        };
        ASSERT_TRUE(
            open_project_file(project, write(QStringLiteral("kolommen.vul"), fixture.bytes())));
        EXPECT_EQ(project.rekengrid.col_count(), t.expected_cols) << t.file_cols;
        EXPECT_EQ(project.hidden_results.col_count(), t.expected_cols);
    }
    EXPECT_EQ(project.rekengrid.cell(0, row::hall_area), label);
    EXPECT_EQ(project.ruimtegrid.cell(0, room_row::floor_area), room_label);
}

TEST_F(ProjectFileTest, ResultsOfUnnamedColumnsAndAllHiddenResultsAreCleared) {
    FileFixture fixture;
    fixture.cell = [](int c, int r) {
        // Column 2 has no name but does have text in its other rows, among them the result rows.
        // The file is of version 1.2, whose results are kept, so only the missing name can explain
        // that they disappear.
        if (r == row::variant_name)
            return c == 2 ? QString() : QStringLiteral("V%1").arg(c);
        return QStringLiteral("c%1r%2").arg(c).arg(r);
    };
    Project project;
    // Hidden results left by an earlier project, one of them in a column that the opened file does
    // not have.
    project.set_result_cell(1, row::aset_seconds, QStringLiteral("oud"));
    project.set_result_cell(9, row::detection_seconds, QStringLiteral("oud"));
    ASSERT_TRUE(open_project_file(project, write(QStringLiteral("namen.vul"), fixture.bytes())));
    EXPECT_EQ(project.rekengrid.cell(1, row::aset_result), QStringLiteral("c1r35"));
    EXPECT_EQ(project.rekengrid.cell(3, row::layer_marker), QStringLiteral("c3r31"));
    EXPECT_EQ(project.rekengrid.cell(2, row::aset_result), QString());
    EXPECT_EQ(project.rekengrid.cell(2, row::layer_marker), QString());
    EXPECT_EQ(project.rekengrid.cell(2, row::activation_temp), QStringLiteral("c2r29"));
    EXPECT_EQ(project.result_cell(1, row::aset_seconds), QString());
    EXPECT_EQ(project.result_cell(9, row::detection_seconds), QString());
}

TEST_F(ProjectFileTest, BinaryBytesAndAVeryLongLineAreJustText) {
    FileFixture fixture;
    // The 254 byte values other than CR and LF, which would end the line. Zero is among them, so
    // text may not stop at a null byte.
    QByteArray every_byte;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            every_byte += static_cast<char>(b);
    fixture.name = QString(2'000'000, QLatin1Char('x'));
    // Row 2 is stored as typed. A decimal row would change the points in this text on opening.
    fixture.cell = [&](int, int r) { return r == 2 ? decode_windows1252(every_byte) : QString(); };
    Project project;
    ASSERT_TRUE(open_project_file(project, write(QStringLiteral("binair.vul"), fixture.bytes())));
    EXPECT_EQ(project.state.project_name.size(), 2'000'000);
    EXPECT_EQ(project.rekengrid.cell(1, 2), decode_windows1252(every_byte));
    // Decoding and encoding must be exact opposites, also for the few bytes to which Windows-1252
    // assigns no character.
    EXPECT_EQ(encode_windows1252(project.rekengrid.cell(1, 2)), every_byte);
}

// --- Failing opens leave the project as it was -----------------------------------------

struct BadFile {
    const char* what;
    // A function instead of finished bytes, so the contents are built only when the test runs.
    std::function<QByteArray()> bytes;
};

class FailedOpenTest : public ProjectFileTest, public ::testing::WithParamInterface<BadFile> {};

QByteArray with_counts(const char* cols, const char* rows) {
    FileFixture fixture;
    QStringList lines = fixture.lines();
    lines[3] = QLatin1String(cols);
    lines[4] = QLatin1String(rows);
    return encode_lines(lines);
}

QByteArray with_room_counts(const char* cols, const char* rows) {
    FileFixture fixture;
    QStringList lines = fixture.lines();
    const qsizetype room_counts = 5 + 3 * 35;
    lines[room_counts] = QLatin1String(cols);
    lines[room_counts + 1] = QLatin1String(rows);
    return encode_lines(lines);
}

TEST_P(FailedOpenTest, OpenFailsAndChangesNothing) {
    FileFixture good;
    good.name = QStringLiteral("Vorig project");
    Project project;
    ASSERT_TRUE(open_project_file(project, write(QStringLiteral("vorig.vul"), good.bytes())));
    // Moves several parts of the state away from what a fresh open leaves behind. An open that
    // clears flags or results before it has checked the whole file would then differ from the
    // snapshot.
    project.state.project_modified = true;
    project.variant_calculated[1] = 1;
    project.rekengrid.set_cell(2, row::hall_height, QStringLiteral("12"));
    project.set_result_cell(1, row::sprinkler_seconds, QStringLiteral("60"));
    const Snapshot before(project);

    const QString path = write(QStringLiteral("fout.vul"), GetParam().bytes());
    FileOutcome outcome;
    EXPECT_FALSE(open_project_file(project, path, &outcome));
    EXPECT_TRUE(Snapshot(project) == before);
    // The snapshot only shows that nothing changed; this shows that the project open before was
    // really the one still there.
    EXPECT_EQ(project.state.project_name, QStringLiteral("Vorig project"));
    EXPECT_TRUE(outcome.recent_path.isEmpty());
}

// Some cases have counts within the limits and fail only for lack of lines: 10000 by 10000 asks
// for 9999 * 9999 cells from a file of 138 lines, and 10000 by 14 for 9999 * 13 room cells. The
// reader therefore has to hold the counts against the lines present as well as against their
// range.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, FailedOpenTest,
    ::testing::Values(
        BadFile{"fourth line not a number", [] { return with_counts("vier", "36"); }},
        BadFile{"count zero", [] { return with_counts("0", "36"); }},
        BadFile{"negative count", [] { return with_counts("-4", "36"); }},
        BadFile{"count above 10000", [] { return with_counts("4", "10001"); }},
        BadFile{"count beyond 32 bits", [] { return with_counts("99999999999", "36"); }},
        BadFile{"decimal count", [] { return with_counts("4.0", "36"); }},
        BadFile{"empty count", [] { return with_counts("", "36"); }},
        BadFile{"more cells than lines", [] { return with_counts("10000", "10000"); }},
        BadFile{"room count not a number", [] { return with_room_counts("3", "x"); }},
        BadFile{"room cells beyond the file", [] { return with_room_counts("10000", "14"); }},
        BadFile{"truncated",
                [] {
                    QByteArray bytes = FileFixture{}.bytes();
                    // Nine bytes are "k2r13" with its line end, and the line end of the line
                    // before. That earlier line still exists without its end, so the file is one
                    // line short.
                    bytes.chop(9); // the last cell line
                    return bytes;
                }},
        BadFile{"empty last line without a line end",
                [] {
                    FileFixture fixture;
                    // With empty room cells, the last line consists of its line end alone.
                    // Chopping that off removes the line itself, unlike a last line with text,
                    // which still counts without an end.
                    fixture.room_cell = [](int, int) { return QString(); };
                    QByteArray bytes = fixture.bytes();
                    bytes.chop(2);
                    return bytes;
                }},
        BadFile{"no room grid",
                [] { return encode_lines(FileFixture{}.lines().mid(0, 5 + 3 * 35)); }},
        BadFile{"only a version line", [] { return QByteArray("bestandsversie: 1.2\r\n"); }},
        BadFile{"empty file", [] { return QByteArray(); }},
        BadFile{"binary",
                [] {
                    // A fixed seed: the standard lays down the sequence of mt19937, so the bytes
                    // are the same on each run.
                    std::mt19937 random(7);
                    QByteArray bytes;
                    for (int i = 0; i < 4096; ++i)
                        bytes += static_cast<char>(random() & 0xFF);
                    return bytes;
                }}),
    [](const auto& info) {
        // Test names in GoogleTest may hold only letters, digits and underscores, and must differ
        // from each other. Blanks become underscores and points are dropped, so a new description
        // must stay unique after that.
        QString name = QString::fromLatin1(info.param.what);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.remove(QLatin1Char('.')).toStdString();
    });

TEST_F(ProjectFileTest, MissingFilesAndFoldersFailToOpen) {
    Project project;
    const Snapshot before(project);
    for (const QString& path :
         {dir.filePath(QStringLiteral("bestaat_niet.vul")), dir.path(), QString()})
        EXPECT_FALSE(open_project_file(project, path)) << path.toStdString();
    EXPECT_TRUE(Snapshot(project) == before);
}

// --- Failing saves leave the old file intact --------------------------------------------

namespace {
// Makes every write beyond `bytes` fail, as a full disk would; works for root too.
class FileSizeLimit {
public:
    // A write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. It is ignored
    // before the limit goes down, so that the write returns an error instead. The limit holds for
    // the whole process, so other files written while this object lives are bound by it too.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse: first the limit, then the signal handler, so there is no moment when a
    // write could still hit the low limit and end the process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    // Not copyable, because a copy would put the old limit and handler back a second time,
    // possibly in the middle of another test step.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};
} // namespace

// A big export is written a part at a time: a part that does not fit ends the file, and the
// parts after it cannot make it look complete.
TEST_F(ProjectFileTest, AFileWrittenInPartsIsAllOrNothing) {
    const QString path = write(QStringLiteral("export.txt"), "oud\r\n");
    bool no_space = false;
    {
        // Declared before the writer, so the writer is destroyed first, while the limit still
        // holds. By the time the folder is listed, both are gone.
        const FileSizeLimit limit(64);
        SafeFileWriter file(path);
        // 40 bytes fit under the limit of 64; the next 40 would bring the file to 80. The failure
        // lasts: the later small part and the commit are refused as well.
        EXPECT_TRUE(file.write(QByteArray(40, 'a')));
        EXPECT_FALSE(file.write(QByteArray(40, 'b')));
        EXPECT_FALSE(file.write(QByteArray(4, 'c')));
        EXPECT_FALSE(file.commit(&no_space));
    }
    EXPECT_TRUE(no_space);
    EXPECT_EQ(contents(path), QByteArray("oud\r\n"));
    // Hidden files are listed too, so a temporary file left behind under a dotted name would be
    // found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("export.txt")});

    SafeFileWriter file(path);
    EXPECT_TRUE(file.write("nieuw ") && file.write("in delen"));
    // no_space is still true from the failed attempt, so commit() has to set it to false on
    // success rather than leave it alone.
    EXPECT_TRUE(file.commit(&no_space));
    EXPECT_FALSE(no_space);
    EXPECT_EQ(contents(path), QByteArray("nieuw in delen"));
}

TEST_F(ProjectFileTest, AFailedSaveKeepsTheOldFileAndTheState) {
    const QString path = write(QStringLiteral("oud.vul"), "oude inhoud\r\n");
    Project project;
    // Paths that no step in this test writes to, so any trace of the failed save in the state
    // would stand out.
    project.state.project_path = QStringLiteral("/elders/vorige.vul");
    project.state.last_project_folder = QStringLiteral("/elders/");
    project.state.project_modified = true;
    FileOutcome outcome;
    {
        // A new project alone takes 569 lines, far more than 64 bytes, so the write fails partway.
        // The block ends before the checks, which then run without the limit.
        const FileSizeLimit limit(64);
        EXPECT_FALSE(save_project_file(project, path, &outcome));
    }
    EXPECT_EQ(contents(path), QByteArray("oude inhoud\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("oud.vul")});
    EXPECT_EQ(project.state.project_path, QStringLiteral("/elders/vorige.vul"));
    EXPECT_EQ(project.state.last_project_folder, QStringLiteral("/elders/"));
    EXPECT_TRUE(project.state.project_modified);
    EXPECT_TRUE(outcome.recent_path.isEmpty());
    EXPECT_EQ(outcome.problem, FileProblem::no_space);

    // Two targets that fail without any limit: a folder that does not exist and an empty path.
    EXPECT_FALSE(save_project_file(project, dir.filePath(QStringLiteral("geen_map/x.vul"))));
    EXPECT_FALSE(save_project_file(project, QString()));
    EXPECT_EQ(project.state.project_path, QStringLiteral("/elders/vorige.vul"));
}

// Targets that no save can write, for root too: the save fails and the folder stays as it was,
// without a half-written or temporary file.
TEST_F(ProjectFileTest, UnwritableTargetsLeaveTheFolderAsItWas) {
    const QString old = write(QStringLiteral("oud.vul"), "oude inhoud\r\n");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map")));
    // None of these depends on permission bits, which root could pass. NAME_MAX + 1 is one more
    // than the system allows for a name.
    const QStringList targets{
        old + QStringLiteral("/nieuw.vul"),                    // the folder is a plain file
        dir.filePath(QString(NAME_MAX + 1, QLatin1Char('n'))), // a name too long for any folder
        dir.filePath(QStringLiteral("map")),                   // the target is a folder
    };
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        Project project;
        project.state.project_path = QStringLiteral("/elders/vorige.vul");
        FileOutcome outcome;
        EXPECT_FALSE(save_project_file(project, target, &outcome));
        EXPECT_EQ(project.state.project_path, QStringLiteral("/elders/vorige.vul"));
        EXPECT_TRUE(outcome.recent_path.isEmpty());
    }
    EXPECT_EQ(contents(old), QByteArray("oude inhoud\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("map"), QStringLiteral("oud.vul")}));
    // The target that is a folder must stay empty as well, since a temporary file could have been
    // left inside it.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("map")))
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(ProjectFileTest, SavingOverAnExistingFileReplacesIt) {
    const QString path = write(QStringLiteral("vervang.vul"), "oude inhoud\r\n");
    Project project;
    project.state.project_name = QStringLiteral("Nieuw");
    ASSERT_TRUE(save_project_file(project, path));
    // Read into a second project, so the name can only come from the file.
    Project opened;
    ASSERT_TRUE(open_project_file(opened, path));
    EXPECT_EQ(opened.state.project_name, QStringLiteral("Nieuw"));
}

// --- Why an open or save failed -------------------------------------------------------

namespace {
// One row of a failure table for opens and saves: a label for messages, the path to try, and the
// expected problem with its exact text.
struct FailureCase {
    const char* what;
    QString path;
    FileProblem problem;
    const char* reason;
};
} // namespace

TEST_F(ProjectFileTest, AFailedOpenNamesTheReason) {
    const QString long_name = dir.filePath(QString(300, QLatin1Char('a')) + QStringLiteral(".vul"));
    const std::vector<FailureCase> cases{
        {"missing", dir.filePath(QStringLiteral("weg.vul")), FileProblem::not_found,
         "bestand bestaat niet"},
        {"folder", dir.path(), FileProblem::folder, "map in plaats van bestand"},
        {"empty", write(QStringLiteral("leeg.vul"), {}), FileProblem::empty, "leeg bestand"},
        {"not a project", write(QStringLiteral("tekst.vul"), "hallo\r\n"),
         FileProblem::not_a_project, "geen volledig projectbestand"},
        {"name too long", long_name, FileProblem::name_too_long, "naam te lang"},
    };
    for (const FailureCase& c : cases) {
        Project project;
        FileOutcome outcome;
        EXPECT_FALSE(open_project_file(project, c.path, &outcome)) << c.what;
        EXPECT_EQ(outcome.problem, c.problem) << c.what;
        // The reason is added on a line of its own after the message, with "Reden: " in front.
        EXPECT_EQ(
            with_reason(QStringLiteral("Het openen van bestand: X is mislukt"), outcome.problem),
            QStringLiteral("Het openen van bestand: X is mislukt\nReden: ") +
                QLatin1String(c.reason))
            << c.what;
    }
    // The limit is passed in as 99, one below the size of the file, so no large file is needed.
    EXPECT_EQ(open_problem(write(QStringLiteral("groot.vul"), QByteArray(100, 'x')), 99),
              FileProblem::too_large);
}

TEST_F(ProjectFileTest, AFailedSaveNamesTheReason) {
    Project project;
    const QString long_name = dir.filePath(QString(300, QLatin1Char('b')));
    const std::vector<FailureCase> cases{
        {"folder", dir.path(), FileProblem::folder, "map in plaats van bestand"},
        {"missing folder", dir.filePath(QStringLiteral("geen_map/x.vul")),
         FileProblem::folder_missing, "map bestaat niet"},
        {"name too long", long_name, FileProblem::name_too_long, "naam te lang"},
    };
    for (const FailureCase& c : cases) {
        // A new outcome for each row, so a problem left by the row before cannot satisfy the
        // check.
        FileOutcome outcome;
        EXPECT_FALSE(save_project_file(project, c.path, &outcome)) << c.what;
        EXPECT_EQ(outcome.problem, c.problem) << c.what;
        EXPECT_EQ(problem_text(outcome.problem), QLatin1String(c.reason)) << c.what;
    }
    // A full disk is only known from the write itself.
    EXPECT_EQ(save_problem(dir.filePath(QStringLiteral("x.vul")), true), FileProblem::no_space);
    EXPECT_EQ(problem_text(FileProblem::no_space), QStringLiteral("schijf vol"));
    EXPECT_EQ(with_reason(QStringLiteral("vast"), FileProblem::none), QStringLiteral("vast"));
}

// --- Robustness ----------------------------------------------------------------------

TEST(ProjectFileMutations, RandomlyDamagedFilesNeverCrashTheReader) {
    // A smaller file than the default, 5 + 70 + 2 + 13 = 90 lines, so random damage hits the
    // counts and the version line more often.
    FileFixture fixture;
    fixture.cols = 3;
    fixture.room_cols = 2;
    const QByteArray original = fixture.bytes();
    std::mt19937 random(20240611);
    // A number from 0 to n - 1. For n = 0 it gives 0, because the divisor is at least 1; the bytes
    // can become empty after a truncation.
    const auto below = [&](qsizetype n) {
        return static_cast<qsizetype>(random() %
                                      static_cast<std::uint32_t>(std::max<qsizetype>(n, 1)));
    };
    // Pieces that mean something to the reader: line ends, counts at and below the limits, an old
    // version line and a byte order mark. Random bytes alone would seldom form one of these.
    static const std::array<QByteArray, 7> pieces{
        "\r", "\n", "\r\n", "10000", "-1", "bestandsversie: 1.0", "\xEF\xBB\xBF"};
    int opened = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = original;
        const int mutations = 1 + static_cast<int>(random() % 6);
        for (int m = 0; m < mutations; ++m) {
            const qsizetype at = below(bytes.size());
            switch (random() % 5) {
            case 0:
                // Earlier damage may have left nothing, and then there is no byte to overwrite.
                // The other kinds of damage also work on empty bytes.
                if (!bytes.isEmpty())
                    bytes[at] = static_cast<char>(random() & 0xFF);
                break;
            case 1:
                bytes.insert(at, pieces[random() % pieces.size()]);
                break;
            case 2:
                // Removes 1 to 64 bytes, or fewer when the end comes first.
                bytes.remove(at, below(64) + 1);
                break;
            case 3:
                // Repeats a stretch of up to 199 bytes elsewhere, which can double lines or push
                // the counts out of place.
                bytes.insert(at, bytes.mid(below(bytes.size()), below(200)));
                break;
            default:
                bytes.truncate(at);
            }
        }
        const auto data = parse_project_file(bytes, QLatin1Char(','));
        // Refusing a damaged file is a good outcome. The checks below are for files that still
        // pass as valid.
        if (!data)
            continue;
        ++opened;
        EXPECT_EQ(data->rekengrid.row_count(), rekengrid_rows);
        EXPECT_EQ(data->ruimtegrid.row_count(), ruimtegrid_rows);
        EXPECT_LE(data->rekengrid.col_count(), max_project_count);
        // The last used column must lie inside the grid. The max() allows for a grid without
        // columns, where only 0 is accepted.
        EXPECT_LT(data->last_used_column, std::max(data->rekengrid.col_count(), 1));
        Project project;
        apply_project_data(project, *data, QStringLiteral("/tmp/x.vul"), QDateTime());
        // Applying the data adds empty columns after the last used one, so the limit has to hold
        // here once more and not just for what was parsed.
        EXPECT_LE(project.rekengrid.col_count(), max_grid_columns);
    }
    // Without this, a reader that refused everything would pass the test with none of the checks
    // in the loop ever run.
    EXPECT_GT(opened, 0); // some damage (inside cell text) leaves a readable file
}
