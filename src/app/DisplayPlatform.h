#pragma once

// Which Qt platform plugin the program asks for. The abort keys read the
// momentary key state from the X server, which a Wayland compositor does not
// give; under a Wayland session with XWayland the program therefore runs on
// X11 unless the user has chosen a platform.

#include <optional>
#include <string_view>

namespace rezepta {

// "xcb" when both WAYLAND_DISPLAY and DISPLAY are set (non-empty) and
// QT_QPA_PLATFORM is not; otherwise nullopt, leaving the choice to Qt. Each
// argument is the variable's value, or nullptr when it is unset.
std::optional<std::string_view> forcedQtPlatform(const char* waylandDisplay, const char* display,
                                                 const char* qtPlatform);

}  // namespace rezepta
