#pragma once

// The accelerator table "SHORTCUTS": keys with their modifiers, and the
// command each stands for. Applied to every key press of the program while no
// modal dialog or message box is open.

#include <QObject>
#include <Qt>
#include <array>
#include <functional>
#include <optional>

class QKeyEvent;

namespace rezepta {

struct Shortcut {
    int key;  // Qt::Key
    Qt::KeyboardModifiers modifiers;
    int command;
};

extern const std::array<Shortcut, 54> kShortcuts;

// The command of a key press, if the table has one. The keypad's Enter
// counts as Enter; the keypad flag is otherwise ignored, except that Alt+0
// is the 0 of the main keyboard only.
std::optional<int> commandForKey(int key, Qt::KeyboardModifiers modifiers);

// The application-wide filter that turns key presses into commands and hands
// them to `route`; a key of the table is swallowed whether or not anyone
// handles its command, and no shortcut of Qt's (a button's mnemonic) gets it.
class ShortcutFilter : public QObject {
public:
    explicit ShortcutFilter(std::function<void(int command)> route, QObject* parent = nullptr)
        : QObject(parent), route_(std::move(route)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(int)> route_;
};

}  // namespace rezepta
