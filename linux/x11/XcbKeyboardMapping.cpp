#include "x11/XcbKeyboardMapping.hpp"

#include <X11/keysym.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "x11/XcbXkb.hpp"

namespace waypointer::linux_platform {

namespace {

// Mod1 to Mod5: Shift, Lock and Control come before them and are X's own.
constexpr int firstFreeModifier = 3;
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
    symbols_ = nullptr;
    numLockMask_ = 0;
    modifierMasks_ = XModifierMasks(0, 0);
    if (!connection_.isConnected()) {
        return;
    }
    symbols_ = xcb_key_symbols_alloc(connection_.get());
    readModifierMap();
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

// A connection that uses XKB gets core keymap notifications only for the map parts it
// selected, and none at all for a new keyboard.
bool XcbKeyboardMapping::watchChanges() {
    const auto* extension = xcb_get_extension_data(connection_.get(), &xcb_xkb_id);
    if (extension == nullptr || !extension->present) {
        return false;
    }
    constexpr std::uint16_t keymapParts = XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP;
    constexpr std::uint16_t keymapEvents =
        XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    const xcb_xkb_select_events_details_t noDetails{};
    if (!connection_.check(xcb_xkb_select_events_aux_checked(
            connection_.get(), XCB_XKB_ID_USE_CORE_KBD, keymapEvents, 0,
            XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY, keymapParts, keymapParts, &noDetails))) {
        return false;
    }
    xkbFirstEvent_ = extension->first_event;
    return true;
}

bool XcbKeyboardMapping::reloadOnChange(const xcb_generic_event_t* event) {
    const std::uint8_t type = event->response_type & 0x7f;
    bool changed = false;
    if (type == XCB_MAPPING_NOTIFY) {
        const auto* mapping = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
        changed = mapping->request != XCB_MAPPING_POINTER;
    } else if (type == xkbFirstEvent_ && xkbFirstEvent_ != 0) {
        // A changed map also comes as a core notification; a new keyboard does not.
        const auto* xkb = reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t*>(event);
        changed = xkb->xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY;
    }
    if (changed) {
        reload();
    }
    return changed;
}

// A modifier's mask is that of the first of Mod1 to Mod5 the map puts one of its keys on. Where
// no modifier carries Alt, Meta stands for it, as keymaps that type Meta on the Alt keys do.
void XcbKeyboardMapping::readModifierMap() {
    const auto mapping = connection_.reply(xcb_get_modifier_mapping_reply,
                                           xcb_get_modifier_mapping(connection_.get()));
    if (!mapping) {
        return;
    }
    const xcb_keycode_t* modifierKeys = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int keysPerModifier = mapping->keycodes_per_modifier;
    const auto maskOf = [&](std::initializer_list<xcb_keysym_t> keysyms) -> std::uint16_t {
        std::vector<xcb_keycode_t> keys;
        for (const xcb_keysym_t keysym : keysyms) {
            const KeycodeList typing(xcb_key_symbols_get_keycode(symbols_, keysym));
            for (const xcb_keycode_t* key = typing.get(); key && *key != XCB_NO_SYMBOL; ++key) {
                keys.push_back(*key);
            }
        }
        for (int modifier = firstFreeModifier; modifier < modifierCount; ++modifier) {
            const xcb_keycode_t* first = modifierKeys + modifier * keysPerModifier;
            const xcb_keycode_t* last = first + keysPerModifier;
            if (std::find_first_of(first, last, keys.begin(), keys.end()) != last) {
                return static_cast<std::uint16_t>(1U << modifier);
            }
        }
        return 0;
    };
    numLockMask_ = maskOf({XK_Num_Lock});
    std::uint16_t alt = maskOf({XK_Alt_L, XK_Alt_R});
    if (alt == 0) {
        alt = maskOf({XK_Meta_L, XK_Meta_R});
    }
    modifierMasks_ = XModifierMasks(alt, maskOf({XK_Super_L, XK_Super_R}));
}

}  // namespace waypointer::linux_platform
