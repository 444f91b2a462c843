#pragma once

#include <cstdint>
#include <optional>

namespace waypointer::linux_platform {

// The X keysym typed by the key at a documented virtual key code (a layout-independent key
// position, as stored in shortcuts); none for a code outside the documented set.
std::optional<std::uint32_t> keysymForVirtualKeyCode(std::int64_t virtualKeyCode);

}  // namespace waypointer::linux_platform
