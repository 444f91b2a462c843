/*
 * Reads the JSON payloads of sway's replies and events. Each function checks the shape of the
 * payload before it takes a value, so malformed input ends as a failure, false or none instead of
 * an exception.
 */
#include "sway/SwayIpcReplies.hpp"

#include <nlohmann/json.hpp>

namespace waypointer::linux_platform {

namespace {

nlohmann::json parsed(std::string_view payload) {
    // With exceptions off, bad JSON gives a discarded value. That is neither an array nor an
    // object, so the callers' shape checks turn it away.
    return nlohmann::json::parse(payload, nullptr, false);
}

// Never throws, whatever the value holds.
bool isTrue(const nlohmann::json& object, const char* key) {
    const auto value = object.find(key);
    return value != object.end() && value->is_boolean() && value->get<bool>();
}

std::string errorOf(const nlohmann::json& result) {
    const auto error = result.find("error");
    if (error != result.end() && error->is_string() && !error->get<std::string>().empty()) {
        return error->get<std::string>();
    }
    return "sway refused the command without saying why";
}

}  // namespace

SwayCommandResult commandResultFrom(std::string_view payload) {
    const nlohmann::json reply = parsed(payload);
    // An empty list confirms nothing, so it counts as a failure as well.
    if (!reply.is_array() || reply.empty()) {
        return {false, "sway's reply is not a list of results: " + std::string(payload)};
    }
    for (const auto& result : reply) {
        if (!result.is_object()) {
            return {false, "sway's reply is not a list of results: " + std::string(payload)};
        }
        // A missing or non-boolean "success" counts as a refusal. For [{"success": true},
        // {"success": false, "error": "x"}] the loop passes the first result and returns the
        // second one's "x".
        if (!isTrue(result, "success")) {
            return {false, errorOf(result)};
        }
    }
    return {true, {}};
}

bool subscriptionAccepted(std::string_view payload) {
    const nlohmann::json reply = parsed(payload);
    return reply.is_object() && isTrue(reply, "success");
}

std::optional<std::string> ranBindingCommand(std::string_view payload) {
    const nlohmann::json event = parsed(payload);
    // The key is looked up before it is indexed, because operator[] on a const object must not be
    // given a key that is absent.
    if (!event.is_object() || event.find("change") == event.end() || event["change"] != "run") {
        return std::nullopt;
    }
    const auto binding = event.find("binding");
    if (binding == event.end() || !binding->is_object()) {
        return std::nullopt;
    }
    const auto command = binding->find("command");
    if (command == binding->end() || !command->is_string()) {
        return std::nullopt;
    }
    return command->get<std::string>();
}

}  // namespace waypointer::linux_platform
