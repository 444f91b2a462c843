/*
 * Answers keysym lookups from a key symbol table that reload() fetches, together with the NumLock
 * mask read through that table. Both are replaced in one call; without a connection, lookups find
 * no key and the mask is 0.
 */
#include "x11/XcbKeyboardMapping.hpp"

#include <X11/keysym.h>

#include <algorithm>

namespace waypointer::linux_platform {

namespace {

constexpr int modifierCount = 8;

// xcb-keysyms hands out a malloc'd array ended by XCB_NO_SYMBOL, or null.
using KeycodeList = XcbReply<xcb_keycode_t>;

}  // namespace

XcbKeyboardMapping::XcbKeyboardMapping(XcbConnection& connection) : connection_(connection) {
    reload();
}

XcbKeyboardMapping::~XcbKeyboardMapping() {
    xcb_key_symbols_free(symbols_);
}

void XcbKeyboardMapping::reload() {
    xcb_key_symbols_free(symbols_);
    // Cleared before the connection check, so the early return leaves no freed pointer for
    // keycodeFor() or the destructor.
    symbols_ = nullptr;
    if (!connection_.isConnected()) {
        numLockMask_ = 0;
        return;
    }
    symbols_ = xcb_key_symbols_alloc(connection_.get());
    // Needs the new table, since it looks up the NumLock keys there.
    numLockMask_ = readNumLockMask();
}

std::optional<xcb_keycode_t> XcbKeyboardMapping::keycodeFor(xcb_keysym_t keysym) const {
    if (symbols_ == nullptr) {
        return std::nullopt;
    }
    // The list runs column by column, so keys typing the keysym unshifted come first.
    const KeycodeList keycodes(xcb_key_symbols_get_keycode(symbols_, keysym));
    if (!keycodes || keycodes.get()[0] == XCB_NO_SYMBOL) {
        return std::nullopt;
    }
    return keycodes.get()[0];
}

std::uint16_t XcbKeyboardMapping::readNumLockMask() const {
    const KeycodeList numLockKeys(xcb_key_symbols_get_keycode(symbols_, XK_Num_Lock));
    const auto mapping = connection_.reply(xcb_get_modifier_mapping_reply,
                                           xcb_get_modifier_mapping(connection_.get()));
    if (!numLockKeys || !mapping) {
        return 0;
    }
    const xcb_keycode_t* modifierKeys = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int keysPerModifier = mapping->keycodes_per_modifier;
    for (int modifier = 0; modifier < modifierCount; ++modifier) {
        // The keycodes lie in eight consecutive rows, one per modifier: with 4 keys each, modifier
        // 4 owns entries 16 to 19 and gives the mask 1 << 4 = 16.
        const xcb_keycode_t* first = modifierKeys + modifier * keysPerModifier;
        const xcb_keycode_t* last = first + keysPerModifier;
        // Unused row entries are zero like the list's terminator, which ends the loop before it
        // could match them.
        for (const xcb_keycode_t* key = numLockKeys.get(); *key != XCB_NO_SYMBOL; ++key) {
            if (std::find(first, last, *key) != last) {
                return static_cast<std::uint16_t>(1U << modifier);
            }
        }
    }
    return 0;
}

}  // namespace waypointer::linux_platform
