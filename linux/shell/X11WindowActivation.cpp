/*
 * Brings a window to the user by sending requests to the X11 window manager over a short-lived
 * second connection. activateOnCurrentDesktop reads the current desktop and the window's own,
 * requests a move if they differ and waits briefly for it, then fetches a server time stamp and
 * requests activation. Both waits run through awaitChange, which needs property events to be
 * selected on the window beforehand. The helpers turn a failed reply into an empty value, so a
 * missing property skips a step instead of ending the sequence.
 */
#include "shell/X11WindowActivation.hpp"

#include <poll.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace waypointer::linux_platform {

namespace {

// The source indication that window managers read as a direct action of the user, as opposed to 1
// for an ordinary application.
constexpr std::uint32_t userSource = 2;
// The value of _NET_WM_DESKTOP for a window shown on every desktop.
constexpr std::uint32_t allDesktops = 0xFFFFFFFF;
constexpr std::chrono::milliseconds desktopPatience{500};
constexpr std::chrono::milliseconds timePatience{2000};

// xcb allocates replies and events with malloc, so free has to release them.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    // The 0 makes the server create the atom if it does not exist yet; XCB_ATOM_NONE therefore
    // means that the request failed.
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::optional<std::uint32_t> cardinal(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property) {
    // Asks for a single 32-bit unit. A property that does not exist comes back with format 0 and
    // so gives nothing, as does one of another type, whose value is not sent.
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 1),
            nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
        return std::nullopt;
    }
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

// Waits for the report of a change to the window's property, for at most `patience`; the
// server's time of the change, or nothing.
std::optional<std::uint32_t> awaitChange(xcb_connection_t* connection, xcb_window_t window,
                                         xcb_atom_t property, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    pollfd socket{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (true) {
        // The queue is emptied before each poll: xcb may already have read events off the socket,
        // and poll would then sleep although the report is there. Other events are dropped, which
        // only a connection of its own allows.
        for (Reply<xcb_generic_event_t> event(xcb_poll_for_event(connection), &std::free); event;
             event.reset(xcb_poll_for_event(connection))) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            // The top bit marks sent events and is ignored. The type is compared first, since the
            // other fields only mean something for a property event.
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->window == window &&
                change->atom == property) {
                return change->time;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The remaining time is worked out anew each round, so a stream of unrelated events cannot
        // extend the wait. A timeout, a failed poll and a lost connection all end it with nothing.
        if (left.count() <= 0 || poll(&socket, 1, static_cast<int>(left.count())) <= 0 ||
            xcb_connection_has_error(connection)) {
            return std::nullopt;
        }
    }
}

// The server's time now: it stamps the report of a change to a property of the window.
std::uint32_t serverTime(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    // Appending zero bytes leaves the value as it is, yet the server still reports a change and
    // stamps it.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, property, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(connection);
    // Without a report the time is XCB_CURRENT_TIME, which is 0, and the activation request still
    // goes out.
    return awaitChange(connection, window, property, timePatience).value_or(XCB_CURRENT_TIME);
}

// `data` may hold at most five values, the size of data32; those not given stay zero.
void sendToRoot(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                xcb_atom_t type, std::initializer_list<std::uint32_t> data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    // Window managers select substructure redirection on the root window, and this mask is what
    // makes the event reach them.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

}  // namespace

// A connection of its own, so that waiting for the time stamp reads no event Qt expects.
bool activateOnCurrentDesktop(QWidget& window) {
    // Null when Qt runs on another platform than X11. The application object must exist by now.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) {
        return false;
    }
    // The window's map request reaches the server before the requests below.
    xcb_flush(x11->connection());
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(
        xcb_connect(nullptr, &screenNumber));
    // xcb_connect returns an object even when it fails, so the error is asked for separately and
    // the deleter releases the object either way.
    if (xcb_connection_has_error(connection.get())) {
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    // Steps to the screen that the display name selects; running out of screens leaves rem at 0.
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        return false;
    }
    const xcb_window_t root = screens.data->root;
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_connection_t* c = connection.get();
    const xcb_atom_t wmDesktop = atom(c, "_NET_WM_DESKTOP");
    const auto current = cardinal(c, root, atom(c, "_NET_CURRENT_DESKTOP"));
    const auto own = cardinal(c, id, wmDesktop);
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Must precede the requests below, or their property changes would go unreported and each wait
    // would run to its limit. The mask belongs to this connection, so Qt's own selection on the
    // window stays.
    xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &mask);
    // A window on every desktop stays there; one elsewhere comes to the desktop shown. The
    // window manager may refuse to activate it before the move is done.
    if (current && own && *own != allDesktops && *own != *current) {
        // A window on desktop 3 while desktop 1 is shown sends {1, 2}: the target and the source
        // indication.
        sendToRoot(c, root, id, wmDesktop, {*current, userSource});
        xcb_flush(c);
        // The result is ignored on purpose: after 500 ms without a report the activation is tried
        // all the same.
        awaitChange(c, id, wmDesktop, desktopPatience);
    }
    const std::uint32_t time = serverTime(c, id, atom(c, "_WAYPOINTER_TIME"));
    // The data are the source indication, the time stamp and the requester's active window, here
    // none.
    sendToRoot(c, root, id, atom(c, "_NET_ACTIVE_WINDOW"), {userSource, time, XCB_WINDOW_NONE});
    xcb_flush(c);
    // True says that the requests were sent, not that the window manager followed them.
    return true;
}

}  // namespace waypointer::linux_platform
