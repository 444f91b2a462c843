#pragma once

#include <vector>

#include "touchpad/InputDevice.hpp"

namespace waypointer::linux_platform {

// The input devices present now (udev's input subsystem).
class InputDevices {
public:
    virtual ~InputDevices() = default;
    virtual std::vector<InputDevice> inputDevices() = 0;
};

}  // namespace waypointer::linux_platform
