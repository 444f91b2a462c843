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
    const auto colon = text.rfind(':');
    const auto dot = text.find('.', colon == std::string::npos ? 0 : colon);
    return dot == std::string::npos ? 0 : std::atoi(text.c_str() + dot + 1);
}

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
bool compositingSelectionOwned(xcb_connection_t* connection) {
    const std::string name = "_NET_WM_CM_S" + std::to_string(x11ScreenNumber());
    const ReplyPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()),
            nullptr),
        &std::free);
    if (!atom) {
        return false;
    }
    const ReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr),
        &std::free);
    return owner && owner->owner != XCB_NONE;
}

}  // namespace

bool compositorRunning() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return !x11 || compositingSelectionOwned(x11->connection());
}

}  // namespace waypointer::linux_platform
