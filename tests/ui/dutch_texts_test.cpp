// Qt's own texts in the program's language.
#include "input/messages.hpp"
#include "input/project.hpp"
#include "ui/about_box.hpp"
#include "ui/dutch_texts.hpp"
#include "ui/error_list_window.hpp"
#include "ui/invulbrand.hpp"
#include "ui/invulhulp.hpp"
#include "ui/print_dialog.hpp"
#include "ui/qt_messages.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace quarvelix {
namespace {

// Reads the buttons of the question box that opens next, then answers it with Cancel.
QStringList buttons_of_next_question(const std::function<void()>& ask) {
    // The list is captured by reference in the timer's callback. That holds because ask() blocks
    // until the box is answered, so the callback runs while this function is still active.
    QStringList texts;
    // Has to be scheduled before ask(): a modal box runs its own event loop, and that loop is what
    // fires the timer once the box is open.
    QTimer::singleShot(0, [&texts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        for (QAbstractButton* button : box->buttons())
            texts.append(button->text().remove(QLatin1Char('&')));
        // A box without a Cancel button is answered with No. Without a click the box would stay
        // open and ask() would not return.
        QAbstractButton* cancel = box->button(QMessageBox::Cancel);
        (cancel != nullptr ? cancel : box->button(QMessageBox::No))->click();
    });
    ask();
    // The order of the buttons differs by platform style, so the texts are sorted before they are
    // compared.
    texts.sort();
    return texts;
}

// The translator is installed for the whole application and affects each text looked up
// afterwards. Its destructor removes it again, which is why it is held by a unique_ptr for the
// length of the test.
TEST(DutchTexts, QuestionButtonsAreDutchWithTheTranslationLoaded) {
    QTranslator* translator = install_dutch_qt_texts();
    ASSERT_NE(translator, nullptr) << "qtbase_nl.qm ontbreekt (qt6-translations-l10n)";
    const std::unique_ptr<QTranslator> owned(translator); // the other tests run in English
    QtMessages messages;
    // Starts at a value other than the expected one, so the check fails if the answer is not
    // passed back.
    Answer answer = Answer::yes;
    EXPECT_EQ(
        buttons_of_next_question(
            [&] { answer = messages.ask_yes_no_cancel(QStringLiteral("Wijzigingen opslaan ?")); }),
        (QStringList{QStringLiteral("Annuleren"), QStringLiteral("Ja"), QStringLiteral("Nee")}));
    EXPECT_EQ(answer, Answer::cancel);
    // Starts at true for the same reason; the helper answers No here, as this question offers no
    // Cancel.
    bool yes = true;
    EXPECT_EQ(buttons_of_next_question(
                  [&] { yes = messages.ask_yes_no(QStringLiteral("Bestand overschrijven ?")); }),
              (QStringList{QStringLiteral("Ja"), QStringLiteral("Nee")}));
    EXPECT_FALSE(yes);
}

// The caption and every button, label and group title of a window.
QStringList texts_on_screen(const QWidget& window) {
    // The search covers nested children at any depth. Texts that a view paints itself, such as
    // table headings, are not widgets of these classes and are not collected.
    QStringList texts{window.windowTitle()};
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        texts.append(button->text());
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts.append(label->text());
    for (const QGroupBox* group : window.findChildren<QGroupBox*>())
        texts.append(group->title());
    return texts;
}

// English words and the windows' internal names that once reached the screen; "OK" is
// understood by every Dutch user and may stay.
QStringList foreign_words_in(const QStringList& texts) {
    // The word boundaries keep Dutch words that merely start with a listed word out: "Normaal"
    // does not match "No". For the same reason SelectAll needs its own entry beside Select. The
    // full text is returned so that a failure shows where the word stands.
    static const QRegularExpression foreign(
        QStringLiteral("\\b(Cancel|Select|SelectAll|Close|Help|Yes|No|foutfrm|invulhulp|"
                       "invulbrand|printformule|frm)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (const QString& text : texts)
        if (foreign.match(text).hasMatch())
            found.append(text);
    return found;
}

TEST(DutchTexts, NoEnglishCaptionOrFormNameOnAnyWindow) {
    // Has to come before the windows are built, since a caption takes its translation when it is
    // set.
    QTranslator* translator = install_dutch_qt_texts();
    ASSERT_NE(translator, nullptr) << "qtbase_nl.qm ontbreekt (qt6-translations-l10n)";
    const std::unique_ptr<QTranslator> owned(translator);
    // Declared before the windows that are handed these objects, so they are destroyed after them.
    RecordingMessages messages;
    Project project;
    ErrorList errors;
    const ErrorListWindow error_window(errors, nullptr);
    const PickListDialog pick_list;
    const FireTypeAssistant assistant(messages, QLatin1Char(','));
    const PrintDialog print_dialog(project, messages, QStringLiteral("R27c"), nullptr, {});
    const AboutBox about;
    for (const QWidget* window : std::initializer_list<const QWidget*>{
             &error_window, &pick_list, &assistant, &print_dialog, &about}) {
        // Adds the window's object name to a failure, which otherwise would not tell which of the
        // five windows is meant.
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_EQ(foreign_words_in(texts_on_screen(*window)), QStringList{});
    }
}

} // namespace
} // namespace quarvelix
