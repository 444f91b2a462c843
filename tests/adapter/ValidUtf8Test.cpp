/*
 * Checks validUtf8 against a table of inputs and expected outputs: well-formed text comes back
 * unchanged, and a byte that is part of no well-formed sequence becomes one replacement character.
 */
#include "foundation/ValidUtf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace waypointer::testing {
namespace {

using linux_platform::validUtf8;

// U+FFFD, the replacement character, as its three UTF-8 bytes.
const std::string replaced = "\xEF\xBF\xBD";

// Replacements count bytes, not broken sequences: the surrogate ED A0 80 gives three, and E2 82
// before an x gives two, with the x kept.
TEST(ValidUtf8, KeepsWellFormedTextAndReplacesEachByteOfAnythingElse) {
    const struct {
        std::string text;
        std::string valid;
    } cases[] = {
        {"waypointer://show", "waypointer://show"},
        {"r\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "r\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"\xEF\xBF\xBF", "\xEF\xBF\xBF"},                     // a noncharacter is still UTF-8
        {"r\xE9sum\xE9", "r" + replaced + "sum" + replaced},  // Latin-1
        {"\xC0\xAF", replaced + replaced},                    // an overlong '/'
        {"\xE0\x80\xAF", replaced + replaced + replaced},
        {"\xED\xA0\x80", replaced + replaced + replaced},                 // a surrogate
        {"\xF4\x90\x80\x80", replaced + replaced + replaced + replaced},  // above U+10FFFF
        {"\xE2\x82", replaced + replaced},                                // cut short at the end
        {"\xE2\x82x", replaced + replaced + "x"},                         // cut short before ASCII
        {"\x80\xBF", replaced + replaced},                                // continuations alone
    };
    for (const auto& [text, valid] : cases) {
        EXPECT_EQ(validUtf8(text), valid) << text;
    }
}

}  // namespace
}  // namespace waypointer::testing
