// The evacuation section after the last room cell: written only for a project that has
// evacuation data, read after the grids without touching them, and carried by recovery files.
#include "files/project_file.hpp"
#include "files/recovery_file.hpp"

#include "input/text_file.hpp"
#include "typed_project.hpp"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quarvelix;

namespace {

// Sample data shared by the tests below. Four values stay unset, so the section text also shows
// the defaults that the writer must spell out: alarmering_s 0, loopsnelheid_m_s 1, afstand_kort_m
// 0 and marge_s 0. The é in the first exit name brings the text encoding into play. hall_section
// holds this same data as bytes, so a change here must be made there too.
EvacuationData hall_evacuation() {
    EvacuationData data;
    data.method = EvacuationMethod::hydraulisch;
    data.occupants = 800;
    data.pre_movement_p1_s = 30;
    data.pre_movement_p99_s = 180.5;
    data.distance_long_m = 45;
    data.largest_exit_unavailable = true;
    data.exits = {{QStringLiteral("Hoofdingang é"), 2.4, ExitKind::dubbele_deur},
                  {QStringLiteral("Nooduitgang"), 0.9, ExitKind::enkele_deur}};
    return data;
}

// The exact bytes expected for hall_evacuation(): the header, one key=value pair per line, then
// one uitgang line per exit in list order, with name, width and kind split by semicolons. Numbers
// use a point, as in 180.5, and lines end in CR LF. The é is the single Windows-1252 byte E9; the
// hex escape ends there because ';' is no hex digit.
const QByteArray hall_section("[ontvluchting]\r\n"
                              "methode=hydraulisch\r\n"
                              "personen=800\r\n"
                              "alarmering_s=0\r\n"
                              "reactie_p1_s=30\r\n"
                              "reactie_p99_s=180.5\r\n"
                              "loopsnelheid_m_s=1\r\n"
                              "afstand_kort_m=0\r\n"
                              "afstand_lang_m=45\r\n"
                              "grootste_uitgang_vervalt=ja\r\n"
                              "marge_s=0\r\n"
                              "uitgang=Hoofdingang \xE9;2.4;dubbele deur\r\n"
                              "uitgang=Nooduitgang;0.9;enkele deur\r\n");

class EvacuationFileTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test builds paths in a
    // folder that was never made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Returns raw bytes, because the tests compare line ends and encoding too. ASSERT macros need
    // a function that returns void, so the helpers here use EXPECT: a failed open marks the test
    // as failed but lets it run on.
    QByteArray contents(const QString& path) const {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // The QFile closes when it leaves scope, so the bytes are flushed before the caller opens the
    // returned path.
    QString write(const QString& name, const QByteArray& bytes) const {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The typed project saved without evacuation data: the grids as every version writes them.
    QByteArray grids_only() const {
        // Each call writes zonder.vul again in the test's own folder, so a test should not keep a
        // file of its own under that name.
        const QString path = dir.filePath(QStringLiteral("zonder.vul"));
        Project project = typed_project(path);
        EXPECT_TRUE(write_project_file(project, path, nullptr));
        return contents(path);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(EvacuationFileTest, SectionFollowsTheLastRoomCellAndComesBack) {
    const QString path = dir.filePath(QStringLiteral("met.vul"));
    Project saved = typed_project(path);
    saved.evacuation.set(hall_evacuation());
    ASSERT_TRUE(write_project_file(saved, path, nullptr));
    // Comparing the whole file pins two things at once: the grids are byte for byte those of a
    // save without the data, and the section starts directly after the last cell line, with no
    // blank line before it and nothing behind it.
    EXPECT_EQ(contents(path), grids_only() + hall_section);

    Project opened;
    FileOutcome outcome;
    ASSERT_TRUE(open_project_file(opened, path, &outcome));
    EXPECT_EQ(opened.evacuation.data(), std::optional(hall_evacuation()));
    EXPECT_EQ(outcome.section_problems, QStringList());
    // The expected grid comes from opening a file without the section rather than from the saved
    // project, because opening sets the column count from the columns in use.
    EXPECT_EQ(opened.rekengrid, [&] {
        Project without;
        EXPECT_TRUE(open_project_file(without, write(QStringLiteral("z.vul"), grids_only())));
        return without.rekengrid;
    }());
}

TEST_F(EvacuationFileTest, ProjectWithoutEvacuationDataIsWrittenAsBefore) {
    // Opened once, so the columns are those an opened file has.
    const auto saved_again = [&](const QString& name, const QByteArray& bytes) {
        Project opened;
        EXPECT_TRUE(open_project_file(opened, write(name + QStringLiteral(".vul"), bytes)));
        EXPECT_FALSE(opened.evacuation.has_data());
        const QString again = dir.filePath(name + QStringLiteral("-opnieuw.vul"));
        EXPECT_TRUE(write_project_file(opened, again, nullptr));
        return contents(again);
    };
    // The first pass may still change the number of columns, so its result is the reference. The
    // second pass must give back the same bytes, which shows that opening and saving have settled.
    const QByteArray before = saved_again(QStringLiteral("a"), grids_only());
    EXPECT_FALSE(before.contains("[ontvluchting]"));
    EXPECT_EQ(saved_again(QStringLiteral("b"), before), before);
}

// A reader of the grids alone stops where the section starts: the grids are those of the file
// without it, and lines after the grids that open no section are still left alone.
TEST_F(EvacuationFileTest, GridsReadTheSameWithOrWithoutTheSection) {
    const auto without = parse_project_file(grids_only(), QLatin1Char(','));
    ASSERT_TRUE(without.has_value());
    // Three tails: the section right after the grids, the section after a blank line, and free
    // text without a header. The first two must give evacuation data and the third none, while the
    // grids and the last used column stay equal for all three.
    for (const QByteArray& tail :
         {hall_section, QByteArray("\r\n") + hall_section, QByteArray("vrije tekst\r\n")}) {
        const auto with = parse_project_file(grids_only() + tail, QLatin1Char(','));
        ASSERT_TRUE(with.has_value());
        EXPECT_EQ(with->rekengrid, without->rekengrid);
        EXPECT_EQ(with->ruimtegrid, without->ruimtegrid);
        EXPECT_EQ(with->last_used_column, without->last_used_column);
        EXPECT_EQ(with->evacuation.has_value(), tail.contains("[ontvluchting]"));
    }
}

TEST_F(EvacuationFileTest, BadLinesAreReportedWithTheirLineAndTheRestOpens) {
    const QByteArray grids = grids_only();
    // The 1-based line number of the section header: the number of grid lines plus one. The bad
    // lines then sit at +2 (bezetting), +3 (loopsnelheid_m_s) and +4 (Noord), between the good
    // ones at +1 and +5. Counting the real file keeps the test free of the grid sizes.
    const int section_line = static_cast<int>(decode_lines(grids).size()) + 1;
    const QString path = write(QStringLiteral("fout.vul"),
                               grids + "[ontvluchting]\r\npersonen=800\r\nbezetting=3\r\n"
                                       "loopsnelheid_m_s=1,2\r\nuitgang=Noord;1.2;deur\r\n"
                                       "uitgang=Zuid;1.2;trap\r\n");
    Project opened;
    FileOutcome outcome;
    ASSERT_TRUE(open_project_file(opened, path, &outcome));
    const QString at = QStringLiteral("Ontvluchting in ") + path + QStringLiteral(", regel ");
    EXPECT_EQ(outcome.section_problems,
              (QStringList{at + QString::number(section_line + 2) +
                               QStringLiteral(": Onbekende sleutel 'bezetting'"),
                           at + QString::number(section_line + 3) +
                               QStringLiteral(": '1,2' is geen getal (schrijf getallen met een "
                                              "punt)"),
                           at + QString::number(section_line + 4) +
                               QStringLiteral(": Uitgang 'Noord': onbekende soort 'deur' (enkele "
                                              "deur, dubbele deur, trap of doorgang)")}));
    ASSERT_TRUE(opened.evacuation.has_data());
    EXPECT_EQ(opened.evacuation.data()->occupants, std::optional<int>(800));
    // The refused '1,2' leaves the walking speed at its default of 1. An exit of unknown kind is
    // dropped whole, so Zuid ends up at index 0.
    EXPECT_EQ(opened.evacuation.data()->walking_speed_m_s, 1.0);
    ASSERT_EQ(opened.evacuation.data()->exits.size(), 1u);
    EXPECT_EQ(opened.evacuation.data()->exits[0].name, QStringLiteral("Zuid"));
    EXPECT_EQ(opened.state.project_name, typed_project(path).state.project_name);
}

TEST_F(EvacuationFileTest, AFileFullOfBadLinesGivesABoundedList) {
    QByteArray section = "[ontvluchting]\n";
    for (int i = 0; i < 50; ++i)
        section += "onzin\n";
    const QString path = write(QStringLiteral("veel.vul"), grids_only() + section);
    Project opened;
    FileOutcome outcome;
    ASSERT_TRUE(open_project_file(opened, path, &outcome));
    // 50 bad lines give 20 messages of their own and one closing line for the other 30, which
    // makes 21.
    ASSERT_EQ(outcome.section_problems.size(), 21);
    EXPECT_EQ(outcome.section_problems.last(),
              QStringLiteral("Ontvluchting in ") + path +
                  QStringLiteral(": nog 30 regels zijn niet gebruikt"));
}

TEST_F(EvacuationFileTest, OpeningAnotherFileOrANewProjectTakesTheDataAway) {
    Project project;
    project.evacuation.set(hall_evacuation());
    // This file has no section. Opening it must still clear the data of the previous project, or
    // the next save would write that data into the wrong file.
    ASSERT_TRUE(open_project_file(project, write(QStringLiteral("oud.vul"), grids_only())));
    EXPECT_FALSE(project.evacuation.has_data());

    // Set again, because the open above removed the data and new_project() would otherwise have
    // nothing to clear.
    project.evacuation.set(hall_evacuation());
    new_project(project);
    EXPECT_FALSE(project.evacuation.has_data());
}

TEST_F(EvacuationFileTest, RecoveryFileCarriesTheSection) {
    const QString path = dir.filePath(QStringLiteral("hal.vul"));
    Project typed = typed_project(path);
    typed.evacuation.set(hall_evacuation());
    const QDateTime changed(QDate(2026, 3, 4), QTime(15, 16, 17), Qt::UTC);
    // Goes to bytes and back without a file on disk; the fixed UTC time keeps the input the same
    // on each run.
    const auto recovered = parse_recovery_file(recovery_file_bytes(typed, changed));
    ASSERT_TRUE(recovered.has_value());
    Project restored;
    restore_project(restored, *recovered);
    EXPECT_EQ(restored.evacuation.data(), typed.evacuation.data());
    // Restored work has not been saved as a project file yet, so it has to count as modified.
    EXPECT_TRUE(restored.state.project_modified);
}

TEST(ProjectRevision, MovesWithEveryChangeOfTheEvacuationData) {
    Project project;
    const std::uint64_t start = project.revision();
    project.evacuation.set(hall_evacuation());
    const std::uint64_t with_data = project.revision();
    EXPECT_GT(with_data, start);
    project.evacuation.set(hall_evacuation());
    EXPECT_EQ(project.revision(), with_data) << "setting the same data is no change";
    EvacuationData changed = hall_evacuation();
    changed.exits[1].clear_width_m = 1.0;
    project.evacuation.set(changed);
    EXPECT_GT(project.revision(), with_data);

    // An assignment never takes the revision back, even from a project that changed less.
    const std::uint64_t before = project.revision();
    // If the counter were copied along with the rest, code that remembers an earlier revision
    // could take the new contents for the old ones.
    project = Project();
    EXPECT_GT(project.revision(), before);
    EXPECT_FALSE(project.evacuation.has_data());
}
