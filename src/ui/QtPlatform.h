#pragma once

// The window half of the platform services over Qt: message boxes with German
// buttons, the arrow and busy cursors, and the momentary state of Escape, the
// space bar and the right mouse button, sampled from the X server at most
// once per KeyStateSampler::kInterval. Without X11 (Wayland, offscreen) the
// abort keys read as up.

#include <QCursor>
#include <QPointer>
#include <QWidget>

#include "base/WindowServices.h"
#include "platform/KeyStateSampler.h"

struct xcb_connection_t;

namespace rezepta {

class QtPlatform : public WindowServices {
public:
    QtPlatform();
    ~QtPlatform() override;

    // Message boxes are owned by this window once it is visible; before, they
    // stand on their own.
    void setOwner(QWidget* owner) { owner_ = owner; }

    // While it lives, the message boxes of every QtPlatform are owned by
    // `window` instead (when it is visible), so that closing them activates
    // that window again. Scopes nest; `window` must outlive the scope.
    class OwnerScope {
    public:
        explicit OwnerScope(QWidget* window);
        ~OwnerScope();
        OwnerScope(const OwnerScope&) = delete;
        OwnerScope& operator=(const OwnerScope&) = delete;

    private:
        QPointer<QWidget> previous_;
    };

    MessageResult messageBox(std::string_view text, std::string_view caption,
                             MessageStyle style) override;
    void beep() override;
    void setCursor(CursorShape shape) override;
    CursorShape cursor() const override { return shape_; }
    bool isDown(AbortKey key) override;
    // Both from one sample.
    bool abortRequested(AbortKey key) override;

private:
    void flush();
    // Asks for the keyboard and pointer state at once; one round trip, both
    // replies awaited by the reading returned.
    KeyStateSampler::Reading askKeyState();

    QPointer<QWidget> owner_;
    QCursor busy_;
    CursorShape shape_ = CursorShape::Arrow;
    xcb_connection_t* connection_ = nullptr;
    unsigned rootWindow_ = 0;
    unsigned escapeKeycode_ = 0;
    unsigned spaceKeycode_ = 0;
    KeyStateSampler keys_;
};

}  // namespace rezepta
