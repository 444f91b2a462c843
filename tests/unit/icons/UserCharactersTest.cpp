#include "icons/UserCharacters.hpp"

#include <gtest/gtest.h>

using waypointer::userCharacters;

TEST(UserCharacters, KeepsMarksAndJoinedEmojiWithTheirBase) {
    using Characters = std::vector<std::string>;
    EXPECT_EQ(userCharacters("ab"), (Characters{"a", "b"}));
    EXPECT_EQ(userCharacters("\xC3\xA9t\xC3\xA9"), (Characters{"\xC3\xA9", "t", "\xC3\xA9"}));
    // e + combining acute accent is one character.
    EXPECT_EQ(userCharacters("e\xCC\x81x"), (Characters{"e\xCC\x81", "x"}));
    // Thumbs up with a skin tone, and a family joined by zero-width joiners.
    EXPECT_EQ(userCharacters("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD!"),
              (Characters{"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "!"}));
    EXPECT_EQ(userCharacters("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"),
              (Characters{"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"}));
    // A stray continuation byte is a character of its own, never dropped.
    EXPECT_EQ(userCharacters("\x80z"), (Characters{"\x80", "z"}));
}
