#pragma once

#include <cstdint>
#include <memory>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace waypointer::linux_platform {

// The keyboard's modifier state as the program's modifier flags, read through the keymap the
// compositor sends: the bits of a wl_keyboard.modifiers event mean what that keymap says.
class XkbModifiers {
public:
    XkbModifiers();
    ~XkbModifiers();
    XkbModifiers(const XkbModifiers&) = delete;
    XkbModifiers& operator=(const XkbModifiers&) = delete;

    // Takes the keymap text (xkb text format) the compositor shares; false when it does not
    // compile, and the previous keymap stays.
    bool setKeymap(const char* text);
    // The flags (ModifierFlag bits) held, latched or locked in the serialized state; none
    // before a keymap.
    std::uint64_t flagsFor(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                           std::uint32_t group);

private:
    struct Deleter {
        void operator()(xkb_context* context) const;
        void operator()(xkb_keymap* keymap) const;
        void operator()(xkb_state* state) const;
    };

    std::unique_ptr<xkb_context, Deleter> context_;
    std::unique_ptr<xkb_keymap, Deleter> keymap_;
    std::unique_ptr<xkb_state, Deleter> state_;
};

}  // namespace waypointer::linux_platform
