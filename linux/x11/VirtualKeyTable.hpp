#pragma once

#include <cstdint>
#include <optional>

namespace waypointer::linux_platform {

// The X keysym typed by the key at a virtual key code (a layout-independent key position on the
// ANSI keyboard, as stored in shortcuts); none for a code outside the table's letters, digits,
// punctuation, editing, navigation and function keys.
std::optional<std::uint32_t> keysymForVirtualKeyCode(std::int64_t virtualKeyCode);

}  // namespace waypointer::linux_platform
