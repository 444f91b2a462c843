#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <functional>
#include <optional>
#include <vector>

#include "workspace/ClientWindow.hpp"

namespace waypointer::linux_platform {

// Talks to the window manager through the EWMH and ICCCM conventions: which client windows
// exist, which one is active, and requests to activate, minimise and restore them.
class EwmhWindowManager {
public:
    using ActiveWindowHandler = std::function<void(WindowId window)>;
    using ClientListHandler = std::function<void()>;

    EwmhWindowManager(xcb_connection_t* connection, int screenNumber);
    ~EwmhWindowManager();
    EwmhWindowManager(const EwmhWindowManager&) = delete;
    EwmhWindowManager& operator=(const EwmhWindowManager&) = delete;

    // Managed client windows in the order they were first mapped.
    std::vector<WindowId> clientList() const;
    // Managed client windows from bottom to top.
    std::vector<WindowId> stackingOrder() const;
    // 0 when no window is active.
    WindowId activeWindow() const;
    // Windows that vanished in the meantime are left out.
    std::vector<ClientWindow> describe(const std::vector<WindowId>& windows) const;

    // Switches to the window's desktop when needed and asks for the window to become active.
    // `time` is the X server time of the user input that caused the request.
    void activate(const ClientWindow& window, std::uint32_t time);
    void iconify(WindowId window);
    // Mapping a minimised client window asks the window manager to restore it.
    void restore(WindowId window);
    // The X server's current time, read from a property change on a window of our own.
    std::uint32_t serverTime();

    // Told when another window becomes active; the brief reset to no window while a window
    // minimises is not reported.
    void setActiveWindowHandler(ActiveWindowHandler handler);
    // Told when client windows were mapped or went away.
    void setClientListHandler(ClientListHandler handler);
    void handleEvent(const xcb_generic_event_t& event);

private:
    // The property requests describe() sends for one window.
    struct WindowCookies {
        xcb_get_property_cookie_t wmClass;
        xcb_get_property_cookie_t gtkApplicationId;
        xcb_get_property_cookie_t processId;
        xcb_get_property_cookie_t windowType;
        xcb_get_property_cookie_t desktop;
    };

    std::optional<ClientWindow> readReplies(WindowId id, const WindowCookies& cookies) const;
    std::vector<WindowId> windowList(xcb_get_property_cookie_t cookie) const;
    xcb_atom_t internAtom(const char* name) const;
    xcb_window_t createTimeWindow() const;

    xcb_connection_t* connection_;
    int screenNumber_;
    // The ewmh helpers take a mutable connection even for queries.
    mutable xcb_ewmh_connection_t ewmh_{};
    bool ewmhReady_ = false;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t gtkApplicationId_ = XCB_ATOM_NONE;
    xcb_atom_t wmChangeState_ = XCB_ATOM_NONE;
    xcb_atom_t timeProperty_ = XCB_ATOM_NONE;
    xcb_window_t timeWindow_ = XCB_WINDOW_NONE;
    ActiveWindowHandler activeWindowHandler_;
    ClientListHandler clientListHandler_;
};

}  // namespace waypointer::linux_platform
