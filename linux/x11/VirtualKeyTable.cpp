/*
 * Translates stored key codes to X keysyms with one fixed table, built on the first call and only
 * read afterwards.
 */
#include "x11/VirtualKeyTable.hpp"

#include <X11/keysym.h>

#include <unordered_map>

namespace waypointer::linux_platform {

// Code 0 is a real key (it gives XK_a), so callers must test whether the result holds a value and
// must not treat a zero code as "no key".
std::optional<std::uint32_t> keysymForVirtualKeyCode(std::int64_t virtualKeyCode) {
    // The codes follow no order that could be computed: 5 is at 23 but 6 is at 22, and F1 is at
    // 122 but F2 at 120. Each code may appear once only, as a map keeps just one of two entries
    // with the same key. The keysyms are the unshifted ones, such as XK_a and XK_1, so Shift has
    // to travel separately as a modifier.
    static const std::unordered_map<std::int64_t, std::uint32_t> keysymByVirtualKeyCode = {
        // Editing and navigation
        {49, XK_space},
        {36, XK_Return},
        {48, XK_Tab},
        {53, XK_Escape},
        {51, XK_BackSpace},
        {117, XK_Delete},
        {123, XK_Left},
        {124, XK_Right},
        {125, XK_Down},
        {126, XK_Up},
        {115, XK_Home},
        {119, XK_End},
        {116, XK_Prior},
        {121, XK_Next},
        // Letters, at their positions on the ANSI layout
        {0, XK_a},
        {11, XK_b},
        {8, XK_c},
        {2, XK_d},
        {14, XK_e},
        {3, XK_f},
        {5, XK_g},
        {4, XK_h},
        {34, XK_i},
        {38, XK_j},
        {40, XK_k},
        {37, XK_l},
        {46, XK_m},
        {45, XK_n},
        {31, XK_o},
        {35, XK_p},
        {12, XK_q},
        {15, XK_r},
        {1, XK_s},
        {17, XK_t},
        {32, XK_u},
        {9, XK_v},
        {13, XK_w},
        {7, XK_x},
        {16, XK_y},
        {6, XK_z},
        // Digits
        {29, XK_0},
        {18, XK_1},
        {19, XK_2},
        {20, XK_3},
        {21, XK_4},
        {23, XK_5},
        {22, XK_6},
        {26, XK_7},
        {28, XK_8},
        {25, XK_9},
        // Punctuation
        {27, XK_minus},
        {24, XK_equal},
        {33, XK_bracketleft},
        {30, XK_bracketright},
        {42, XK_backslash},
        {41, XK_semicolon},
        {39, XK_apostrophe},
        {43, XK_comma},
        {47, XK_period},
        {44, XK_slash},
        {50, XK_grave},
        // Function keys
        {122, XK_F1},
        {120, XK_F2},
        {99, XK_F3},
        {118, XK_F4},
        {96, XK_F5},
        {97, XK_F6},
        {98, XK_F7},
        {100, XK_F8},
        {101, XK_F9},
        {109, XK_F10},
        {103, XK_F11},
        {111, XK_F12},
    };
    // A lookup that adds nothing, so unknown codes leave the shared table unchanged.
    const auto found = keysymByVirtualKeyCode.find(virtualKeyCode);
    if (found == keysymByVirtualKeyCode.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace waypointer::linux_platform
