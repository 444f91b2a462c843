#pragma once

#include "platform/PointerLocator.hpp"

namespace waypointer::linux_platform {

// The pointer and the monitors as Qt sees them, converted to bottom-left global coordinates in
// Qt's logical pixels; each monitor keeps its own scale.
class QtPointerLocator : public PointerLocator {
public:
    Point mouseLocation() const override;
    Rect screenFrame(const Point& location) const override;
    // An X pointer warp: XInput reports no raw motion for it.
    void warp(const Point& location) override;
    // Qt's screens added, removed, or changing their geometry.
    Subscription observeScreens(std::function<void()> changed) override;
};

}  // namespace waypointer::linux_platform
