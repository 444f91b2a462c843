#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/Subscription.hpp"
#include "geometry/Geometry.hpp"

namespace waypointer {

// A finger's phase within one frame of touches.
enum class TouchPhase : int { began = 1, moved = 2, stationary = 4, ended = 8, cancelled = 16 };

// One finger on a touchpad. `identity` stays the same while the finger stays down; the
// position is normalised to the pad (0 to 1 on each axis, origin at the bottom left), and
// `deviceSize` is the pad's size in points, so that distances can be compared across pads.
struct Touch {
    TouchPhase phase = TouchPhase::stationary;
    std::int64_t identity = 0;
    Point normalizedPosition;
    Size deviceSize;
    bool operator==(const Touch&) const = default;
};

// Every finger of a touchpad at one moment; a finger that lifted appears once, as ended.
// `timestamp` is in seconds on a clock that does not jump.
struct TouchFrame {
    double timestamp = 0;
    std::vector<Touch> touches;
    bool operator==(const TouchFrame&) const = default;
};

// The touches of the touchpads, listen only: nothing is taken from other programs.
class TouchEventService {
public:
    using Handler = std::function<void(const TouchFrame&)>;

    virtual ~TouchEventService() = default;

    // Delivers each frame on the main thread while the subscription lives, including frames of
    // touchpads that appear later.
    virtual Subscription addTouchMonitor(Handler handler) = 0;
    // Opens the touchpads anew, as after the system wakes, when a device may have been reset.
    virtual void reopenDevices() = 0;
};

}  // namespace waypointer
