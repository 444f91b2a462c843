#pragma once

#include "geometry/Geometry.hpp"

namespace waypointer {

// The reticle's borderless panel: shown above other windows without taking focus, moved and
// faded by the reticle's logic. Created once at start; only shown and hidden afterwards.
class ReticleWindow {
public:
    virtual ~ReticleWindow() = default;

    virtual Size frameSize() const = 0;
    // The frame's bottom-left corner in global coordinates.
    virtual Point frameOrigin() const = 0;
    virtual void setFrameOrigin(const Point& origin) = 0;

    virtual bool isVisible() const = 0;
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;

    virtual void setAlpha(double alpha) = 0;
    virtual void animateAlpha(double alpha, double seconds) = 0;
};

}  // namespace waypointer
