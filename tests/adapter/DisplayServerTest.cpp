/*
 * Checks how the display server is worked out from WAYLAND_DISPLAY, XDG_RUNTIME_DIR and DISPLAY
 * together with a real socket file. Each case sets the three variables for one call of
 * sessionDisplayServer and puts them back before the next case.
 */
#include "foundation/DisplayServer.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstring>
#include <optional>
#include <string>

namespace waypointer::linux_platform {
namespace {

// Sets a variable (or unsets it, for none) for the test, and restores it after.
class ScopedVariable {
public:
    // Keeps the pointer and not a copy of the name, so the name must outlive this object; string
    // literals do.
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied before apply runs, because setenv may invalidate what getenv
        // returned. A variable that was not set leaves old_ empty, and the destructor then unsets
        // it again.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        apply(value);
    }
    ~ScopedVariable() { apply(old_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void apply(const std::optional<std::string>& value) {
        // An empty string and no value are different cases: the first leaves the variable set but
        // empty, the second removes it.
        value ? setenv(name_, value->c_str(), 1) : unsetenv(name_);
    }

    const char* name_;
    std::optional<std::string> old_;
};

// A listening Unix socket, as a compositor keeps.
int listenAt(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and the last byte is left alone, so the path stays terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    // Binding is what creates the socket's file at the path.
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    return fd;
}

TEST(DisplayServer, TheSessionIsWaylandOnlyWhereTheCompositorsSocketExists) {
    QTemporaryDir runtime;
    const std::string socketPath = runtime.filePath("wayland-7").toStdString();
    const int compositor = listenAt(socketPath);
    struct Case {
        std::optional<std::string> waylandDisplay, runtimeDir, display;
        DisplayServer expected;
    };
    const std::string folder = runtime.path().toStdString();
    // "wayland-7" is looked for inside the runtime folder, so without that folder the result falls
    // back to DISPLAY, while the full socket path works without it. The case that names the folder
    // itself shows that a path which exists but is no socket does not count.
    const Case cases[] = {
        {"wayland-7", folder, std::nullopt, DisplayServer::wayland},
        {"wayland-7", folder, ":0", DisplayServer::wayland},
        {socketPath, std::nullopt, ":0", DisplayServer::wayland},
        // Left over from another session.
        {"wayland-9", folder, ":0", DisplayServer::x11},
        {"wayland-9", folder, std::nullopt, DisplayServer::none},
        {"wayland-7", std::nullopt, ":0", DisplayServer::x11},
        {folder, std::nullopt, ":0", DisplayServer::x11},
        {"", folder, ":0", DisplayServer::x11},
        {std::nullopt, folder, std::nullopt, DisplayServer::none},
    };
    for (const auto& c : cases) {
        const ScopedVariable wayland("WAYLAND_DISPLAY", c.waylandDisplay);
        const ScopedVariable runtimeDir("XDG_RUNTIME_DIR", c.runtimeDir);
        const ScopedVariable display("DISPLAY", c.display);
        EXPECT_EQ(sessionDisplayServer(), c.expected)
            << c.waylandDisplay.value_or("-") << " " << c.runtimeDir.value_or("-") << " "
            << c.display.value_or("-");
    }
    close(compositor);
}

}  // namespace
}  // namespace waypointer::linux_platform
