#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace waypointer::linux_platform {

// The program's modifier flags as X modifier masks and back, for one modifier map. Shift, Lock
// (caps lock) and Control are fixed by X; Alt (option) and Super (command) are whichever
// modifiers the map puts their keys on, 0 when it puts them on none. X modifiers that stand for
// no flag (NumLock among them) are dropped.
class XModifierMasks {
public:
    XModifierMasks(std::uint16_t altMask, std::uint16_t superMask);

    // None when a flag asked for has no modifier in this map: dropping it would ask for a
    // wider combination than the one meant.
    std::optional<std::uint16_t> xModifiersFor(std::uint64_t modifierFlags) const;
    std::uint64_t modifierFlagsFor(std::uint16_t xModifiers) const;

    bool operator==(const XModifierMasks&) const = default;

private:
    struct ModifierBits {
        std::uint64_t flag;
        std::uint16_t xMask;
        bool operator==(const ModifierBits&) const = default;
    };

    std::array<ModifierBits, 5> modifiers_;
};

}  // namespace waypointer::linux_platform
