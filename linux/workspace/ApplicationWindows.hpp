#pragma once

#include <vector>

#include "platform/Workspace.hpp"
#include "workspace/ClientWindow.hpp"

namespace waypointer::linux_platform {

// One running application and its client windows, in the window manager's mapping order.
struct ApplicationWindows {
    RunningApplication application;
    std::vector<ClientWindow> windows;
};

}  // namespace waypointer::linux_platform
