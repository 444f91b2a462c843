#pragma once

#include "shell/QtPermissionWindows.hpp"
#include "touchpad/TouchpadAccess.hpp"
#include "touchpad/UdevInputDevices.hpp"

namespace waypointer::linux_platform {

// The touchpad's side of the program: the devices udev lists, the access to read them and
// the window that asks the user for it.
class TouchpadInput {
public:
    TouchpadInput() : access_(devices_) {}

    AccessCheck& access() { return access_; }
    PermissionWindows& permissionWindows() { return permissionWindows_; }

private:
    UdevInputDevices devices_;
    TouchpadAccess access_;
    QtPermissionWindows permissionWindows_;
};

}  // namespace waypointer::linux_platform
