/*
 * Turns the events of the compositor's toplevel list into the announced(), described() and gone()
 * calls of the base class, and sends requests to activate or minimise a window the other way. A
 * new handle gets a heap record, which is also the user data of its listener. Property events only
 * write to the record's pending report, and `done` hands that over whole. Requests look the record
 * up by window id and are flushed after being queued.
 */
#include "wayland/ForeignToplevelWindows.hpp"

#include <unistd.h>
#include <wayland-client.h>

#include <QGuiApplication>
#include <algorithm>
#include <utility>

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace waypointer::linux_platform {

// Held through a unique_ptr, so its address stays the same when the vector grows: libwayland keeps
// that address as the listener's data.
struct ForeignToplevelWindows::Toplevel {
    ForeignToplevelWindows* owner = nullptr;
    zwlr_foreign_toplevel_handle_v1* handle = nullptr;
    WindowId id = 0;
    // The compositor sends changes one by one and then `done`: they apply together.
    Report pending;
};

// The protocol's listeners, which hand each event to the toplevel's owner.
struct ToplevelEvents {
    using Toplevel = ForeignToplevelWindows::Toplevel;

    static Toplevel& of(void* data) { return *static_cast<Toplevel*>(data); }

    static void title(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
    // The list names no process: a window with this program's own app id is one of ours,
    // which the workspace tells apart by process as it does elsewhere.
    static void appId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId) {
        // The name is empty when the program never set one. The check keeps a toplevel with an
        // empty app id from then passing for our own.
        const QString ours = QGuiApplication::desktopFileName();
        of(data).pending.appId = appId;
        of(data).pending.processId =
            !ours.isEmpty() && ours == QString::fromUtf8(appId) ? std::uint32_t(getpid()) : 0;
    }
    static void outputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    static void outputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    static void state(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
        Toplevel& toplevel = of(data);
        // The array is the complete set of states, not a change to it, so a flag missing from it
        // must fall back to false. The size is in bytes: 8 bytes hold two states.
        toplevel.pending.active = false;
        toplevel.pending.minimized = false;
        const auto* state = static_cast<const std::uint32_t*>(states->data);
        for (std::size_t i = 0; i < states->size / sizeof *state; ++i) {
            if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED) {
                toplevel.pending.active = true;
            } else if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED) {
                toplevel.pending.minimized = true;
            }
        }
    }
    // The pending report is not cleared afterwards. A later `done` that follows only a state
    // change therefore still carries the app id told earlier.
    static void done(void* data, zwlr_foreign_toplevel_handle_v1*) {
        of(data).owner->described(of(data).id, of(data).pending);
    }
    static void closed(void* data, zwlr_foreign_toplevel_handle_v1*) {
        of(data).owner->closed(of(data));
    }
    static void parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

    // The entries are positional and must follow the order of events in the protocol's listener
    // struct. libwayland keeps the pointer rather than a copy, hence the static storage.
    static constexpr zwlr_foreign_toplevel_handle_v1_listener toplevelListener = {
        title, appId, outputEnter, outputLeave, state, done, closed, parent};

    static void toplevelAdded(void* data, zwlr_foreign_toplevel_manager_v1*,
                              zwlr_foreign_toplevel_handle_v1* handle) {
        static_cast<ForeignToplevelWindows*>(data)->added(handle);
    }
    // The compositor sends no more: the list stays as it was last told.
    static void finished(void*, zwlr_foreign_toplevel_manager_v1*) {}

    static constexpr zwlr_foreign_toplevel_manager_v1_listener managerListener = {toplevelAdded,
                                                                                  finished};
};

ForeignToplevelWindows::ForeignToplevelWindows(wl_display* display,
                                               zwlr_foreign_toplevel_manager_v1* manager,
                                               wl_seat* seat)
    : display_(display), manager_(manager), seat_(seat) {
    zwlr_foreign_toplevel_manager_v1_add_listener(manager_, &ToplevelEvents::managerListener, this);
}

// Events already on their way find their objects destroyed and are dropped.
ForeignToplevelWindows::~ForeignToplevelWindows() {
    // The records themselves go with the vector, after this body; only the protocol objects need
    // destroying by hand.
    for (const auto& toplevel : toplevels_) {
        zwlr_foreign_toplevel_handle_v1_destroy(toplevel->handle);
    }
    zwlr_foreign_toplevel_manager_v1_stop(manager_);
    zwlr_foreign_toplevel_manager_v1_destroy(manager_);
    // The stop and destroy requests are only queued until this writes them to the connection.
    flush();
}

void ForeignToplevelWindows::activate(const ClientWindow& window, std::uint32_t) {
    // A window that has closed since the caller learned its id is not found, and the request is
    // silently dropped.
    if (const Toplevel* toplevel = find(window.id)) {
        zwlr_foreign_toplevel_handle_v1_activate(toplevel->handle, seat_);
        flush();
    }
}

void ForeignToplevelWindows::iconify(WindowId window) {
    if (const Toplevel* toplevel = find(window)) {
        zwlr_foreign_toplevel_handle_v1_set_minimized(toplevel->handle);
        flush();
    }
}

// Only takes the minimised state away; giving the window focus is a separate request, made by
// activate().
void ForeignToplevelWindows::restore(WindowId window) {
    if (const Toplevel* toplevel = find(window)) {
        zwlr_foreign_toplevel_handle_v1_unset_minimized(toplevel->handle);
        flush();
    }
}

ForeignToplevelWindows::Toplevel* ForeignToplevelWindows::find(WindowId window) const {
    const auto found =
        std::find_if(toplevels_.begin(), toplevels_.end(),
                     [window](const auto& toplevel) { return toplevel->id == window; });
    return found == toplevels_.end() ? nullptr : found->get();
}

void ForeignToplevelWindows::added(zwlr_foreign_toplevel_handle_v1* handle) {
    // The id comes from the base class, which lists the window only once its first `done` has
    // described it.
    toplevels_.push_back(std::make_unique<Toplevel>(Toplevel{this, handle, announced(), {}}));
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &ToplevelEvents::toplevelListener,
                                                 toplevels_.back().get());
}

void ForeignToplevelWindows::closed(Toplevel& toplevel) {
    // The id is copied first because erasing the record leaves the reference dangling. The handle
    // is destroyed while the record still holds it, and by the time gone() runs, find() returns
    // null for this id.
    const WindowId id = toplevel.id;
    zwlr_foreign_toplevel_handle_v1_destroy(toplevel.handle);
    std::erase_if(toplevels_, [id](const auto& each) { return each->id == id; });
    gone(id);
}

void ForeignToplevelWindows::flush() {
    wl_display_flush(display_);
}

}  // namespace waypointer::linux_platform
