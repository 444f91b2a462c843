#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/PointerLocator.hpp"

namespace waypointer::testing {

// A pointer the test puts where it likes, on monitors the test lays out (one 1920 x 1080
// monitor unless told otherwise). With `locatesOnFirstEvent` it stands for a platform that
// learns the location only from the first pointer event over a summoning's surface, which
// the test sends with `pointerEntered`.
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

    Subscription observeScreens(std::function<void()> changed) override {
        screensChanged_ = std::move(changed);
        return Subscription([this] { screensChanged_ = nullptr; });
    }
    // The monitors become these, and the server puts the pointer there.
    void changeScreens(std::vector<Rect> to, const Point& pointerAt) {
        screens = std::move(to);
        location = pointerAt;
        if (screensChanged_) {
            screensChanged_();
        }
    }

    Subscription followPointer(std::function<void()> located) override {
        ++followings;
        if (!locatesOnFirstEvent) {
            located();
            return {};
        }
        pendingLocated_ = std::move(located);
        return Subscription([this] {
            pendingLocated_ = nullptr;
            ++followingsEnded;
        });
    }
    void pointerEntered(const Point& at) {
        location = at;
        if (auto located = std::exchange(pendingLocated_, nullptr)) {
            located();
        }
    }
    bool isWaitingForPointer() const { return pendingLocated_ != nullptr; }

    bool locatesOnFirstEvent = false;
    int followings = 0;
    int followingsEnded = 0;
    Point location{500, 500};
    std::vector<Rect> screens{{{0, 0}, {1920, 1080}}};
    std::vector<Point> warps;

private:
    std::function<void()> pendingLocated_;
    std::function<void()> screensChanged_;
};

}  // namespace waypointer::testing
