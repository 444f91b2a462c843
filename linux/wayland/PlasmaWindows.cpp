/*
 * Mirrors KWin's window list. Events from the management object add windows or replace the
 * stacking order, and each window's own events fill a report that is passed to the base class once
 * KWin has told the window's initial state. Requests go the other way through setState, which
 * flushes them at once. A window's record is also its listener's data, so it must stay at one
 * address for as long as its handle can deliver events.
 */
#include "wayland/PlasmaWindows.hpp"

#include <wayland-client.h>

#include <algorithm>
#include <sstream>

#include "plasma-window-management-client-protocol.h"

namespace waypointer::linux_platform {

const std::uint32_t PlasmaWindows::oldestVersion =
    ORG_KDE_PLASMA_WINDOW_MANAGEMENT_WINDOW_WITH_UUID_SINCE_VERSION;

// One window's record. It is held by unique_ptr so that its address, which libwayland keeps as
// listener data, stays the same when windows_ grows or shrinks.
struct PlasmaWindows::PlasmaWindow {
    PlasmaWindows* owner = nullptr;
    org_kde_plasma_window* handle = nullptr;
    WindowId id = 0;
    std::string uuid;
    Report report;
    // KWin describes a window event by event, and then says it has told all it knows; from
    // then on each event is a change.
    bool initialStateTold = false;
};

// The protocol's listeners, which hand each event to the window's owner.
struct PlasmaWindowEvents {
    using PlasmaWindow = PlasmaWindows::PlasmaWindow;
    using Report = PlasmaWindows::Report;

    static PlasmaWindow& of(void* data) { return *static_cast<PlasmaWindow*>(data); }
    static void changed(void* data) { of(data).owner->changed(of(data)); }

    static void appId(void* data, org_kde_plasma_window*, const char* appId) {
        of(data).report.appId = appId;
        changed(data);
    }
    // The flags carry the whole state and not just what changed, so each field is overwritten and
    // a bit that is now clear turns its field false.
    static void state(void* data, org_kde_plasma_window*, std::uint32_t flags) {
        Report& report = of(data).report;
        report.active = flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE;
        report.minimized = flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED;
        report.furniture = flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_SKIPTASKBAR;
        changed(data);
    }
    static void processId(void* data, org_kde_plasma_window*, std::uint32_t pid) {
        of(data).report.processId = pid;
        changed(data);
    }
    static void resourceName(void* data, org_kde_plasma_window*, const char* name) {
        of(data).report.resourceName = name;
        changed(data);
    }
    static void initialState(void* data, org_kde_plasma_window*) {
        of(data).initialStateTold = true;
        changed(data);
    }
    static void unmapped(void* data, org_kde_plasma_window*) { of(data).owner->unmapped(of(data)); }

    // Handlers for events this program has no use for. They can't be left out: libwayland aborts
    // the program when an event arrives whose listener entry is null.
    static void text(void*, org_kde_plasma_window*, const char*) {}
    static void number(void*, org_kde_plasma_window*, std::int32_t) {}
    static void nothing(void*, org_kde_plasma_window*) {}
    static void parent(void*, org_kde_plasma_window*, org_kde_plasma_window*) {}
    static void geometry(void*, org_kde_plasma_window*, std::int32_t, std::int32_t, std::uint32_t,
                         std::uint32_t) {}
    static void menu(void*, org_kde_plasma_window*, const char*, const char*) {}

    static constexpr org_kde_plasma_window_listener windowListener = {
        .title_changed = text,
        .app_id_changed = appId,
        .state_changed = state,
        .virtual_desktop_changed = number,
        .themed_icon_name_changed = text,
        .unmapped = unmapped,
        .initial_state = initialState,
        .parent_window = parent,
        .geometry = geometry,
        .icon_changed = nothing,
        .pid_changed = processId,
        .virtual_desktop_entered = text,
        .virtual_desktop_left = text,
        .application_menu = menu,
        .activity_entered = text,
        .activity_left = text,
        .resource_name_changed = resourceName,
    };

    static PlasmaWindows& owner(void* data) { return *static_cast<PlasmaWindows*>(data); }

    static void windowWithUuid(void* data, org_kde_plasma_window_management*, std::uint32_t,
                               const char* uuid) {
        owner(data).added(uuid);
    }
    static void stackingOrder(void* data, org_kde_plasma_window_management*, const char* uuids) {
        owner(data).stackingChanged(uuids);
    }
    // The older events, which name windows by a number rather than their uuid.
    static void windowWithId(void*, org_kde_plasma_window_management*, std::uint32_t) {}
    static void stackingOrderOfIds(void*, org_kde_plasma_window_management*, wl_array*) {}
    static void showDesktop(void*, org_kde_plasma_window_management*, std::uint32_t) {}

    static constexpr org_kde_plasma_window_management_listener managementListener = {
        .show_desktop_changed = showDesktop,
        .window = windowWithId,
        .stacking_order_changed = stackingOrderOfIds,
        .stacking_order_uuid_changed = stackingOrder,
        .window_with_uuid = windowWithUuid,
    };
};

PlasmaWindows::PlasmaWindows(wl_display* display, org_kde_plasma_window_management* management)
    : display_(display), management_(management) {
    org_kde_plasma_window_management_add_listener(management_,
                                                  &PlasmaWindowEvents::managementListener, this);
}

// Events already on their way find their objects destroyed and are dropped.
PlasmaWindows::~PlasmaWindows() {
    // The windows' handles go before the management object they came from. The display lives on
    // after this object, so the destroy requests are flushed here and don't wait for someone
    // else's flush.
    for (const auto& window : windows_) {
        org_kde_plasma_window_destroy(window->handle);
    }
    org_kde_plasma_window_management_destroy(management_);
    wl_display_flush(display_);
}

// Walks KWin's order and looks up each uuid. The order may name a window that has no record here
// or that isn't listed yet; such entries are skipped and the rest keep their order.
std::vector<WindowId> PlasmaWindows::stackingOrder() const {
    std::vector<WindowId> order;
    for (const std::string& uuid : stacking_) {
        const auto window = std::find_if(windows_.begin(), windows_.end(),
                                         [&uuid](const auto& each) { return each->uuid == uuid; });
        if (window != windows_.end() && isListed((*window)->id)) {
            order.push_back((*window)->id);
        }
    }
    return order;
}

// The first set of flags says which bits to change, the second gives their new values. Minimized
// is in the first only, so one request both clears it and sets active.
void PlasmaWindows::activate(const ClientWindow& window, std::uint32_t) {
    setState(window.id,
             ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE |
                 ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED,
             ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE);
}

void PlasmaWindows::iconify(WindowId window) {
    setState(window, ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED,
             ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED);
}

// Minimized is named as the bit to change and 0 as its value, which clears it and leaves the
// active bit alone.
void PlasmaWindows::restore(WindowId window) {
    setState(window, ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED, 0);
}

PlasmaWindows::PlasmaWindow* PlasmaWindows::find(WindowId window) const {
    const auto found = std::find_if(windows_.begin(), windows_.end(),
                                    [window](const auto& each) { return each->id == window; });
    return found == windows_.end() ? nullptr : found->get();
}

void PlasmaWindows::added(const char* uuid) {
    auto* handle = org_kde_plasma_window_management_get_window_by_uuid(management_, uuid);
    // The record must exist before the listener is added, because its address is the listener's
    // data. The id comes from the base class, and the record is found by it from then on; the uuid
    // serves only to read the stacking order.
    windows_.push_back(
        std::make_unique<PlasmaWindow>(PlasmaWindow{this, handle, announced(), uuid, {}, false}));
    org_kde_plasma_window_add_listener(handle, &PlasmaWindowEvents::windowListener,
                                       windows_.back().get());
    // KWin describes the window only after it has received the request for the handle, so the
    // request is sent now.
    wl_display_flush(display_);
}

// Until the initial state is told, events only fill the report. The initial state event sets the
// flag and then comes through here itself, so an app id, a process id and the initial state give
// one complete description, not three partial ones. Later events each pass on the whole report
// again.
void PlasmaWindows::changed(const PlasmaWindow& window) {
    if (window.initialStateTold) {
        described(window.id, window.report);
    }
}

void PlasmaWindows::unmapped(const PlasmaWindow& window) {
    // The id is copied first because the erase frees the record that the parameter refers to. The
    // base class is told last, when stackingOrder no longer finds the window. Nothing may touch
    // the record after the erase, the calling event handler included.
    const WindowId id = window.id;
    org_kde_plasma_window_destroy(window.handle);
    std::erase_if(windows_, [id](const auto& each) { return each->id == id; });
    gone(id);
}

void PlasmaWindows::stackingChanged(const std::string& uuids) {
    stacking_.clear();
    std::istringstream list(uuids);
    // The uuids come joined by semicolons: "a;b" gives two entries, a semicolon at the end adds no
    // empty one, and an empty string leaves the order empty.
    for (std::string uuid; std::getline(list, uuid, ';');) {
        stacking_.push_back(uuid);
    }
}

void PlasmaWindows::setState(WindowId window, std::uint32_t flags, std::uint32_t state) {
    // A window may close between the caller's choice and this request; an id without a record is
    // then ignored.
    if (const PlasmaWindow* plasmaWindow = find(window)) {
        org_kde_plasma_window_set_state(plasmaWindow->handle, flags, state);
        wl_display_flush(display_);
    }
}

}  // namespace waypointer::linux_platform
