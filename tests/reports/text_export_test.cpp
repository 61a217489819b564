// The "Ascii" export: rows side by side, series per calculated variant, 1252 with CR LF.
#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "input/text_file.hpp"
#include "model/result_identity.hpp"
#include "reports/report_support.hpp"
#include "reports/text_export.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

namespace quarvelix {
namespace {

using testing::set_variant;

// Builds one series row whose values reappear in the field checks of the first test. The empty
// braces leave the other entries at zero, which gives the run of 0 fields in the expected line.
// The values differ from one another, so a swapped column shows: entry 4 (7.25) is printed before
// entry 3 (0.5).
engine::Sample sample_at(int second) {
    engine::Sample sample{};
    sample[1] = second;
    sample[2] = second / 60.0;
    sample[3] = 0.5;
    sample[4] = 7.25;
    sample[5] = 80;
    sample[7] = 313; // kelvin: 40 °C
    sample[8] = 250; // drawn at most 200
    sample[13] = 55.5;
    return sample;
}

// Sets up three variants that differ in what may be exported: 1 has results and is flagged as
// calculated, 2 has a blank name, 3 has a stored and sealed run but no flag. The tests get this
// state afresh through SetUp.
struct Exported : public ::testing::Test {
    void SetUp() override {
        // The tab in the name would split it over two fields of a tab-separated line, so the
        // export has to turn it into a space.
        set_variant(project, 1, QStringLiteral("Basis\tmet tab"));
        set_variant(project, 2, QStringLiteral("   ")); // no name: not exported
        set_variant(project, 3, QStringLiteral("RWA"),
                    {{row::hall_height, QStringLiteral("12,5")}});
        project.set_result_cell(1, row::detection_seconds, QStringLiteral("780"));
        store.store(project, 1, given_run({sample_at(0), sample_at(1)}, 2));
        seal_results(project, 1, input_fingerprint(project, 1)); // as a calculation does
        // This flag is the step variant 3 lacks. Storing and sealing a run is not enough to get
        // its series exported.
        project.variant_calculated[1] = 1;
        store.store(project, 3,
                    given_run({sample_at(0)}, 1)); // results of an earlier run: not current
        seal_results(project, 3, input_fingerprint(project, 3));
    }
    Project project;
    SeriesStore store;
};

TEST_F(Exported, RowsSideBySideThenTheSeriesOfCalculatedVariants) {
    const QStringList lines = text_export_lines(project, store);
    // Stops the test before the subscripts below when the export is too short.
    ASSERT_GT(lines.size(), 36);
    // The index of a line is the row number in the grid, and column 0 supplies the label. Two
    // names follow it, not three, because the blank variant 2 takes no column.
    EXPECT_EQ(lines[row::variant_name], project.rekengrid.cell(0, row::variant_name).trimmed() +
                                            QStringLiteral("\tBasis met tab\tRWA"));
    EXPECT_TRUE(lines[row::hall_height].endsWith(QStringLiteral("\t10\t12,5")));
    // Variant 3 has no detection result, yet its field stays: the line ends in a tab, so the
    // columns remain aligned.
    EXPECT_TRUE(lines.contains(QStringLiteral("Start ontdekken [s]\t780\t")));

    // indexOf gives -1 when the block is missing; the assertion also keeps series - 1 in range.
    const qsizetype series = lines.indexOf(QStringLiteral("Variant\tBasis met tab"));
    ASSERT_GT(series, 0);
    EXPECT_TRUE(lines[series - 1].isEmpty());
    EXPECT_TRUE(
        lines[series + 1].startsWith(QStringLiteral("Tijd [s]\tTijd [min]\tRookvrije laag [m]\t")));
    // Counted from the name line: +1 is the header, +2 the sample of second 0, +3 that of second
    // 1. There 1 / 60 prints as 0,0166666666666667, 313 K as 40 and 250 as 200.
    EXPECT_EQ(lines[series + 3],
              QStringLiteral("1\t0,0166666666666667\t7,25\t80\t0,5\t0\t0\t0\t0\t200\t40\t55,5"));
    // Nothing follows the second sample, so variant 3 adds no block of its own.
    EXPECT_EQ(lines.size(), series + 4);
    EXPECT_FALSE(lines.contains(QStringLiteral("Variant\tRWA")));
}

TEST_F(Exported, HiddenRowsHoldWholeSecondsAndAnEventThatDidNotHappenIsEmpty) {
    struct Case {
        const char* what;
        int row;
        QString cell;
        QString field;
    };
    // The sprinkler field comes from the number between brackets, not from the minutes and
    // seconds: 10' 37" would be 637, but 636 is expected. A time of 2000 s lies past the 1800 s of
    // the half hour and gives an empty field, as do 5970 for blockage and 5940 for flashover.
    const std::vector<Case> cases = {
        {"sprinkler opens", row::sprinkler_seconds, QStringLiteral("10' 37\"(= 636 s)"),
         QStringLiteral("636")},
        {"no sprinklers", row::sprinkler_seconds, QStringLiteral("16666666' 40\"(= 1000000000 s)"),
         QString()},
        {"opens after the half hour", row::sprinkler_seconds, QStringLiteral("33' 20\"(= 2000 s)"),
         QString()},
        {"detection", row::detection_seconds, QStringLiteral("780"), QStringLiteral("780")},
        {"blockage", row::blockage_seconds, QStringLiteral("1037"), QStringLiteral("1037")},
        {"no blockage", row::blockage_seconds, QStringLiteral("5970"), QString()},
        {"negative escape time", row::aset_seconds, QStringLiteral("-35"), QStringLiteral("-35")},
        {"flashover", row::flashover_seconds, QStringLiteral("412"), QStringLiteral("412")},
        {"no flashover", row::flashover_seconds, QStringLiteral("5940"), QString()},
        {"not calculated", row::flashover_seconds, QString(), QString()},
    };
    const std::map<int, QString> labels = {
        {row::sprinkler_seconds, QStringLiteral("Sprinkler activatie [s]")},
        {row::detection_seconds, QStringLiteral("Start ontdekken [s]")},
        {row::blockage_seconds, QStringLiteral("Blokkade vluchtweg [s]")},
        {row::aset_seconds, QStringLiteral("Beschikbare vluchttijd [s]")},
        {row::flashover_seconds, QStringLiteral("Vlamoverslag aangrenzend [s]")}};
    // Both variants get the same cell, so one line checks two fields. Variant 3 is not flagged as
    // calculated, which shows that these rows, unlike the series, follow the cell alone.
    for (const Case& c : cases) {
        project.set_result_cell(1, c.row, c.cell);
        project.set_result_cell(3, c.row, c.cell);
        const QString label = labels.at(c.row);
        EXPECT_TRUE(
            text_export_lines(project, store)
                .contains(label + QLatin1Char('\t') + c.field + QLatin1Char('\t') + c.field))
            << c.what;
    }
}

TEST_F(Exported, FileIsWindows1252WithCrLfAndAFailureLeavesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RecordingMessages messages;
    const QString path = dir.filePath(QStringLiteral("hal.txt"));
    ASSERT_TRUE(write_text_export(path, project, store, messages));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A single byte b0 right after the bracket proves 1252, since UTF-8 would put c2 before it.
    // The literal is split because C is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_TRUE(bytes.contains("Rooklaag temperatuur [\xb0"
                               "C]\t"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    EXPECT_EQ(bytes, encode_lines(text_export_lines(project, store)))
        << "written a variant at a time, the file is the lines in one piece";

    // The folder "weg" is never created, so opening the file must fail.
    const QString unwritable = dir.filePath(QStringLiteral("weg/hal.txt"));
    EXPECT_FALSE(write_text_export(unwritable, project, store, messages));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("Het opslaan van bestand: ") + unwritable +
                                          QStringLiteral(" is mislukt\nReden: map bestaat niet")});
    // Hidden files are listed too, so a leftover temporary file would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("hal.txt")});
}

// Only a suffix of the file name is replaced: the dot in the folder "/d.x" is left alone, and an
// empty path still gets the extension.
TEST(TextExportPath, TheProjectPathWithTxt) {
    EXPECT_EQ(text_export_path(QStringLiteral("/d/hal.vul")), QStringLiteral("/d/hal.txt"));
    EXPECT_EQ(text_export_path(QStringLiteral("/d.x/hal")), QStringLiteral("/d.x/hal.txt"));
    EXPECT_EQ(text_export_path(QString()), QStringLiteral(".txt"));
}

} // namespace
} // namespace quarvelix
