/*
 * Checks how AccessibilityAuth asks for an access, waits for it and reports it once. Each test
 * hands it fakes, calls promptIfNeeded, then changes access.granted and moves the fake queue's
 * clock by hand. Nothing is noticed until the clock reaches the next check, so a grant must come
 * before the advance that is to find it. The results are read from the fake windows, the fake
 * application and the callback counts.
 */
#include "access/AccessibilityAuth.hpp"

#include <gtest/gtest.h>

#include "testing/FakeAccessCheck.hpp"
#include "testing/FakeApplication.hpp"
#include "testing/FakeMainQueue.hpp"
#include "testing/FakePermissionWindows.hpp"

namespace waypointer {
namespace {

// The tests count time in this interval, so they still hold when its length changes.
constexpr double poll = AccessibilityAuth::pollInterval;

class AccessibilityAuthTest : public ::testing::Test {
protected:
    // The prompts work on the fixture's own fakes, so a test can grant the access after the prompt
    // was made.
    AccessibilityAuth::Services services() { return {queue, access, windows, application}; }
    static PermissionRequest request(CloseBehavior behavior = CloseBehavior::closable) {
        return {"Waypointer", "Needed for gestures.", behavior, "Allow Waypointer", ""};
    }

    testing::FakeMainQueue queue;
    testing::FakeAccessCheck access;
    testing::FakePermissionWindows windows;
    testing::FakeApplication application;
    int callbacks = 0;
};

TEST_F(AccessibilityAuthTest, AnAccessAlreadyThereIsAnsweredAtOnceAndNeverCallsBack) {
    access.granted = true;
    AccessibilityAuth auth(services());

    EXPECT_TRUE(auth.promptIfNeeded(request(), [this] { ++callbacks; }));
    // Time passes to show that the callback is not merely put off: the true result was the whole
    // answer.
    queue.advance(10);

    EXPECT_TRUE(windows.made.empty());
    EXPECT_FALSE(auth.isWaiting());
    EXPECT_EQ(callbacks, 0);
}

TEST_F(AccessibilityAuthTest, TheWindowWaitsUntilTheAccessComesThenClosesAndCallsBackOnce) {
    AccessibilityAuth auth(services());

    EXPECT_FALSE(auth.promptIfNeeded(request(), [this] { ++callbacks; }));
    ASSERT_EQ(windows.made.size(), 1u);
    // The fake keeps its record of a window that is gone, so this reference can still be read
    // after the close.
    const auto& window = *windows.made[0];
    EXPECT_TRUE(window.open);
    EXPECT_EQ(window.request.message, "Needed for gestures.");
    EXPECT_EQ(window.steps.command, "grant-access");

    queue.advance(5 * poll);
    EXPECT_TRUE(window.open);
    EXPECT_EQ(callbacks, 0);

    access.granted = true;
    queue.advance(poll);
    EXPECT_FALSE(window.alive);
    EXPECT_FALSE(auth.isWaiting());
    EXPECT_EQ(callbacks, 1);

    // Further time and an empty queue show that the checks have stopped, not just that the
    // callback is held back.
    queue.advance(10);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST_F(AccessibilityAuthTest, AWaitingWindowIsShownAgainUnchangedWithItsFirstCallback) {
    AccessibilityAuth auth(services());
    int laterCallbacks = 0;
    ASSERT_FALSE(auth.promptIfNeeded(request(), [this] { ++callbacks; }));
    // Puts the second request between two checks. The clock ends at 1.5 intervals, when a timer
    // started by either request would be due, so a second callback that had been kept would show.
    queue.advance(poll / 2);

    EXPECT_FALSE(auth.promptIfNeeded(
        {"Other", "Other text.", CloseBehavior::closeWillQuit, "Allow Other", ""},
        [&] { ++laterCallbacks; }));
    ASSERT_EQ(windows.made.size(), 1u);
    // Once for each request, on the one window.
    EXPECT_EQ(windows.made[0]->shows, 2);
    EXPECT_EQ(windows.made[0]->request.message, "Needed for gestures.");

    access.granted = true;
    queue.advance(poll);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(laterCallbacks, 0);
}

TEST_F(AccessibilityAuthTest, ClosingByHandKeepsWaitingAndQuitsOnlyWhenItSaysSo) {
    const struct {
        CloseBehavior behavior;
        int terminations;
    } cases[] = {{CloseBehavior::closable, 0}, {CloseBehavior::closeWillQuit, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.behavior));
        // Each case counts from zero with its own windows and application. The queue and the
        // access are shared, and the case before left the access granted, so it is taken back
        // below.
        testing::FakePermissionWindows caseWindows;
        testing::FakeApplication caseApplication;
        access.granted = false;
        int granted = 0;
        AccessibilityAuth auth({queue, access, caseWindows, caseApplication});
        ASSERT_FALSE(auth.promptIfNeeded(request(c.behavior), [&] { ++granted; }));

        caseWindows.closeByHand(*caseWindows.made[0]);
        EXPECT_EQ(caseApplication.terminations, c.terminations);
        // The fake application only counts the request to quit, so the waiting can be checked in
        // both cases.
        queue.advance(3 * poll);
        EXPECT_TRUE(auth.isWaiting());

        // A later request shows the same window again.
        EXPECT_FALSE(auth.promptIfNeeded(request(c.behavior), [] {}));
        EXPECT_EQ(caseWindows.made.size(), 1u);
        EXPECT_TRUE(caseWindows.made[0]->open);

        access.granted = true;
        queue.advance(poll);
        // The callback of the first request still runs, though its window was closed and shown
        // again by a later one.
        EXPECT_EQ(granted, 1);
    }
}

TEST_F(AccessibilityAuthTest, TwoClientsEachHaveTheirOwnWindowAndOneGrantSatisfiesBoth) {
    AccessibilityAuth badges(services());
    AccessibilityAuth gestures(services());
    int gestureCallbacks = 0;
    ASSERT_FALSE(badges.promptIfNeeded(request(), [this] { ++callbacks; }));
    // Sets the two clients' checks apart: they fall due at 1 and 1⅓ intervals, and the advance
    // after the grant ends at 1⅓, just far enough for both.
    queue.advance(poll / 3);
    ASSERT_FALSE(gestures.promptIfNeeded(request(), [&] { ++gestureCallbacks; }));
    EXPECT_EQ(windows.openCount(), 2u);

    access.granted = true;
    queue.advance(poll);
    EXPECT_EQ(windows.openCount(), 0u);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(gestureCallbacks, 1);
}

TEST_F(AccessibilityAuthTest, AClientThatDropsItsPromptIsNeverCalledBackAndTheWindowCloses) {
    auto auth = std::make_unique<AccessibilityAuth>(services());
    ASSERT_FALSE(auth->promptIfNeeded(request(), [this] { ++callbacks; }));
    // Dropped before the grant, so a check still queued would find the access and call back for a
    // client that is gone.
    auth.reset();
    access.granted = true;
    queue.advance(10);

    EXPECT_FALSE(windows.made[0]->alive);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(AccessibilityAuthTest, TheCallbackMayDropThePromptThatCallsIt) {
    auto auth = std::make_unique<AccessibilityAuth>(services());
    // The lambda still uses what it captured after the reset. The prompt must therefore run it
    // from somewhere outside itself and touch none of its own members once it returns.
    ASSERT_FALSE(auth->promptIfNeeded(request(), [&] {
        auth.reset();
        ++callbacks;
    }));
    access.granted = true;
    queue.advance(poll);

    EXPECT_EQ(auth, nullptr);
    EXPECT_EQ(callbacks, 1);
}

}  // namespace
}  // namespace waypointer
