#pragma once

#include <cstdint>

namespace waypointer::linux_platform {

// The program's modifier flags as X modifier masks and back: Alt is option, Super is command
// and Lock is caps lock. Flags no X modifier stands for, and X modifiers that stand for no
// flag (NumLock among them), are dropped.
std::uint16_t xModifiersFor(std::uint64_t modifierFlags);
std::uint64_t modifierFlagsFor(std::uint16_t xModifiers);

}  // namespace waypointer::linux_platform
