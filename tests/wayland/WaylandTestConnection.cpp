/*
 * Opens a Wayland client connection for a test, binds the seat and the two window managers as the
 * registry announces them, then serves the connection from Qt's event loop. The constructor's
 * roundtrip settles which globals exist, so the pointers are set or null once it returns. After
 * that, a socket notifier handles arriving events, and a hook run before the loop sleeps handles
 * queued ones. A manager that is taken belongs to the caller; the destructor destroys what
 * remains.
 */
#include "WaylandTestConnection.hpp"

#include <gtest/gtest.h>
#include <wayland-client.h>

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QSocketNotifier>
#include <cstring>
#include <utility>

#include "plasma-window-management-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace waypointer::testing {

namespace {

// Has to exist although it does nothing: libwayland aborts when an event arrives for a null
// listener entry.
void globalRemoved(void*, wl_registry*, std::uint32_t) {}

}  // namespace

void WaylandTestConnection::global(void* data, wl_registry* registry, std::uint32_t name,
                                   const char* interface, std::uint32_t version) {
    auto& connection = *static_cast<WaylandTestConnection*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0) {
        connection.seat_ =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0) {
        // Binding above the advertised version is a protocol error, hence the minimum: an offer of
        // 2 binds 2, an offer of 4 binds 3.
        connection.toplevelManager_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface,
                             std::min(version, 3u)));
    } else if (std::strcmp(interface, org_kde_plasma_window_management_interface.name) == 0) {
        connection.plasmaWindowManagement_ = static_cast<org_kde_plasma_window_management*>(
            wl_registry_bind(registry, name, &org_kde_plasma_window_management_interface,
                             std::min<std::uint32_t>(
                                 version, org_kde_plasma_window_management_interface.version)));
    }
}

WaylandTestConnection::WaylandTestConnection() : display_(wl_display_connect(nullptr)) {
    if (!display_) {
        ADD_FAILURE() << "no Wayland compositor to connect to";
        return;
    }
    // Static because libwayland keeps the pointer to the listener rather than a copy.
    static const wl_registry_listener listener = {global, globalRemoved};
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &listener, this);
    wl_display_roundtrip(display_);
    notifier_ =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated,
                     [this] { wl_display_dispatch(display_); });
    // Requests made between two turns of the loop go out before it sleeps.
    loopWatch_ = std::make_unique<QObject>();
    // The dispatcher outlives this object, so loopWatch_ is the connection's context: destroying
    // it disconnects the lambda. The application object must already exist, or instance() is null.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     loopWatch_.get(), [this] { dispatch(); });
}

WaylandTestConnection::~WaylandTestConnection() {
    // Both hooks use display_, so they go first; the proxies follow, before the disconnect frees
    // the display they belong to.
    loopWatch_.reset();
    notifier_.reset();
    if (toplevelManager_) {
        zwlr_foreign_toplevel_manager_v1_destroy(toplevelManager_);
    }
    if (plasmaWindowManagement_) {
        org_kde_plasma_window_management_destroy(plasmaWindowManagement_);
    }
    if (seat_) {
        wl_seat_destroy(seat_);
    }
    if (registry_) {
        wl_registry_destroy(registry_);
    }
    if (display_) {
        wl_display_disconnect(display_);
    }
}

zwlr_foreign_toplevel_manager_v1* WaylandTestConnection::takeToplevelManager() {
    return std::exchange(toplevelManager_, nullptr);
}

org_kde_plasma_window_management* WaylandTestConnection::takePlasmaWindowManagement() {
    return std::exchange(plasmaWindowManagement_, nullptr);
}

void WaylandTestConnection::dispatch() {
    // Handles events already read into the queue, for which the socket would not signal again; it
    // neither reads nor blocks. Flushing second also sends requests made by those handlers.
    wl_display_dispatch_pending(display_);
    wl_display_flush(display_);
}

}  // namespace waypointer::testing
