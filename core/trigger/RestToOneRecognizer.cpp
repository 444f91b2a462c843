/*
 * Follows the gesture through successive touch frames. A steady frame with the set number of
 * fingers becomes restEvent_, the first lift after it sets lessThanRestTimestamp_, and a frame
 * with one finger left then triggers the delegate if it comes in time. Too many touches, too much
 * sliding or too long a wait makes the sequence start over.
 */
#include "trigger/RestToOneRecognizer.hpp"

#include <algorithm>

#include "settings/Defaults.hpp"
#include "trigger/TouchUtil.hpp"

namespace waypointer {

namespace {

constexpr std::int64_t inContact = 16;
constexpr std::int64_t endedMask = 0xf00;

// True of an empty frame as well, so a frame without touches also resets the gesture.
bool allEnded(const std::vector<Touch>& touches) {
    return std::all_of(touches.begin(), touches.end(),
                       [](const Touch& touch) { return touch.phase == TouchPhase::ended; });
}

}  // namespace

void RestToOneRecognizer::resetGesture() {
    if (triggered_) {
        if (delegate_) {
            delegate_->triggerEnded(true);
        }
        triggered_ = false;
    }
    restEvent_.reset();
    lessThanRestTimestamp_.reset();
    moreThanRestTimestamp_.reset();
}

void RestToOneRecognizer::handleTouches(const TouchFrame& frame) {
    const std::int64_t resting = defaults_.restToOneTouches().value();
    if (allEnded(frame.touches)) {
        resetGesture();
    }
    const std::int64_t counts = TouchUtil::touchPhaseCounts(frame.touches);
    if (checkLift(frame, counts)) {
        return;
    }
    if (resting < static_cast<std::int64_t>(frame.touches.size())) {
        restEvent_.reset();
        moreThanRestTimestamp_ = frame.timestamp;
    }
    // Compared by division: a stored count of any size must not overflow.
    if (counts % inContact == 0 && counts / inContact == resting) {
        restingFrame(frame);
    } else if (counts == inContact) {
        oneFingerFrame(frame);
    } else if (triggered_) {
        // Once triggered, another mix, such as one finger in contact and one beginning (16 + 1),
        // ends the gesture.
        resetGesture();
    }
}

// A finger lifting out of the rest counts only if the resting fingers held still.
bool RestToOneRecognizer::checkLift(const TouchFrame& frame, std::int64_t counts) {
    if (!restEvent_ || lessThanRestTimestamp_ || (counts & endedMask) == 0) {
        return false;
    }
    if (!TouchUtil::stayedWithin(restEvent_->touches, frame.touches, movementTolerance)) {
        resetGesture();
        return true;
    }
    // Only the first lift is timed: with lifts at 1.0 and 1.3, a one-finger frame at 1.5 is too
    // late.
    lessThanRestTimestamp_ = frame.timestamp;
    return false;
}

// Fingers still settling after more of them touched do not make a rest yet.
void RestToOneRecognizer::restingFrame(const TouchFrame& frame) {
    // The first resting frame is kept, so sliding is measured from where the rest began.
    if (restEvent_) {
        return;
    }
    if (moreThanRestTimestamp_ && frame.timestamp - *moreThanRestTimestamp_ < timeWindow) {
        return;
    }
    restEvent_ = frame;
}

void RestToOneRecognizer::oneFingerFrame(const TouchFrame& frame) {
    if (triggered_ || !restEvent_ || !lessThanRestTimestamp_) {
        return;
    }
    if (frame.timestamp - *lessThanRestTimestamp_ > timeWindow) {
        resetGesture();
        return;
    }
    if (delegate_) {
        delegate_->triggerBegan(TriggerSource::gesture, std::nullopt);
    }
    triggered_ = true;
}

}  // namespace waypointer
