#pragma once

#include <functional>

#include "foundation/Subscription.hpp"
#include "geometry/Geometry.hpp"

namespace waypointer {

// The pointer's current location in global coordinates (origin at the bottom left), the
// monitor it is on, and moving it.
class PointerLocator {
public:
    virtual ~PointerLocator() = default;
    virtual Point mouseLocation() const = 0;
    // The frame of the monitor that holds the location, or of the nearest one.
    virtual Rect screenFrame(const Point& location) const = 0;
    // Moves the pointer there at once. Input monitors see no motion from it.
    virtual void warp(const Point& location) = 0;
    // `changed` runs while the subscription lives whenever monitors come, go or change their
    // frame; the server may have moved the pointer with them.
    virtual Subscription observeScreens(std::function<void()> changed) {
        (void)changed;
        return {};
    }
    // A summoning follows the pointer while the subscription lives. Where the platform learns
    // the pointer's location only once the summoning has a surface under it, `located` runs
    // when it does; elsewhere the location is always known and `located` runs at once.
    virtual Subscription followPointer(std::function<void()> located) {
        located();
        return {};
    }
};

}  // namespace waypointer
