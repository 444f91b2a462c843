/*
 * Lets code that knows only the PermissionWindows interface obtain Qt permission windows without
 * including any widget.
 */
#pragma once

#include "platform/PermissionWindow.hpp"

namespace waypointer::linux_platform {

class QtPermissionWindows : public PermissionWindows {
public:
    std::unique_ptr<PermissionWindow> makePermissionWindow(
        const PermissionRequest& request, const GrantSteps& steps,
        std::function<void()> closedByUser) override;
};

}  // namespace waypointer::linux_platform
