/*
 * Offers a command to the handlers of the active window in the order they were added, and to the
 * main window when none takes it.
 */
#include "ui/CommandRouter.h"

#include <QApplication>
#include <QWidget>

namespace rezepta {

void CommandRouter::addWindow(WindowOf window, Handler handler) {
    windows_.push_back({std::move(window), std::move(handler)});
}

bool CommandRouter::route(int command) const {
    const QWidget* active = QApplication::activeWindow();
    for (const Entry& entry : windows_) {
        // Asked anew for each command, as the window may have come or gone.
        const QWidget* window = entry.window();
        if (window != nullptr && window == active && entry.handler(command)) {
            return true;
        }
    }
    return mainWindow_(command);
}

}  // namespace rezepta
