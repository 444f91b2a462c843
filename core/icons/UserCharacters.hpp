#pragma once

#include <string>
#include <vector>

namespace waypointer {

// Splits UTF-8 text into the characters a reader sees: a base character together with the
// combining marks, variation selectors, skin tones and zero-width-joined characters that
// follow it. Invalid bytes count as one character each.
std::vector<std::string> userCharacters(const std::string& text);

}  // namespace waypointer
