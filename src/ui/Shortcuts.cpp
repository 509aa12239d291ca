/*
 * Translates key presses into command numbers through a fixed table and hands them to a callback.
 * ShortcutFilter sees events before their receivers do, and asks commandForKey whether the key and
 * its modifiers are in the table. Qt announces a key with a ShortcutOverride event before the
 * KeyPress: the filter claims the key at the first and runs the command at the second. Keys
 * outside the table, and keys pressed while a modal window or popup is open, pass through
 * untouched.
 */
#include "ui/Shortcuts.h"

#include <QApplication>
#include <QKeyEvent>

#include "base/CommandIds.h"

namespace rezepta {

namespace {
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
// The modifiers that take part in the comparison. Meta belongs here although no table entry uses
// it: Meta+Alt+L keeps its Meta bit, so it matches nothing instead of passing for Alt+L.
constexpr Qt::KeyboardModifiers kRelevant =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
}  // namespace

// clang-format off
const std::array<Shortcut, 54> kShortcuts{{
    {Qt::Key_U, kCtrl, command::kUndoLine},
    {Qt::Key_Up, kCtrl, command::kFetchPrevious},
    {Qt::Key_Down, kCtrl, command::kFetchNext},
    {Qt::Key_Tab, kNone, command::kSwitchSet},
    {Qt::Key_Return, kNone, command::kEnter},
    {Qt::Key_Return, kShift, command::kPreviousLine},
    {Qt::Key_Return, kCtrl, command::kConfirmAndNew},
    {Qt::Key_O, kAlt, command::kConfirmAndNew},
    {Qt::Key_0, kAlt, command::kConfirmAndNew},
    {Qt::Key_Escape, kNone, command::kEscape},
    {Qt::Key_L, kAlt, control::kLoad},
    {Qt::Key_P, kAlt, control::kSave},
    {Qt::Key_D, kAlt, control::kPrint},
    {Qt::Key_A, kAlt, control::kManual},
    {Qt::Key_I, kAlt, control::kInfo},
    {Qt::Key_I, kCtrl, control::kInfo},
    {Qt::Key_E, kAlt, control::kEnd},
    {Qt::Key_1, kAlt, command::kFocusField(1)},
    {Qt::Key_2, kAlt, command::kFocusField(2)},
    {Qt::Key_3, kAlt, command::kFocusField(3)},
    {Qt::Key_4, kAlt, command::kFocusField(4)},
    {Qt::Key_5, kAlt, command::kFocusField(5)},
    {Qt::Key_6, kAlt, command::kFocusField(6)},
    {Qt::Key_Up, kNone, command::kLineUp},
    {Qt::Key_Up, kAlt, command::kLineUp},
    {Qt::Key_Up, kShift, command::kPreviousRecord},
    {Qt::Key_Down, kNone, command::kLineDown},
    {Qt::Key_Down, kAlt, command::kLineDown},
    {Qt::Key_Down, kShift, command::kNextRecord},
    {Qt::Key_PageUp, kNone, control::kTenBack},
    {Qt::Key_PageUp, kShift, control::kTenBack},
    {Qt::Key_PageUp, kAlt, control::kTenBack},
    {Qt::Key_PageDown, kNone, control::kTenForward},
    {Qt::Key_PageDown, kShift, control::kTenForward},
    {Qt::Key_PageDown, kAlt, control::kTenForward},
    {Qt::Key_Home, kAlt, control::kFirstRecord},
    {Qt::Key_End, kAlt, control::kLastRecord},
    {Qt::Key_Delete, kAlt, control::kDeleteRecord},
    {Qt::Key_X, kAlt, control::kDeleteRecord},
    {Qt::Key_Insert, kAlt, command::kSelectDirectly},
    {Qt::Key_S, kAlt, control::kSearch},
    {Qt::Key_B, kAlt, control::kSort},
    {Qt::Key_F1, kNone, command::kSwitchCategory(1)},
    {Qt::Key_F2, kNone, command::kSwitchCategory(2)},
    {Qt::Key_F3, kNone, command::kSwitchCategory(3)},
    {Qt::Key_F4, kNone, command::kSwitchCategory(4)},
    {Qt::Key_F5, kNone, command::kSwitchCategory(5)},
    {Qt::Key_F6, kNone, command::kSwitchCategory(6)},
    {Qt::Key_F1, kShift, command::kLoadCategory(1)},
    {Qt::Key_F2, kShift, command::kLoadCategory(2)},
    {Qt::Key_F3, kShift, command::kLoadCategory(3)},
    {Qt::Key_F4, kShift, command::kLoadCategory(4)},
    {Qt::Key_F5, kShift, command::kLoadCategory(5)},
    {Qt::Key_F6, kShift, command::kLoadCategory(6)},
}};
// clang-format on

std::optional<int> commandForKey(int key, Qt::KeyboardModifiers modifiers) {
    // This has to be read from the full modifiers, because kRelevant masks the keypad flag away
    // below.
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // The table lists Key_Return, while Qt reports the keypad's key as Key_Enter. After this step
    // Ctrl with the keypad's Enter finds command::kConfirmAndNew like the main key.
    if (key == Qt::Key_Enter) {
        key = Qt::Key_Return;
    }
    const Qt::KeyboardModifiers mods = modifiers & kRelevant;
    for (const Shortcut& s : kShortcuts) {
        // The modifiers must match exactly: Ctrl+Shift+U finds nothing, although Ctrl+U is listed.
        // No pair of key and modifiers occurs twice in the table, so the order of its entries does
        // not affect the result.
        if (s.key == key && s.modifiers == mods) {
            // The other digits are not held back: Alt with the keypad's 3 gives
            // command::kFocusField(3).
            if (keypad && key == Qt::Key_0) {
                return std::nullopt;
            }
            return s.command;
        }
    }
    return std::nullopt;
}

// Returning true ends the event's delivery, and returning false lets it go on to its receiver.
bool ShortcutFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) {
        return QObject::eventFilter(watched, event);
    }
    // An open dialog, message box or menu needs Enter, Escape, Tab and the arrow keys for itself,
    // and the table would otherwise take them.
    if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget()) {
        return false;
    }
    // The cast relies on the type check above: Qt delivers both remaining event types as
    // QKeyEvent.
    auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<int> command = commandForKey(key->key(), key->modifiers());
    // Ordinary typing leaves here and reaches the focused widget.
    if (!command) {
        return false;
    }
    if (type == QEvent::ShortcutOverride) {
        // Claiming the key keeps Qt's shortcuts, among them the buttons'
        // mnemonics (Alt+O would click "o&Oo"), from taking it before the
        // key press arrives here.
        key->accept();
        return true;
    }
    // Just the KeyPress gets this far, so the two events of one press run the command once. A held
    // key sends further presses, and each runs it again. `route_` must hold a function, since
    // calling an empty std::function throws.
    route_(*command);
    return true;
}

}  // namespace rezepta
