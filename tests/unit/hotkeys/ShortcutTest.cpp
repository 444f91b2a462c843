/*
 * Checks Shortcut as a value (its JSON form, equality and hash) and the conversion of modifiers
 * between event flags and Carbon bits. Cases run from tables, with the input traced so that a
 * failure names its row.
 */
#include "hotkeys/Shortcut.hpp"

#include <gtest/gtest.h>

#include <unordered_set>

#include "hotkeys/ModifierEncoding.hpp"
#include "platform/Event.hpp"

namespace waypointer {
namespace {

TEST(ShortcutJson, DecodesOnlyBothMembersAsIntegers) {
    // Member order, extra members and negative numbers are accepted, so decoding makes no range
    // check. A missing member, a string, a fraction or null gives no shortcut.
    const std::pair<const char*, std::optional<Shortcut>> cases[] = {
        {R"({"keyCode": 49, "modifiers": 2560})", Shortcut{49, 2560}},
        {R"({"modifiers":0,"keyCode":-1,"extra":true})", Shortcut{-1, 0}},
        {R"({"keyCode": 49})", std::nullopt},
        {R"({"modifiers": 2560})", std::nullopt},
        {R"({"keyCode": "49", "modifiers": 2560})", std::nullopt},
        {R"({"keyCode": 49, "modifiers": 2560.5})", std::nullopt},
        {R"({"keyCode": 49, "modifiers": null})", std::nullopt},
        {R"([49, 2560])", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Shortcut::fromJsonText(text), expected);
    }
}

TEST(ShortcutJson, WritesKeyCodeThenModifiers) {
    EXPECT_EQ((Shortcut{49, 2560}).toJsonText(), R"({"keyCode":49,"modifiers":2560})");
}

TEST(Shortcut, EqualAndHashedByBothFields) {
    const std::unordered_set<Shortcut> set = {{49, 2560}, {49, 256}, {50, 2560}, {49, 2560}};
    // Four entries become three because {49, 2560} is listed twice; sharing one field is not
    // enough.
    EXPECT_EQ(set.size(), 3u);
    EXPECT_NE((Shortcut{49, 2560}), (Shortcut{2560, 49}));
}

TEST(ModifierEncoding, EventFlagsToCarbonKeepOnlyTheFourModifiers) {
    using namespace ModifierFlag;
    // The Carbon bits are command 0x100, shift 0x200, option 0x800 and control 0x1000, so command,
    // option and shift give 0xB00. Other flags are dropped.
    const std::pair<std::uint64_t, std::int64_t> cases[] = {
        {command | option | shift, 0xB00},
        {control | function, 0x1000},
        {capsLock, 0},
        {option | command, 0x900},
        {control | numericPad | help | 0xff, 0x1000},
        {0, 0},
    };
    for (const auto& [flags, carbon] : cases) {
        SCOPED_TRACE(flags);
        EXPECT_EQ(carbonModifiers(flags), carbon);
    }
}

TEST(ModifierEncoding, CarbonToEventFlagsKeepOnlyTheFourModifiers) {
    using namespace ModifierFlag;
    // 0x1900 is 0x1000 + 0x800 + 0x100. A value of -1 has every bit set and still yields just the
    // four flags.
    const std::pair<std::int64_t, std::uint64_t> cases[] = {
        {0x1900, control | option | command},
        {0x200, shift},
        // Caps lock (0x400) and the right-hand keys (0x2000 and up) have no event flag.
        {0x400 | 0x2000 | 0x4000 | 0x8000, 0},
        {-1, control | option | shift | command},
    };
    for (const auto& [carbon, flags] : cases) {
        SCOPED_TRACE(carbon);
        EXPECT_EQ(eventModifierFlags(carbon), flags);
    }
}

}  // namespace
}  // namespace waypointer
