#pragma once

#include <optional>

#include "platform/ReticleWindow.hpp"
#include "reticle/ReticleLayout.hpp"

namespace waypointer::testing {

// Records what the reticle asked of its window; an alpha animation lands at once.
class FakeReticleWindow : public ReticleWindow {
public:
    Size frameSize() const override {
        return {ReticleLayout::windowSize, ReticleLayout::windowSize};
    }
    Point frameOrigin() const override { return origin; }
    void setFrameOrigin(const Point& newOrigin) override { origin = newOrigin; }
    bool isVisible() const override { return visible; }
    void orderFront() override {
        visible = true;
        ++showCount;
        if (landsAt) {
            origin = *landsAt;
        }
    }
    void orderOut() override { visible = false; }
    void setAlpha(double a) override { alpha = a; }
    void animateAlpha(double a, double seconds) override {
        alpha = a;
        lastAnimationSeconds = seconds;
    }

    Point origin;
    // Where the window lands when it shows, when something else (a window manager) decides.
    std::optional<Point> landsAt;
    bool visible = false;
    double alpha = 1;
    double lastAnimationSeconds = 0;
    int showCount = 0;
};

}  // namespace waypointer::testing
