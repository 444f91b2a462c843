#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "workspace/ClientWindow.hpp"

namespace waypointer::linux_platform {

// What the workspace needs of the session's window manager: which client windows exist,
// which one is active, and requests to activate, minimise and restore them.
class WindowManager {
public:
    using ActiveWindowHandler = std::function<void(WindowId window)>;
    using ClientListHandler = std::function<void()>;

    virtual ~WindowManager() = default;

    // Managed client windows in the order they were first mapped.
    virtual std::vector<WindowId> clientList() const = 0;
    // Managed client windows from bottom to top (or least to most recently active).
    virtual std::vector<WindowId> stackingOrder() const = 0;
    // 0 when no window is active.
    virtual WindowId activeWindow() const = 0;
    // Windows that vanished in the meantime are left out.
    virtual std::vector<ClientWindow> describe(const std::vector<WindowId>& windows) const = 0;

    // Asks for the window to become active, switching to its desktop when needed. `time` is
    // the time stamp of the user input that caused the request, for window managers that
    // weigh requests by it.
    virtual void activate(const ClientWindow& window, std::uint32_t time) = 0;
    virtual void iconify(WindowId window) = 0;
    virtual void restore(WindowId window) = 0;
    // The window system's current time stamp, for a request no user input caused; 0 where
    // requests carry none.
    virtual std::uint32_t serverTime() = 0;

    // Told when another window becomes active; a moment with no window active is not reported.
    virtual void setActiveWindowHandler(ActiveWindowHandler handler) = 0;
    // Told when client windows were mapped or went away.
    virtual void setClientListHandler(ClientListHandler handler) = 0;
};

}  // namespace waypointer::linux_platform
