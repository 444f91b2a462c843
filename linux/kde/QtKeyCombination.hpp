#pragma once

#include <cstdint>
#include <optional>

namespace waypointer::linux_platform {

// A hot key as Plasma's global shortcuts take it: a Qt key code with Qt's modifier bits
// (Meta+Alt+W is 0x18000057). None when no Qt key code stands for the key or a modifier bit
// has no Qt counterpart (the right-hand keys, caps lock): a wider combination must not be bound
// in its place.
std::optional<int> qtKeyCombination(std::int64_t keyCode, std::int64_t carbonModifiers);

}  // namespace waypointer::linux_platform
