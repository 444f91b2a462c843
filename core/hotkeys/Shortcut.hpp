#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace waypointer {

// A key combination: the virtual key code and a Carbon modifier mask.
//
// JSON form: {"keyCode": integer, "modifiers": integer}, both required.
struct Shortcut {
    std::int64_t keyCode = 0;
    std::int64_t modifiers = 0;

    static std::optional<Shortcut> fromJsonText(const std::string& text);
    std::string toJsonText() const;

    bool operator==(const Shortcut&) const = default;
};

}  // namespace waypointer

template <>
struct std::hash<waypointer::Shortcut> {
    std::size_t operator()(const waypointer::Shortcut& shortcut) const noexcept {
        std::size_t seed = std::hash<std::int64_t>{}(shortcut.keyCode);
        seed ^=
            std::hash<std::int64_t>{}(shortcut.modifiers) + 0x9e3779b9 + (seed << 6) + (seed >> 2);
        return seed;
    }
};
