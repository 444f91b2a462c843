#include "icons/UserCharacters.hpp"

#include <gtest/gtest.h>

using waypointer::userCharacters;

namespace {

using Characters = std::vector<std::string>;

struct Case {
    const char* what;
    std::string text;
    Characters expected;
};

TEST(UserCharacters, SplitsWhereAReaderSeesCharactersEnd) {
    const Case cases[] = {
        {"ascii", "ab", {"a", "b"}},
        {"precomposed accents", "\xC3\xA9t\xC3\xA9", {"\xC3\xA9", "t", "\xC3\xA9"}},
        {"e with a combining acute accent", "e\xCC\x81x", {"e\xCC\x81", "x"}},
        {"thumbs up with a skin tone",
         "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD!",
         {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "!"}},
        {"a family joined by zero-width joiners",
         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9",
         {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"}},
        // Two regional indicators make one flag; the next two another.
        {"flags",
         "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",
         {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"}},
        // Devanagari: a consonant with its vowel sign is one character.
        {"kitab",
         "\xE0\xA4\x95\xE0\xA4\xBF\xE0\xA4\xA4\xE0\xA4\xBE\xE0\xA4\xAC",
         {"\xE0\xA4\x95\xE0\xA4\xBF", "\xE0\xA4\xA4\xE0\xA4\xBE", "\xE0\xA4\xAC"}},
        // Hangul written as its jamo, leading + vowel + trailing: one syllable.
        {"decomposed Hangul",
         "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xABx",
         {"\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", "x"}},
        // A stray continuation byte is a character of its own, never dropped.
        {"invalid byte", "\x80z", {"\x80", "z"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(userCharacters(c.text), c.expected) << c.what;
    }
}

}  // namespace
