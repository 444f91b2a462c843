/*
 * Plays both ends of a Unix stream connection in one thread, with a hand-driven listener as the
 * peer of the UnixStreamSocket under test. This works because the kernel completes a connect from
 * the listen backlog, so connectTo comes first and acceptPeer picks the connection up afterwards.
 */
#include "foundation/UnixStreamSocket.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstring>

namespace waypointer::testing {

using linux_platform::UnixStreamSocket;

namespace {

// A listening socket whose one peer the test plays by hand.
class Listener {
public:
    explicit Listener(const std::string& path) : path_(path) {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        // The copy stops one byte short of the zeroed array, so the path stays terminated; a
        // longer one would be cut.
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        listening_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::bind(listening_, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        ::listen(listening_, 1);
    }
    ~Listener() {
        closePeer();
        ::close(listening_);
    }

    void acceptPeer() { peer_ = ::accept(listening_, nullptr, nullptr); }
    void send(const std::string& bytes) {
        ASSERT_EQ(::write(peer_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void closePeer() {
        if (peer_ >= 0) {
            ::close(peer_);
        }
        // Keeps the destructor from closing the same descriptor number again after a test has
        // closed the peer.
        peer_ = -1;
    }

private:
    std::string path_;
    int listening_ = -1;
    int peer_ = -1;
};

TEST(UnixStreamSocket, ReadsWhatCameUntilThePeerClosesAndNeverWaitsForEver) {
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("ipc")).toStdString();
    Listener listener(path);
    UnixStreamSocket socket;
    ASSERT_TRUE(socket.connectTo(path)) << socket.errorString();
    listener.acceptPeer();

    // Nothing has been sent yet, so the 20 ms run out.
    EXPECT_FALSE(socket.waitForReadable(20));
    EXPECT_EQ(socket.readAvailable(), "");
    listener.send("answer");
    // Closing does not discard the six bytes already sent: they are read first, and the end shows
    // after them.
    listener.closePeer();
    ASSERT_TRUE(socket.waitForReadable(5000));
    EXPECT_EQ(socket.readAvailable(), "answer");
    EXPECT_TRUE(socket.atEnd());
    EXPECT_FALSE(socket.write("more", 20)) << "the peer has gone";

    // A peer that reads nothing fills the socket's buffer: the write gives up.
    ASSERT_TRUE(socket.connectTo(path)) << socket.errorString();
    listener.acceptPeer();
    EXPECT_FALSE(socket.atEnd());
    // 16 MiB is meant to exceed what the kernel queues for a peer that never reads.
    EXPECT_FALSE(socket.write(std::string(16 * 1024 * 1024, 'x'), 20));
    EXPECT_NE(socket.errorString().find("took nothing"), std::string::npos);

    EXPECT_FALSE(socket.connectTo(path + "-missing"));
    EXPECT_FALSE(socket.isConnected());
    EXPECT_NE(socket.errorString().find("cannot connect"), std::string::npos);
}

}  // namespace
}  // namespace waypointer::testing
