/*
 * Tests whether a touchpad can be read by trying to open its device node, and supplies the
 * instructions and shell command for gaining that access.
 */
#include "touchpad/TouchpadAccess.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "touchpad/InputDevices.hpp"
#include "touchpad/TouchpadSelection.hpp"

namespace waypointer::linux_platform {

namespace {

std::string currentUserName() {
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name) {
        return entry->pw_name;
    }
    const char* user = std::getenv("USER");
    return user ? user : "$USER";
}

// The ranges are spelled out in ASCII, so the locale has no influence on what counts as a letter.
bool isPlainName(const std::string& name) {
    return !name.empty() && name.front() != '-' &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_' || c == '-';
           });
}

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        // A single quote cannot be escaped inside single quotes, so the string is closed, an
        // escaped quote added and the string reopened: o'neil becomes 'o'\''neil'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

// Any failure to open counts as unreadable, not just missing permission. The descriptor is closed
// at once, as only the outcome matters.
bool TouchpadAccess::canRead(const std::string& devnode) {
    const int fd = ::open(devnode.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

bool TouchpadAccess::isGranted() {
    const auto touchpads = touchpadDevnodes(devices_.inputDevices());
    // One readable touchpad is enough, even if others cannot be opened.
    return touchpads.empty() || std::any_of(touchpads.begin(), touchpads.end(), canRead);
}

GrantSteps TouchpadAccess::howToGrant() const {
    return {
        "The touchpad can be read by members of the input group. Add yourself to the group "
        "with this command in a terminal, then log out and log in again:",
        grantCommand(currentUserName())};
}

std::string TouchpadAccess::grantCommand(const std::string& user) {
    return "sudo usermod -aG input " + (isPlainName(user) ? user : shellQuoted(user));
}

}  // namespace waypointer::linux_platform
