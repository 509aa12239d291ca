#pragma once

// The window half of the platform services: message boxes, the beep, the
// cursor and the momentary state of the abort keys. Texts are Windows-1252
// bytes, as the records hold them; implementations convert them for display.

#include <string_view>

namespace rezepta {

enum class MessageIcon { None, Information, Exclamation, Question, Stop };

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };

enum class MessageResult { Ok, Cancel, Yes, No };

struct MessageStyle {
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    // Return answers the last button instead of the first ("Nein" of
    // Yes/No), for a question whose "Ja" cannot be undone.
    bool lastIsDefault = false;

    friend bool operator==(const MessageStyle&, const MessageStyle&) = default;
};

enum class CursorShape { Arrow, Busy };

enum class AbortKey { Escape, Space, RightMouseButton };

class WindowServices {
public:
    virtual ~WindowServices() = default;

    // Shows a modal message box over the program's window and returns the
    // button the user chose. "\r" in the text breaks the line. Escape, or
    // closing the box, answers Cancel, or No where there is no Cancel.
    virtual MessageResult messageBox(std::string_view text, std::string_view caption,
                                     MessageStyle style) = 0;
    // Sounds the warning tone; silent where there is none.
    virtual void beep() = 0;

    // The new cursor shows at once, also while no events are processed.
    virtual void setCursor(CursorShape shape) = 0;
    // The shape last set; Arrow before any.
    virtual CursorShape cursor() const = 0;

    // Whether the key or button is held down at this very moment; false
    // where that cannot be known.
    virtual bool isDown(AbortKey key) = 0;

    // The abort test of the long operations, polled after every record or
    // printed line: `key` or the right mouse button held down at this
    // moment. By default one isDown() of each; an implementation whose every
    // read costs may answer both from one.
    virtual bool abortRequested(AbortKey key) {
        return isDown(key) || isDown(AbortKey::RightMouseButton);
    }
};

}  // namespace rezepta
