/*
 * Tracks launches from the request until a window shows, the process ends or the time runs out. A
 * launch is recorded by started, completed by launched with GIO's answer, and removed by
 * windowsChanged once it is over. Expiry is judged against the time passed in, as no timer runs
 * here, so queries skip stale launches that are still stored.
 */
#include "workspace/StartingApplications.hpp"

#include <algorithm>
#include <string>

#include "foundation/ProcessEnd.hpp"

namespace waypointer::linux_platform {

StartingApplications::LaunchId StartingApplications::started(const DesktopEntry& entry,
                                                             double now) {
    // Stale launches are dropped here too, so the list does not depend on window changes alone to
    // shrink.
    std::erase_if(launches_, [&](const Launch& launch) { return !isStarting(launch, now); });
    launches_.push_back({nextId_, entry, now, 0, false});
    return nextId_++;
}

void StartingApplications::launched(LaunchId id, std::optional<std::int64_t> processId) {
    const auto found = std::find_if(launches_.begin(), launches_.end(),
                                    [id](const Launch& launch) { return launch.id == id; });
    // The answer may come after the launch was forgotten, for instance because its window appeared
    // first.
    if (found == launches_.end()) {
        return;
    }
    // An empty answer means failure and ends the launch at once, while an answer of 0 keeps it,
    // with only the time limit and its window left to end it.
    if (!processId) {
        launches_.erase(found);
        return;
    }
    found->processId = *processId;
}

std::vector<RunningApplication> StartingApplications::stillStarting(
    const std::vector<ApplicationWindows>& shown, double now) const {
    std::vector<RunningApplication> starting;
    for (const Launch& launch : launches_) {
        if (isStarting(launch, now) && !windowsOf(launch, shown)) {
            starting.push_back(applicationOf(launch));
        }
    }
    return starting;
}

bool StartingApplications::activateWhenShown(const RunningApplication& application, double now) {
    bool found = false;
    for (Launch& launch : launches_) {
        // Every live launch of the entry is marked, so it does not matter which of them gets the
        // window.
        if (application.bundleIdentifier == launch.entry.bundleId && isStarting(launch, now)) {
            launch.activate = true;
            found = true;
        }
    }
    return found;
}

std::vector<ApplicationWindows> StartingApplications::windowsChanged(
    const std::vector<ApplicationWindows>& shown, double now) {
    std::vector<ApplicationWindows> toActivate;
    std::erase_if(launches_, [&](const Launch& launch) {
        // Expiry is checked before windows, so an activation asked for is dropped if the window
        // comes too late.
        if (!isStarting(launch, now)) {
            return true;
        }
        const auto windows = windowsOf(launch, shown);
        if (windows && launch.activate) {
            toActivate.push_back(*windows);
        }
        // A launch with a window is forgotten whether or not activation was wanted; later windows
        // of the application then trigger nothing.
        return windows.has_value();
    });
    return toActivate;
}

bool StartingApplications::isStarting(const Launch& launch, double now) const {
    // The limit is exclusive: a launch at 100 is still starting at 129.9 and over at 130. A
    // process ID of 0 is unknown, not ended.
    return now - launch.startedAt < startupTimeout &&
           (launch.processId == 0 || !hasEnded(launch.processId));
}

// The first window is recognised by the application's desktop entry, or by the process GIO
// started when the window names no entry.
std::optional<ApplicationWindows> StartingApplications::windowsOf(
    const Launch& launch, const std::vector<ApplicationWindows>& shown) {
    for (const ApplicationWindows& application : shown) {
        const bool sameEntry = application.application.bundleIdentifier == launch.entry.bundleId;
        const bool sameProcess =
            launch.processId != 0 && application.application.processIdentifier == launch.processId;
        if (sameEntry || sameProcess) {
            return application;
        }
    }
    return std::nullopt;
}

RunningApplication StartingApplications::applicationOf(const Launch& launch) {
    return RunningApplication{launch.processId, launch.entry.bundleId, launch.entry.name,
                              launch.entry.path, ActivationPolicy::regular};
}

}  // namespace waypointer::linux_platform
