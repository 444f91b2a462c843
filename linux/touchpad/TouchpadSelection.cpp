/*
 * Picks out of udev's input devices the nodes that touches can be read from, judging by property,
 * kernel name and device node.
 */
#include "touchpad/TouchpadSelection.hpp"

#include <algorithm>

namespace waypointer::linux_platform {

bool isTouchpadEventDevice(const InputDevice& device) {
    const auto touchpad = device.properties.find("ID_INPUT_TOUCHPAD");
    return touchpad != device.properties.end() && touchpad->second == "1" &&
           device.sysname.starts_with("event") && !device.devnode.empty();
}

std::vector<std::string> touchpadDevnodes(const std::vector<InputDevice>& devices) {
    std::vector<std::string> devnodes;
    for (const auto& device : devices) {
        if (isTouchpadEventDevice(device)) {
            devnodes.push_back(device.devnode);
        }
    }
    // The order is that of text, so event10 comes before event5; it does not depend on how udev
    // listed the devices.
    std::sort(devnodes.begin(), devnodes.end());
    return devnodes;
}

}  // namespace waypointer::linux_platform
