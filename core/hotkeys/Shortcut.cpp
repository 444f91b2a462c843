/*
 * Reads and writes a shortcut as JSON text, giving no result for text that lacks a usable value
 * for either member.
 */
#include "hotkeys/Shortcut.hpp"

#include <nlohmann/json.hpp>

#include "foundation/JsonInteger.hpp"

namespace waypointer {

std::optional<Shortcut> Shortcut::fromJsonText(const std::string& text) {
    // The false turns off exceptions: malformed text gives a discarded value, which is not an
    // object and so fails the next check.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    const auto member = [&](const char* name) -> std::optional<std::int64_t> {
        const auto it = json.find(name);
        return it == json.end() ? std::nullopt : jsonInt64(*it);
    };
    const auto keyCode = member("keyCode");
    const auto modifiers = member("modifiers");
    if (!keyCode || !modifiers) {
        return std::nullopt;
    }
    return Shortcut{*keyCode, *modifiers};
}

std::string Shortcut::toJsonText() const {
    // The ordered type keeps insertion order, so the text starts with keyCode:
    // {"keyCode":4,"modifiers":256}.
    nlohmann::ordered_json json;
    json["keyCode"] = keyCode;
    json["modifiers"] = modifiers;
    return json.dump();
}

}  // namespace waypointer
