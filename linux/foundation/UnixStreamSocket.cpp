/*
 * Wraps a non-blocking local stream socket whose waits are bounded by the caller. After
 * connectTo(), write() sends and waits by itself, while reading pairs waitForReadable() with
 * readAvailable(). Failures leave their reason in error_, and the end of the stream shows in
 * atEnd_.
 */
#include "foundation/UnixStreamSocket.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace waypointer::linux_platform {

UnixStreamSocket::~UnixStreamSocket() {
    close();
}

bool UnixStreamSocket::connectTo(const std::string& path) {
    close();
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit too: with Linux's 108 bytes, a path of 107 passes and one of
    // 108 is refused.
    if (path.size() >= sizeof(address.sun_path)) {
        error_ = "the socket's path is too long";
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Nothing on it blocks, not even the connection to a peer too busy to take it: every wait
    // is a timed poll.
    descriptor_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor_ < 0) {
        return fail("cannot make a socket");
    }
    if (::connect(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        // The reason is taken first, since closing may change errno.
        fail("cannot connect");
        close();
        return false;
    }
    return true;
}

void UnixStreamSocket::close() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
    descriptor_ = -1;
    atEnd_ = false;
}

// The timeout bounds each wait for room, not the whole write. When this returns false, part of the
// bytes may already be sent.
bool UnixStreamSocket::write(const std::string& bytes, int timeoutMs) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // No SIGPIPE when the peer has gone: the caller is told instead.
        const ssize_t count =
            ::send(descriptor_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count >= 0) {
            sent += static_cast<std::size_t>(count);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waitFor(POLLOUT, timeoutMs)) {
                return false;
            }
        } else if (errno != EINTR) {
            return fail("cannot send");
        }
    }
    return true;
}

bool UnixStreamSocket::waitForReadable(int timeoutMs) {
    return waitFor(POLLIN, timeoutMs);
}

bool UnixStreamSocket::waitFor(short events, int timeoutMs) {
    pollfd watched = {descriptor_, events, 0};
    int ready = 0;
    // An interrupted wait starts again with the full timeout. A hang-up also counts as ready, so
    // true does not promise bytes.
    do {
        ready = ::poll(&watched, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) {
        return fail("cannot wait");
    }
    if (ready == 0) {
        error_ = (events == POLLOUT ? "the peer took nothing for " : "nothing came within ") +
                 std::to_string(timeoutMs) + " ms";
        return false;
    }
    return true;
}

// Bytes received before an end or error are still returned. An empty result can mean nothing yet
// or the end, which atEnd_ tells apart.
std::string UnixStreamSocket::readAvailable() {
    std::string bytes;
    char buffer[4096];
    while (descriptor_ >= 0) {
        const ssize_t count = ::recv(descriptor_, buffer, sizeof(buffer), 0);
        if (count > 0) {
            bytes.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            atEnd_ = true;
            break;
        } else if (errno != EINTR) {
            // EAGAIN: all that has come is read. Anything else ends the stream as well.
            atEnd_ = errno != EAGAIN && errno != EWOULDBLOCK;
            if (atEnd_) {
                fail("cannot read");
            }
            break;
        }
    }
    return bytes;
}

// Call it straight after the failing call, while errno is still its own; the false result lets
// callers return it directly.
bool UnixStreamSocket::fail(const std::string& what) {
    error_ = what + ": " + std::strerror(errno);
    return false;
}

}  // namespace waypointer::linux_platform
