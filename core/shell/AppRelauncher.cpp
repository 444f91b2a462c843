/*
 * Schedules a start of the program's own executable on the main queue and, when that start reports
 * no failure, ends the running instance.
 */
#include "shell/AppRelauncher.hpp"

namespace waypointer {

AppRelauncher::AppRelauncher(Services services) : services_(services) {}

void AppRelauncher::relaunch(const std::optional<std::vector<std::string>>& arguments,
                             double delay) {
    pendingRelaunch_ = services_.mainQueue.asyncAfter(
        delay, [this, arguments = arguments.value_or(std::vector<std::string>{})] {
            startNewInstance(arguments);
        });
}

void AppRelauncher::startNewInstance(const std::vector<std::string>& arguments) {
    if (const auto failure = services_.programs.start(Program::main, arguments)) {
        services_.log.write(LogLevel::error, "Error relaunching:\n" + *failure);
        return;
    }
    Application& application = services_.application;
    // Termination is queued rather than called here, so the work started by the delay returns
    // first.
    services_.mainQueue.async([&application] { application.terminate(); });
}

}  // namespace waypointer
