#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <utility>

#include "platform/Event.hpp"

namespace waypointer::linux_platform {

// Turns raw pointer input (X button numbers, per source device) into mouse events: numbers the
// buttons, pairs every up with a down, and tells which button a motion drags. Raw events are
// not merged across devices, so a button counts as held while any device holds it.
// Modifier flags are left for the caller to fill in.
class RawPointerTranslator {
public:
    using Device = std::uint16_t;

    // Wheel "buttons" (4 to 7) give no event.
    OptionalEvent press(std::uint32_t xButton, Device device);
    OptionalEvent release(std::uint32_t xButton, Device device);
    Event motion() const;
    bool anyButtonHeld() const { return !held_.empty(); }

    // 0 left, 1 right, 2 middle, 3 and up the extra buttons (X numbers 8 and up); none for the
    // wheel.
    static std::optional<std::int64_t> buttonNumberFor(std::uint32_t xButton);

private:
    bool isHeld(std::int64_t button) const;

    // (button number, device), ordered by button number first.
    std::set<std::pair<std::int64_t, Device>> held_;
};

}  // namespace waypointer::linux_platform
