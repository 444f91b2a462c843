#pragma once

#include <string>

namespace waypointer::launcher_protocol {

// The messages between the main program and its launcher are named after the main program's
// identifier and carry it as their object.
inline std::string pongName(const std::string& mainAppIdentifier) {
    return mainAppIdentifier + ".pong";
}
inline std::string quitRequestName(const std::string& mainAppIdentifier) {
    return mainAppIdentifier + ".terminateLauncher";
}

// The launcher's arguments for a relaunch: this word, then the whole seconds to wait.
inline constexpr const char* relaunchArgument = "relaunch";

}  // namespace waypointer::launcher_protocol
