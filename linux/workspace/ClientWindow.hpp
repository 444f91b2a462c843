#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace waypointer::linux_platform {

using WindowId = std::uint32_t;

// What the window manager and the window's own properties tell about one client window.
struct ClientWindow {
    WindowId id = 0;
    // The two parts of WM_CLASS.
    std::string instanceName;
    std::string className;
    std::string gtkApplicationId;
    // 0 when the window does not name its process.
    std::uint32_t processId = 0;
    // Docks and desktops belong to the desktop's furniture, not to an application in use.
    bool furniture = false;
    // The virtual desktop the window is on; absent when it shows on all of them or is unknown.
    std::optional<std::uint32_t> desktop;
};

}  // namespace waypointer::linux_platform
