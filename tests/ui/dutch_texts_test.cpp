// Qt's own texts in the program's language.
#include "ui/dutch_texts.hpp"
#include "ui/qt_messages.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace quarvelix {
namespace {

// Reads the buttons of the question box that opens next, then answers it with Cancel.
QStringList buttons_of_next_question(const std::function<void()>& ask) {
    QStringList texts;
    QTimer::singleShot(0, [&texts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        for (QAbstractButton* button : box->buttons())
            texts.append(button->text().remove(QLatin1Char('&')));
        QAbstractButton* cancel = box->button(QMessageBox::Cancel);
        (cancel != nullptr ? cancel : box->button(QMessageBox::No))->click();
    });
    ask();
    texts.sort();
    return texts;
}

TEST(DutchTexts, QuestionButtonsAreDutchWithTheTranslationLoaded) {
    QTranslator* translator = install_dutch_qt_texts();
    ASSERT_NE(translator, nullptr) << "qtbase_nl.qm ontbreekt (qt6-translations-l10n)";
    const std::unique_ptr<QTranslator> owned(translator); // the other tests run in English
    QtMessages messages;
    Answer answer = Answer::yes;
    EXPECT_EQ(
        buttons_of_next_question(
            [&] { answer = messages.ask_yes_no_cancel(QStringLiteral("Wijzigingen opslaan ?")); }),
        (QStringList{QStringLiteral("Annuleren"), QStringLiteral("Ja"), QStringLiteral("Nee")}));
    EXPECT_EQ(answer, Answer::cancel);
    bool yes = true;
    EXPECT_EQ(buttons_of_next_question(
                  [&] { yes = messages.ask_yes_no(QStringLiteral("Bestand overschrijven ?")); }),
              (QStringList{QStringLiteral("Ja"), QStringLiteral("Nee")}));
    EXPECT_FALSE(yes);
}

} // namespace
} // namespace quarvelix
