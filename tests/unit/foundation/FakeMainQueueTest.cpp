/*
 * Checks the fake queue that the other tests rely on for time. Work runs when the virtual clock is
 * advanced past its due time, and a handle returned by asyncAfter decides whether it still runs.
 */
#include "testing/FakeMainQueue.hpp"

#include <gtest/gtest.h>

namespace waypointer::testing {
namespace {

TEST(FakeMainQueue, RunsDueWorkInTimeOrderOnTheVirtualClock) {
    FakeMainQueue queue;
    std::vector<std::pair<int, double>> ran;
    const double start = queue.now();
    // Scheduled first but due last, so running in the order of scheduling would fail. The handle
    // is kept because dropping it would cancel the work.
    const auto second = queue.asyncAfter(2, [&] { ran.push_back({2, queue.now() - start}); });
    const auto first = queue.asyncAfter(1, [&] {
        ran.push_back({1, queue.now() - start});
        // Added at 1.0 while the clock is being advanced to 1.5, this must run in that same
        // advance and see 1.0.
        queue.async([&] { ran.push_back({3, queue.now() - start}); });
    });
    auto cancelled = queue.asyncAfter(0.5, [&] { ran.push_back({99, 0}); });
    cancelled.cancel();

    queue.advance(1.5);
    EXPECT_EQ(ran, (std::vector<std::pair<int, double>>{{1, 1.0}, {3, 1.0}}));
    queue.advance(1);
    EXPECT_EQ(ran.back(), (std::pair<int, double>{2, 2.0}));
    EXPECT_EQ(queue.pendingCount(), 0u);
}

// Work that captures its owner is held by the owner: whatever way the handle goes, the work
// goes with it, and only a handle moved on keeps it.
TEST(ScheduledWork, TheWorkRunsOnlyWhileItsHandleLives) {
    FakeMainQueue queue;
    std::vector<std::string> ran;
    {
        const auto dropped = queue.asyncAfter(1, [&] { ran.push_back("dropped"); });
    }
    auto replaced = queue.asyncAfter(1, [&] { ran.push_back("replaced"); });
    // Assigning a new handle cancels the work of the old one.
    replaced = queue.asyncAfter(1, [&] { ran.push_back("replacement"); });
    auto moved = queue.asyncAfter(1, [&] { ran.push_back("moved"); });
    const ScheduledWork holder = std::move(moved);
    EXPECT_TRUE(holder.isPending());
    // Only the replacement and the moved work are left.
    EXPECT_EQ(queue.pendingCount(), 2u);

    queue.advance(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"replacement", "moved"}));
    EXPECT_FALSE(holder.isPending());
}

}  // namespace
}  // namespace waypointer::testing
