#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <optional>

#include "x11/XcbConnection.hpp"

namespace waypointer::linux_platform {

// The server's keymap as seen by one connection: which key types a keysym, and which
// modifier NumLock sets. Reload it after the keymap changed. The connection must outlive it.
class XcbKeyboardMapping {
public:
    explicit XcbKeyboardMapping(XcbConnection& connection);
    ~XcbKeyboardMapping();
    XcbKeyboardMapping(const XcbKeyboardMapping&) = delete;
    XcbKeyboardMapping& operator=(const XcbKeyboardMapping&) = delete;

    // The key that types the keysym, preferring one that types it without modifiers; none
    // when no key of this keymap types it.
    std::optional<xcb_keycode_t> keycodeFor(xcb_keysym_t keysym) const;
    // The modifier mask NumLock sets, 0 when no modifier carries it.
    std::uint16_t numLockMask() const { return numLockMask_; }

    void reload();

private:
    std::uint16_t readNumLockMask() const;

    XcbConnection& connection_;
    xcb_key_symbols_t* symbols_ = nullptr;
    std::uint16_t numLockMask_ = 0;
};

}  // namespace waypointer::linux_platform
