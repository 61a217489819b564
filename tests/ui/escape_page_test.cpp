// The "Ontvluchting" page driven through its widgets: what is typed becomes the project's
// evacuation data, what cannot be used is named under the form, and the escape table shows
// every named variant from the results that belong to its inputs.
#include "ui/escape_page.hpp"

#include "evacuation/evacuation_fixture.hpp"
#include "input/catalogue.hpp"
#include "model/project_fixture.hpp"
#include "model/result_identity.hpp"

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <qcustomplot.h>

namespace quarvelix {
namespace {

constexpr int speed_field = 4; // loopsnelheid_m_s in the order of the keys
constexpr int margin_field = 7;

// Variant 1 calculated (detection at 100 s, ASET 400 s), variant 2 named but never calculated,
// column 3 without a name.
class EscapePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::set_variant(project, 1, QStringLiteral("Hal"));
        testing::set_variant(project, 2, QStringLiteral("Hal met sprinkler"));
        project.set_result_cell(1, row::layer_marker, QStringLiteral("Rooklaag"));
        project.set_result_cell(1, row::detection_seconds, QStringLiteral("100"));
        project.set_result_cell(1, row::aset_seconds, QStringLiteral("400"));
        seal_results(project, 1, input_fingerprint(project, 1));
        page.refresh_results();
    }

    QStringList row_texts(int row) const {
        QStringList texts;
        const EscapeTableModel& model = *page.results_model();
        for (int c = 0; c < model.columnCount(); ++c)
            texts.append(model.data(model.index(row, c)).toString());
        return texts;
    }

    static void retype(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    Project project;
    BelongingResults belonging{project};
    RecordingMessages messages;
    EscapePage page{project, belonging, messages};
};

TEST_F(EscapePageTest, WithoutDataTheFormIsEmptyAndNothingIsWritten) {
    EXPECT_FALSE(project.evacuation.has_data());
    EXPECT_FALSE(project.state.project_modified);
    EXPECT_TRUE(page.problems_label()->text().contains(QStringLiteral("nog geen")));
    EXPECT_EQ(page.number_fields().at(speed_field)->placeholderText(), QStringLiteral("1"));
    ASSERT_EQ(page.results_model()->rowCount(), 2) << "the named variants";
    EXPECT_EQ(row_texts(0).front(), QStringLiteral("Hal"));
    EXPECT_EQ(row_texts(0).mid(1).join(QString()), QStringLiteral("100400"))
        << "its own times only, no RSET without data";
    EXPECT_EQ(row_texts(1).mid(1).join(QString()), QString());
}

TEST_F(EscapePageTest, TypingWritesTheDataAndMarksTheProjectModified) {
    const std::uint64_t revision = project.revision();
    QTest::keyClicks(page.number_fields().at(0), QStringLiteral("200"));
    ASSERT_TRUE(project.evacuation.has_data());
    EXPECT_EQ(project.evacuation.data()->occupants, 200);
    EXPECT_TRUE(project.state.project_modified);
    EXPECT_GT(project.revision(), revision);
    // What is still missing is named, in the checks' own words.
    const QString problems = page.problems_label()->text();
    EXPECT_TRUE(problems.contains(QStringLiteral("ontbreekt (reactie_p1_s)")))
        << problems.toStdString();
    EXPECT_TRUE(problems.contains(QStringLiteral("Er is geen uitgang opgegeven")));

    page.add_exit();
    ASSERT_EQ(page.exits_table()->rowCount(), 1);
    EXPECT_EQ(project.evacuation.data()->exits.size(), 1u);
    EXPECT_TRUE(page.problems_label()->text().contains(
        QStringLiteral("Uitgang 'Uitgang 1': de vrije breedte moet groter dan 0")));
    page.exits_table()->item(0, 1)->setText(QStringLiteral("1,5"));
    EXPECT_EQ(project.evacuation.data()->exits[0].clear_width_m, 1.5);
    page.remove_exit();
    EXPECT_TRUE(project.evacuation.data()->exits.empty());
}

TEST_F(EscapePageTest, TableShowsTheEscapeTimeOfEveryVariant) {
    project.evacuation.set(testing::complete_evacuation());
    page.load_project();
    EXPECT_EQ(page.number_fields().at(speed_field)->text(), QStringLiteral("1,2"));
    EXPECT_EQ(page.exits_table()->item(0, 0)->text(), QStringLiteral("Hoofdingang"));
    EXPECT_EQ(page.problems_label()->text(),
              QStringLiteral("De ontvluchtingsgegevens zijn bruikbaar."));
    // 200 persons through 2 m of passage at 135/60: 44.4 s; the walk of the last one (p99
    // 120 s + 60 m at 1.2 m/s) decides: RSET = 100 + 30 + 170.
    // The route is blocked at 100 + 400 s, 200 s after RSET.
    EXPECT_EQ(row_texts(0), (QStringList{"Hal", "100", "30,0", "120,0", "50,0", "44,4", "300,0",
                                         "400", "200,0", "lopen", "ja"}));
    EXPECT_EQ(page.timeline()->plottableCount(), 9) << "the bar of Hal in its stacks, and ASET";
    EXPECT_EQ(row_texts(1),
              (QStringList{"Hal met sprinkler", "", "", "", "", "", "", "", "", "", ""}))
        << "no results: empty fields";

    // A margin above what is left fails, in red.
    retype(page.number_fields().at(margin_field), QStringLiteral("250"));
    EXPECT_EQ(row_texts(0).back(), QStringLiteral("nee"));
    const QModelIndex verdict = page.results_model()->index(0, 10);
    EXPECT_EQ(page.results_model()->data(verdict, Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::red));

    // Results that no longer belong to the variant's inputs give no escape time.
    project.rekengrid.set_cell(1, row::growth_time, QStringLiteral("150"));
    page.refresh_results();
    EXPECT_EQ(row_texts(0).mid(1).join(QString()), QString());
}

TEST_F(EscapePageTest, ATextThatIsNoNumberIsNamedAndTheTableWaits) {
    project.evacuation.set(testing::complete_evacuation());
    page.load_project();
    project.state.project_modified = false;
    retype(page.number_fields().at(speed_field), QStringLiteral("snel"));
    EXPECT_EQ(project.evacuation.data()->walking_speed_m_s, 1.2) << "the value stays";
    EXPECT_TRUE(page.problems_label()->text().contains(
        QStringLiteral("De loopsnelheid is geen getal (nu: 'snel')")))
        << page.problems_label()->text().toStdString();
    EXPECT_EQ(row_texts(0)[6], QString()) << "no RSET from a value the form does not show";
    EXPECT_EQ(page.timeline()->plottableCount(), 0);
    EXPECT_EQ(row_texts(0)[1], QStringLiteral("100"));

    retype(page.number_fields().at(speed_field), QStringLiteral("0,05"));
    EXPECT_EQ(project.evacuation.data()->walking_speed_m_s, 0.05) << "kept as typed";
    EXPECT_TRUE(page.problems_label()->text().contains(
        QStringLiteral("De loopsnelheid moet van 0,1 tot en met 3 m/s zijn (nu: 0,05 m/s)")));
    EXPECT_EQ(row_texts(0)[6], QString());

    // Method and the largest exit write the data as well.
    page.largest_exit_box()->click();
    EXPECT_TRUE(project.evacuation.data()->largest_exit_unavailable);
    EXPECT_TRUE(
        page.problems_label()->text().contains(QStringLiteral("minstens twee uitgangen nodig")));
    EXPECT_TRUE(project.state.project_modified);
}

// The timeline is saved like the other charts: a whole PNG or PDF file, or a message.
TEST_F(EscapePageTest, TheTimelineIsSavedAsAPictureFile) {
    project.evacuation.set(testing::complete_evacuation());
    page.load_project();
    page.resize(1000, 700);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        QString name;
        QByteArray start;
    };
    for (const Case& file : {Case{QStringLiteral("tijdlijn.png"), QByteArray("\x89PNG")},
                             Case{QStringLiteral("tijdlijn.PDF"), QByteArray("%PDF")}}) {
        const QString path = dir.filePath(file.name);
        page.ask_save_path = [&] { return path; };
        page.save_timeline_as();
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << file.name.toStdString();
        EXPECT_TRUE(written.readAll().startsWith(file.start)) << file.name.toStdString();
    }
    EXPECT_TRUE(messages.shown.isEmpty());

    const QString nowhere = dir.filePath(QStringLiteral("geen_map/tijdlijn.png"));
    EXPECT_FALSE(page.save_timeline(nowhere));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("Het opslaan van tijdlijn: ") + nowhere +
                                          QStringLiteral(" is mislukt")});
    EXPECT_FALSE(QFile::exists(nowhere));
}

} // namespace
} // namespace quarvelix
