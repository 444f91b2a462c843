#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace waypointer {

// These numbers are written to JSON, so renumbering would change what saved cells mean.
enum class ActionType : int { app = 0, file = 1, lastApp = 2, runningApp = 3 };

// The kinds of cell this program performs. Other versions, and other machines through the
// shared configuration, may store kinds that are not in this list.
constexpr std::array<ActionType, 4> knownActionTypes = {
    ActionType::app, ActionType::file, ActionType::lastApp, ActionType::runningApp};

// Nothing for a raw value of a kind this program does not know.
constexpr std::optional<ActionType> actionTypeFromRaw(long long raw) {
    const auto known = std::ranges::find_if(
        knownActionTypes, [raw](ActionType type) { return static_cast<long long>(type) == raw; });
    if (known == knownActionTypes.end()) {
        return std::nullopt;
    }
    return *known;
}

// What one reticle cell does when performed.
struct Action {
    std::string stringValue;
    ActionType type = ActionType::app;

    bool operator==(const Action&) const = default;
};

using OptionalAction = std::optional<Action>;

}  // namespace waypointer

template <>
struct std::hash<waypointer::Action> {
    // Covers the same two members as operator==, so equal Actions hash alike.
    std::size_t operator()(const waypointer::Action& action) const noexcept {
        std::size_t seed = std::hash<std::string>{}(action.stringValue);
        seed ^= std::hash<int>{}(static_cast<int>(action.type)) + 0x9e3779b9 + (seed << 6) +
                (seed >> 2);
        return seed;
    }
};
