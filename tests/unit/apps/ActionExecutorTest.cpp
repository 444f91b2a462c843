/*
 * Runs actions through ActionExecutor and compares the text lines that a fake workspace records
 * for each request. performAction only queues its work, so most tests go through perform, which
 * also drains the queue. Evolution runs twice and is in front, Nautilus runs but is not installed,
 * and TextEditor is installed but not running, which gives activating, launching and doing nothing
 * an application each. A launch stays pending until the test ends it with completeLaunch, which
 * supplies the application and the error text.
 */
#include "apps/ActionExecutor.hpp"

#include <gtest/gtest.h>

#include "testing/FakeLog.hpp"
#include "testing/FakeMainQueue.hpp"
#include "testing/FakeWorkspace.hpp"
#include "testing/MemoryPreferencesStore.hpp"

namespace waypointer {
namespace {

using Calls = std::vector<std::string>;

// Sets only the process and the identifier. Both appear in the recorded calls: process 1 of
// Nautilus is written as "org.gnome.Nautilus#1".
RunningApplication runningApp(std::int64_t pid, const std::string& bundleId) {
    RunningApplication app;
    app.processIdentifier = pid;
    app.bundleIdentifier = bundleId;
    return app;
}

class ActionExecutorTest : public ::testing::Test {
protected:
    ActionExecutorTest() {
        workspace.installedApps = {{"org.gnome.Evolution", "/apps/mail.desktop"},
                                   {"org.gnome.TextEditor", "/apps/notes.desktop"}};
        workspace.running = {runningApp(1, "org.gnome.Nautilus"),
                             runningApp(2, "org.gnome.Evolution"),
                             runningApp(3, "org.gnome.Evolution")};
    }

    // Performs the Action and runs the work it queued.
    void perform(const Action& action, const std::optional<std::string>& lastApp = std::nullopt) {
        executor.performAction(action, front, lastApp);
        queue.runPending();
    }

    // Members are built in this order: defaults needs store and queue, and executor needs the four
    // objects declared before it.
    testing::MemoryPreferencesStore store;
    testing::FakeMainQueue queue;
    Defaults defaults{store, queue};
    testing::FakeWorkspace workspace;
    testing::FakeLog log;
    ActionExecutor executor{workspace, queue, defaults, log};
    std::optional<RunningApplication> front = runningApp(2, "org.gnome.Evolution");
};

TEST_F(ActionExecutorTest, AnApplicationComesForwardOnlyOnTheNextTurnOfTheQueue) {
    // Calls the executor directly, because perform would drain the queue before the empty call
    // list could be checked.
    executor.performAction({"org.gnome.Nautilus", ActionType::app}, front, std::nullopt);
    EXPECT_TRUE(workspace.calls.empty());
    queue.runPending();
    EXPECT_EQ(workspace.calls, Calls{"activate org.gnome.Nautilus#1"});
}

TEST_F(ActionExecutorTest, EachKindOfActionDoesItsOwnThing) {
    const struct {
        const char* name;
        Action action;
        std::optional<std::string> lastApp;
        Calls expected;
    } cases[] = {
        {"the first of two instances",
         {"org.gnome.Evolution", ActionType::app},
         {},
         {"activate org.gnome.Evolution#2"}},
        {"not running: launched",
         {"org.gnome.TextEditor", ActionType::app},
         {},
         {"openApplication /apps/notes.desktop"}},
        {"neither running nor installed", {"com.example.gone", ActionType::app}, {}, {}},
        {"file", {"/home/u/My Files", ActionType::file}, {}, {"openPath /home/u/My Files"}},
        {"last app",
         {"", ActionType::lastApp},
         "org.gnome.Nautilus",
         {"activate org.gnome.Nautilus#1"}},
        {"no last app", {"", ActionType::lastApp}, {}, {}},
        {"running app",
         {"org.gnome.Evolution", ActionType::runningApp},
         {},
         {"activate org.gnome.Evolution#2"}},
        {"running app never launches", {"org.gnome.TextEditor", ActionType::runningApp}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one workspace, so the calls of the previous case have to go first.
        workspace.calls.clear();
        perform(c.action, c.lastApp);
        EXPECT_EQ(workspace.calls, c.expected);
    }
}

TEST_F(ActionExecutorTest, HideFrontmostHidesTheApplicationAlreadyInFront) {
    perform({"org.gnome.Evolution", ActionType::app});
    EXPECT_EQ(workspace.calls, Calls{"activate org.gnome.Evolution#2"});

    // With the setting on, the outcome depends on front: Evolution matches it and is hidden,
    // Nautilus does not and is activated. Once front is empty there is nothing to match, so
    // Evolution is activated again.
    defaults.hideFrontmost().setBool(true);
    workspace.calls.clear();
    perform({"org.gnome.Evolution", ActionType::app});
    perform({"org.gnome.Nautilus", ActionType::app});
    front.reset();
    perform({"org.gnome.Evolution", ActionType::app});
    EXPECT_EQ(workspace.calls, (Calls{"hide org.gnome.Evolution#2", "activate org.gnome.Nautilus#1",
                                      "activate org.gnome.Evolution#2"}));
}

TEST_F(ActionExecutorTest, RelaunchActiveReopensThroughTheWorkspaceEvenWhenRunning) {
    defaults.relaunchActive().setBool(true);
    perform({"org.gnome.Evolution", ActionType::app});
    // Nautilus has no installed entry to open, and the setting rules out plain activation, so this
    // adds no call even though it is running.
    perform({"org.gnome.Nautilus", ActionType::app});
    EXPECT_EQ(workspace.calls, Calls{"openApplication /apps/mail.desktop"});
}

TEST_F(ActionExecutorTest, BringAllWindowsFrontUnhidesAfterActivationAndAfterEveryLaunch) {
    defaults.bringAllWindowsFront().setBool(true);
    perform({"org.gnome.Evolution", ActionType::app});
    perform({"org.gnome.TextEditor", ActionType::app});
    // The launch reports an application and an error together. The application is still unhidden,
    // so the error text does not decide it.
    ASSERT_TRUE(workspace.completeLaunch(runningApp(9, "org.gnome.TextEditor"), "no display"));
    // Goes to the workspace without a turn of the queue, so the launch can be completed on the
    // next line.
    executor.launchViaWorkspace("org.gnome.TextEditor");
    ASSERT_TRUE(workspace.completeLaunch(std::nullopt, "gone"));  // no application to unhide

    EXPECT_EQ(workspace.calls,
              (Calls{"activate org.gnome.Evolution#2", "unhide org.gnome.Evolution#2",
                     "openApplication /apps/notes.desktop", "unhide org.gnome.TextEditor#9",
                     "openApplication /apps/notes.desktop"}));
}

TEST_F(ActionExecutorTest, ALaunchErrorIsOnlyLogged) {
    perform({"org.gnome.TextEditor", ActionType::app});
    // The error text goes to the log at info level and causes no retry. bringAllWindowsFront is
    // not set here, so the application that came with it is not unhidden either.
    ASSERT_TRUE(workspace.completeLaunch(runningApp(9, "org.gnome.TextEditor"), "Exec failed"));
    EXPECT_EQ(workspace.pendingLaunchCount(), 0u);

    EXPECT_EQ(log.lines,
              (std::vector<testing::FakeLog::Line>{
                  {LogLevel::info, "com-quillbyte-Waypointer launch app error:\nExec failed"}}));
    EXPECT_EQ(workspace.calls, Calls{"openApplication /apps/notes.desktop"});
}

}  // namespace
}  // namespace waypointer
