/*
 * Drives the injector process through its pipes, one text command a line. The constructor consumes
 * the "ready" line, which leaves the next line read to be the answer to the first sync.
 */
#include "VirtualInput.hpp"

#include <gtest/gtest.h>

#include "DesktopSession.hpp"

namespace waypointer::testing {

using testing_support::waitUntil;

VirtualInput::VirtualInput() {
    injector_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    injector_.start(WAYPOINTER_WAYLAND_INJECTOR, {});
    EXPECT_TRUE(injector_.waitForStarted()) << "the injector did not start";
    EXPECT_TRUE(waitUntil([this] { return injector_.canReadLine(); }));
    EXPECT_EQ(injector_.readLine().trimmed(), "ready");
}

// Closing the pipe gives the tool the end of its input to stop on; it is killed only if the wait
// for its exit fails.
VirtualInput::~VirtualInput() {
    injector_.closeWriteChannel();
    if (!injector_.waitForFinished()) {
        injector_.kill();
        injector_.waitForFinished();
    }
}

void VirtualInput::chord(std::initializer_list<int> pressOrder,
                         std::initializer_list<int> releaseOrder) {
    for (const int code : pressOrder) {
        send("key " + QByteArray::number(code) + " 1");
    }
    // Waits here so the compositor has seen all the keys down together before the first is
    // released.
    sync();
    for (const int code : releaseOrder) {
        send("key " + QByteArray::number(code) + " 0");
    }
    sync();
}

void VirtualInput::send(const QByteArray& command) {
    injector_.write(command + "\n");
}

void VirtualInput::sync() {
    send("sync");
    EXPECT_TRUE(waitUntil([this] { return injector_.canReadLine(); }))
        << "the injector did not answer";
    EXPECT_EQ(injector_.readLine().trimmed(), "ok");
}

}  // namespace waypointer::testing
