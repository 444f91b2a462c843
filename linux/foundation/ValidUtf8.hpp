#pragma once

#include <string>
#include <string_view>

namespace waypointer::linux_platform {

// The text with every byte that does not belong to a well-formed UTF-8 sequence replaced by
// U+FFFD: no overlong forms, no surrogates, nothing above U+10FFFF. libdbus ends the process
// on a string that is not, so command-line text goes through this before it is sent.
std::string validUtf8(std::string_view text);

}  // namespace waypointer::linux_platform
