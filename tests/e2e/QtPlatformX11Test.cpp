// The window half of the platform on a private X server: the abort keys and
// the right mouse button are read from the server as they are at that
// moment, while no event is processed.

#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "VirtualDisplay.h"
#include "XdoTool.h"
#include "support/TempDir.h"
#include "ui/QtPlatform.h"

namespace rezepta::e2e {
namespace {

// Whether `down` comes to hold within two seconds.
bool becomes(QtPlatform& platform, AbortKey key, bool down) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The state is read before the clock is checked, so a state that already holds returns true
    // without any sleep, and even a late call gets one read.
    while (platform.isDown(key) != down) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // Sleeping instead of running the Qt event loop keeps events unprocessed, so a change can
        // only be seen by asking the server.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(QtPlatformX11Test, ReadsTheAbortKeysFromTheServer) {
    const std::optional<std::string> xvfb = findInPath("Xvfb");
    const std::optional<std::string> xdotool = findInPath("xdotool");
    if (!xvfb || !xdotool) {
        GTEST_SKIP() << "needs Xvfb and xdotool on PATH";
    }
    // Declared before the display, so it is destroyed after it: the server's log lies in this
    // directory.
    test::TempDir dir;
    std::string error;
    std::optional<VirtualDisplay> display =
        VirtualDisplay::start(*xvfb, dir.file("xvfb.log"), &error);
    ASSERT_TRUE(display) << error;
    ::setenv("DISPLAY", display->name().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    // The count leaves out the closing nullptr. QApplication keeps references to argc and argv, so
    // they are declared outside the block that holds it.
    int argc = 3;
    char name[] = "qt_platform_x11_tests";
    char option[] = "-platform";
    char platformName[] = "xcb";
    char* argv[] = {name, option, platformName, nullptr};
    {
        // The constructor connects to the server named by DISPLAY, which therefore has to be set
        // by now. The inner block closes that connection before the display goes away.
        QApplication app(argc, argv);
        QtPlatform platform;
        const XdoTool xdo(*xdotool, display->name());
        const struct {
            AbortKey key;
            std::function<bool()> press;
            std::function<bool()> release;
        } inputs[] = {
            {AbortKey::Escape, [&] { return xdo.holdKey("Escape"); },
             [&] { return xdo.releaseKey("Escape"); }},
            {AbortKey::Space, [&] { return xdo.holdKey("space"); },
             [&] { return xdo.releaseKey("space"); }},
            {AbortKey::RightMouseButton, [&] { return xdo.holdButtonAt(100, 100, 3); },
             [&] { return xdo.releaseButton(3); }},
        };
        for (const auto& input : inputs) {
            const int which = static_cast<int>(input.key);
            EXPECT_FALSE(platform.isDown(input.key)) << which;
            ASSERT_TRUE(input.press()) << which;
            EXPECT_TRUE(becomes(platform, input.key, true)) << which;
            // With one input held, the others must still read as up; an isDown that ignored its
            // argument would fail here.
            for (const auto& other : inputs) {
                if (other.key != input.key) {
                    EXPECT_FALSE(platform.isDown(other.key)) << which;
                }
            }
            ASSERT_TRUE(input.release()) << which;
            // Waiting for the release matters to the next round: while Space is held, Escape is
            // expected to be up.
            EXPECT_TRUE(becomes(platform, input.key, false)) << which;
        }
    }
}

}  // namespace
}  // namespace rezepta::e2e
