#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workspace/WindowManager.hpp"

namespace waypointer::linux_platform {

// The bookkeeping of a compositor's window list, which announces each window, describes it,
// tells of its changes and of its end; the protocols differ, the bookkeeping does not. Only
// described windows are listed. A window's app id stands for both its GTK application ID and
// its class, so desktop entries match it as they match X11 windows.
// While our own panel holds the keyboard the compositor reports no window active; the panel
// is not an application, so the last one active stays the active window until it is minimised
// or closes.
class AnnouncedWindows : public WindowManager {
public:
    // What the compositor has told of a window.
    struct Report {
        std::string appId;
        // The instance part of WM_CLASS, for X11 windows where the compositor tells it.
        std::string resourceName;
        // 0 when not told.
        std::uint32_t processId = 0;
        bool furniture = false;
        bool active = false;
        bool minimized = false;
    };

    std::vector<WindowId> clientList() const override;
    // By when they were last active: the most recent comes last.
    std::vector<WindowId> stackingOrder() const override;
    WindowId activeWindow() const override { return active_; }
    std::vector<ClientWindow> describe(const std::vector<WindowId>& windows) const override;

    void setActiveWindowHandler(ActiveWindowHandler handler) override;
    void setClientListHandler(ClientListHandler handler) override;

protected:
    // A new window, listed once first described.
    WindowId announced();
    // The window's whole report as it stands now, at first and after each change.
    void described(WindowId window, const Report& report);
    void gone(WindowId window);
    bool isListed(WindowId window) const;

private:
    struct Entry {
        WindowId id = 0;
        Report report;
        bool listed = false;
        // When it last became active, on a count of activations; 0 for never.
        std::uint64_t lastActivation = 0;
    };

    Entry* entryOf(WindowId window);
    const Entry* entryOf(WindowId window) const;

    // In the order the compositor announced them.
    std::vector<Entry> windows_;
    WindowId nextId_ = 1;
    WindowId active_ = 0;
    std::uint64_t activations_ = 0;
    ActiveWindowHandler activeWindowHandler_;
    ClientListHandler clientListHandler_;
};

}  // namespace waypointer::linux_platform
