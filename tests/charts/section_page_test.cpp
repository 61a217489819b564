// The page "Doorsnede" driven as the user drives it, offscreen: choosing a variant, the time
// slider, playback and export.
#include "charts/section_page.hpp"

#include "../model/project_fixture.hpp"
#include "chart_fixture.hpp"
#include "input/catalogue.hpp"
#include "model/calculate.hpp"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace quarvelix {
namespace {

using testing::set_variant;

// Gives each test three variants in columns 1 to 3, which the page lists as entries 0 to 2: a
// plain one, one with vents and exhaust, and one without results.
class SectionPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_variant(project, 1, QStringLiteral("Zonder RWA"));
        set_variant(project, 2, QStringLiteral("Met RWA"),
                    {{row::vent_area, QStringLiteral("20")},
                     {row::inlet_area, QStringLiteral("25")},
                     {row::exhaust_points, QStringLiteral("8")},
                     {row::exhaust_control, QStringLiteral("o.b.v. detectie")}});
        set_variant(project, 3, QStringLiteral("Niet berekend"));
        // Everything is calculated first and the third variant then loses its results, so it stays
        // in the list but has no run to show. The page reads the list last, once the project is
        // settled.
        calculate_all_variants(project, store, messages);
        project.clear_results(3);
        page.resize(900, 500);
        page.show();
        page.refresh_variants();
    }

    Project project;
    SeriesStore store;
    RecordingMessages messages;
    // Declared last because the page works on the three members above: they must be built before
    // it and outlive it.
    SectionPage page{project, store, messages};
};

TEST_F(SectionPageTest, ListsTheVariantsAndShowsTheChosenOnesRun) {
    ASSERT_EQ(page.variant_box()->count(), 3);
    EXPECT_EQ(page.variant_box()->itemText(1), QStringLiteral("Met RWA"));
    ASSERT_TRUE(page.scene().has_value());
    EXPECT_EQ(page.scene()->variant_name, QStringLiteral("Zonder RWA"));
    // The slider covers the whole calculation and starts at its end.
    EXPECT_EQ(page.time_slider()->maximum(), 1800);
    EXPECT_EQ(page.sample(), 1800);

    page.variant_box()->setCurrentIndex(1);
    ASSERT_TRUE(page.scene().has_value());
    EXPECT_TRUE(page.scene()->hall.natural_vents);

    // Entry 2 has no results, so there is no scene and nothing to play, yet the canvas must still
    // draw.
    page.variant_box()->setCurrentIndex(2);
    EXPECT_FALSE(page.scene().has_value());
    EXPECT_FALSE(page.time_slider()->isEnabled());
    EXPECT_FALSE(page.play_button()->isEnabled());
    EXPECT_FALSE(page.canvas()->grab().isNull());
}

TEST_F(SectionPageTest, KeepsTheChosenVariantWhenTheListIsRebuilt) {
    page.variant_box()->setCurrentIndex(1);
    // This moves Met RWA from entry 1 to entry 0. A page that kept the index would now show Niet
    // berekend.
    project.rekengrid.set_cell(1, row::variant_name, QString()); // no variant any more
    page.refresh_variants();
    EXPECT_EQ(page.variant_box()->currentText(), QStringLiteral("Met RWA"));
}

TEST_F(SectionPageTest, PlaysFromTheStartToTheEndAndPauses) {
    page.play();
    EXPECT_TRUE(page.playing());
    EXPECT_EQ(page.sample(), 0); // at the end, playing starts over
    EXPECT_EQ(page.play_button()->text(), QStringLiteral("Pauze"));
    // Timed playback needs the event loop, which has not run since play(), so exactly one step has
    // been taken here.
    page.advance();
    EXPECT_EQ(page.sample(), playback_step);
    // The wait runs the event loop. How many steps fit in it varies, so the check asks just for
    // progress.
    QTest::qWait(playback_interval_ms * 4);
    EXPECT_GT(page.sample(), playback_step);
    page.play_button()->click();
    EXPECT_FALSE(page.playing());
    EXPECT_EQ(page.play_button()->text(), QStringLiteral("Afspelen"));

    page.play();
    page.hide(); // leaving the page
    EXPECT_FALSE(page.playing());
    page.show();

    // This is not yet the end, so play() goes on from 1795 instead of starting over, and the next
    // step reaches 1800 and stops playback.
    page.show_sample(1795);
    page.play();
    page.advance();
    EXPECT_EQ(page.sample(), 1800);
    EXPECT_FALSE(page.playing());
}

TEST_F(SectionPageTest, ExportsThePictureAsPngSvgOrPdf) {
    QTemporaryDir folder;
    page.show_sample(300);
    struct Case {
        const char* name;
        QByteArray start;
    };
    // The extension picks the format, and each file is recognised by its first bytes.
    for (const Case& c :
         {Case{"doorsnede.png", QByteArray("\x89PNG")}, Case{"doorsnede.svg", QByteArray("<?xml")},
          Case{"doorsnede.pdf", QByteArray("%PDF")}}) {
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        // Takes the place of asking the user for a path. The lambda refers to the path of this
        // pass, so it may be called only within the same pass.
        page.ask_save_path = [&] { return path; };
        page.save_section_as();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_TRUE(file.readAll().startsWith(c.start)) << c.name;
    }
    const QString svg = folder.filePath(QStringLiteral("doorsnede.svg"));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The SVG holds the caption as text, so the time can be searched for: sample 300 is shown as
    // 300 s.
    EXPECT_TRUE(file.readAll().contains("t = 300 s"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(SectionPageTest, CopiesThePictureAsItStands) {
    // Cleared first, so that an image left from earlier cannot pass for the copy.
    QApplication::clipboard()->clear();
    page.copy_section();
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), page.canvas()->grab().size());
}

TEST_F(SectionPageTest, ExportThatCannotBeWrittenSaysSoAndLeavesNoFile) {
    QTemporaryDir folder;
    // The folder ontbreekt is not created, so the file cannot be written there.
    const QString path = folder.filePath(QStringLiteral("ontbreekt/doorsnede.png"));
    EXPECT_FALSE(page.save_section(path));
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.front(),
              QStringLiteral("Het opslaan van doorsnede: ") + path + QStringLiteral(" is mislukt"));

    page.variant_box()->setCurrentIndex(2); // not calculated: nothing to export
    // Emptied so that the count below covers the second refusal alone.
    messages.shown.clear();
    EXPECT_FALSE(page.save_section(folder.filePath(QStringLiteral("leeg.png"))));
    EXPECT_EQ(messages.shown.size(), 1);
}

} // namespace
} // namespace quarvelix
