#pragma once

#include "platform/PointerLocator.hpp"
#include "wayland/LayerShellOverlay.hpp"

namespace waypointer::linux_platform {

// The pointer as the overlays see it, in global coordinates (origin at the bottom left of all
// outputs, logical pixels), and the outputs' frames. Wayland tells no client where the pointer
// is until it enters one of its surfaces, so following the pointer maps the overlays and
// reports once the first enter has come.
class WaylandPointerLocator : public PointerLocator {
public:
    // The overlay must outlive the locator.
    explicit WaylandPointerLocator(LayerShellOverlay& overlay);

    // The last place the overlays saw; before any, the middle of the first output.
    Point mouseLocation() const override;
    Rect screenFrame(const Point& location) const override;
    // Does nothing: Wayland lets no client move the pointer. The panel then stays off-centre
    // under a pointer that has not moved, and the selection goes by where the pointer really
    // is, which is the cell the user sees it over. Pretending it moved would select by a
    // place the user cannot see.
    void warp(const Point& location) override;
    // Maps the overlays and calls `located` at the first enter (at once when the overlays
    // already know the pointer); they stay while the subscription lives.
    Subscription followPointer(std::function<void()> located) override;

private:
    LayerShellOverlay& overlay_;
};

}  // namespace waypointer::linux_platform
