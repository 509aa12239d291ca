#include "ui/Shortcuts.h"

#include <QApplication>
#include <QKeyEvent>

namespace rezepta {

namespace {
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kRelevant =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
}  // namespace

// clang-format off
const std::array<Shortcut, 54> kShortcuts{{
    {Qt::Key_U, kCtrl, 5},
    {Qt::Key_Up, kCtrl, 6},
    {Qt::Key_Down, kCtrl, 7},
    {Qt::Key_Tab, kNone, 9},
    {Qt::Key_Return, kNone, 13},
    {Qt::Key_Return, kShift, 14},
    {Qt::Key_Return, kCtrl, 15},
    {Qt::Key_O, kAlt, 15},
    {Qt::Key_0, kAlt, 15},
    {Qt::Key_Escape, kNone, 27},
    {Qt::Key_L, kAlt, 100},
    {Qt::Key_P, kAlt, 110},
    {Qt::Key_D, kAlt, 120},
    {Qt::Key_A, kAlt, 130},
    {Qt::Key_I, kAlt, 140},
    {Qt::Key_I, kCtrl, 140},
    {Qt::Key_E, kAlt, 150},
    {Qt::Key_1, kAlt, 200},
    {Qt::Key_2, kAlt, 210},
    {Qt::Key_3, kAlt, 220},
    {Qt::Key_4, kAlt, 230},
    {Qt::Key_5, kAlt, 240},
    {Qt::Key_6, kAlt, 250},
    {Qt::Key_Up, kNone, 300},
    {Qt::Key_Up, kAlt, 300},
    {Qt::Key_Up, kShift, 305},
    {Qt::Key_Down, kNone, 310},
    {Qt::Key_Down, kAlt, 310},
    {Qt::Key_Down, kShift, 315},
    {Qt::Key_PageUp, kNone, 320},
    {Qt::Key_PageUp, kShift, 320},
    {Qt::Key_PageUp, kAlt, 320},
    {Qt::Key_PageDown, kNone, 330},
    {Qt::Key_PageDown, kShift, 330},
    {Qt::Key_PageDown, kAlt, 330},
    {Qt::Key_Home, kAlt, 340},
    {Qt::Key_End, kAlt, 350},
    {Qt::Key_Delete, kAlt, 370},
    {Qt::Key_X, kAlt, 370},
    {Qt::Key_Insert, kAlt, 375},
    {Qt::Key_S, kAlt, 380},
    {Qt::Key_B, kAlt, 390},
    {Qt::Key_F1, kNone, 400},
    {Qt::Key_F2, kNone, 410},
    {Qt::Key_F3, kNone, 420},
    {Qt::Key_F4, kNone, 430},
    {Qt::Key_F5, kNone, 440},
    {Qt::Key_F6, kNone, 450},
    {Qt::Key_F1, kShift, 600},
    {Qt::Key_F2, kShift, 610},
    {Qt::Key_F3, kShift, 620},
    {Qt::Key_F4, kShift, 630},
    {Qt::Key_F5, kShift, 640},
    {Qt::Key_F6, kShift, 650},
}};
// clang-format on

std::optional<int> commandForKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (key == Qt::Key_Enter) {
        key = Qt::Key_Return;
    }
    if (key == Qt::Key_Backtab) {
        return std::nullopt;
    }
    const Qt::KeyboardModifiers mods = modifiers & kRelevant;
    for (const Shortcut& s : kShortcuts) {
        if (s.key == key && s.modifiers == mods) {
            if (keypad && key == Qt::Key_0) {
                return std::nullopt;
            }
            return s.command;
        }
    }
    return std::nullopt;
}

bool ShortcutFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) {
        return QObject::eventFilter(watched, event);
    }
    if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget()) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<int> command = commandForKey(key->key(), key->modifiers());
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
    route_(*command);
    return true;
}

}  // namespace rezepta
