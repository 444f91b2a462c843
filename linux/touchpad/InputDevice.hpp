#pragma once

#include <map>
#include <string>

namespace waypointer::linux_platform {

// An input device as udev describes it: its kernel name ("event5"), its device node and its
// properties (ID_INPUT_TOUCHPAD and the like).
struct InputDevice {
    std::string sysname;
    std::string devnode;
    std::map<std::string, std::string> properties;
};

}  // namespace waypointer::linux_platform
