#include "x11/XModifierMasks.hpp"

#include <xcb/xcb.h>

#include <utility>

#include "platform/Event.hpp"

namespace waypointer::linux_platform {

namespace {

constexpr std::pair<std::uint64_t, std::uint16_t> xModifierOfFlag[] = {
    {ModifierFlag::shift, XCB_MOD_MASK_SHIFT},     {ModifierFlag::capsLock, XCB_MOD_MASK_LOCK},
    {ModifierFlag::control, XCB_MOD_MASK_CONTROL}, {ModifierFlag::option, XCB_MOD_MASK_1},
    {ModifierFlag::command, XCB_MOD_MASK_4},
};

}  // namespace

std::uint16_t xModifiersFor(std::uint64_t modifierFlags) {
    std::uint16_t modifiers = 0;
    for (const auto& [flag, modifier] : xModifierOfFlag) {
        if ((modifierFlags & flag) != 0) {
            modifiers |= modifier;
        }
    }
    return modifiers;
}

std::uint64_t modifierFlagsFor(std::uint16_t xModifiers) {
    std::uint64_t flags = 0;
    for (const auto& [flag, modifier] : xModifierOfFlag) {
        if ((xModifiers & modifier) != 0) {
            flags |= flag;
        }
    }
    return flags;
}

}  // namespace waypointer::linux_platform
