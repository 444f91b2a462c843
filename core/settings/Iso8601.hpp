#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace waypointer {

// Dates in the preferences store are ISO 8601 texts in UTC, such as "2026-12-16T10:00:00Z";
// fractions of a second are written only when present, so every stored date reads back equal.
std::string formatIso8601(std::chrono::system_clock::time_point time);

// Accepts "YYYY-MM-DDTHH:MM:SS", an optional fraction, and "Z" or an offset "+HH:MM". Gives
// nothing for any other text and for dates the clock cannot represent.
std::optional<std::chrono::system_clock::time_point> parseIso8601(std::string_view text);

}  // namespace waypointer
