/*
 * Holds the modifiers sway can bind, each with its name and its left and right keysyms, and builds
 * the modifier part of a combination from them. The table's order sets the order of the names:
 * option with shift gives "Mod1+Shift+".
 */
#include "sway/SwayModifierKeys.hpp"

#include "platform/Event.hpp"

namespace waypointer::linux_platform {

namespace {

constexpr SwayModifierKey modifierKeys[] = {
    {ModifierFlag::option, "Mod1", "Alt_L", "Alt_R"},
    {ModifierFlag::command, "Mod4", "Super_L", "Super_R"},
    {ModifierFlag::control, "Ctrl", "Control_L", "Control_R"},
    {ModifierFlag::shift, "Shift", "Shift_L", "Shift_R"},
};

}  // namespace

std::span<const SwayModifierKey> swayModifierKeys() {
    return modifierKeys;
}

std::optional<std::string> swayModifierPrefix(std::uint64_t modifierFlags) {
    std::string prefix;
    std::uint64_t named = 0;
    for (const SwayModifierKey& key : modifierKeys) {
        if ((modifierFlags & key.flag) != 0) {
            prefix += std::string(key.modifierName) + "+";
            named |= key.flag;
        }
    }
    // A device-independent bit the table does not name refuses the whole set; bits outside that
    // mask are ignored. No modifiers at all gives an empty prefix, not none.
    if ((modifierFlags & ModifierFlag::deviceIndependentMask & ~named) != 0) {
        return std::nullopt;
    }
    return prefix;
}

}  // namespace waypointer::linux_platform
