/*
 * Answers pointer and screen queries from the overlay's current state, keeping no copy of its own.
 * Following takes an input hold first, then reports at once or through a one-shot observer.
 */
#include "wayland/WaylandPointerLocator.hpp"

#include <memory>
#include <utility>

namespace waypointer::linux_platform {

WaylandPointerLocator::WaylandPointerLocator(LayerShellOverlay& overlay) : overlay_(overlay) {}

Point WaylandPointerLocator::mouseLocation() const {
    if (const auto location = overlay_.pointerLocation()) {
        return *location;
    }
    const OutputLayout layout = overlay_.layout();
    // With no outputs there is none nearest, and the result is a default Point.
    const WaylandOutput* output = layout.outputNearest({0, 0});
    return output ? layout.frameOf(*output).center() : Point{};
}

Rect WaylandPointerLocator::screenFrame(const Point& location) const {
    const OutputLayout layout = overlay_.layout();
    const WaylandOutput* output = layout.outputNearest(location);
    return output ? layout.frameOf(*output) : Rect{};
}

void WaylandPointerLocator::warp(const Point&) {}

Subscription WaylandPointerLocator::followPointer(std::function<void()> located) {
    Subscription hold = overlay_.holdForInput();
    if (overlay_.pointerLocation()) {
        // Runs before the caller has received the subscription, so `located` must not count on it.
        located();
        return hold;
    }
    // The first enter ends the wait; the overlays stay for as long as the caller holds on.
    auto waiting = std::make_shared<Subscription>();
    *waiting = overlay_.addLocatedObserver([waiting, located = std::move(located)] {
        // Keeps the shared subscription alive through its own cancel, even if that drops this
        // observer and its captured pointer.
        const auto keepAlive = waiting;
        keepAlive->cancel();
        located();
    });
    // Cancelling before the first enter ends the wait, so `located` is not called later; the
    // closure owns the hold.
    return Subscription(
        [hold = std::make_shared<Subscription>(std::move(hold)), waiting] { waiting->cancel(); });
}

}  // namespace waypointer::linux_platform
