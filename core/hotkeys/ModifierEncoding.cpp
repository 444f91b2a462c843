/*
 * Translates modifier masks between event flags and Carbon bits through one table, so both
 * directions use the same pairs.
 */
#include "hotkeys/ModifierEncoding.hpp"

#include "foundation/BitTranslation.hpp"
#include "platform/Event.hpp"

namespace waypointer {

namespace {

struct ModifierBits {
    std::uint64_t flag;
    std::int64_t carbon;
};

constexpr ModifierBits modifiers[] = {
    {ModifierFlag::control, CarbonModifier::controlKey},
    {ModifierFlag::option, CarbonModifier::optionKey},
    {ModifierFlag::shift, CarbonModifier::shiftKey},
    {ModifierFlag::command, CarbonModifier::cmdKey},
};

}  // namespace

std::int64_t carbonModifiers(std::uint64_t eventFlags) {
    return translatedBits(modifiers, eventFlags, &ModifierBits::flag, &ModifierBits::carbon);
}

std::uint64_t eventModifierFlags(std::int64_t carbonMask) {
    return translatedBits(modifiers, carbonMask, &ModifierBits::carbon, &ModifierBits::flag);
}

std::int64_t carbonBitsWithoutEventFlag(std::int64_t carbonMask) {
    // The round trip keeps only bits that have an event flag, and masking those out leaves the
    // rest: 0x500 comes back as 0x100, so the result is 0x400.
    return carbonMask & ~carbonModifiers(eventModifierFlags(carbonMask));
}

}  // namespace waypointer
