#include "shell/InstanceLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "foundation/CompleteNumber.hpp"
#include "foundation/DisplayServer.hpp"

namespace waypointer::linux_platform {

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// A folder only this user can enter, so no other user can hold or replace the lock.
bool isPrivateFolder(const std::string& folder) {
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::getuid() && (status.st_mode & 077) == 0;
}

// The runtime folder, or a folder of this user's own in /tmp; empty with `problem` set when
// neither is private to the user.
std::string lockFolder(std::string* problem) {
    const std::string runtime = variable("XDG_RUNTIME_DIR");
    if (!runtime.empty() && runtime.front() == '/' && isPrivateFolder(runtime)) {
        return runtime;
    }
    const std::string fallback = "/tmp/waypointer-" + std::to_string(::getuid());
    if (::mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) {
        *problem = systemError("cannot make " + fallback);
        return {};
    }
    if (!isPrivateFolder(fallback)) {
        *problem = fallback + " is not a folder of this user's alone (mode 0700)";
        return {};
    }
    return fallback;
}

// The display in a file name: the X display without its screen (":0.1" is display ":0"), or
// the compositor's socket.
std::string displayKey() {
    std::string key;
    if (sessionDisplayServer() == DisplayServer::wayland) {
        key = "wayland-" + variable("WAYLAND_DISPLAY");
    } else {
        key = variable("DISPLAY");
        const auto colon = key.rfind(':');
        if (const auto dot = key.find('.', colon == std::string::npos ? 0 : colon);
            colon != std::string::npos && dot != std::string::npos) {
            key.erase(dot);
        }
        key = "x11-" + key;
    }
    std::replace(key.begin(), key.end(), '/', '_');
    return key;
}

long recordedHolder(int file) {
    char text[32] = {};
    const ssize_t length = ::pread(file, text, sizeof text - 1, 0);
    if (length <= 0) {
        return 0;
    }
    std::string_view number(text, static_cast<std::size_t>(length));
    while (!number.empty() && number.back() == '\n') {
        number.remove_suffix(1);
    }
    return completeNumber<long>(number).value_or(0);
}

}  // namespace

InstanceLock::Claim InstanceLock::claim() {
    // Kept open until the process ends, which is what releases the lock; closed on exec, so
    // programs started from here do not hold it.
    static int heldFile = -1;
    if (heldFile >= 0) {
        return {State::ours, ::getpid(), {}};
    }
    Claim claim;
    const std::string folder = lockFolder(&claim.problem);
    if (folder.empty()) {
        return claim;
    }
    const std::string path = folder + "/waypointer-" + displayKey() + ".lock";
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0) {
        claim.problem = systemError("cannot open " + path);
        return claim;
    }
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            claim.state = State::elsewhere;
            claim.holder = recordedHolder(file);
        } else {
            claim.problem = systemError("cannot lock " + path);
        }
        ::close(file);
        return claim;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(file, 0) != 0 ||
        ::pwrite(file, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock holds without the number; a later start only cannot name the process.
        claim.problem = systemError("cannot write " + path);
    }
    heldFile = file;
    claim.state = State::ours;
    claim.holder = ::getpid();
    return claim;
}

}  // namespace waypointer::linux_platform
