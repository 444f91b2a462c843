#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "workspace/WindowManager.hpp"

struct wl_display;
struct wl_seat;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace waypointer::linux_platform {

// The session's windows from a wlroots compositor's foreign-toplevel list. A toplevel's app
// id stands for both its GTK application ID and its class, so desktop entries match it as
// they match X11 windows; its process is not told. The list names no stacking order, so the
// windows are ordered by when they were last active.
// While our own panel holds the keyboard the compositor reports no toplevel active; the
// panel is not an application, so the last one active stays the active window until it is
// minimised or closes.
// Events arrive as the connection's owner dispatches them on Qt's loop; requests are flushed
// at once.
class ForeignToplevelWindows : public WindowManager {
public:
    // Takes over the bound manager; the display and the seat must outlive this object. Made
    // before the connection dispatches again after binding the manager: the toplevels already
    // open are announced then, and an announcement with no listener is lost.
    ForeignToplevelWindows(wl_display* display, zwlr_foreign_toplevel_manager_v1* manager,
                           wl_seat* seat);
    ~ForeignToplevelWindows() override;
    ForeignToplevelWindows(const ForeignToplevelWindows&) = delete;
    ForeignToplevelWindows& operator=(const ForeignToplevelWindows&) = delete;

    std::vector<WindowId> clientList() const override;
    std::vector<WindowId> stackingOrder() const override;
    WindowId activeWindow() const override;
    std::vector<ClientWindow> describe(const std::vector<WindowId>& windows) const override;

    // The compositor takes no time stamp.
    void activate(const ClientWindow& window, std::uint32_t time) override;
    void iconify(WindowId window) override;
    void restore(WindowId window) override;
    std::uint32_t serverTime() override { return 0; }

    void setActiveWindowHandler(ActiveWindowHandler handler) override;
    void setClientListHandler(ClientListHandler handler) override;

private:
    struct Toplevel;
    friend struct ToplevelEvents;

    Toplevel* find(WindowId window) const;
    void added(zwlr_foreign_toplevel_handle_v1* handle);
    void done(Toplevel& toplevel);
    void closed(Toplevel& toplevel);
    void flush();

    wl_display* display_;
    zwlr_foreign_toplevel_manager_v1* manager_;
    wl_seat* seat_;
    // In the order the compositor announced them.
    std::vector<std::unique_ptr<Toplevel>> toplevels_;
    WindowId nextId_ = 1;
    WindowId active_ = 0;
    std::uint64_t activations_ = 0;
    ActiveWindowHandler activeWindowHandler_;
    ClientListHandler clientListHandler_;
};

}  // namespace waypointer::linux_platform
