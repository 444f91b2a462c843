#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace waypointer {

// The whole text as a number of type T: an optional leading plus or minus sign, no white
// space, nothing left over, within T's range.
template <typename T>
std::optional<T> completeNumber(std::string_view number) {
    if (number.starts_with('+')) {
        number.remove_prefix(1);
        if (number.starts_with('-')) {
            return std::nullopt;
        }
    }
    T value{};
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace waypointer
