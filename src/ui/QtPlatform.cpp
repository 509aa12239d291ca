/*
 * Shows message boxes, switches between the arrow and busy cursors, and reads the abort keys and
 * the right mouse button straight from the X server. The constructor fetches the X connection and
 * the keycodes; without a connection, connection_ stays null and the methods that need the server
 * test for that. The cursor shape is shared state: setCursor records it, and messageBox consults
 * it to show an arrow over a busy program. Key readings go through the sampler keys_, which calls
 * askKeyState for fresh ones.
 */
#include "ui/QtPlatform.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <cstdlib>
#include <vector>

#include "resources/Resources.h"
#include "ui/AnsiText.h"

namespace rezepta {

namespace {

// The window of the innermost OwnerScope, if any.
QPointer<QWidget> scopedOwner;

constexpr unsigned kKeysymEscape = 0xff1b;
constexpr unsigned kKeysymSpace = 0x0020;

// Gives the first keycode that produces the keysym, or 0 if no key does. X keycodes start at 8, so
// 0 is free to mean "no such key", and askKeyState treats it as up. The list comes from malloc and
// belongs to the caller, hence the free.
unsigned keycodeOf(xcb_key_symbols_t* symbols, unsigned keysym) {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    if (codes == nullptr) {
        return 0;
    }
    const unsigned code = codes[0];
    std::free(codes);
    return code;
}

QMessageBox::Icon iconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Stop:
            return QMessageBox::Critical;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

struct BoxButton {
    MessageResult result;
    const char* text;
    QMessageBox::ButtonRole role;
};

// The order carries meaning for messageBox: the first button is the usual default, and the last
// one is the answer to Escape. No list is empty, which front() and back() there rely on.
std::vector<BoxButton> buttonsOf(MessageButtons buttons) {
    const BoxButton ok{MessageResult::Ok, "OK", QMessageBox::AcceptRole};
    const BoxButton cancel{MessageResult::Cancel, "Abbrechen", QMessageBox::RejectRole};
    const BoxButton yes{MessageResult::Yes, "&Ja", QMessageBox::YesRole};
    const BoxButton no{MessageResult::No, "&Nein", QMessageBox::NoRole};
    switch (buttons) {
        case MessageButtons::Ok:
            return {ok};
        case MessageButtons::OkCancel:
            return {ok, cancel};
        case MessageButtons::YesNo:
            return {yes, no};
        case MessageButtons::YesNoCancel:
            return {yes, no, cancel};
    }
    return {ok};
}

}  // namespace

QtPlatform::QtPlatform()
    : busy_(QPixmap::fromImage(resourceImage(QString::fromLatin1(kBusyCursorResource))),
            kBusyCursorHotSpotX, kBusyCursorHotSpotY),
      keys_([this] { return askKeyState(); }) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    connection_ = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    rootWindow_ = xcb_setup_roots_iterator(setup).data->root;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
    escapeKeycode_ = keycodeOf(symbols, kKeysymEscape);
    spaceKeycode_ = keycodeOf(symbols, kKeysymSpace);
    xcb_key_symbols_free(symbols);
}

QtPlatform::~QtPlatform() = default;

// Saving the previous window makes the scopes behave like a stack, so they must end in the reverse
// order of their creation. The QPointer becomes null if the saved window is deleted in the
// meantime.
QtPlatform::OwnerScope::OwnerScope(QWidget* window) : previous_(scopedOwner) {
    scopedOwner = window;
}

QtPlatform::OwnerScope::~OwnerScope() {
    scopedOwner = previous_;
}

MessageResult QtPlatform::messageBox(std::string_view text, std::string_view caption,
                                     MessageStyle style) {
    // A scoped window that has been deleted reads as null, and owner_ takes over. One that still
    // exists but is hidden does not fall back to owner_; the box then has no parent.
    const QPointer<QWidget>& owner = scopedOwner ? scopedOwner : owner_;
    QWidget* parent = owner && owner->isVisible() ? owner.data() : nullptr;
    QString body = toQString(text);
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(iconOf(style.icon), toQString(caption), body, QMessageBox::NoButton, parent);
    const std::vector<BoxButton> choices = buttonsOf(style.buttons);
    std::vector<QPushButton*> buttons;
    for (const BoxButton& choice : choices) {
        buttons.push_back(box.addButton(QString::fromUtf8(choice.text), choice.role));
    }
    box.setDefaultButton(style.lastIsDefault ? buttons.back() : buttons.front());
    // Escape answers Cancel, or No where there is no Cancel.
    box.setEscapeButton(buttons.back());
    // Qt stacks override cursors: the arrow goes on top of the busy cursor and is popped after the
    // box closes. shape_ stays Busy throughout, so a later setCursor(Arrow) still removes the busy
    // cursor itself.
    const bool busy = shape_ == CursorShape::Busy;
    if (busy) {
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    box.exec();
    // The box may have stood open for any length of time, so a key reading from before it says
    // nothing about what is held down now.
    keys_.forget();
    if (busy) {
        QGuiApplication::restoreOverrideCursor();
        flush();
    }
    // `buttons` and `choices` were filled in step, so the index of the clicked button also finds
    // its result.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i]) {
            return choices[i].result;
        }
    }
    return choices.back().result;
}

void QtPlatform::beep() {
    QApplication::beep();
}

void QtPlatform::setCursor(CursorShape shape) {
    // This test keeps Qt's cursor stack balanced. Two Busy calls in a row push one cursor, which a
    // single Arrow call then pops.
    if (shape == shape_) {
        return;
    }
    shape_ = shape;
    if (shape == CursorShape::Busy) {
        QGuiApplication::setOverrideCursor(busy_);
        // A long operation begins: its first poll of the abort keys finds
        // their state on its way, asked for along with the cursor.
        if (connection_ != nullptr) {
            keys_.prepare();
        }
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
    // X requests are buffered, and a long operation may not return to the event loop for a while.
    // Without the flush the new cursor could appear late.
    flush();
}

void QtPlatform::flush() {
    if (connection_ != nullptr) {
        xcb_flush(connection_);
    }
}

bool QtPlatform::isDown(AbortKey key) {
    return connection_ != nullptr && keys_.isDown(key);
}

bool QtPlatform::abortRequested(AbortKey key) {
    if (connection_ == nullptr) {
        return false;
    }
    const KeyState& state = keys_.sample();
    // The right button requests an abort whichever key the caller asks about.
    return state.rightButton || KeyStateSampler::isDownIn(state, key);
}

// Both requests go out before either reply is awaited. The reading returned keeps `this` and the
// two cookies, so it must not run after the platform is gone. If a reply fails, its part of the
// state keeps the defaults of KeyState.
KeyStateSampler::Reading QtPlatform::askKeyState() {
    const xcb_query_keymap_cookie_t keymap = xcb_query_keymap(connection_);
    const xcb_query_pointer_cookie_t pointer = xcb_query_pointer(connection_, rootWindow_);
    return [this, keymap, pointer] {
        KeyState state;
        if (xcb_query_keymap_reply_t* reply =
                xcb_query_keymap_reply(connection_, keymap, nullptr)) {
            const auto down = [reply](unsigned code) {
                // The reply holds one bit per keycode, eight to a byte. Keycode 65 is looked up in
                // byte 65 / 8 = 8 under the mask 1 << (65 % 8) = 2.
                return code != 0 && (reply->keys[code / 8] & (1u << (code % 8))) != 0;
            };
            state.escape = down(escapeKeycode_);
            state.space = down(spaceKeycode_);
            std::free(reply);
        }
        if (xcb_query_pointer_reply_t* reply =
                xcb_query_pointer_reply(connection_, pointer, nullptr)) {
            state.rightButton = (reply->mask & XCB_BUTTON_MASK_3) != 0;
            std::free(reply);
        }
        return state;
    };
}

}  // namespace rezepta
