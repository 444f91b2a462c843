#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <memory>

namespace waypointer::linux_platform {

class PrivateXcbConnection;

// Tells when a compositing manager starts or stops on the X11 screen: it owns the selection
// _NET_WM_CM_S<screen> while it runs, and XFixes reports each change of that selection's
// owner. Without an X11 display or XFixes it tells nothing.
class CompositorWatch {
public:
    explicit CompositorWatch(std::function<void()> changed);
    ~CompositorWatch();
    CompositorWatch(const CompositorWatch&) = delete;
    CompositorWatch& operator=(const CompositorWatch&) = delete;

private:
    void handle(const xcb_generic_event_t& event);

    std::function<void()> changed_;
    std::unique_ptr<PrivateXcbConnection> x_;
    std::uint8_t selectionNotify_ = 0;
};

}  // namespace waypointer::linux_platform
