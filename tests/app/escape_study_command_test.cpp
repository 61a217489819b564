// The four escape studies of examples/ from the command line, against a hand calculation of the
// shopping centre: 800 occupants, hydraulic flow, the main entrance counting as unavailable, the
// base "Brand onder tussenvloer" detected at 60 s with ASET 496 s, so the margin is
// 556 - RSET and RSET = 120 + max(35 + 800 / capacity, 300).
#include "app/command_line.hpp"

#include "cli_run.hpp"

#include "files/project_file.hpp"
#include "reports/report_support.hpp"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quarvelix {
namespace {

using testing::CliRun;
using testing::read_utf8;
using testing::run;

class EscapeStudyCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* name :
             {"ontvluchting.vul", "ontvluchting_breedte.json", "ontvluchting_personen.json",
              "ontvluchting_kaart.json", "ontvluchting_onzekerheid.json"})
            ASSERT_TRUE(
                QFile::copy(QStringLiteral(QUARVELIX_EXAMPLES_DIR "/") + QLatin1String(name),
                            path(QLatin1String(name))));
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    CliRun study(const char* name, const QStringList& more = {}) const {
        return run(QStringList{QStringLiteral("--studie"), path(QLatin1String(name))} + more);
    }

    QTemporaryDir dir;
};

// Nooddeur oost W with the main entrance 3 W (unavailable), Nooddeur west 0.75 W and the stair
// 1.08 W: capacity (W - 0.3) 1.3 + (0.75 W - 0.3) 1.3 + (1.08 W - 0.3) 1.01. At W = 1 it is
// 2.2828 p/s, RSET 505.4, margin 50.6 < 60; at 1.05 it is 2.4511 p/s, RSET 481.4, margin 74.6.
TEST_F(EscapeStudyCommand, WidthSearchFindsTheSmallestWidthsAndSavesThem) {
    const CliRun found = study("ontvluchting_breedte.json",
                               {QStringLiteral("--opslaan"), path(QStringLiteral("breed.vul"))});
    ASSERT_EQ(found.status, 0) << found.err.toStdString();
    EXPECT_TRUE(found.out.startsWith(QStringLiteral(
        "waarde\tontdekken_s\tblokkade_s\taset_s\tsprinkler_s\tvlamoverslag_s\trset_s\tmarge_s\t"
        "voldoet\n")));
    EXPECT_TRUE(found.out.contains(QStringLiteral("\n1\t60\t556\t496\t\t1665\t505.4\t50.6\tnee\n")))
        << found.out.toStdString();
    EXPECT_TRUE(found.out.endsWith(
        QStringLiteral("\n1.05\t60\t556\t496\t\t1665\t481.4\t74.6\tja\nminimum\t1.05\n")))
        << found.out.toStdString();
    // The answer belongs to the project's evacuation data, not to a variant.
    Project saved;
    ASSERT_TRUE(open_project_file(saved, path(QStringLiteral("breed.vul"))));
    ASSERT_TRUE(saved.evacuation.has_data());
    const std::vector<EvacuationExit>& exits = saved.evacuation.data()->exits;
    ASSERT_EQ(exits.size(), 4U);
    EXPECT_DOUBLE_EQ(exits[0].clear_width_m, 3 * 1.05);
    EXPECT_DOUBLE_EQ(exits[1].clear_width_m, 1.05);
    EXPECT_DOUBLE_EQ(exits[2].clear_width_m, 0.75 * 1.05);
    EXPECT_DOUBLE_EQ(exits[3].clear_width_m, 1.08 * 1.05);
}

// At the widths of the project the capacity is 2.96 p/s: 1009 occupants leave a margin of
// 60.1 s, 1010 one of 59.8 s.
TEST_F(EscapeStudyCommand, OccupantSearchAndMapGiveTheHandCalculatedBoundaries) {
    const CliRun most = study("ontvluchting_personen.json");
    ASSERT_EQ(most.status, 0) << most.err.toStdString();
    EXPECT_TRUE(
        most.out.contains(QStringLiteral("\n1009\t60\t556\t496\t\t1665\t495.9\t60.1\tja\n")))
        << most.out.toStdString();
    EXPECT_TRUE(most.out.endsWith(QStringLiteral("\tnee\nmaximum\t1009\n")))
        << most.out.toStdString();

    // A width W carries P occupants while P / (3.3658 W - 1.083) <= 341 s.
    const CliRun map = study("ontvluchting_kaart.json",
                             {QStringLiteral("--uitvoer"), path(QStringLiteral("kaart"))});
    ASSERT_EQ(map.status, 0) << map.err.toStdString();
    EXPECT_EQ(map.out, QStringLiteral("y\tx_grens\n200\t0.6\n400\t0.7\n600\t0.9\n800\t1.1\n"
                                      "1000\t1.2\n1200\t1.4\n1400\t1.6\n1600\t1.8\n"));
    EXPECT_TRUE(
        read_utf8(path(QStringLiteral("kaart/kaart.tsv")))
            .contains(QStringLiteral("\n1.1\t800\t60\t556\t496\t\t1665\t460.4\t95.6\tja\n")));
}

// The pages without their print date, which moves with the clock.
QString report_text(const QByteArray& pdf, int page) {
    return testing::page_text(pdf, page).remove(
        QRegularExpression(QStringLiteral("\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d")));
}

QByteArray read_bytes(const QString& file_path) {
    QFile file(file_path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ontbreekt>");
}

// The margin fails when p99 + 60 > 436 s: for p99 triangular 120-240-480 that is
// 104^2 / (360 x 240) = 12.5 % of the samples. Two parts merge into the files of one run.
TEST_F(EscapeStudyCommand, PreMovementUncertaintyGivesItsOddsAlsoFromParts) {
    const CliRun whole = study("ontvluchting_onzekerheid.json",
                               {QStringLiteral("--uitvoer"), path(QStringLiteral("heel")),
                                QStringLiteral("--rapport"), path(QStringLiteral("heel.pdf"))});
    ASSERT_EQ(whole.status, 0) << whole.err.toStdString();
    EXPECT_TRUE(whole.out.startsWith(QStringLiteral("De eis wordt gehaald in 875 van de 1000 ")))
        << whole.out.toStdString();
    const QString monsters = read_utf8(path(QStringLiteral("heel/monsters.tsv")));
    EXPECT_TRUE(monsters.startsWith(QStringLiteral(
        "monster\tontvluchting_reactie_p1_s\tontvluchting_reactie_p99_s\tontdekken_s\tblokkade_s\t"
        "aset_s\tsprinkler_s\tvlamoverslag_s\trset_s\tmarge_s\tvoldoet\n")));
    for (const QString& part : {QStringLiteral("1/2"), QStringLiteral("2/2")})
        ASSERT_EQ(study("ontvluchting_onzekerheid.json",
                        {QStringLiteral("--deel"), part, QStringLiteral("--uitvoer"),
                         path(QStringLiteral("deel") + part.left(1))})
                      .status,
                  0);
    const CliRun merged = run({QStringLiteral("--samenvoegen"), path(QStringLiteral("deel2")),
                               path(QStringLiteral("deel1")), QStringLiteral("--uitvoer"),
                               path(QStringLiteral("samen")), QStringLiteral("--rapport"),
                               path(QStringLiteral("samen.pdf"))});
    ASSERT_EQ(merged.status, 0) << merged.err.toStdString();
    EXPECT_EQ(merged.out, whole.out);
    for (const char* name :
         {"monsters.tsv", "samenvatting.tsv", "kans.tsv", "gevoeligheid.tsv", "banden.tsv"})
        EXPECT_EQ(read_bytes(path(QStringLiteral("samen/") + QLatin1String(name))),
                  read_bytes(path(QStringLiteral("heel/") + QLatin1String(name))))
            << name;
    const QByteArray one = read_bytes(path(QStringLiteral("heel.pdf")));
    const QByteArray two = read_bytes(path(QStringLiteral("samen.pdf")));
    for (int page = 0; page < 2; ++page)
        EXPECT_EQ(report_text(two, page), report_text(one, page)) << page;
}

} // namespace
} // namespace quarvelix
