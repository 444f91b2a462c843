#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "wayland/AnnouncedWindows.hpp"

struct wl_display;
struct wl_seat;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace waypointer::linux_platform {

// The session's windows from a wlroots compositor's foreign-toplevel list. A toplevel's
// process is not told. The list names no stacking order, so the windows are ordered by when
// they were last active.
// Events arrive as the connection's owner dispatches them on Qt's loop; requests are flushed
// at once.
class ForeignToplevelWindows : public AnnouncedWindows {
public:
    // Takes over the bound manager; the display and the seat must outlive this object. Made
    // before the connection dispatches again after binding the manager: the toplevels already
    // open are announced then, and an announcement with no listener is lost.
    ForeignToplevelWindows(wl_display* display, zwlr_foreign_toplevel_manager_v1* manager,
                           wl_seat* seat);
    ~ForeignToplevelWindows() override;
    ForeignToplevelWindows(const ForeignToplevelWindows&) = delete;
    ForeignToplevelWindows& operator=(const ForeignToplevelWindows&) = delete;

    // The compositor takes no time stamp.
    void activate(const ClientWindow& window, std::uint32_t time) override;
    void iconify(WindowId window) override;
    void restore(WindowId window) override;
    std::uint32_t serverTime() override { return 0; }

private:
    struct Toplevel;
    friend struct ToplevelEvents;

    Toplevel* find(WindowId window) const;
    void added(zwlr_foreign_toplevel_handle_v1* handle);
    void closed(Toplevel& toplevel);
    void flush();

    wl_display* display_;
    zwlr_foreign_toplevel_manager_v1* manager_;
    wl_seat* seat_;
    std::vector<std::unique_ptr<Toplevel>> toplevels_;
};

}  // namespace waypointer::linux_platform
