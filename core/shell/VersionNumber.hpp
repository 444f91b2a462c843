#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace waypointer {

// A release's version: whole numbers separated by dots, such as "1.2.0". Trailing numbers
// that are missing count as 0, so "1.2" and "1.2.0" are the same version.
class VersionNumber {
public:
    // None unless the text is digits and single dots only, starting and ending with a digit,
    // with no number beyond 64 bits.
    static std::optional<VersionNumber> parse(std::string_view text);

    std::strong_ordering operator<=>(const VersionNumber& other) const;
    bool operator==(const VersionNumber& other) const { return (*this <=> other) == 0; }

private:
    std::vector<std::uint64_t> numbers_;
};

}  // namespace waypointer
