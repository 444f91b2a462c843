#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>

namespace waypointer::linux_platform {

// A key combination as people write it, such as "Ctrl+Alt+Space" or "Alt+Super+Left", from
// the program's modifier flags: the names stay whichever X modifiers carry them.
std::string hotKeyLabel(xcb_keysym_t keysym, std::uint64_t modifierFlags);

}  // namespace waypointer::linux_platform
