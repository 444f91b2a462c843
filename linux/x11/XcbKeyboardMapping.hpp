#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <optional>

#include "x11/XModifierMasks.hpp"
#include "x11/XcbConnection.hpp"

namespace waypointer::linux_platform {

// The server's keymap as seen by one connection: which key types a keysym, and which modifiers
// NumLock, Alt and Super set. Reload it after the keymap changed, or let it watch for changes.
// The connection must outlive it.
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
    XModifierMasks modifierMasks() const { return modifierMasks_; }

    void reload();
    // Asks the server to tell this connection of keymap changes; false when it cannot. The
    // connection must have taken XKB into use.
    bool watchChanges();
    // Reloads when the event tells of a changed keymap or a new keyboard; true when it did.
    bool reloadOnChange(const xcb_generic_event_t* event);

private:
    void readModifierMap();

    XcbConnection& connection_;
    xcb_key_symbols_t* symbols_ = nullptr;
    std::uint8_t xkbFirstEvent_ = 0;
    std::uint16_t numLockMask_ = 0;
    XModifierMasks modifierMasks_{0, 0};
};

}  // namespace waypointer::linux_platform
