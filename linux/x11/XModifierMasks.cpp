#include "x11/XModifierMasks.hpp"

#include <xcb/xcb.h>

#include <algorithm>

#include "foundation/BitTranslation.hpp"
#include "platform/Event.hpp"

namespace waypointer::linux_platform {

XModifierMasks::XModifierMasks(std::uint16_t altMask, std::uint16_t superMask)
    : modifiers_{{
          {ModifierFlag::shift, XCB_MOD_MASK_SHIFT},
          {ModifierFlag::capsLock, XCB_MOD_MASK_LOCK},
          {ModifierFlag::control, XCB_MOD_MASK_CONTROL},
          {ModifierFlag::option, altMask},
          {ModifierFlag::command, superMask},
      }} {}

std::optional<std::uint16_t> XModifierMasks::xModifiersFor(std::uint64_t modifierFlags) const {
    const bool unmapped = std::any_of(modifiers_.begin(), modifiers_.end(), [&](const auto& row) {
        return (modifierFlags & row.flag) != 0 && row.xMask == 0;
    });
    if (unmapped) {
        return std::nullopt;
    }
    return translatedBits(modifiers_, modifierFlags, &ModifierBits::flag, &ModifierBits::xMask);
}

std::uint64_t XModifierMasks::modifierFlagsFor(std::uint16_t xModifiers) const {
    return translatedBits(modifiers_, xModifiers, &ModifierBits::xMask, &ModifierBits::flag);
}

}  // namespace waypointer::linux_platform
