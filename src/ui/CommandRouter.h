#pragma once

// Where the commands of the accelerator table go: first to the active window
// when it is one that handles commands of its own and takes this one, and
// otherwise to the main window.

#include <functional>
#include <vector>

class QWidget;

namespace rezepta {

class CommandRouter {
public:
    // Runs a command; answers whether the window handled it.
    using Handler = std::function<bool(int command)>;
    // The window a handler belongs to as it is now, or nullptr while there is
    // none.
    using WindowOf = std::function<QWidget*()>;

    explicit CommandRouter(Handler mainWindow) : mainWindow_(std::move(mainWindow)) {}

    // While `window()` is the active window, `handler` is offered every
    // command first.
    void addWindow(WindowOf window, Handler handler);

    // Offers `command` to the handler of the active window, if it has one, and
    // then, unless that one took it, to the main window. Answers whether
    // anyone handled it.
    bool route(int command) const;

private:
    struct Entry {
        WindowOf window;
        Handler handler;
    };
    Handler mainWindow_;
    std::vector<Entry> windows_;
};

}  // namespace rezepta
