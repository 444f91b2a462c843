#pragma once

#include <optional>

#include "platform/TouchEvents.hpp"
#include "trigger/TriggerSource.hpp"

namespace waypointer {

class Defaults;

// The rest-to-one gesture: N fingers (the setting `restToOneTouches`) rest on the touchpad,
// then all but one lift within `timeWindow`. The reticle then follows the pointer until the
// last finger lifts or others come down, which performs the selection.
class RestToOneRecognizer {
public:
    static constexpr double timeWindow = 0.4;
    // How far, in points along either axis, a resting finger may slide before it lifts.
    static constexpr double movementTolerance = 50.0;

    explicit RestToOneRecognizer(Defaults& defaults) : defaults_(defaults) {}

    void setDelegate(TriggerDelegate* delegate) { delegate_ = delegate; }
    void handleTouches(const TouchFrame& frame);
    // Ends a triggered gesture, performing, and forgets the rest.
    void resetGesture();
    bool triggered() const { return triggered_; }

private:
    // Whether the frame ends the handling (the numbers of the steps below).
    bool checkLift(const TouchFrame& frame, std::int64_t counts);
    void restingFrame(const TouchFrame& frame);
    void oneFingerFrame(const TouchFrame& frame);

    Defaults& defaults_;
    TriggerDelegate* delegate_ = nullptr;
    std::optional<TouchFrame> restEvent_;
    std::optional<double> lessThanRestTimestamp_;
    std::optional<double> moreThanRestTimestamp_;
    bool triggered_ = false;
};

}  // namespace waypointer
