#include "x11/HotKeyLabel.hpp"

#include <X11/keysym.h>

#include <cctype>
#include <cstdio>
#include <map>

#include "platform/Event.hpp"

namespace waypointer::linux_platform {

namespace {

std::string keyName(xcb_keysym_t keysym) {
    static const std::map<xcb_keysym_t, std::string> names = {
        {XK_space, "Space"},   {XK_Return, "Return"},       {XK_Tab, "Tab"},
        {XK_Escape, "Escape"}, {XK_BackSpace, "Backspace"}, {XK_Delete, "Delete"},
        {XK_Left, "Left"},     {XK_Right, "Right"},         {XK_Up, "Up"},
        {XK_Down, "Down"},     {XK_Home, "Home"},           {XK_End, "End"},
        {XK_Prior, "Page Up"}, {XK_Next, "Page Down"},
    };
    if (const auto found = names.find(keysym); found != names.end()) {
        return found->second;
    }
    // Printable Latin-1 keysyms are their characters.
    if (keysym > XK_space && keysym <= XK_asciitilde) {
        // Letters are shown as capitals: XK_a (0x61) gives "A".
        return std::string(1, static_cast<char>(std::toupper(static_cast<int>(keysym))));
    }
    if (keysym >= XK_F1 && keysym <= XK_F35) {
        // The function keysyms are consecutive, so XK_F5 - XK_F1 + 1 is 5 and gives "F5".
        return "F" + std::to_string(keysym - XK_F1 + 1);
    }
    char code[32];
    std::snprintf(code, sizeof code, "keysym 0x%x", static_cast<unsigned>(keysym));
    return code;
}

}  // namespace

std::string hotKeyLabel(xcb_keysym_t keysym, std::uint64_t modifierFlags) {
    static const std::pair<std::uint64_t, const char*> modifiers[] = {
        {ModifierFlag::control, "Ctrl+"},
        {ModifierFlag::option, "Alt+"},
        {ModifierFlag::shift, "Shift+"},
        {ModifierFlag::command, "Super+"},
    };
    std::string label;
    for (const auto& [flag, name] : modifiers) {
        if (modifierFlags & flag) {
            label += name;
        }
    }
    return label + keyName(keysym);
}

}  // namespace waypointer::linux_platform
