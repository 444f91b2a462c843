/*
 * Splits dotted text into 64-bit numbers and compares two such lists from the left. Parsing either
 * consumes the whole text or yields none, so a parsed version holds at least one number.
 */
#include "shell/VersionNumber.hpp"

#include <algorithm>
#include <charconv>

namespace waypointer {

std::optional<VersionNumber> VersionNumber::parse(std::string_view text) {
    VersionNumber version;
    while (true) {
        // Without another dot, find gives npos, which min turns into the text's length: the mark
        // of the last part.
        const auto dot = std::min(text.find('.'), text.size());
        const std::string_view part = text.substr(0, dot);
        std::uint64_t number = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
        // from_chars takes no sign or space, but an empty part fails too.
        if (part.empty() || error != std::errc() || end != part.data() + part.size()) {
            return std::nullopt;
        }
        version.numbers_.push_back(number);
        if (dot == text.size()) {
            return version;
        }
        // After a trailing dot this leaves empty text, which fails as an empty part on the next
        // pass.
        text.remove_prefix(dot + 1);
    }
}

std::strong_ordering VersionNumber::operator<=>(const VersionNumber& other) const {
    const std::size_t length = std::max(numbers_.size(), other.numbers_.size());
    for (std::size_t index = 0; index < length; ++index) {
        const std::uint64_t mine = index < numbers_.size() ? numbers_[index] : 0;
        const std::uint64_t theirs = index < other.numbers_.size() ? other.numbers_[index] : 0;
        if (mine != theirs) {
            return mine <=> theirs;
        }
    }
    return std::strong_ordering::equal;
}

}  // namespace waypointer
