/*
 * Listens on an X11 connection of its own for changes in who owns the compositing manager's
 * selection, and reports each one through a callback. The constructor does the whole setup in
 * order: find XFixes, agree on its version, subscribe, install the handler. On another platform,
 * or without XFixes, it stops early and the callback never runs.
 */
#include "reticle/CompositorWatch.hpp"

#include <xcb/xfixes.h>

#include <QGuiApplication>
#include <cstdlib>
#include <string>

#include "workspace/PrivateXcbConnection.hpp"

namespace waypointer::linux_platform {

CompositorWatch::CompositorWatch(std::function<void()> changed) : changed_(std::move(changed)) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return;
    }
    x_ = std::make_unique<PrivateXcbConnection>();
    xcb_connection_t* connection = x_->connection();
    const xcb_query_extension_reply_t* xfixes =
        x_->connected() ? xcb_get_extension_data(connection, &xcb_xfixes_id) : nullptr;
    if (!xfixes || !xfixes->present) {
        x_.reset();
        return;
    }
    selectionNotify_ = static_cast<std::uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    // XFixes wants the client's version before its other requests. The reply's contents are not
    // used, but xcb allocates it, so it is freed here.
    std::free(xcb_xfixes_query_version_reply(
        connection,
        xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));
    const xcb_atom_t selection =
        x_->internAtom("_NET_WM_CM_S" + std::to_string(x_->screenNumber()));
    if (selection != XCB_ATOM_NONE) {
        xcb_xfixes_select_selection_input(
            connection, x_->root(), selection,
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        xcb_flush(connection);
    }
    x_->setEventHandler([this](const xcb_generic_event_t& event) { handle(event); });
}

CompositorWatch::~CompositorWatch() = default;

void CompositorWatch::handle(const xcb_generic_event_t& event) {
    // The top bit only marks events sent by another client, so it is masked off first.
    if ((event.response_type & 0x7f) == selectionNotify_) {
        changed_();
    }
}

}  // namespace waypointer::linux_platform
