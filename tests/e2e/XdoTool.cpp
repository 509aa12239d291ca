/*
 * Drives windows, keyboard and mouse by running the xdotool program once or more per call, with
 * DISPLAY set to the chosen display. Windows are looked up by exact title, and the waiting methods
 * repeat that lookup until it succeeds or time runs out. Input methods go through one helper that
 * reduces a run to success or failure. Held keys and buttons stay down until the matching release
 * call.
 */
#include "XdoTool.h"

#include <sstream>
#include <string_view>
#include <thread>

#include "ChildProcess.h"

namespace rezepta::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Limits a single xdotool run; the waiting methods take their own timeout on top.
constexpr auto kToolTimeout = std::chrono::seconds(10);
constexpr auto kPollInterval = std::chrono::milliseconds(20);

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace

// Turns a title into a regular expression that matches it literally and as a whole: "a.b" becomes
// "^a\.b$", which does not match "axb".
std::string anchoredPattern(const std::string& text) {
    constexpr std::string_view kSpecial = "\\^$.|?*+()[]{}";
    std::string pattern = "^";
    for (const char c : text) {
        if (kSpecial.find(c) != std::string_view::npos) {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern + "$";
}

XdoTool::XdoTool(std::string xdotool, const std::string& display)
    : xdotool_(std::move(xdotool)), environment_(environmentWith({{"DISPLAY", display}})) {}

std::vector<std::string> XdoTool::visibleWindows(const std::string& title) const {
    const std::optional<ToolResult> found =
        runTool(xdotool_, {"search", "--onlyvisible", "--name", anchoredPattern(title)},
                environment_, kToolTimeout);
    std::vector<std::string> windows;
    if (!found) {
        return windows;
    }
    // The search ignores case; the title must match exactly.
    for (const std::string& id : linesOf(found->output)) {
        const std::optional<ToolResult> name =
            runTool(xdotool_, {"getwindowname", id}, environment_, kToolTimeout);
        // xdotool ends the name with a newline, hence the one added here. A window that closed
        // since the search fails its name query and is dropped.
        if (name && name->exitCode == 0 && name->output == title + "\n") {
            windows.push_back(id);
        }
    }
    return windows;
}

// Looks at least once, even with a zero timeout. The deadline is checked only between lookups, so
// a slow xdotool run can overrun it. With several matches the first one listed wins.
std::optional<std::string> XdoTool::waitForWindow(const std::string& title,
                                                  std::chrono::milliseconds timeout) const {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        const std::vector<std::string> windows = visibleWindows(title);
        if (!windows.empty()) {
            return windows.front();
        }
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

bool XdoTool::waitUntilGone(const std::string& title, std::chrono::milliseconds timeout) const {
    const auto deadline = Clock::now() + timeout;
    while (!visibleWindows(title).empty()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

std::string XdoTool::describeVisibleWindows() const {
    const std::optional<ToolResult> found =
        runTool(xdotool_, {"search", "--onlyvisible", "--name", "", "getwindowname", "%@"},
                environment_, kToolTimeout);
    if (!found) {
        return "(xdotool did not answer)";
    }
    std::string text;
    for (const std::string& name : linesOf(found->output)) {
        // Two windows A and B give "A", "B", each in quotes. Windows without a name are left out,
        // since linesOf skips empty lines.
        text += (text.empty() ? "\"" : ", \"") + name + "\"";
    }
    return text.empty() ? "(no window mapped)" : text;
}

bool XdoTool::focus(const std::string& window) const {
    // With --sync xdotool returns only after the focus has changed, so keys sent next reach this
    // window.
    return run({"windowfocus", "--sync", window});
}

bool XdoTool::raise(const std::string& window) const {
    return run({"windowraise", window});
}

// The chords are pressed one after another in a single run, with a delay of 30 ms between
// keystrokes.
bool XdoTool::keys(const std::vector<std::string>& chords) const {
    std::vector<std::string> args{"key", "--delay", "30"};
    args.insert(args.end(), chords.begin(), chords.end());
    return run(args);
}

bool XdoTool::type(const std::string& text) const {
    return run({"type", "--delay", "15", text});
}

bool XdoTool::holdButtonAt(int x, int y, int button) const {
    // Moving and pressing share one run, and --sync holds the press back until the pointer has
    // moved.
    return run({"mousemove", "--sync", std::to_string(x), std::to_string(y), "mousedown",
                std::to_string(button)});
}

bool XdoTool::releaseButton(int button) const {
    return run({"mouseup", std::to_string(button)});
}

bool XdoTool::holdKey(const std::string& name) const {
    return run({"keydown", name});
}

bool XdoTool::releaseKey(const std::string& name) const {
    return run({"keyup", name});
}

bool XdoTool::run(const std::vector<std::string>& args) const {
    const std::optional<ToolResult> result = runTool(xdotool_, args, environment_, kToolTimeout);
    // No result at all and a nonzero exit code both count as failure.
    return result && result->exitCode == 0;
}

}  // namespace rezepta::e2e
