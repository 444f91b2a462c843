#include "wayland/ForeignToplevelWindows.hpp"

#include <wayland-client.h>

#include <algorithm>
#include <utility>

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace waypointer::linux_platform {

struct ForeignToplevelWindows::Toplevel {
    ForeignToplevelWindows* owner = nullptr;
    zwlr_foreign_toplevel_handle_v1* handle = nullptr;
    WindowId id = 0;
    // The compositor sends changes one by one and then `done`: they apply together.
    struct State {
        std::string appId;
        bool activated = false;
        bool minimized = false;
    };
    State pending;
    State current;
    // Counts only once the compositor has described it.
    bool described = false;
    // When it last became active, on a count of activations; 0 for never.
    std::uint64_t lastActivation = 0;
};

// The protocol's listeners, which hand each event to the toplevel's owner.
struct ToplevelEvents {
    using Toplevel = ForeignToplevelWindows::Toplevel;

    static Toplevel& of(void* data) { return *static_cast<Toplevel*>(data); }

    static void title(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
    static void appId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId) {
        of(data).pending.appId = appId;
    }
    static void outputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    static void outputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    static void state(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
        Toplevel& toplevel = of(data);
        toplevel.pending.activated = false;
        toplevel.pending.minimized = false;
        const auto* state = static_cast<const std::uint32_t*>(states->data);
        for (std::size_t i = 0; i < states->size / sizeof *state; ++i) {
            if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED) {
                toplevel.pending.activated = true;
            } else if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED) {
                toplevel.pending.minimized = true;
            }
        }
    }
    static void done(void* data, zwlr_foreign_toplevel_handle_v1*) {
        of(data).owner->done(of(data));
    }
    static void closed(void* data, zwlr_foreign_toplevel_handle_v1*) {
        of(data).owner->closed(of(data));
    }
    static void parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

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
    for (const auto& toplevel : toplevels_) {
        zwlr_foreign_toplevel_handle_v1_destroy(toplevel->handle);
    }
    zwlr_foreign_toplevel_manager_v1_stop(manager_);
    zwlr_foreign_toplevel_manager_v1_destroy(manager_);
    flush();
}

std::vector<WindowId> ForeignToplevelWindows::clientList() const {
    std::vector<WindowId> windows;
    for (const auto& toplevel : toplevels_) {
        if (toplevel->described) {
            windows.push_back(toplevel->id);
        }
    }
    return windows;
}

std::vector<WindowId> ForeignToplevelWindows::stackingOrder() const {
    std::vector<const Toplevel*> described;
    for (const auto& toplevel : toplevels_) {
        if (toplevel->described) {
            described.push_back(toplevel.get());
        }
    }
    std::stable_sort(described.begin(), described.end(), [](const auto* a, const auto* b) {
        return a->lastActivation < b->lastActivation;
    });
    std::vector<WindowId> windows;
    for (const Toplevel* toplevel : described) {
        windows.push_back(toplevel->id);
    }
    return windows;
}

WindowId ForeignToplevelWindows::activeWindow() const {
    return active_;
}

std::vector<ClientWindow> ForeignToplevelWindows::describe(
    const std::vector<WindowId>& windows) const {
    std::vector<ClientWindow> described;
    for (const WindowId window : windows) {
        const Toplevel* toplevel = find(window);
        if (!toplevel || !toplevel->described) {
            continue;
        }
        ClientWindow client;
        client.id = window;
        client.className = toplevel->current.appId;
        client.gtkApplicationId = toplevel->current.appId;
        described.push_back(client);
    }
    return described;
}

void ForeignToplevelWindows::activate(const ClientWindow& window, std::uint32_t) {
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

void ForeignToplevelWindows::restore(WindowId window) {
    if (const Toplevel* toplevel = find(window)) {
        zwlr_foreign_toplevel_handle_v1_unset_minimized(toplevel->handle);
        flush();
    }
}

void ForeignToplevelWindows::setActiveWindowHandler(ActiveWindowHandler handler) {
    activeWindowHandler_ = std::move(handler);
}

void ForeignToplevelWindows::setClientListHandler(ClientListHandler handler) {
    clientListHandler_ = std::move(handler);
}

ForeignToplevelWindows::Toplevel* ForeignToplevelWindows::find(WindowId window) const {
    const auto found =
        std::find_if(toplevels_.begin(), toplevels_.end(),
                     [window](const auto& toplevel) { return toplevel->id == window; });
    return found == toplevels_.end() ? nullptr : found->get();
}

void ForeignToplevelWindows::added(zwlr_foreign_toplevel_handle_v1* handle) {
    auto toplevel = std::make_unique<Toplevel>();
    toplevel->owner = this;
    toplevel->handle = handle;
    toplevel->id = nextId_++;
    toplevels_.push_back(std::move(toplevel));
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &ToplevelEvents::toplevelListener,
                                                 toplevels_.back().get());
}

// A new window joins the list before it is reported active, so the report finds it there.
void ForeignToplevelWindows::done(Toplevel& toplevel) {
    const bool wasDescribed = std::exchange(toplevel.described, true);
    const bool wasActive = toplevel.current.activated;
    toplevel.current = toplevel.pending;
    const bool becameActive = toplevel.current.activated && !wasActive;
    if (becameActive) {
        toplevel.lastActivation = ++activations_;
        active_ = toplevel.id;
    } else if (toplevel.current.minimized && active_ == toplevel.id) {
        active_ = 0;
    }
    if (!wasDescribed && clientListHandler_) {
        clientListHandler_();
    }
    if (becameActive && activeWindowHandler_) {
        activeWindowHandler_(toplevel.id);
    }
}

void ForeignToplevelWindows::closed(Toplevel& toplevel) {
    const WindowId id = toplevel.id;
    zwlr_foreign_toplevel_handle_v1_destroy(toplevel.handle);
    const bool wasDescribed = toplevel.described;
    std::erase_if(toplevels_, [id](const auto& each) { return each->id == id; });
    if (active_ == id) {
        active_ = 0;
    }
    if (wasDescribed && clientListHandler_) {
        clientListHandler_();
    }
}

void ForeignToplevelWindows::flush() {
    wl_display_flush(display_);
}

}  // namespace waypointer::linux_platform
