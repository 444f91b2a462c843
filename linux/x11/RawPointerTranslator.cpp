/*
 * Keeps the set of buttons held on each device and derives mouse events from changes to it. A
 * press gives a down only when no device held the button yet, and a release gives an up only when
 * no device holds it any more. Motion reads the same set to choose between a move and a drag.
 */
#include "x11/RawPointerTranslator.hpp"

namespace waypointer::linux_platform {

namespace {

constexpr std::int64_t leftButton = 0;
constexpr std::int64_t rightButton = 1;

Event buttonEvent(std::int64_t button, bool down) {
    EventType type = down ? EventType::otherMouseDown : EventType::otherMouseUp;
    if (button == leftButton) {
        type = down ? EventType::leftMouseDown : EventType::leftMouseUp;
    } else if (button == rightButton) {
        type = down ? EventType::rightMouseDown : EventType::rightMouseUp;
    }
    return Event{type, 0, button};
}

}  // namespace

std::optional<std::int64_t> RawPointerTranslator::buttonNumberFor(std::uint32_t xButton) {
    constexpr std::uint32_t firstExtraButton = 8;
    constexpr std::int64_t firstExtraNumber = 3;
    switch (xButton) {
        case 1:
            return leftButton;
        case 2:
            return 2;
        case 3:
            return rightButton;
        default:
            if (xButton >= firstExtraButton) {
                // X button 8 becomes 3, and 9 becomes 4.
                return firstExtraNumber + (xButton - firstExtraButton);
            }
            return std::nullopt;
    }
}

OptionalEvent RawPointerTranslator::press(std::uint32_t xButton, Device device) {
    const auto button = buttonNumberFor(xButton);
    if (!button) {
        return std::nullopt;
    }
    // Read before the insertion below, which would make it true every time.
    const bool wasHeld = isHeld(*button);
    held_.emplace(*button, device);
    if (wasHeld) {
        return std::nullopt;
    }
    return buttonEvent(*button, true);
}

OptionalEvent RawPointerTranslator::release(std::uint32_t xButton, Device device) {
    const auto button = buttonNumberFor(xButton);
    // A release without a press we saw (the button went down before we started) would be an
    // up without its down.
    if (!button || held_.erase({*button, device}) == 0 || isHeld(*button)) {
        // The order of the tests matters: this device's hold is erased before the others are asked
        // for. If two devices hold the left button, the first release gives nothing and the second
        // gives the up.
        return std::nullopt;
    }
    return buttonEvent(*button, false);
}

Event RawPointerTranslator::motion() const {
    if (isHeld(leftButton)) {
        return Event{EventType::leftMouseDragged, 0, leftButton};
    }
    if (isHeld(rightButton)) {
        return Event{EventType::rightMouseDragged, 0, rightButton};
    }
    if (anyButtonHeld()) {
        // Left and right are ruled out by now, so the first entry is the lowest extra or middle
        // button.
        return Event{EventType::otherMouseDragged, 0, held_.begin()->first};
    }
    return Event{EventType::mouseMoved, 0, 0};
}

bool RawPointerTranslator::isHeld(std::int64_t button) const {
    // Device 0 sorts first, so this lands on the button's first holder, if it has one.
    const auto found = held_.lower_bound({button, 0});
    return found != held_.end() && found->first == button;
}

}  // namespace waypointer::linux_platform
