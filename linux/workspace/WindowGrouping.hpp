#pragma once

#include <string>
#include <vector>

#include "workspace/ApplicationWindows.hpp"

namespace waypointer::linux_platform {

class WindowApplicationMatcher;

// Gathers client windows into running applications: the windows of one desktop entry form one
// application; windows without an entry are grouped by their process, or by their class when
// they do not name a process.
class WindowGrouping {
public:
    WindowGrouping(const WindowApplicationMatcher& matcher, std::int64_t ownProcessId);

    // In the order of each application's first window.
    std::vector<ApplicationWindows> group(const std::vector<ClientWindow>& windows) const;

    // Equal for two reports of the same running application.
    static std::string identityOf(const RunningApplication& application);

private:
    RunningApplication applicationOf(const ClientWindow& window) const;

    const WindowApplicationMatcher& matcher_;
    std::int64_t ownProcessId_;
};

}  // namespace waypointer::linux_platform
