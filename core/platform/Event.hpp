#pragma once

#include <cstdint>
#include <optional>

#include "geometry/Geometry.hpp"

namespace waypointer {

// Input event types. The numbers are fixed: an event mask has bit n set for type n, and the
// trigger manager's masks are written in them.
enum class EventType : int {
    leftMouseDown = 1,
    leftMouseUp = 2,
    rightMouseDown = 3,
    rightMouseUp = 4,
    mouseMoved = 5,
    leftMouseDragged = 6,
    rightMouseDragged = 7,
    keyDown = 10,
    keyUp = 11,
    flagsChanged = 12,
    otherMouseDown = 25,
    otherMouseUp = 26,
    otherMouseDragged = 27,
    gesture = 29,
};

using EventMask = std::uint64_t;

constexpr EventMask eventMaskFor(EventType type) {
    return EventMask{1} << static_cast<int>(type);
}

// Modifier flags as stored in settings (device-independent bits).
namespace ModifierFlag {
constexpr std::uint64_t capsLock = 0x10000;
constexpr std::uint64_t shift = 0x20000;
constexpr std::uint64_t control = 0x40000;
constexpr std::uint64_t option = 0x80000;
constexpr std::uint64_t command = 0x100000;
constexpr std::uint64_t numericPad = 0x200000;
constexpr std::uint64_t help = 0x400000;
constexpr std::uint64_t function = 0x800000;
constexpr std::uint64_t deviceIndependentMask = 0xffff0000;
}  // namespace ModifierFlag

struct Event {
    EventType type = EventType::mouseMoved;
    std::uint64_t modifierFlags = 0;
    // Mouse button number: 0 left, 1 right, 2 middle, 3 and up the extra buttons.
    std::int64_t buttonNumber = 0;
    // How far the device moved the pointer, in points, where the platform reports it: the
    // user's own motion, which a screen's edge does not stop.
    std::optional<Offset> motion = std::nullopt;
};

using OptionalEvent = std::optional<Event>;

}  // namespace waypointer
