/*
 * Drives the frontmost-application tracker through a fake workspace and checks what it remembers.
 * An activation moves the current application to the last one, and a second record leaves out
 * applications of the main set; a setting picks which of the two effectiveLastApp gives. The tests
 * set or fire applications only around a startListening call, since the tracker takes in nothing
 * before it or after stopListening. Counting the posted notifications shows how many activations
 * were taken as a change, which the records alone would not tell.
 */
#include "apps/FrontmostAppDetection.hpp"

#include <gtest/gtest.h>

#include "testing/FakeConventions.hpp"
#include "testing/FakeLog.hpp"
#include "testing/FakeMainQueue.hpp"
#include "testing/FakeWorkspace.hpp"
#include "testing/MemoryPreferencesStore.hpp"

namespace waypointer {
namespace {

// Leaves activationPolicy at its default, which the tests count on being accepted as a regular
// application; the accessory case sets it explicitly.
RunningApplication runningApp(const std::string& name, const std::string& bundleId,
                              const std::string& path) {
    RunningApplication app;
    app.bundleIdentifier = bundleId;
    app.localizedName = name;
    app.bundlePath = path;
    return app;
}

// Outside the main set, as is appC, so both can become lastNonReticleApp.
const RunningApplication appA = runningApp("A", "com.example.a", "/apps/a.desktop");
// Placed in the built-in main set.
const RunningApplication mail = runningApp("Mail", "org.gnome.Evolution", "/apps/mail.desktop");
const RunningApplication appC = runningApp("C", "com.example.c", "/apps/c.desktop");
// Counts as outside the main set until a cell with a file action is placed.
const RunningApplication finder =
    runningApp("Finder", "org.gnome.Nautilus", "/apps/finder.desktop");

// Dereferences all three optionals, so it must not be given an application that has been stripped
// of its name, identifier or path.
InstalledApp installed(const RunningApplication& app) {
    return {*app.localizedName, *app.bundleIdentifier, *app.bundlePath};
}

class FrontmostAppDetectionTest : public ::testing::Test {
protected:
    // Subscribes before a test can start listening, so the post made by startListening itself is
    // counted too.
    FrontmostAppDetectionTest() {
        postObserver = center.addObserver(Notifications::frontAppUpdated,
                                          [this](const Notification&) { ++posts; });
    }

    // The order of these members matters: each one is built after those passed to its constructor,
    // and postObserver, being last, is destroyed before the counter and the center it is tied to.
    testing::MemoryPreferencesStore store;
    testing::FakeMainQueue queue;
    Defaults defaults{store, queue};
    Conventions conventions = testing::fakeConventions();
    testing::FakeLog log;
    ReticleSpecModel model{defaults, conventions, log};
    NotificationCenter center;
    testing::FakeWorkspace workspace;
    FrontmostAppDetection detection{workspace, center, defaults, model, conventions};
    int posts = 0;
    Subscription postObserver;
};

TEST_F(FrontmostAppDetectionTest, StartingRecordsTheFrontmostApplicationOnly) {
    workspace.frontmost = appA;
    detection.startListening();
    // A second start must neither add an observer nor record and post appA again, hence the counts
    // of 1 below.
    detection.startListening();

    EXPECT_TRUE(detection.listening());
    EXPECT_EQ(workspace.activationObserverCount(), 1u);
    EXPECT_EQ(detection.currentApp(), installed(appA));
    EXPECT_EQ(detection.lastAnyApp(), std::nullopt);
    EXPECT_EQ(detection.effectiveLastApp(), std::nullopt);
    EXPECT_EQ(posts, 1);
}

TEST_F(FrontmostAppDetectionTest, TheLastAppSkipsMainSetAppsOnlyWhenTheSettingSaysSo) {
    workspace.frontmost = appA;
    detection.startListening();
    // The order in front is appA, mail, appC. Mail is the one just before appC, but as it belongs
    // to the main set, lastNonReticleApp stays one step further back, on appA.
    workspace.fireActivation(mail);
    workspace.fireActivation(appC);

    EXPECT_EQ(detection.currentApp(), installed(appC));
    EXPECT_EQ(detection.lastAnyApp(), installed(mail));
    EXPECT_EQ(detection.lastNonReticleApp(), installed(appA));
    EXPECT_EQ(posts, 3);

    // An unset setting acts like true. Both records are kept whatever it says, so changing it
    // takes effect at once, without another activation.
    EXPECT_EQ(detection.effectiveLastApp(), installed(mail));
    defaults.lastFrontAppCanBeWaypointer().setBool(true);
    EXPECT_EQ(detection.effectiveLastApp(), installed(mail));
    defaults.lastFrontAppCanBeWaypointer().setBool(false);
    EXPECT_EQ(detection.effectiveLastApp(), installed(appA));
}

TEST_F(FrontmostAppDetectionTest, TheSameApplicationAgainChangesNothing) {
    // No frontmost application is set, so starting posts nothing; the two posts are for appA and
    // the first activation of mail.
    detection.startListening();
    workspace.fireActivation(appA);
    workspace.fireActivation(mail);
    workspace.fireActivation(mail);
    EXPECT_EQ(detection.lastAnyApp(), installed(appA));
    EXPECT_EQ(posts, 2);

    // A relaunch from another place is another application.
    auto moved = mail;
    moved.bundlePath = "/opt/mail.desktop";
    workspace.fireActivation(moved);
    EXPECT_EQ(detection.lastAnyApp(), installed(mail));
    EXPECT_EQ(posts, 3);
}

TEST_F(FrontmostAppDetectionTest, OnlyRegularApplicationsWithIdentifierNameAndFileCount) {
    detection.startListening();
    workspace.fireActivation(appA);
    // Each copy misses exactly one requirement, so dropping any single check would let appC become
    // current and fail the expectations after the loop.
    auto accessory = appC;
    accessory.activationPolicy = ActivationPolicy::accessory;
    auto noId = appC, noName = appC, noPath = appC;
    noId.bundleIdentifier.reset();
    noName.localizedName.reset();
    noPath.bundlePath.reset();
    for (const auto& ignored : {accessory, noId, noName, noPath}) {
        workspace.fireActivation(ignored);
    }
    EXPECT_EQ(detection.currentApp(), installed(appA));
    EXPECT_EQ(detection.lastAnyApp(), std::nullopt);
    EXPECT_EQ(posts, 1);
}

TEST_F(FrontmostAppDetectionTest, AFileCellKeepsTheFileManagerFromBeingTheLastOtherApp) {
    model.setMainAction(std::nullopt, Directional::t);
    detection.startListening();
    workspace.fireActivation(appA);
    workspace.fireActivation(finder);
    workspace.fireActivation(appC);
    EXPECT_EQ(detection.lastNonReticleApp(), installed(finder));

    // The model changes while the tracker listens, and the next switch must already heed it. From
    // appC to finder to appA, lastAnyApp becomes finder, while lastNonReticleApp passes over it
    // and stays on appC.
    model.setMainAction(Action{"/home/u", ActionType::file}, Directional::tl);
    workspace.fireActivation(finder);
    workspace.fireActivation(appA);
    EXPECT_EQ(detection.lastAnyApp(), installed(finder));
    EXPECT_EQ(detection.lastNonReticleApp(), installed(appC));
}

TEST_F(FrontmostAppDetectionTest, StoppingForgetsEverythingAndIgnoresLaterActivations) {
    detection.startListening();
    workspace.fireActivation(appA);
    workspace.fireActivation(appC);
    detection.stopListening();
    // Stopping twice must be harmless.
    detection.stopListening();

    EXPECT_FALSE(detection.listening());
    EXPECT_EQ(workspace.activationObserverCount(), 0u);
    EXPECT_EQ(detection.currentApp(), std::nullopt);
    EXPECT_EQ(detection.lastAnyApp(), std::nullopt);
    EXPECT_EQ(detection.lastNonReticleApp(), std::nullopt);
    workspace.fireActivation(mail);
    EXPECT_EQ(detection.currentApp(), std::nullopt);

    // The ignored activation still made mail the workspace's frontmost application, so a new start
    // finds it there. It comes without a last application: appC from before the stop is not
    // brought back.
    detection.startListening();
    EXPECT_EQ(detection.currentApp(), installed(mail));
    EXPECT_EQ(detection.lastAnyApp(), std::nullopt);
}

TEST_F(FrontmostAppDetectionTest, ADestroyedTrackerNoLongerObserves) {
    {
        // The fixture's own tracker is never started here, so the observer count is about this one
        // alone.
        FrontmostAppDetection shortLived(workspace, center, defaults, model, conventions);
        shortLived.startListening();
    }
    EXPECT_EQ(workspace.activationObserverCount(), 0u);
}

}  // namespace
}  // namespace waypointer
