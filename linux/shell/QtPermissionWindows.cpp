/*
 * Makes a new QtPermissionWindow for each request and hands it to the caller, who owns it and
 * still has to call showWindow().
 */
#include "shell/QtPermissionWindows.hpp"

#include "shell/QtPermissionWindow.hpp"

namespace waypointer::linux_platform {

std::unique_ptr<PermissionWindow> QtPermissionWindows::makePermissionWindow(
    const PermissionRequest& request, const GrantSteps& steps, std::function<void()> closedByUser) {
    return std::make_unique<QtPermissionWindow>(request, steps, std::move(closedByUser));
}

}  // namespace waypointer::linux_platform
