/*
 * Translates modifier bits both ways from a single table, so the two directions cannot drift
 * apart.
 */
#include "x11/XModifierMasks.hpp"

#include <xcb/xcb.h>

#include "foundation/BitTranslation.hpp"
#include "platform/Event.hpp"

namespace waypointer::linux_platform {

namespace {

struct ModifierBits {
    std::uint64_t flag;
    std::uint16_t xMask;
};

// Mod1 is taken as Alt and Mod4 as Super, the usual X assignment, without asking the keymap.
constexpr ModifierBits modifiers[] = {
    {ModifierFlag::shift, XCB_MOD_MASK_SHIFT},     {ModifierFlag::capsLock, XCB_MOD_MASK_LOCK},
    {ModifierFlag::control, XCB_MOD_MASK_CONTROL}, {ModifierFlag::option, XCB_MOD_MASK_1},
    {ModifierFlag::command, XCB_MOD_MASK_4},
};

}  // namespace

std::uint16_t xModifiersFor(std::uint64_t modifierFlags) {
    return translatedBits(modifiers, modifierFlags, &ModifierBits::flag, &ModifierBits::xMask);
}

// For example, 0x05 is Shift (0x01) with Control (0x04).
std::uint64_t modifierFlagsFor(std::uint16_t xModifiers) {
    return translatedBits(modifiers, xModifiers, &ModifierBits::xMask, &ModifierBits::flag);
}

}  // namespace waypointer::linux_platform
