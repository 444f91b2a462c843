#pragma once

#include <linux/input.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/TouchEvents.hpp"

namespace waypointer::linux_platform {

// The range of one axis of a touchpad, as its absinfo gives it; the resolution is in units
// per millimetre, 0 when the device does not say.
struct AxisRange {
    int minimum = 0;
    int maximum = 0;
    int resolution = 0;
};

struct TouchpadAxes {
    AxisRange x;
    AxisRange y;
    // How many touches the device tracks at once (ABS_MT_SLOT's maximum plus one).
    int slotCount = 0;
};

// Turns a multitouch device's events (protocol B: slots and tracking ids) into touch frames,
// one per SYN_REPORT. It needs no device, so recorded event sequences drive it.
//
// Events are taken as libevdev delivers them: after a SYN_DROPPED come the events that bring
// the state up to date, ended by a SYN_REPORT, so the frame that follows reports what changed
// meanwhile (fingers that lifted as ended, new ones as began).
//
// Pads that track fewer fingers than they sense report the rest only as a count
// (BTN_TOOL_TRIPLETAP and up); each such finger is a touch of its own, placed on the first
// tracked finger, so that finger counts hold on those pads too.
class TouchFrameAssembler {
public:
    explicit TouchFrameAssembler(const TouchpadAxes& axes);

    std::optional<TouchFrame> feed(const input_event& event);

    // The pad's size in points, from its resolution; pads that give none count as 100 mm wide
    // and keep their units' aspect.
    Size deviceSize() const { return deviceSize_; }

private:
    struct Slot {
        std::int64_t trackingId = -1;
        int x = 0;
        int y = 0;
        bool began = false;
        bool moved = false;
    };

    void absoluteEvent(const input_event& event);
    void keyEvent(const input_event& event);
    void trackingId(Slot& slot, int value);
    void endTouch(Slot& slot);
    void endAllTouches();
    TouchFrame report(double timestamp);
    void addUntrackedFingers(TouchFrame& frame, int tracked);
    Touch touchAt(TouchPhase phase, std::int64_t identity, int x, int y) const;

    TouchpadAxes axes_;
    Size deviceSize_;
    std::vector<Slot> slots_;
    // The slot events apply to; none while the device named one out of range.
    std::optional<std::size_t> currentSlot_ = 0;
    std::vector<Touch> endedSinceReport_;
    int fingersSensed_ = 0;
    int untrackedShown_ = 0;
};

}  // namespace waypointer::linux_platform
