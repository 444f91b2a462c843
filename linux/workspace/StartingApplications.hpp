#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Workspace.hpp"
#include "workspace/ApplicationWindows.hpp"
#include "workspace/DesktopEntry.hpp"

namespace waypointer::linux_platform {

// The applications GIO was asked to start whose first window has not appeared yet. Each counts
// as running until a window of it maps, its process ends or the start-up time runs out, so
// choosing it again meanwhile does not start a second instance; an activation asked for
// meanwhile is applied to that first window. Times are seconds on the caller's clock.
class StartingApplications {
public:
    using LaunchId = std::uint64_t;

    // As long as desktops wait for a started application: GDK's startup notification gives
    // up on a launch after 30 seconds.
    static constexpr double startupTimeout = 30;

    LaunchId started(const DesktopEntry& entry, double now);
    bool empty() const { return launches_.empty(); }
    // GIO's answer for the launch: the process it started (0 when started over D-Bus), or
    // nothing when the launch failed.
    void launched(LaunchId launch, std::optional<std::int64_t> processId);

    // Those still starting, as running applications: not shown among the applications with
    // windows, their process alive and their time not run out.
    std::vector<RunningApplication> stillStarting(const std::vector<ApplicationWindows>& shown,
                                                  double now) const;
    // Keeps the activation for the application's first window; false when it is not starting.
    bool activateWhenShown(const RunningApplication& application, double now);
    // Forgets the launches that ended, and returns the applications whose first window has
    // now appeared and was asked to be activated.
    std::vector<ApplicationWindows> windowsChanged(const std::vector<ApplicationWindows>& shown,
                                                   double now);

private:
    struct Launch {
        LaunchId id = 0;
        DesktopEntry entry;
        double startedAt = 0;
        // 0 while GIO has not told, and for applications started over D-Bus.
        std::int64_t processId = 0;
        bool activate = false;
    };

    bool isStarting(const Launch& launch, double now) const;
    static std::optional<ApplicationWindows> windowsOf(
        const Launch& launch, const std::vector<ApplicationWindows>& shown);
    static RunningApplication applicationOf(const Launch& launch);

    std::vector<Launch> launches_;
    LaunchId nextId_ = 1;
};

}  // namespace waypointer::linux_platform
