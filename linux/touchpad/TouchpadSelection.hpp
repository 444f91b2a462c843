#pragma once

#include <string>
#include <vector>

#include "touchpad/InputDevice.hpp"

namespace waypointer::linux_platform {

// Whether the device is a touchpad's event device, the node that carries its touches (udev
// marks the legacy mouse node of a touchpad as a touchpad too).
bool isTouchpadEventDevice(const InputDevice& device);

// The event devices of the touchpads among `devices`, in the order of their names.
std::vector<std::string> touchpadDevnodes(const std::vector<InputDevice>& devices);

}  // namespace waypointer::linux_platform
