#pragma once

#include <xcb/xcb.h>

#include <vector>

#include "x11/XcbConnection.hpp"

namespace waypointer::testing_support {

// The display's modifier map as it was when made, put back when it goes, so a test may move
// modifiers (with xmodmap, say) and leave the display as it found it.
class SavedModifierMap {
public:
    SavedModifierMap();
    ~SavedModifierMap();
    SavedModifierMap(const SavedModifierMap&) = delete;
    SavedModifierMap& operator=(const SavedModifierMap&) = delete;

private:
    linux_platform::XcbConnection connection_;
    std::uint8_t keysPerModifier_ = 0;
    std::vector<xcb_keycode_t> keycodes_;
};

}  // namespace waypointer::testing_support
