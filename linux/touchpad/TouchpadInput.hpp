#pragma once

#include "shell/QtPermissionWindows.hpp"
#include "touchpad/LinuxTouchEventService.hpp"
#include "touchpad/TouchpadAccess.hpp"
#include "touchpad/UdevInputDevices.hpp"

namespace waypointer::linux_platform {

// The touchpad's side of the program: the devices udev lists, their touches, the access to
// read them and the window that asks the user for it.
class TouchpadInput {
public:
    explicit TouchpadInput(Log& log) : access_(devices_), touches_(devices_, log) {}

    AccessCheck& access() { return access_; }
    PermissionWindows& permissionWindows() { return permissionWindows_; }
    TouchEventService& touches() { return touches_; }

private:
    UdevInputDevices devices_;
    TouchpadAccess access_;
    QtPermissionWindows permissionWindows_;
    LinuxTouchEventService touches_;
};

}  // namespace waypointer::linux_platform
