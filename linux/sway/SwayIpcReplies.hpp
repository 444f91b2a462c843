#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace waypointer::linux_platform {

// What sway answered to a command: success, or the reason it refused or could not answer.
struct SwayCommandResult {
    bool success = false;
    std::string error;
};

// A RUN_COMMAND reply holds one result per command; the outcome is the first failure, if any.
// A reply that is not such a list is a failure saying so.
SwayCommandResult commandResultFrom(std::string_view payload);

// A SUBSCRIBE reply: {"success": true} when sway will send the events.
bool subscriptionAccepted(std::string_view payload);

// The command of the binding a "binding" event reports as run (sway sends no other change
// today); none for any other payload.
std::optional<std::string> ranBindingCommand(std::string_view payload);

}  // namespace waypointer::linux_platform
