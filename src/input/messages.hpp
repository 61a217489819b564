#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace quarvelix {

enum class Answer { yes, no, cancel };

// Message boxes and questions. The desktop shows dialogs, command-line runs print to
// standard error and answer "no", tests record.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void show_message(const QString& text) = 0;
    virtual bool ask_yes_no(const QString& text) = 0;
    virtual Answer ask_yes_no_cancel(const QString& text) = 0;
    // A confirmation with the buttons Yes and Cancel; true for Yes. Where no dialog is shown
    // it is answered as a yes/no question.
    virtual bool ask_yes_cancel(const QString& text) { return ask_yes_no(text); }
};

class RecordingMessages final : public Messages {
public:
    void show_message(const QString& text) override { shown.append(text); }
    bool ask_yes_no(const QString& text) override {
        shown.append(text);
        return yes_no_answer;
    }
    Answer ask_yes_no_cancel(const QString& text) override {
        shown.append(text);
        return yes_no_cancel_answer;
    }
    bool ask_yes_cancel(const QString& text) override {
        yes_cancel_questions.append(text);
        return ask_yes_no(text);
    }

    QStringList shown;
    QStringList yes_cancel_questions; // also in `shown`; answered with yes_no_answer
    bool yes_no_answer = false;
    Answer yes_no_cancel_answer = Answer::no;
};

// Prints every text on standard error (one line, CR/LF replaced by a blank), answers "no",
// and keeps the texts for the run's message file.
class StderrMessages final : public Messages {
public:
    // Writes to `stream` when given, otherwise straight to standard error.
    explicit StderrMessages(QTextStream* stream = nullptr) : stream_(stream) {}

    void show_message(const QString& text) override;
    bool ask_yes_no(const QString& text) override;
    Answer ask_yes_no_cancel(const QString& text) override;

    QStringList shown;

private:
    QTextStream* stream_;
};

} // namespace quarvelix
