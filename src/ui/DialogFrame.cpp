/*
 * Tells an X11 window manager, through the _MOTIF_WM_HINTS property of a dialog's native window,
 * which functions and decorations its frame gets. The one function takes Qt's own xcb connection,
 * asks the server for the atom of the property name and then replaces the property with five
 * 32-bit words. Without a connection or an atom it returns early and leaves the window as it was.
 */
#include "ui/DialogFrame.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/Require.h"

namespace rezepta {

namespace {

// The fields of _MOTIF_WM_HINTS: flags, functions, decorations, input mode,
// status; and the bits used here.
constexpr std::uint32_t kHasFunctions = 1u << 0;
constexpr std::uint32_t kHasDecorations = 1u << 1;
constexpr std::uint32_t kFunctionMove = 1u << 2;
constexpr std::uint32_t kFunctionClose = 1u << 5;
constexpr std::uint32_t kDecorationBorder = 1u << 1;
constexpr std::uint32_t kDecorationTitle = 1u << 3;
constexpr std::uint32_t kDecorationMenu = 1u << 4;

constexpr std::string_view kMotifHints = "_MOTIF_WM_HINTS";

}  // namespace

void announceDialogFrame(QWidget& dialog, bool closable) {
    REZEPTA_REQUIRE(dialog.windowHandle() != nullptr);
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return;
    }
    // Waits for one round trip to the server. The 0 asks for the atom to be created if the name is
    // new there.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(kMotifHints.size()),
                        kMotifHints.data()),
        nullptr);
    if (reply == nullptr) {
        return;
    }
    // The reply is malloc memory owned by the caller, so the atom is copied out before the free.
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    // A closable dialog gives 3, 36, 26, 0, 0; one that is not closable gives 3, 4, 10, 0, 0.
    const std::array<std::uint32_t, 5> hints{
        kHasFunctions | kHasDecorations,
        kFunctionMove | (closable ? kFunctionClose : 0u),
        kDecorationBorder | kDecorationTitle | (closable ? kDecorationMenu : 0u),
        0,
        0,
    };
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(dialog.winId()), atom, atom, 32,
                        static_cast<std::uint32_t>(hints.size()), hints.data());
    xcb_flush(connection);
}

}  // namespace rezepta
