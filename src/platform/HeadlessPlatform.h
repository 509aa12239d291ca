#pragma once

// The platform of a run without any window — benchmarks, fuzz targets and
// command-line tools: a window half whose message boxes answer by
// themselves, and a platform of it over the real files.

#include <functional>
#include <string_view>
#include <utility>

#include "base/ComposedPlatform.h"
#include "platform/PosixPlatform.h"

namespace rezepta {

// No key is ever down; the cursor is only remembered.
class HeadlessWindow final : public WindowServices {
public:
    // Every box answers Yes when it asks, else OK; `onMessage`, when given,
    // sees each box's text first.
    explicit HeadlessWindow(std::function<void(std::string_view)> onMessage = {})
        : onMessage_(std::move(onMessage)) {}

    MessageResult messageBox(std::string_view text, std::string_view, MessageStyle style) override {
        if (onMessage_) {
            onMessage_(text);
        }
        const bool asks =
            style.buttons == MessageButtons::YesNo || style.buttons == MessageButtons::YesNoCancel;
        return asks ? MessageResult::Yes : MessageResult::Ok;
    }
    void beep() override {}
    void setCursor(CursorShape shape) override { cursor_ = shape; }
    CursorShape cursor() const override { return cursor_; }
    bool isDown(AbortKey) override { return false; }

private:
    std::function<void(std::string_view)> onMessage_;
    CursorShape cursor_ = CursorShape::Arrow;
};

// The real files under a HeadlessWindow.
class HeadlessPlatform final : public ComposedPlatform {
public:
    explicit HeadlessPlatform(std::function<void(std::string_view)> onMessage = {})
        : ComposedPlatform(system_, window_), window_(std::move(onMessage)) {}

private:
    PosixPlatform system_;
    HeadlessWindow window_;
};

}  // namespace rezepta
