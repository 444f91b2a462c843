/*
 * Translates the keyboard's modifier masks into the program's flags by way of xkbcommon. A keymap
 * text is compiled into a keymap and a fresh state; the masks are then put into that state, which
 * is asked about each modifier by name. No bit position is assumed, since the keymap decides it.
 */
#include "wayland/XkbModifiers.hpp"

#include <xkbcommon/xkbcommon.h>

#include "platform/Event.hpp"

namespace waypointer::linux_platform {

namespace {

struct NamedModifier {
    const char* name;
    std::uint64_t flag;
};

// The real modifiers, as on X11: Alt is option and Logo (Super) is command. This xkbcommon
// keeps the virtual names (Alt, Super) out of the state, so they would never read as active.
constexpr NamedModifier namedModifiers[] = {
    {XKB_MOD_NAME_SHIFT, ModifierFlag::shift},  {XKB_MOD_NAME_CAPS, ModifierFlag::capsLock},
    {XKB_MOD_NAME_CTRL, ModifierFlag::control}, {XKB_MOD_NAME_ALT, ModifierFlag::option},
    {XKB_MOD_NAME_LOGO, ModifierFlag::command},
};

}  // namespace

void XkbModifiers::Deleter::operator()(xkb_context* context) const {
    xkb_context_unref(context);
}

void XkbModifiers::Deleter::operator()(xkb_keymap* keymap) const {
    xkb_keymap_unref(keymap);
}

void XkbModifiers::Deleter::operator()(xkb_state* state) const {
    xkb_state_unref(state);
}

XkbModifiers::XkbModifiers() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

XkbModifiers::~XkbModifiers() = default;

bool XkbModifiers::setKeymap(const char* text) {
    if (!context_) {
        return false;
    }
    std::unique_ptr<xkb_keymap, Deleter> keymap(xkb_keymap_new_from_string(
        context_.get(), text, XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
    std::unique_ptr<xkb_state, Deleter> state(keymap ? xkb_state_new(keymap.get()) : nullptr);
    if (!state) {
        return false;
    }
    // Replaced only once both exist, so a text that fails leaves the old pair working.
    state_ = std::move(state);
    keymap_ = std::move(keymap);
    return true;
}

std::uint64_t XkbModifiers::flagsFor(std::uint32_t depressed, std::uint32_t latched,
                                     std::uint32_t locked, std::uint32_t group) {
    if (!state_) {
        return 0;
    }
    // Sets the whole state rather than adding to it. The group is already the effective layout, so
    // it goes in as the locked one, with zeros for the other two.
    xkb_state_update_mask(state_.get(), depressed, latched, locked, 0, 0, group);
    std::uint64_t flags = 0;
    for (const NamedModifier& modifier : namedModifiers) {
        // The call returns -1 for a name the keymap lacks, so a plain truth test would take a
        // missing modifier for a held one.
        if (xkb_state_mod_name_is_active(state_.get(), modifier.name, XKB_STATE_MODS_EFFECTIVE) ==
            1) {
            flags |= modifier.flag;
        }
    }
    return flags;
}

}  // namespace waypointer::linux_platform
