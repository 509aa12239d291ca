#pragma once

// What a window manager sees of the top-level windows of one X display, and
// the requests it gets for them: read through a connection of its own.
// Windows are named by the decimal ids xdotool prints.

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace rezepta::e2e {

// The five words of a window's _MOTIF_WM_HINTS: flags, functions,
// decorations, input mode, status.
using MotifHints = std::array<std::uint32_t, 5>;

// The two names of a window's WM_CLASS.
struct WindowClass {
    std::string instance;
    std::string className;
};

class XWindows {
public:
    // Nullopt, with `error` set, when the display does not accept a client.
    static std::optional<XWindows> connect(const std::string& display, std::string* error);

    XWindows(XWindows&& other) noexcept;
    XWindows& operator=(XWindows&& other) noexcept;
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;
    ~XWindows();

    // Sends the window a WM_DELETE_WINDOW message, as a window manager does
    // for its close button or Alt+F4.
    bool requestClose(const std::string& window);
    // Asks the window manager to iconify the window (WM_CHANGE_STATE), as
    // its minimise button does.
    bool requestIconify(const std::string& window);

    // Whether a window manager announces itself on the root window
    // (_NET_SUPPORTING_WM_CHECK).
    bool hasWindowManager();
    // Whether the window is mapped and all its ancestors too.
    bool isViewable(const std::string& window);
    // Nullopt when the window has no such property of five 32-bit words.
    std::optional<MotifHints> motifHints(const std::string& window);
    std::optional<WindowClass> windowClass(const std::string& window);
    // Whether `upper` stands above `lower` among the root window's children;
    // without a window manager these are the top-level windows themselves.
    bool isAbove(const std::string& upper, const std::string& lower);
    // The window that `window` belongs to (WM_TRANSIENT_FOR), if it names one.
    std::optional<std::string> transientFor(const std::string& window);

private:
    explicit XWindows(xcb_connection_t* connection, xcb_window_t root)
        : connection_(connection), root_(root) {}

    xcb_atom_t atom(const char* name);
    bool sendClientMessage(xcb_window_t destination, xcb_window_t window, xcb_atom_t type,
                           std::uint32_t data0, std::uint32_t data1, std::uint32_t eventMask);

    xcb_connection_t* connection_;
    xcb_window_t root_;
};

}  // namespace rezepta::e2e
