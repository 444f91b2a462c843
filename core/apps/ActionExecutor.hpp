#pragma once

#include <optional>
#include <string>

#include "model/Action.hpp"
#include "platform/Log.hpp"
#include "platform/MainQueue.hpp"
#include "platform/Workspace.hpp"
#include "settings/Defaults.hpp"

namespace waypointer {

// Performs a cell's Action: brings an application forward or launches it, opens a file,
// switches to the last application or activates one that already runs.
class ActionExecutor {
public:
    ActionExecutor(Workspace& workspace, MainQueue& mainQueue, Defaults& defaults, Log& log);

    // `front` is the application that was frontmost when the reticle opened, and
    // `lastAppBundleId` the application a lastApp cell stands for; either may be absent.
    void performAction(const Action& action, const std::optional<RunningApplication>& front,
                       const std::optional<std::string>& lastAppBundleId);
    // Brings the application forward on the next turn of the main queue, so the reticle
    // finishes closing first.
    void launchApp(const std::string& bundleId, const std::optional<RunningApplication>& front);
    void activateOrLaunch(const std::optional<RunningApplication>& front,
                          const std::string& bundleId);
    // Launches the application, or reopens it when it runs; nothing when it is not installed.
    void launchViaWorkspace(const std::string& bundleId);
    // Activates the first running instance; never launches.
    void activateRunningApp(const std::string& bundleId);
    void openFilePath(const std::string& path);

private:
    std::optional<RunningApplication> firstRunning(const std::string& bundleId) const;
    void launchFinished(const std::optional<RunningApplication>& app,
                        const std::optional<std::string>& error);

    Workspace& workspace_;
    MainQueue& mainQueue_;
    Defaults& defaults_;
    Log& log_;
};

}  // namespace waypointer
