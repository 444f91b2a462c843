#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "wayland/AnnouncedWindows.hpp"

struct wl_display;
struct org_kde_plasma_window_management;
struct org_kde_plasma_window;

namespace waypointer::linux_platform {

// The session's windows from KWin's window management list, which tells each window's
// process and the stacking order. Windows the task bar leaves out (the desktop, panels) are
// furniture. KWin grants the list only to programs whose desktop entry asks for it.
// Events arrive as the connection's owner dispatches them on Qt's loop; requests are flushed
// at once.
class PlasmaWindows : public AnnouncedWindows {
public:
    // The oldest version of the list spoken: the one that names windows by their uuid.
    static const std::uint32_t oldestVersion;

    // Takes over the bound list (of `oldestVersion` or later); the display must outlive this
    // object. Made before the connection dispatches again after binding the list: the windows
    // already open are announced then, and an announcement with no listener is lost.
    PlasmaWindows(wl_display* display, org_kde_plasma_window_management* management);
    ~PlasmaWindows() override;
    PlasmaWindows(const PlasmaWindows&) = delete;
    PlasmaWindows& operator=(const PlasmaWindows&) = delete;

    // As KWin stacks them.
    std::vector<WindowId> stackingOrder() const override;

    // Restores the window too. KWin takes no time stamp.
    void activate(const ClientWindow& window, std::uint32_t time) override;
    void iconify(WindowId window) override;
    void restore(WindowId window) override;
    std::uint32_t serverTime() override { return 0; }

private:
    struct PlasmaWindow;
    friend struct PlasmaWindowEvents;

    PlasmaWindow* find(WindowId window) const;
    void added(const char* uuid);
    void changed(const PlasmaWindow& window);
    void unmapped(const PlasmaWindow& window);
    void stackingChanged(const std::string& uuids);
    void setState(WindowId window, std::uint32_t flags, std::uint32_t state);

    wl_display* display_;
    org_kde_plasma_window_management* management_;
    std::vector<std::unique_ptr<PlasmaWindow>> windows_;
    // The windows' uuids from bottom to top.
    std::vector<std::string> stacking_;
};

}  // namespace waypointer::linux_platform
