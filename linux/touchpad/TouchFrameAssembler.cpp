/*
 * Keeps the state of each touch slot between events and turns it into a frame when SYN_REPORT
 * arrives. Position and tracking id events change the slot that the last ABS_MT_SLOT selected,
 * while key events give the number of fingers sensed. Touches that end are queued at once, because
 * their slot may be reused before the report. The began and moved flags gather changes since the
 * last report, and report() clears them, so events must be fed in the order the device sent them.
 */
#include "touchpad/TouchFrameAssembler.hpp"

#include <algorithm>

namespace waypointer::linux_platform {

namespace {

constexpr double pointsPerMillimetre = 72 / 25.4;
constexpr double assumedWidthMillimetres = 100;
// More slots than any touchpad has; a device claiming more is held to this.
constexpr int maximumSlots = 32;

// At least 1, so that an axis without a range (minimum and maximum both 0) does not lead to a
// division by zero. The conversion to double comes before the subtraction, which could overflow in
// int.
double span(const AxisRange& axis) {
    return std::max(1.0, static_cast<double>(axis.maximum) - axis.minimum);
}

// With a range of 1000 to 5000, a value of 2000 gives 1000 / 4000 = 0.25. Values outside the
// stated range are held to its ends.
double normalised(int value, const AxisRange& axis) {
    return std::clamp((static_cast<double>(value) - axis.minimum) / span(axis), 0.0, 1.0);
}

Size sizeInPoints(const TouchpadAxes& axes) {
    // Both axes need a resolution for this branch. A span of 4000 units at 40 per millimetre is
    // 100 mm, about 283.5 points.
    if (axes.x.resolution > 0 && axes.y.resolution > 0) {
        return {span(axes.x) / axes.x.resolution * pointsPerMillimetre,
                span(axes.y) / axes.y.resolution * pointsPerMillimetre};
    }
    const double width = assumedWidthMillimetres * pointsPerMillimetre;
    return {width, width * span(axes.y) / span(axes.x)};
}

int fingersOfTool(int code) {
    switch (code) {
        case BTN_TOOL_FINGER:
            return 1;
        case BTN_TOOL_DOUBLETAP:
            return 2;
        case BTN_TOOL_TRIPLETAP:
            return 3;
        case BTN_TOOL_QUADTAP:
            return 4;
        case BTN_TOOL_QUINTTAP:
            return 5;
        default:
            return 0;
    }
}

}  // namespace

// At least one slot exists even when the device's count is zero or negative, so the initial
// currentSlot_ of 0 is a valid index.
TouchFrameAssembler::TouchFrameAssembler(const TouchpadAxes& axes)
    : axes_(axes),
      deviceSize_(sizeInPoints(axes)),
      slots_(static_cast<std::size_t>(std::clamp(axes.slotCount, 1, maximumSlots))) {}

std::optional<TouchFrame> TouchFrameAssembler::feed(const input_event& event) {
    switch (event.type) {
        case EV_ABS:
            absoluteEvent(event);
            break;
        case EV_KEY:
            keyEvent(event);
            break;
        case EV_SYN:
            if (event.code == SYN_REPORT) {
                // Seconds and microseconds become one number: 12 s and 500000 us give 12.5.
                return report(static_cast<double>(event.input_event_sec) +
                              static_cast<double>(event.input_event_usec) / 1e6);
            }
            break;
        default:
            break;
    }
    return std::nullopt;
}

void TouchFrameAssembler::absoluteEvent(const input_event& event) {
    if (event.code == ABS_MT_SLOT) {
        // A slot number out of range selects none, and the events that follow are dropped until a
        // valid one is named. Keeping the old slot would mix two fingers' positions.
        currentSlot_ = event.value >= 0 && static_cast<std::size_t>(event.value) < slots_.size()
                           ? std::optional(static_cast<std::size_t>(event.value))
                           : std::nullopt;
        return;
    }
    if (!currentSlot_) {
        return;
    }
    Slot& slot = slots_[*currentSlot_];
    switch (event.code) {
        case ABS_MT_TRACKING_ID:
            trackingId(slot, event.value);
            break;
        case ABS_MT_POSITION_X:
            // The flag stays set until the next report, so several position events within one
            // frame count as a single move.
            slot.moved = slot.moved || slot.x != event.value;
            slot.x = event.value;
            break;
        case ABS_MT_POSITION_Y:
            slot.moved = slot.moved || slot.y != event.value;
            slot.y = event.value;
            break;
        default:
            break;
    }
}

void TouchFrameAssembler::trackingId(Slot& slot, int value) {
    if (slot.trackingId == value) {
        return;
    }
    // A new id without a -1 in between means that another finger took over the slot, so the
    // earlier touch ends first.
    if (slot.trackingId >= 0) {
        endTouch(slot);
    }
    if (value >= 0) {
        // Two fingers never share an id; a device that says so has lost the earlier one.
        for (Slot& other : slots_) {
            if (other.trackingId == value) {
                endTouch(other);
            }
        }
        slot.trackingId = value;
        slot.began = true;
        slot.moved = false;
    }
}

// A touch that began since the last report was never shown, so it is not shown ending.
void TouchFrameAssembler::endTouch(Slot& slot) {
    if (!slot.began) {
        endedSinceReport_.push_back(touchAt(TouchPhase::ended, slot.trackingId, slot.x, slot.y));
    }
    // The position is left in place: the kernel does not repeat unchanged axis values, so a new
    // touch in this slot may begin without sending x or y.
    slot.trackingId = -1;
    slot.began = false;
    slot.moved = false;
}

void TouchFrameAssembler::endAllTouches() {
    for (Slot& slot : slots_) {
        if (slot.trackingId >= 0) {
            endTouch(slot);
        }
    }
}

void TouchFrameAssembler::keyEvent(const input_event& event) {
    if (event.code == BTN_TOUCH && event.value == 0) {
        // Nothing touches any more, whatever the slots last said.
        endAllTouches();
        fingersSensed_ = 0;
        return;
    }
    const int fingers = fingersOfTool(event.code);
    if (fingers == 0) {
        return;
    }
    // A release clears the count only if it belongs to the current tool. Going from two fingers to
    // three, BTN_TOOL_TRIPLETAP 1 followed by BTN_TOOL_DOUBLETAP 0 leaves the count at 3.
    if (event.value != 0) {
        fingersSensed_ = fingers;
    } else if (fingersSensed_ == fingers) {
        fingersSensed_ = 0;
    }
}

TouchFrame TouchFrameAssembler::report(double timestamp) {
    TouchFrame frame{timestamp, std::move(endedSinceReport_)};
    // A moved-from vector has no specified content, so it is emptied explicitly before it collects
    // the next frame's ended touches.
    endedSinceReport_.clear();
    int tracked = 0;
    for (Slot& slot : slots_) {
        if (slot.trackingId < 0) {
            continue;
        }
        // Began wins over moved: a finger that lands and moves before its first report is shown
        // only as began.
        const TouchPhase phase = slot.began   ? TouchPhase::began
                                 : slot.moved ? TouchPhase::moved
                                              : TouchPhase::stationary;
        frame.touches.push_back(touchAt(phase, slot.trackingId, slot.x, slot.y));
        slot.began = false;
        slot.moved = false;
        ++tracked;
    }
    addUntrackedFingers(frame, tracked);
    return frame;
}

// Untracked fingers take identities below zero, which tracking ids never have.
void TouchFrameAssembler::addUntrackedFingers(TouchFrame& frame, int tracked) {
    // With 4 fingers sensed and 2 tracked, 2 are added, as -1 and -2. If 3 are sensed in the next
    // frame, -1 is stationary and -2 ends.
    const int untracked = tracked == 0 ? 0 : std::max(0, fingersSensed_ - tracked);
    const auto it = std::find_if(frame.touches.begin(), frame.touches.end(),
                                 [](const Touch& t) { return t.phase != TouchPhase::ended; });
    const Point place = it != frame.touches.end() ? it->normalizedPosition : Point{0.5, 0.5};
    for (int n = 1; n <= std::max(untracked, untrackedShown_); ++n) {
        const TouchPhase phase = n > untracked         ? TouchPhase::ended
                                 : n > untrackedShown_ ? TouchPhase::began
                                                       : TouchPhase::stationary;
        frame.touches.push_back({phase, -n, place, deviceSize_});
    }
    untrackedShown_ = untracked;
}

Touch TouchFrameAssembler::touchAt(TouchPhase phase, std::int64_t identity, int x, int y) const {
    // Device y grows downwards; touch positions have their origin at the bottom left.
    return {phase, identity, {normalised(x, axes_.x), 1 - normalised(y, axes_.y)}, deviceSize_};
}

}  // namespace waypointer::linux_platform
