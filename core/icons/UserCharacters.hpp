#pragma once

#include <string>
#include <vector>

namespace waypointer {

// Splits UTF-8 text into the characters a reader sees (extended grapheme clusters): a letter
// with its marks, a syllable of a script that combines signs, a flag, an emoji sequence.
// Invalid bytes count as one character each.
std::vector<std::string> userCharacters(const std::string& text);

}  // namespace waypointer
