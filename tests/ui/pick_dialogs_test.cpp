// The pick list dialog and the fire type assistant, answered from a timer while they run.
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "ui/invulbrand.hpp"
#include "ui/invulhulp.hpp"

#include "../input/qstring_printer.hpp"
#include "modal_answer.hpp"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace quarvelix {
namespace {

// Runs the pick list dialog and the fire type assistant through their real choose() calls and
// checks what comes back. A choose() call blocks while its dialog is open, so a ModalAnswer has to
// exist before the call; its timer then runs the test's lambda against the visible dialog. The
// lambda copies what it sees into locals, which are compared after choose() has returned.
// PickValues carries the starting choice in and the answer out. After a cancel the two dialogs
// differ: the pick list empties the first value, the assistant leaves both as they were.
QStringList entries_of(const QListWidget* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->item(i)->text());
    return entries;
}

TEST(PickListDialog, OkReturnsTheStartingEntryAtThePlaceAsked) {
    PickListDialog dialog;
    PickValues values{QStringLiteral("Staal (7850 kg/m3)"), QStringLiteral("blijft")};
    QString prompt;
    // currentRow() itself gives -1 when no row is current, so this start value cannot be mistaken
    // for a row of the list.
    int start = -1;
    QPoint place;
    // Prompt, row and position are read while the dialog is open; the click comes last because it
    // ends choose().
    ModalAnswer answer(dialog, [&](QDialog&) {
        prompt = dialog.prompt_label()->text();
        start = dialog.keuzelijst()->currentRow();
        place = dialog.pos();
        dialog.ok_button()->click();
    });
    EXPECT_TRUE(dialog.choose(PickKind::wall_material, make_materiaalgrid(QLatin1Char(',')),
                              QPoint(130, 140), values));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Kies uit de lijst"));
    EXPECT_EQ(prompt, QStringLiteral("Maak een keuze voor het wandmateriaal"));
    // Rows count from 0, so row 6 is the seventh entry, the one whose text was passed in as the
    // starting value.
    EXPECT_EQ(start, 6);
    EXPECT_EQ(place, QPoint(130, 140));
    EXPECT_EQ(values.pick_value, QStringLiteral("Staal (7850 kg/m3)"));
    // A wall material fills only the first value; the second goes through the dialog unchanged.
    EXPECT_EQ(values.pick_value2, QStringLiteral("blijft"));
}

// Each way of closing the list, from a list that starts on its first entry.
struct CloseCase {
    // Also becomes the last part of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    // Runs while the dialog is open and has to end it; otherwise ModalAnswer reports a failure and
    // rejects the dialog.
    std::function<void(PickListDialog&)> close;
    // The expected return value of choose().
    bool confirmed;
    // UTF-8 text expected in the first value afterwards. An empty text does not mean cancelled: OK
    // with nothing selected gives it too.
    const char* pick_value;
};

class PickListDialogClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(PickListDialogClose, ChoiceOrNone) {
    PickListDialog dialog;
    // This text is on no entry, so it cannot select one. Enter then returns "altijd open/aan", the
    // first entry, and not the text passed in.
    PickValues values{QStringLiteral("geen van de lijst"), {}};
    ModalAnswer answer(dialog, [&](QDialog&) { GetParam().close(dialog); });
    EXPECT_EQ(dialog.choose(PickKind::exhaust_control, StringGrid(), QPoint(10, 10), values),
              GetParam().confirmed);
    EXPECT_EQ(values.pick_value, QString::fromUtf8(GetParam().pick_value));
}

// Three ways confirm and three do not. The keys are sent to the list and not to the dialog, so
// Enter and Escape must work from the list.
INSTANTIATE_TEST_SUITE_P(
    Ways, PickListDialogClose,
    ::testing::Values(
        CloseCase{"Enter",
                  [](PickListDialog& d) { QTest::keyClick(d.keuzelijst(), Qt::Key_Return); }, true,
                  "altijd open/aan"},
        CloseCase{"DoubleClick",
                  [](PickListDialog& d) {
                      QListWidget* list = d.keuzelijst();
                      // visualItemRect() gives viewport coordinates, so the mouse events below go
                      // to the viewport and not to the list widget.
                      const QRect rect = list->visualItemRect(list->item(1));
                      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
                      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
                  },
                  true, "o.b.v. detectie"},
        CloseCase{"OkWithNothingSelected",
                  [](PickListDialog& d) {
                      // clearSelection() leaves the current row as it is. The empty result
                      // therefore shows that OK goes by the selection and not by the current row.
                      d.keuzelijst()->clearSelection();
                      d.ok_button()->click();
                  },
                  true, ""},
        CloseCase{"Cancel", [](PickListDialog& d) { d.cancel_button()->click(); }, false, ""},
        CloseCase{"Escape",
                  [](PickListDialog& d) { QTest::keyClick(d.keuzelijst(), Qt::Key_Escape); }, false,
                  ""},
        CloseCase{"WindowClosed", [](PickListDialog& d) { d.close(); }, false, ""}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

TEST(PickListDialog, RefilledOnEveryUseAndEmptyListGivesNoChoice) {
    PickListDialog dialog;
    StringGrid rooms = make_ruimtegrid();
    // The trailing space is part of the name. It has to survive in the list, in the match with the
    // starting value and in the value returned.
    rooms.set_cell(1, room_row::name, QStringLiteral("Aula "));
    PickValues values{QStringLiteral("Aula "), {}};
    QStringList first;
    ModalAnswer first_use(dialog, [&](QDialog&) {
        first = entries_of(dialog.keuzelijst());
        dialog.ok_button()->click();
    });
    ASSERT_TRUE(dialog.choose(PickKind::fire_location, rooms, QPoint(0, 0), values));
    EXPECT_EQ(first, (QStringList{"Grote ruimte", "Aula "}));
    EXPECT_EQ(values.pick_value, QStringLiteral("Aula ")); // the caller trims when writing

    QStringList second;
    // first_use is still in scope here, but it stopped its timer when it answered, so only this
    // one acts on the second call.
    ModalAnswer second_use(dialog, [&](QDialog&) {
        second = entries_of(dialog.keuzelijst());
        dialog.ok_button()->click();
    });
    // The grid has no texts, so the list is empty. OK still counts as confirmed, and it clears the
    // "Aula " that values kept from the first use.
    EXPECT_TRUE(dialog.choose(PickKind::wall_material, StringGrid(4, 12), QPoint(0, 0), values));
    EXPECT_TRUE(second.isEmpty());
    EXPECT_TRUE(values.pick_value.isEmpty());
}

// A text typed into a list's cell that is on no entry was taken as the first entry.
TEST(PickListDialog, TypedTextNotOnTheListIsRefusedWithTheListsMessage) {
    PickListDialog dialog;
    PickValues values;
    QString refusal;
    ModalAnswer answer(dialog, [&](QDialog&) {
        dialog.type_text(QStringLiteral("xyz"));
        dialog.ok_button()->click();
        // The refusal takes the place of the prompt in the same label, so it must be read before
        // the next text is typed.
        refusal = dialog.prompt_label()->text();
        EXPECT_TRUE(dialog.isVisible()) << "refused, still open";
        // Typing after a refusal starts a new text: added to the old one it would be "oxyzalt",
        // which begins no entry. "alt" is enough to find its entry.
        dialog.type_text(QStringLiteral("alt")); // "altijd open/aan"
        dialog.ok_button()->click();
    });
    // The last argument is the text the list opens with. "xyz" is typed behind this "o", which is
    // why the refusal quotes "oxyz".
    ASSERT_TRUE(dialog.choose(PickKind::exhaust_control, StringGrid(), QPoint(0, 0), values,
                              QStringLiteral("o")));
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("\"oxyz\" staat niet in de lijst. Maak een ")))
        << refusal.toStdString();
    EXPECT_TRUE(values.pick_value.startsWith(QStringLiteral("altijd")))
        << values.pick_value.toStdString();
}

class FireTypeAssistantTest : public ::testing::Test {
protected:
    // Declared before the dialog, which receives it in its constructor, so it is built first and
    // destroyed last.
    RecordingMessages messages;
    // The dialog keeps its answers between uses, but GoogleTest builds a new fixture for each
    // test, so nothing carries over from one test to another.
    FireTypeAssistant dialog{messages, QLatin1Char(',')};
};

TEST_F(FireTypeAssistantTest, ReopensAStorageVariantAndReturnsItsValues) {
    PickValues values{QStringLiteral("Opslagfunctie G3 V2"), QStringLiteral("2,50 m stapelhoogte")};
    // Each flag starts as the opposite of what is expected, so the test cannot pass on values the
    // lambda never set.
    bool g3 = false, v2 = false, panels = false, production = true;
    QString function, height;
    ModalAnswer answer(dialog, [&](QDialog&) {
        function = dialog.typebox()->currentText();
        height = dialog.stapelhoogte_edit()->text();
        g3 = dialog.goods_button(3)->isChecked();
        v2 = dialog.packaging_button(2)->isChecked();
        // isVisible() is false for every child once the dialog is closed, so these checks cannot
        // wait until choose() has returned.
        panels = dialog.goods_panel()->isVisible() && dialog.packaging_panel()->isVisible() &&
                 dialog.foam_label()->isVisible() && dialog.stapelhoogte_edit()->isVisible();
        production = dialog.productiebox()->isVisible();
        dialog.ok_button()->click();
    });
    const std::optional<FireTypeResult> result = dialog.choose(values);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Brandtype kiezen"));
    EXPECT_EQ(function, QStringLiteral("Industrie:  Opslagfunctie"));
    // The text before the "m" is taken as it stands, space included: "2,50 m stapelhoogte" leaves
    // "2,50 ".
    EXPECT_EQ(height, QStringLiteral("2,50 "));
    EXPECT_TRUE(g3);
    EXPECT_TRUE(v2);
    EXPECT_TRUE(panels);
    EXPECT_FALSE(production);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->fire_type, QStringLiteral("Opslagfunctie G3 V2"));
    EXPECT_EQ(result->description, QStringLiteral("2,50 m stapelhoogte"));
    EXPECT_EQ(result->time_constant, 150);
    EXPECT_EQ(result->power_density, 1250);
    // The answer comes back twice, in the result and in values, and both must hold the same texts.
    EXPECT_EQ(values.pick_value, result->fire_type);
    EXPECT_EQ(values.pick_value2, result->description);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(FireTypeAssistantTest, RefusedHeightKeepsTheDialogOpenUntilCorrected) {
    // 3,01 is one hundredth above the 3,00 m allowed for G4 V4, so the first OK is refused.
    PickValues values{QStringLiteral("Opslagfunctie G4 V4"), QStringLiteral("3,01 m stapelhoogte")};
    bool open_after_refusal = false;
    bool focus_on_height = false;
    ModalAnswer answer(dialog, [&](QDialog&) {
        dialog.activateWindow();
        dialog.ok_button()->click();
        open_after_refusal = dialog.isVisible();
        focus_on_height = dialog.focusWidget() == dialog.stapelhoogte_edit();
        // Exactly the maximum is accepted, and the "3" typed here comes back as "3,00" in the
        // description.
        dialog.stapelhoogte_edit()->setText(QStringLiteral("3"));
        dialog.ok_button()->click();
    });
    const std::optional<FireTypeResult> result = dialog.choose(values);
    EXPECT_TRUE(open_after_refusal);
    EXPECT_TRUE(focus_on_height);
    // Comparing the whole list also shows that the corrected height raised no second message.
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral(
                                  "Stapelhoogte is groter dan de maximale stapelhoogte ( = 3,00 m "
                                  ") voor deze opslagfunctie ")});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->description, QStringLiteral("3,00 m stapelhoogte"));
    EXPECT_EQ(result->time_constant, 75);
    EXPECT_EQ(result->power_density, 1500);
}

TEST_F(FireTypeAssistantTest, CancelReturnsNothingAndKeepsTheValues) {
    PickValues values{QStringLiteral("Winkel"), QStringLiteral("----")};
    ModalAnswer answer(dialog, [&](QDialog&) {
        // A choice made before Cancel must not reach values.
        dialog.typebox()->setCurrentIndex(0);
        dialog.cancel_button()->click();
    });
    EXPECT_FALSE(dialog.choose(values));
    EXPECT_EQ(values.pick_value, QStringLiteral("Winkel"));
    EXPECT_EQ(values.pick_value2, QStringLiteral("----"));
}

TEST_F(FireTypeAssistantTest, AnswersStayForTheNextUse) {
    PickValues values;
    ModalAnswer first_use(dialog, [&](QDialog&) {
        dialog.typebox()->setCurrentIndex(5);
        // Looked up by its text, so the test does not depend on the order of the list. indexOf()
        // gives -1 for a missing text, which would leave the box without an entry.
        dialog.productiebox()->setCurrentIndex(
            static_cast<int>(production_types().indexOf(QStringLiteral("Drukkerij   (S3)"))));
        // The production answer does not use the type of goods; it is set here to be found again
        // at the second use.
        dialog.goods_button(2)->setChecked(true);
        dialog.ok_button()->click();
    });
    const std::optional<FireTypeResult> production = dialog.choose(values);
    ASSERT_TRUE(production);
    EXPECT_EQ(values.pick_value, QStringLiteral("Productiefunctie"));
    // For a production function the second value holds the production type, where a storage
    // function has its stack height.
    EXPECT_EQ(values.pick_value2, QStringLiteral("Drukkerij   (S3)"));

    // A variant without a fire type opens on "Kantoor"; the other answers are as they were.
    values = {};
    QString kept_type;
    bool g2 = false, height_at_open = true, height_after_change = false;
    ModalAnswer second_use(dialog, [&](QDialog&) {
        kept_type = dialog.productiebox()->currentText();
        g2 = dialog.goods_button(2)->isChecked();
        // Read before and after the function changes, because the height field must follow the box
        // within one use.
        height_at_open = dialog.stapelhoogte_edit()->isVisible();
        dialog.typebox()->setCurrentIndex(3); // normal fire load asks for the height
        height_after_change = dialog.stapelhoogte_edit()->isVisible();
        dialog.cancel_button()->click();
    });
    EXPECT_FALSE(dialog.choose(values));
    EXPECT_EQ(kept_type, QStringLiteral("Drukkerij   (S3)"));
    EXPECT_TRUE(g2);
    EXPECT_FALSE(height_at_open);
    EXPECT_TRUE(height_after_change);
}

// Reads the dialog as constructed, without choose(), so no ModalAnswer is needed. The values
// checked are therefore the ones a first use starts from.
TEST_F(FireTypeAssistantTest, FunctionBoxOffersOnlyItsSixEntries) {
    EXPECT_FALSE(dialog.typebox()->isEditable());
    QStringList entries;
    for (int i = 0; i < dialog.typebox()->count(); ++i)
        entries.append(dialog.typebox()->itemText(i));
    EXPECT_EQ(entries, fire_functions());
    EXPECT_EQ(dialog.productiebox()->count(), 109);
    EXPECT_EQ(dialog.productiebox()->currentIndex(), 0);
    EXPECT_TRUE(dialog.goods_button(4)->isChecked());
    EXPECT_TRUE(dialog.packaging_button(4)->isChecked());
    EXPECT_EQ(dialog.goods_panel()->title(), QStringLiteral("Type goederen"));
    EXPECT_EQ(dialog.packaging_panel()->title(), QStringLiteral("Type verpakking"));
}

} // namespace
} // namespace quarvelix
