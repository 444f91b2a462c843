#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>

namespace waypointer::linux_platform {

// A key combination as people write it, such as "Ctrl+Alt+Space" or "Alt+Super+Left".
std::string hotKeyLabel(xcb_keysym_t keysym, std::uint16_t xModifiers);

}  // namespace waypointer::linux_platform
