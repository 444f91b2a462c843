#pragma once

#include <memory>

#include "touchpad/InputDevices.hpp"

struct udev;
struct udev_device;

namespace waypointer::linux_platform {

// The input devices udev knows of, with the properties its rules gave them. Without udev
// (no udev context, or no device database in a container) there are none.
class UdevInputDevices : public InputDevices {
public:
    UdevInputDevices();
    ~UdevInputDevices() override;
    UdevInputDevices(const UdevInputDevices&) = delete;
    UdevInputDevices& operator=(const UdevInputDevices&) = delete;

    std::vector<InputDevice> inputDevices() override;

    // The udev context, shared with the hot-plug monitor; absent without udev.
    struct udev* context() const {
        return udev_;
    }
    static InputDevice describe(udev_device* device);

private:
    struct udev* udev_;
};

}  // namespace waypointer::linux_platform
