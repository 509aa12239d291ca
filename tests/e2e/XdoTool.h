#pragma once

// Drives the windows of one X display through xdotool: finds top-level
// windows by their exact title (WM_NAME), gives them the keyboard focus and
// sends keys and text to the focused window, as a user at the keyboard would.
// Every call is bounded in time.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace rezepta::e2e {

class XdoTool {
public:
    // `xdotool` is an absolute path; `display` a value for DISPLAY.
    XdoTool(std::string xdotool, const std::string& display);

    // The mapped windows whose title is exactly `title`.
    std::vector<std::string> visibleWindows(const std::string& title) const;

    // Waits up to `timeout` for a mapped window titled exactly `title`; its id.
    std::optional<std::string> waitForWindow(const std::string& title,
                                             std::chrono::milliseconds timeout) const;

    // Waits up to `timeout` until no mapped window has the title `title`.
    bool waitUntilGone(const std::string& title, std::chrono::milliseconds timeout) const;

    // The titles of all mapped windows, for failure messages.
    std::string describeVisibleWindows() const;

    // Gives `window` the keyboard focus and waits until it has it.
    bool focus(const std::string& window) const;
    // Puts `window` above the other windows.
    bool raise(const std::string& window) const;

    // Presses and releases each key chord in turn ("alt+l", "Return").
    bool keys(const std::vector<std::string>& chords) const;

    // Types `text` into the focused window; UTF-8.
    bool type(const std::string& text) const;

    // Moves the pointer to (x, y) of the screen and holds mouse button
    // `button` down there; releases it again.
    bool holdButtonAt(int x, int y, int button) const;
    bool releaseButton(int button) const;
    // Holds the key `name` ("Escape", "space") down; releases it again.
    bool holdKey(const std::string& name) const;
    bool releaseKey(const std::string& name) const;

private:
    bool run(const std::vector<std::string>& args) const;

    std::string xdotool_;
    std::vector<std::string> environment_;
};

// `text` as an extended regular expression that matches exactly `text`.
std::string anchoredPattern(const std::string& text);

}  // namespace rezepta::e2e
