#pragma once

// A platform made of one implementation of each half: every call goes to the
// half that serves it. Both halves must outlive it; it owns neither.

#include "base/Platform.h"
#include "base/SystemServicesWrapper.h"

namespace rezepta {

class ComposedPlatform : public SystemForwarding<Platform> {
public:
    ComposedPlatform(SystemServices& system, WindowServices& window)
        : SystemForwarding(system), window_(window) {}

    MessageResult messageBox(std::string_view text, std::string_view caption,
                             MessageStyle style) override {
        return window_.messageBox(text, caption, style);
    }
    void beep() override { window_.beep(); }
    void setCursor(CursorShape shape) override { window_.setCursor(shape); }
    CursorShape cursor() const override { return window_.cursor(); }
    bool isDown(AbortKey key) override { return window_.isDown(key); }
    bool abortRequested(AbortKey key) override { return window_.abortRequested(key); }

private:
    WindowServices& window_;
};

}  // namespace rezepta
