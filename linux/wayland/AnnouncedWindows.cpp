/*
 * Tracks windows from announcement to disappearance and derives the client list, an activation
 * order and the active window from their reports. announced() hands out an id, but the window
 * stays out of the lists until described() gives its first report; gone() removes it. Handlers are
 * called only after the state is updated, so they can query it at once.
 */
#include "wayland/AnnouncedWindows.hpp"

#include <algorithm>
#include <utility>

namespace waypointer::linux_platform {

std::vector<WindowId> AnnouncedWindows::clientList() const {
    std::vector<WindowId> windows;
    for (const Entry& entry : windows_) {
        if (entry.listed) {
            windows.push_back(entry.id);
        }
    }
    return windows;
}

std::vector<WindowId> AnnouncedWindows::stackingOrder() const {
    std::vector<const Entry*> listed;
    for (const Entry& entry : windows_) {
        if (entry.listed) {
            listed.push_back(&entry);
        }
    }
    // The least recently activated window comes first and the latest last. If A, B and C were
    // activated in that order and then A again, the result is B, C, A. Equal counts keep the order
    // of announcement.
    std::stable_sort(listed.begin(), listed.end(), [](const Entry* a, const Entry* b) {
        return a->lastActivation < b->lastActivation;
    });
    std::vector<WindowId> windows;
    for (const Entry* entry : listed) {
        windows.push_back(entry->id);
    }
    return windows;
}

std::vector<ClientWindow> AnnouncedWindows::describe(const std::vector<WindowId>& windows) const {
    std::vector<ClientWindow> described;
    for (const WindowId window : windows) {
        const Entry* entry = entryOf(window);
        // Unknown and not yet described windows are left out, so the result can be shorter than
        // the request.
        if (!entry || !entry->listed) {
            continue;
        }
        ClientWindow client;
        client.id = window;
        client.instanceName = entry->report.resourceName;
        client.className = entry->report.appId;
        client.gtkApplicationId = entry->report.appId;
        client.processId = entry->report.processId;
        client.furniture = entry->report.furniture;
        described.push_back(client);
    }
    return described;
}

void AnnouncedWindows::setActiveWindowHandler(ActiveWindowHandler handler) {
    activeWindowHandler_ = std::move(handler);
}

void AnnouncedWindows::setClientListHandler(ClientListHandler handler) {
    clientListHandler_ = std::move(handler);
}

WindowId AnnouncedWindows::announced() {
    Entry entry;
    entry.id = nextId_++;
    windows_.push_back(entry);
    return entry.id;
}

// A new window joins the list before it is reported active, so the report finds it there.
void AnnouncedWindows::described(WindowId window, const Report& report) {
    Entry* entry = entryOf(window);
    if (!entry) {
        return;
    }
    // The old values are taken while the new ones are stored, as the handlers below are called
    // only for changes.
    const bool wasListed = std::exchange(entry->listed, true);
    const bool wasActive = std::exchange(entry->report, report).active;
    const bool becameActive = report.active && !wasActive;
    if (becameActive) {
        entry->lastActivation = ++activations_;
        active_ = window;
    } else if (report.minimized && active_ == window) {
        active_ = 0;
    }
    // A handler may change windows_, so entry is not used from here on.
    if (!wasListed && clientListHandler_) {
        clientListHandler_();
    }
    if (becameActive && activeWindowHandler_) {
        activeWindowHandler_(window);
    }
}

void AnnouncedWindows::gone(WindowId window) {
    // This must be read before the erasure, after which the window can no longer be found. One
    // that was not yet listed goes without a call to the handler.
    const bool wasListed = isListed(window);
    std::erase_if(windows_, [window](const Entry& entry) { return entry.id == window; });
    if (active_ == window) {
        active_ = 0;
    }
    if (wasListed && clientListHandler_) {
        clientListHandler_();
    }
}

bool AnnouncedWindows::isListed(WindowId window) const {
    const Entry* entry = entryOf(window);
    return entry && entry->listed;
}

AnnouncedWindows::Entry* AnnouncedWindows::entryOf(WindowId window) {
    return const_cast<Entry*>(std::as_const(*this).entryOf(window));
}

// Gives null for an unknown id. The pointer refers into windows_, so do not keep it across a
// change to that container.
const AnnouncedWindows::Entry* AnnouncedWindows::entryOf(WindowId window) const {
    const auto found = std::find_if(windows_.begin(), windows_.end(),
                                    [window](const Entry& entry) { return entry.id == window; });
    return found == windows_.end() ? nullptr : &*found;
}

}  // namespace waypointer::linux_platform
