#include "shell/ReplacedInstance.hpp"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "foundation/CompleteNumber.hpp"
#include "shell/LinuxProgramStarter.hpp"

namespace waypointer::linux_platform {

namespace {

std::optional<long> markedProcess() {
    const char* variable = LinuxProgramStarter::replacedProcessVariable;
    const char* value = std::getenv(variable);
    const std::optional<long> process = value ? completeNumber<long>(value) : std::nullopt;
    ::unsetenv(variable);
    return process && *process > 0 ? process : std::nullopt;
}

// A process that ended but was not yet reaped by its parent holds nothing any more.
bool isAlive(long process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return false;
    }
    const auto nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= line.size()) {
        return false;
    }
    const char state = line[nameEnd + 2];
    return state != 'Z' && state != 'X';
}

}  // namespace

void ReplacedInstance::awaitExit(std::chrono::milliseconds timeout) {
    const auto process = markedProcess();
    if (!process) {
        return;
    }
    const auto giveUp = std::chrono::steady_clock::now() + timeout;
    while (isAlive(*process) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace waypointer::linux_platform
