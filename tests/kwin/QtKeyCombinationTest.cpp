/*
 * Checks from one table that a key position and a modifier mask become a single Qt key integer, or
 * no value when the pair cannot be mapped. Qt's modifier bits sit above the key value, so
 * Meta+Alt+W is 0x10000000 | 0x08000000 | 0x57 = 0x18000057.
 */
#include "kde/QtKeyCombination.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "hotkeys/ModifierEncoding.hpp"

namespace waypointer::testing {

using namespace linux_platform;

TEST(QtKeyCombinationTest, MapsKeyPositionsAndModifiersToQtCodesOrRefuses) {
    using namespace CarbonModifier;
    // Neither this bit nor capsLock has an accepted mapping. Space alone maps to 0x20, but with
    // either bit added the whole pair is refused, not mapped with the bit dropped.
    constexpr std::int64_t rightShift = 0x2000;
    constexpr std::int64_t capsLock = 0x400;
    const struct {
        std::int64_t keyCode;
        std::int64_t modifiers;
        std::optional<int> expected;
    } cases[] = {
        {13, optionKey | cmdKey, 0x18000057},   // Meta+Alt+W
        {40, controlKey, 0x0400004b},           // Ctrl+K
        {18, shiftKey, 0x02000031},             // Shift+1
        {49, 0, 0x20},                          // Space
        {50, cmdKey, 0x10000060},               // Meta+`
        {33, optionKey, 0x0800005b},            // Alt+[
        {36, 0, 0x01000004},                    // Return
        {123, optionKey | cmdKey, 0x19000012},  // Meta+Alt+Left
        {121, 0, 0x01000017},                   // Page Down
        {122, 0, 0x01000030},                   // F1
        {111, controlKey, 0x0500003b},          // Ctrl+F12
        {49, shiftKey | rightShift, std::nullopt},
        {49, capsLock, std::nullopt},
        {-5, cmdKey, std::nullopt},
        {200, 0, std::nullopt},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(qtKeyCombination(each.keyCode, each.modifiers), each.expected)
            << each.keyCode << " with " << each.modifiers;
    }
}

}  // namespace waypointer::testing
