#pragma once

// Helpers of the dialog tests: a platform over the real file system that
// counts beeps and refuses message boxes, and a way to act on a modal dialog
// while it runs.

#include <QWidget>
#include <functional>
#include <string>

#include "platform/PosixPlatform.h"

namespace rezepta::test {

class BeepingPlatform : public PosixPlatform {
public:
    int beeps() const { return beeps_; }
    // Message boxes no dialog test expects; each one is counted here.
    int messageBoxes() const { return messageBoxes_; }

    MessageResult messageBox(std::string_view, std::string_view, MessageStyle) override {
        ++messageBoxes_;
        return MessageResult::Cancel;
    }
    void beep() override { ++beeps_; }
    void setCursor(CursorShape shape) override { cursor_ = shape; }
    CursorShape cursor() const override { return cursor_; }
    bool isDown(AbortKey) override { return false; }

private:
    int beeps_ = 0;
    int messageBoxes_ = 0;
    CursorShape cursor_ = CursorShape::Arrow;
};

// Runs `act` on the application's modal dialog as soon as one is shown; the
// test then starts the dialog. When none shows within a second, `act` is
// not run and the dialog (if it comes later) is left to itself.
void whenModal(std::function<void(QWidget* dialog)> act);

// Sends Enter to the widget that has the focus in `dialog`.
void pressEnter(QWidget* dialog);

}  // namespace rezepta::test
