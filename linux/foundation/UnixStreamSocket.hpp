#pragma once

#include <string>

namespace waypointer::linux_platform {

// The client end of a Unix stream socket, for a peer that answers at once (a compositor's IPC
// socket): writing waits for the peer to take the bytes and the caller may wait for an answer,
// both for a limited time; reading takes only what has come.
// The descriptor is the socket's own; a watcher may listen on it for input.
class UnixStreamSocket {
public:
    UnixStreamSocket() = default;
    ~UnixStreamSocket();
    UnixStreamSocket(const UnixStreamSocket&) = delete;
    UnixStreamSocket& operator=(const UnixStreamSocket&) = delete;

    // Connects to the socket at the path, closing any earlier connection first.
    bool connectTo(const std::string& path);
    bool isConnected() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }
    void close();

    // Sends every byte; false when the peer has gone, or takes nothing more for the time.
    bool write(const std::string& bytes, int timeoutMs);
    // Waits until there is something to read, or the peer has closed its end; false when
    // nothing came within the time.
    bool waitForReadable(int timeoutMs);
    // Everything that has come so far, without waiting.
    std::string readAvailable();
    // The peer closed its end and everything it sent has been read.
    bool atEnd() const { return atEnd_; }

    // Why the last call failed.
    const std::string& errorString() const { return error_; }

private:
    // Waits for the poll events; false when none came within the time.
    bool waitFor(short events, int timeoutMs);
    bool fail(const std::string& what);

    int descriptor_ = -1;
    bool atEnd_ = false;
    std::string error_;
};

}  // namespace waypointer::linux_platform
