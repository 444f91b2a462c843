/*
 * Translates a virtual key code and Carbon modifier bits into the one integer Qt uses for a key
 * combination. The key goes through its X keysym to a Qt key, the modifiers through event flags to
 * Qt's bits, and the two are joined at the end. A key or bit without a counterpart on the way
 * gives no result.
 */
#include "kde/QtKeyCombination.hpp"

#include <X11/keysym.h>

#include <Qt>

#include "foundation/BitTranslation.hpp"
#include "hotkeys/ModifierEncoding.hpp"
#include "platform/Event.hpp"
#include "x11/VirtualKeyTable.hpp"

namespace waypointer::linux_platform {

namespace {

struct ModifierBits {
    std::uint64_t flag;
    std::uint32_t qtModifier;
};

// Super is Meta to Qt.
constexpr ModifierBits modifiers[] = {
    {ModifierFlag::shift, Qt::ShiftModifier},
    {ModifierFlag::control, Qt::ControlModifier},
    {ModifierFlag::option, Qt::AltModifier},
    {ModifierFlag::command, Qt::MetaModifier},
};

// The keys the virtual key table types. Qt codes a printable ASCII key by its character, a
// letter by its capital.
std::optional<std::uint32_t> qtKeyForKeysym(std::uint32_t keysym) {
    // Tested before the printable range, which also contains the small letters and would return
    // them unchanged. For w, 0x77 - 0x61 = 0x16, and Key_A (0x41) plus 0x16 is 0x57, the code of
    // the capital W.
    if (keysym >= XK_a && keysym <= XK_z) {
        return Qt::Key_A + (keysym - XK_a);
    }
    if (keysym >= XK_space && keysym <= XK_asciitilde) {
        return keysym;
    }
    // Both sets number F1 to F12 without gaps, so the distance from F1 carries over.
    if (keysym >= XK_F1 && keysym <= XK_F12) {
        return Qt::Key_F1 + (keysym - XK_F1);
    }
    switch (keysym) {
        case XK_Return:
            return Qt::Key_Return;
        case XK_Tab:
            return Qt::Key_Tab;
        case XK_Escape:
            return Qt::Key_Escape;
        case XK_BackSpace:
            return Qt::Key_Backspace;
        case XK_Delete:
            return Qt::Key_Delete;
        case XK_Left:
            return Qt::Key_Left;
        case XK_Right:
            return Qt::Key_Right;
        case XK_Down:
            return Qt::Key_Down;
        case XK_Up:
            return Qt::Key_Up;
        case XK_Home:
            return Qt::Key_Home;
        case XK_End:
            return Qt::Key_End;
        case XK_Prior:
            return Qt::Key_PageUp;
        case XK_Next:
            return Qt::Key_PageDown;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<int> qtKeyCombination(std::int64_t keyCode, std::int64_t carbonModifiers) {
    const auto keysym = keysymForVirtualKeyCode(keyCode);
    if (!keysym || carbonBitsWithoutEventFlag(carbonModifiers) != 0) {
        return std::nullopt;
    }
    const auto key = qtKeyForKeysym(*keysym);
    if (!key) {
        return std::nullopt;
    }
    // Option and command give 0x08000000 | 0x10000000 = 0x18000000; with W's 0x57 the result is
    // 0x18000057. Qt's key codes lie below its modifier bits, so joining them loses nothing.
    const std::uint32_t qtModifiers =
        translatedBits(modifiers, eventModifierFlags(carbonModifiers), &ModifierBits::flag,
                       &ModifierBits::qtModifier);
    return static_cast<int>(qtModifiers | *key);
}

}  // namespace waypointer::linux_platform
