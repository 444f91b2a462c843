#include "foundation/DisplayServer.hpp"

#include <cstdlib>
#include <filesystem>

namespace waypointer::linux_platform {

namespace {

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// The compositor's socket: WAYLAND_DISPLAY names it within the runtime folder, or whole.
bool waylandSocketExists() {
    std::filesystem::path socket = std::getenv("WAYLAND_DISPLAY");
    if (socket.is_relative()) {
        if (!isSet("XDG_RUNTIME_DIR")) {
            return false;
        }
        socket = std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) / socket;
    }
    std::error_code error;
    return std::filesystem::is_socket(socket, error);
}

}  // namespace

// A WAYLAND_DISPLAY left over from another session (in a terminal multiplexer, say) names no
// socket; the session is then the X server's, if there is one.
DisplayServer sessionDisplayServer() {
    if (isSet("WAYLAND_DISPLAY") && waylandSocketExists()) {
        return DisplayServer::wayland;
    }
    return isSet("DISPLAY") ? DisplayServer::x11 : DisplayServer::none;
}

}  // namespace waypointer::linux_platform
