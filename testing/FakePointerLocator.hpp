#pragma once

#include <vector>

#include "platform/PointerLocator.hpp"

namespace waypointer::testing {

// A pointer the test puts where it likes, on monitors the test lays out (one 1920 x 1080
// monitor unless told otherwise).
class FakePointerLocator : public PointerLocator {
public:
    Point mouseLocation() const override { return location; }
    Rect screenFrame(const Point& at) const override {
        for (const Rect& screen : screens) {
            if (at.x >= screen.minX() && at.x < screen.maxX() && at.y >= screen.minY() &&
                at.y < screen.maxY()) {
                return screen;
            }
        }
        return screens.front();
    }
    void warp(const Point& to) override {
        location = to;
        warps.push_back(to);
    }

    Point location{500, 500};
    std::vector<Rect> screens{{{0, 0}, {1920, 1080}}};
    std::vector<Point> warps;
};

}  // namespace waypointer::testing
