/*
 * Asks the X server whether a compositing manager is running and marks windows that should have no
 * compositor shadow. Both entry points get the connection from Qt, so the application object must
 * exist before they are called. Nothing is cached: each question goes to the server and waits for
 * its reply.
 */
#include "reticle/CompositorDetection.hpp"

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <string>

namespace waypointer::linux_platform {

namespace {

// The screen part of DISPLAY (":0.1" is screen 1); screen 0 when there is none.
int x11ScreenNumber() {
    const char* display = std::getenv("DISPLAY");
    const std::string text = display ? display : "";
    // The dot is looked for after the last colon, so one in a host name doesn't count: "my.host:0"
    // gives 0 and "my.host:0.1" gives 1.
    const auto colon = text.rfind(':');
    const auto dot = text.find('.', colon == std::string::npos ? 0 : colon);
    return dot == std::string::npos ? 0 : std::atoi(text.c_str() + dot + 1);
}

// xcb allocates replies with malloc and leaves them to the caller, so they need free, not delete.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Creates the atom if the server doesn't know the name yet. A failed request gives XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* connection, const std::string& name) {
    const ReplyPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()),
            nullptr),
        &std::free);
    return atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
bool compositingSelectionOwned(xcb_connection_t* connection) {
    const xcb_atom_t atom =
        internAtom(connection, "_NET_WM_CM_S" + std::to_string(x11ScreenNumber()));
    if (atom == XCB_ATOM_NONE) {
        return false;
    }
    const ReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom),
                                      nullptr),
        &std::free);
    return owner && owner->owner != XCB_NONE;
}

xcb_connection_t* x11Connection() {
    // Null when Qt runs on another platform, such as Wayland.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

bool compositorRunning() {
    xcb_connection_t* connection = x11Connection();
    // Without an X connection the answer is yes, as on Wayland, where the display server is itself
    // the compositor.
    return !connection || compositingSelectionOwned(connection);
}

void excludeFromCompositorShadows(WId window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection) {
        return;
    }
    // The shadow switch that picom and its forerunners read; 0 is no shadow.
    const xcb_atom_t shadow = internAtom(connection, "_COMPTON_SHADOW");
    const uint32_t off = 0;
    // Replaces any earlier value with a single 32-bit number.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window),
                        shadow, XCB_ATOM_CARDINAL, 32, 1, &off);
    // xcb only queues requests, and no reply is awaited here that would send them.
    xcb_flush(connection);
}

}  // namespace waypointer::linux_platform
