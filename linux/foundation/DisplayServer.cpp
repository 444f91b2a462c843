#include "foundation/DisplayServer.hpp"

#include <cstdlib>

namespace waypointer::linux_platform {

namespace {

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

DisplayServer sessionDisplayServer() {
    if (isSet("WAYLAND_DISPLAY")) {
        return DisplayServer::wayland;
    }
    return isSet("DISPLAY") ? DisplayServer::x11 : DisplayServer::none;
}

}  // namespace waypointer::linux_platform
