/*
 * Reads a process ID from the environment, then polls until that process has ended or the time is
 * up.
 */
#include "shell/ReplacedInstance.hpp"

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "foundation/CompleteNumber.hpp"
#include "foundation/ProcessEnd.hpp"

namespace waypointer::linux_platform {

namespace {

std::optional<long> markedProcess() {
    const char* variable = ReplacedInstance::markVariable;
    const char* value = std::getenv(variable);
    // Converted before unsetenv, since value points into the environment.
    const std::optional<long> process = value ? completeNumber<long>(value) : std::nullopt;
    ::unsetenv(variable);
    // Zero, negative or unreadable marks count as none.
    return process && *process > 0 ? process : std::nullopt;
}

}  // namespace

void ReplacedInstance::awaitExit(std::chrono::milliseconds timeout) {
    const auto process = markedProcess();
    if (!process) {
        return;
    }
    const auto giveUp = std::chrono::steady_clock::now() + timeout;
    // Running out of time is not reported; the caller simply goes on.
    while (!hasEnded(*process) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace waypointer::linux_platform
