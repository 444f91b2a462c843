#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace waypointer::linux_platform {

class PrivateXcbConnection;

// The desktop's font resolution, Xft.dpi in the X resources of the root window
// (RESOURCE_MANAGER), which desktops raise to scale every program: Qt reads it once, as it
// starts, and so does not follow a change while running. Tells each change of the value.
// Without an X11 display it reads none.
class XftDpiWatch {
public:
    explicit XftDpiWatch(std::function<void()> changed);
    ~XftDpiWatch();
    XftDpiWatch(const XftDpiWatch&) = delete;
    XftDpiWatch& operator=(const XftDpiWatch&) = delete;

    // None when the resources do not set it.
    std::optional<double> dpi() const { return dpi_; }
    // The value of the resource in the resource text ("name:\tvalue" lines).
    static std::optional<double> parse(std::string_view resources);

private:
    std::optional<double> read() const;
    void handle(const xcb_generic_event_t& event);

    std::function<void()> changed_;
    std::unique_ptr<PrivateXcbConnection> x_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    std::optional<double> dpi_;
};

}  // namespace waypointer::linux_platform
