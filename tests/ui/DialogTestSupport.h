#pragma once

// Helpers of the dialog tests: a platform over the real file system that
// counts beeps and refuses message boxes, and a way to act on a modal dialog
// while it runs.

#include <QWidget>
#include <functional>
#include <string>

#include "base/ComposedPlatform.h"
#include "platform/PosixPlatform.h"

namespace rezepta::test {

class BeepingPlatform final : public ComposedPlatform {
public:
    BeepingPlatform() : ComposedPlatform(system_, window_) {}

    int beeps() const { return window_.beeps; }
    // Message boxes no dialog test expects; each one is counted here.
    int messageBoxes() const { return window_.messageBoxes; }

private:
    class CountingWindow final : public WindowServices {
    public:
        MessageResult messageBox(std::string_view, std::string_view, MessageStyle) override {
            ++messageBoxes;
            return MessageResult::Cancel;
        }
        void beep() override { ++beeps; }
        void setCursor(CursorShape shape) override { cursor_ = shape; }
        CursorShape cursor() const override { return cursor_; }
        bool isDown(AbortKey) override { return false; }

        int beeps = 0;
        int messageBoxes = 0;

    private:
        CursorShape cursor_ = CursorShape::Arrow;
    };

    PosixPlatform system_;
    CountingWindow window_;
};

// Runs `act` on the application's modal dialog as soon as one is shown; the
// test then starts the dialog. When none shows within a second, `act` is
// not run and the dialog (if it comes later) is left to itself.
void whenModal(std::function<void(QWidget* dialog)> act);

// Sends Enter to the widget that has the focus in `dialog`.
void pressEnter(QWidget* dialog);

}  // namespace rezepta::test
