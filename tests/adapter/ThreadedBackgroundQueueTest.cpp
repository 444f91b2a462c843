/*
 * Checks that background pieces run in order away from the main thread while their completions
 * arrive on it, and that destroying the queue waits for the running piece but discards waiting
 * ones. The first test runs Qt's event loop to receive the completions; the second never does and
 * steers the worker with promises.
 */
#include "foundation/ThreadedBackgroundQueue.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <future>
#include <thread>

#include "foundation/QtMainQueue.hpp"

namespace waypointer::linux_platform {
namespace {

TEST(ThreadedBackgroundQueue, WorksOffTheMainThreadInOrderAndFinishesOnIt) {
    QtMainQueue mainQueue;
    ThreadedBackgroundQueue background(mainQueue);
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> worked;
    std::vector<int> finished;
    // Atomic because the worker writes it, whereas the completions are expected on the main
    // thread. The vector of worked pieces needs no lock, as it is read only after the last
    // completion has ended the event loop.
    std::atomic<bool> workedOnMainThread = false;
    bool finishedElsewhere = false;

    for (int piece = 0; piece < 3; ++piece) {
        background.run(
            [&, piece] {
                workedOnMainThread = workedOnMainThread || std::this_thread::get_id() == mainThread;
                worked.push_back(piece);
            },
            [&, piece] {
                finishedElsewhere = finishedElsewhere || std::this_thread::get_id() != mainThread;
                finished.push_back(piece);
                if (piece == 2) {
                    QCoreApplication::quit();
                }
            });
    }
    QCoreApplication::exec();

    EXPECT_EQ(worked, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(finished, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(workedOnMainThread);
    EXPECT_FALSE(finishedElsewhere);
}

// Lets the running piece go on once the queue has dropped the piece that holds it.
struct ReleaseWhenDropped {
    std::promise<void>& release;
    ~ReleaseWhenDropped() { release.set_value(); }
};

TEST(ThreadedBackgroundQueue, EndingWaitsForTheRunningPieceAndDropsTheRest) {
    QtMainQueue mainQueue;
    std::promise<void> started;
    std::promise<void> release;
    std::atomic<int> worked = 0;
    {
        ThreadedBackgroundQueue background(mainQueue);
        background.run(
            [&, released = release.get_future().share()] {
                started.set_value();
                released.wait();
                ++worked;
            },
            [] {});
        // The local reference is given up below, so the queued piece holds the last one and
        // dropping it releases the first piece. A queue that waited for the running piece before
        // dropping the rest would hang here.
        auto holder = std::make_shared<ReleaseWhenDropped>(release);
        background.run([&, holder] { ++worked; }, [] {});
        holder.reset();
        // Without this wait the block could end before the first piece has begun, and it might be
        // dropped as well, leaving the count at 0.
        started.get_future().wait();
    }
    EXPECT_EQ(worked, 1);
}

}  // namespace
}  // namespace waypointer::linux_platform
