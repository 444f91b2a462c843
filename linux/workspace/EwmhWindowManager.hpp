#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/Log.hpp"
#include "workspace/WindowManager.hpp"

namespace waypointer::linux_platform {

class PrivateXcbConnection;

// Talks to the X11 window manager through the EWMH and ICCCM conventions, over a connection
// of its own read on Qt's loop.
class EwmhWindowManager : public WindowManager {
public:
    // Connects to $DISPLAY; without a server (logged) no window exists and requests do nothing.
    explicit EwmhWindowManager(Log& log);
    ~EwmhWindowManager() override;
    EwmhWindowManager(const EwmhWindowManager&) = delete;
    EwmhWindowManager& operator=(const EwmhWindowManager&) = delete;

    std::vector<WindowId> clientList() const override;
    std::vector<WindowId> stackingOrder() const override;
    WindowId activeWindow() const override;
    std::vector<ClientWindow> describe(const std::vector<WindowId>& windows) const override;

    // `time` is the X server time of the user input that caused the request.
    void activate(const ClientWindow& window, std::uint32_t time) override;
    void iconify(WindowId window) override;
    // Mapping a minimised client window asks the window manager to restore it.
    void restore(WindowId window) override;
    // Read from a property change on a window of our own.
    std::uint32_t serverTime() override;

    // The brief reset to no window while a window minimises is not reported.
    void setActiveWindowHandler(ActiveWindowHandler handler) override;
    void setClientListHandler(ClientListHandler handler) override;

private:
    void handleEvent(const xcb_generic_event_t& event);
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

    std::unique_ptr<PrivateXcbConnection> ownConnection_;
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
