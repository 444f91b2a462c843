/*
 * Defines the value a cell holds, a text and a type, with equality and a hash so that it can be a
 * key in unordered containers.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace waypointer {

// These numbers are written to JSON, so renumbering would change what saved cells mean.
enum class ActionType : int { app = 0, file = 1, lastApp = 2, runningApp = 3 };

constexpr std::optional<ActionType> actionTypeFromRaw(long long raw) {
    // Must follow the enum: a fifth type with value 4 would be refused until this bound is raised.
    if (raw < 0 || raw > 3) {
        return std::nullopt;
    }
    return static_cast<ActionType>(raw);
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
