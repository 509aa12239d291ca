#pragma once

// The real POSIX platform with its window half refused: these tests touch
// files, memory, the collator and the printer only.

#include <gtest/gtest.h>

#include "base/ComposedPlatform.h"
#include "platform/PosixPlatform.h"

namespace rezepta::test {

// Every message box fails the running test; no key is ever down.
class RefusingWindow final : public WindowServices {
public:
    MessageResult messageBox(std::string_view text, std::string_view, MessageStyle) override {
        ADD_FAILURE() << "unexpected message box: " << text;
        return MessageResult::Cancel;
    }
    void beep() override {}
    void setCursor(CursorShape shape) override { cursor_ = shape; }
    CursorShape cursor() const override { return cursor_; }
    bool isDown(AbortKey) override { return false; }

private:
    CursorShape cursor_ = CursorShape::Arrow;
};

class WindowlessPlatform final : public ComposedPlatform {
public:
    WindowlessPlatform() : ComposedPlatform(system_, window_) {}

private:
    PosixPlatform system_;
    RefusingWindow window_;
};

}  // namespace rezepta::test
