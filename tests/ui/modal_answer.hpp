#pragma once
// Answers a modal dialog from a timer while its exec() runs. A failed ASSERT in the answer
// only returns from the answer; the dialog is closed here whatever the answer did, so exec()
// returns and the test reports the failure instead of hanging.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace quarvelix {

class ModalAnswer {
public:
    // Answers the next modal dialog of the application, whichever it is.
    explicit ModalAnswer(std::function<void(QDialog&)> answer)
        : ModalAnswer(nullptr, std::move(answer)) {}

    // Answers `dialog` once it is shown.
    ModalAnswer(QDialog& dialog, std::function<void(QDialog&)> answer)
        : ModalAnswer(&dialog, std::move(answer)) {}

    ~ModalAnswer() {
        if (seen == 0)
            ADD_FAILURE() << "no dialog was shown to answer";
    }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    int seen = 0;

private:
    ModalAnswer(QDialog* target, std::function<void(QDialog&)> answer)
        : target_(target), answer_(std::move(answer)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer_when_shown(); });
        timer_.start();
    }

    void answer_when_shown() {
        QDialog* const dialog = shown_dialog();
        if (dialog == nullptr)
            return;
        timer_.stop();
        ++seen;
        const QPointer<QDialog> open(dialog);
        const auto close_what_was_left_open = qScopeGuard([&open] {
            if (open && open->isVisible()) {
                ADD_FAILURE() << "the answer left the dialog open; closed by the test";
                open->reject();
            }
        });
        answer_(*dialog);
    }

    QDialog* shown_dialog() const {
        if (target_ == nullptr)
            return qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return target_->isVisible() ? target_ : nullptr;
    }

    QDialog* const target_; // outlives the answer
    std::function<void(QDialog&)> answer_;
    QTimer timer_;
};

} // namespace quarvelix
