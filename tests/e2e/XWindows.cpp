/*
 * Talks to the X server over one xcb connection, to inspect top-level windows and to send them or
 * the window manager requests. Connecting picks the root window of the default screen, which the
 * stacking and window manager calls rely on. Queries send a request, block for its reply and treat
 * a missing reply as false or nullopt, so a window that vanishes meanwhile is no special case.
 * Decimal id strings are converted at the edges.
 */
#include "XWindows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <utility>

namespace rezepta::e2e {

namespace {

constexpr std::uint32_t kIconicState = 3;

// Replies from xcb are allocated with malloc, so they must be released with free, not delete. A
// null reply is fine to hold and tests as false.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> own(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

// Text that does not start with a decimal number gives 0, and so does hexadecimal: "0x1a" stops at
// the x.
xcb_window_t windowOf(const std::string& id) {
    return static_cast<xcb_window_t>(std::strtoul(id.c_str(), nullptr, 10));
}

}  // namespace

std::optional<XWindows> XWindows::connect(const std::string& display, std::string* error) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display.c_str(), &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        // xcb_connect returns a connection object even on failure, and that object still has to be
        // released.
        xcb_disconnect(connection);
        *error = "cannot connect to " + display;
        return std::nullopt;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // The display string may select a screen, as in ":93.1"; xcb reports its index, and the
    // iterator has to be stepped that many times to reach it.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    return XWindows(connection, screens.data->root);
}

// The null left behind tells the other destructor that there is nothing to disconnect.
XWindows::XWindows(XWindows&& other) noexcept : connection_(other.connection_), root_(other.root_) {
    other.connection_ = nullptr;
}

// Swapping hands the old connection to the other object, whose destructor closes it;
// self-assignment changes nothing.
XWindows& XWindows::operator=(XWindows&& other) noexcept {
    std::swap(connection_, other.connection_);
    std::swap(root_, other.root_);
    return *this;
}

XWindows::~XWindows() {
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

// The 0 means that an unknown name is created rather than refused. Each call is a round trip to
// the server, as nothing is cached.
xcb_atom_t XWindows::atom(const char* name) {
    const auto reply = own(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool XWindows::sendClientMessage(xcb_window_t destination, xcb_window_t window, xcb_atom_t type,
                                 std::uint32_t data0, std::uint32_t data1,
                                 std::uint32_t eventMask) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    event.data.data32[0] = data0;
    event.data.data32[1] = data1;
    // The checked form lets the next call wait for the server's verdict, which also flushes the
    // request. Success means that the server accepted the event, not that a client acted on it.
    const xcb_void_cookie_t cookie = xcb_send_event_checked(connection_, 0, destination, eventMask,
                                                            reinterpret_cast<const char*>(&event));
    const auto error = own(xcb_request_check(connection_, cookie));
    return !error;
}

bool XWindows::requestClose(const std::string& window) {
    const xcb_window_t w = windowOf(window);
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client selected.
    return sendClientMessage(w, w, atom("WM_PROTOCOLS"), atom("WM_DELETE_WINDOW"), XCB_CURRENT_TIME,
                             XCB_EVENT_MASK_NO_EVENT);
}

bool XWindows::requestIconify(const std::string& window) {
    // The message goes to the root window but names the window to iconify. The two substructure
    // masks make it reach the window manager, which selects those events on the root. Without one,
    // this can still return true.
    return sendClientMessage(
        root_, windowOf(window), atom("WM_CHANGE_STATE"), kIconicState, 0,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
}

bool XWindows::hasWindowManager() {
    const auto reply = own(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, root_, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW,
                         0, 1),
        nullptr));
    // One window id is 4 bytes; a missing property has length 0. Only its presence is checked, not
    // whether the named window still exists.
    return reply && xcb_get_property_value_length(reply.get()) == 4;
}

bool XWindows::isViewable(const std::string& window) {
    const auto reply = own(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, windowOf(window)), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::optional<MotifHints> XWindows::motifHints(const std::string& window) {
    const xcb_atom_t hints = atom("_MOTIF_WM_HINTS");
    MotifHints words{};
    // The length is counted in 32-bit units, so 5 asks for 20 bytes. Asking for the type as well
    // makes a property of another type come back without data.
    const auto reply = own(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, windowOf(window), hints, hints, 0, words.size()),
        nullptr));
    if (!reply || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != static_cast<int>(sizeof words)) {
        return std::nullopt;
    }
    std::memcpy(words.data(), xcb_get_property_value(reply.get()), sizeof words);
    return words;
}

// With children 10, 20, 30 from bottom to top, 30 is above 10 because position 2 is greater than
// 0. A window compared with itself is not above, and neither is one that is not a direct child of
// the root, such as a window reparented into a frame.
bool XWindows::isAbove(const std::string& upper, const std::string& lower) {
    const auto reply =
        own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!reply) {
        return false;
    }
    // Bottom first.
    const xcb_window_t* children = xcb_query_tree_children(reply.get());
    const std::span<const xcb_window_t> order(
        children, static_cast<std::size_t>(xcb_query_tree_children_length(reply.get())));
    const auto upperAt = std::find(order.begin(), order.end(), windowOf(upper));
    const auto lowerAt = std::find(order.begin(), order.end(), windowOf(lower));
    return upperAt != order.end() && lowerAt != order.end() && upperAt > lowerAt;
}

std::optional<std::string> XWindows::transientFor(const std::string& window) {
    const auto reply = own(
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 0, windowOf(window),
                                                XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
                               nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) {
        return std::nullopt;
    }
    // Decimal again, so the result can be compared with other ids or passed back to these methods.
    return std::to_string(*static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get())));
}

std::optional<WindowClass> XWindows::windowClass(const std::string& window) {
    const auto reply =
        own(xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, windowOf(window),
                                                    XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
                                   nullptr));
    // A missing property has format 0, so it ends here as well.
    if (!reply || reply->format != 8) {
        return std::nullopt;
    }
    // Two NUL-terminated strings: the instance, then the class.
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    // The explicit length keeps the NUL bytes inside the string, which the searches below depend
    // on.
    const std::string value(bytes, xcb_get_property_value_length(reply.get()));
    const std::size_t end = value.find('\0');
    if (end == std::string::npos) {
        return std::nullopt;
    }
    // For "xterm", NUL, "XTerm", NUL the separators are at 5 and 11, so the class is 5 characters
    // from position 6. If the final NUL is missing, the count becomes huge and substr stops at the
    // end of the text.
    const std::size_t classEnd = value.find('\0', end + 1);
    return WindowClass{value.substr(0, end), value.substr(end + 1, classEnd - end - 1)};
}

}  // namespace rezepta::e2e
