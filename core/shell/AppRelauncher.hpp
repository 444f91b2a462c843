#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/ScheduledWork.hpp"
#include "platform/Application.hpp"
#include "platform/Log.hpp"
#include "platform/MainQueue.hpp"
#include "platform/ProgramStarter.hpp"

namespace waypointer {

// Replaces the running program by a new instance of itself.
class AppRelauncher {
public:
    struct Services {
        MainQueue& mainQueue;
        ProgramStarter& programs;
        Application& application;
        Log& log;
    };

    explicit AppRelauncher(Services services);

    // After the delay starts the new instance and, once it started, ends this one; when it
    // cannot be started this one logs why and keeps running. A later call replaces a relaunch
    // still waiting.
    void relaunch(const std::optional<std::vector<std::string>>& arguments, double delay);

private:
    void startNewInstance(const std::vector<std::string>& arguments);

    Services services_;
    ScheduledWork pendingRelaunch_;
};

}  // namespace waypointer
