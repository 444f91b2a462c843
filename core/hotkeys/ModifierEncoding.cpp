#include "hotkeys/ModifierEncoding.hpp"

#include <array>
#include <utility>

#include "platform/Event.hpp"

namespace waypointer {

namespace {

constexpr std::array<std::pair<std::uint64_t, std::int64_t>, 4> flagToCarbon = {{
    {ModifierFlag::control, CarbonModifier::controlKey},
    {ModifierFlag::option, CarbonModifier::optionKey},
    {ModifierFlag::shift, CarbonModifier::shiftKey},
    {ModifierFlag::command, CarbonModifier::cmdKey},
}};

}  // namespace

std::int64_t carbonModifiers(std::uint64_t eventFlags) {
    std::int64_t mask = 0;
    for (const auto& [flag, carbon] : flagToCarbon) {
        if (eventFlags & flag) {
            mask |= carbon;
        }
    }
    return mask;
}

std::uint64_t eventModifierFlags(std::int64_t carbonMask) {
    std::uint64_t flags = 0;
    for (const auto& [flag, carbon] : flagToCarbon) {
        if (carbonMask & carbon) {
            flags |= flag;
        }
    }
    return flags;
}

}  // namespace waypointer
