#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace waypointer::linux_platform {

// A modifier as sway's bindings name it: in a combination ("Mod1+...") and as the keysyms of
// its left- and right-hand keys.
struct SwayModifierKey {
    std::uint64_t flag;
    const char* modifierName;
    const char* leftKeysym;
    const char* rightKeysym;
};

// Alt, Super, Control and Shift, by the modifier flags of the core's events.
std::span<const SwayModifierKey> swayModifierKeys();

// The modifiers of the flags as the start of a sway combination ("Mod1+Mod4+"), or none
// when a flag has no modifier sway binds (caps lock, fn).
std::optional<std::string> swayModifierPrefix(std::uint64_t modifierFlags);

}  // namespace waypointer::linux_platform
