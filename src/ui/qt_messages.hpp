#pragma once

#include "input/messages.hpp"

#include <QPointer>
#include <QWidget>

namespace quarvelix {

// Message boxes of the desktop program, centred on the parent window when there is one.
class QtMessages final : public Messages {
public:
    explicit QtMessages(QWidget* parent = nullptr) : parent_(parent) {}

    void set_parent(QWidget* parent) { parent_ = parent; }

    void show_message(const QString& text) override;
    bool ask_yes_no(const QString& text) override;
    Answer ask_yes_no_cancel(const QString& text) override;
    bool ask_yes_cancel(const QString& text) override;

private:
    QPointer<QWidget> parent_;
};

} // namespace quarvelix
