#include "apps/ActionExecutor.hpp"

#include <gtest/gtest.h>

#include "testing/FakeLog.hpp"
#include "testing/FakeMainQueue.hpp"
#include "testing/FakeWorkspace.hpp"
#include "testing/MemoryPreferencesStore.hpp"

namespace waypointer {
namespace {

using Calls = std::vector<std::string>;

RunningApplication runningApp(std::int64_t pid, const std::string& bundleId) {
    RunningApplication app;
    app.processIdentifier = pid;
    app.bundleIdentifier = bundleId;
    return app;
}

class ActionExecutorTest : public ::testing::Test {
protected:
    ActionExecutorTest() {
        workspace.installedApps = {{"com.apple.mail", "/apps/mail.desktop"},
                                   {"com.apple.Notes", "/apps/notes.desktop"}};
        workspace.running = {runningApp(1, "com.apple.finder"), runningApp(2, "com.apple.mail"),
                             runningApp(3, "com.apple.mail")};
    }

    // Performs the Action and runs the work it queued.
    void perform(const Action& action, const std::optional<std::string>& lastApp = std::nullopt) {
        executor.performAction(action, front, lastApp);
        queue.runPending();
    }

    testing::MemoryPreferencesStore store;
    testing::FakeMainQueue queue;
    Defaults defaults{store, queue};
    testing::FakeWorkspace workspace;
    testing::FakeLog log;
    ActionExecutor executor{workspace, queue, defaults, log};
    std::optional<RunningApplication> front = runningApp(2, "com.apple.mail");
};

TEST_F(ActionExecutorTest, AnApplicationComesForwardOnlyOnTheNextTurnOfTheQueue) {
    executor.performAction({"com.apple.finder", ActionType::app}, front, std::nullopt);
    EXPECT_TRUE(workspace.calls.empty());
    queue.runPending();
    EXPECT_EQ(workspace.calls, Calls{"activate com.apple.finder#1"});
}

TEST_F(ActionExecutorTest, EachKindOfActionDoesItsOwnThing) {
    const struct {
        const char* name;
        Action action;
        std::optional<std::string> lastApp;
        Calls expected;
    } cases[] = {
        {"the first of two instances",
         {"com.apple.mail", ActionType::app},
         {},
         {"activate com.apple.mail#2"}},
        {"not running: launched",
         {"com.apple.Notes", ActionType::app},
         {},
         {"openApplication /apps/notes.desktop"}},
        {"neither running nor installed", {"com.example.gone", ActionType::app}, {}, {}},
        {"file", {"/home/u/My Files", ActionType::file}, {}, {"openPath /home/u/My Files"}},
        {"last app",
         {"", ActionType::lastApp},
         "com.apple.finder",
         {"activate com.apple.finder#1"}},
        {"no last app", {"", ActionType::lastApp}, {}, {}},
        {"running app",
         {"com.apple.mail", ActionType::runningApp},
         {},
         {"activate com.apple.mail#2"}},
        {"running app never launches", {"com.apple.Notes", ActionType::runningApp}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        workspace.calls.clear();
        perform(c.action, c.lastApp);
        EXPECT_EQ(workspace.calls, c.expected);
    }
}

TEST_F(ActionExecutorTest, HideFrontmostHidesTheApplicationAlreadyInFront) {
    perform({"com.apple.mail", ActionType::app});
    EXPECT_EQ(workspace.calls, Calls{"activate com.apple.mail#2"});

    defaults.hideFrontmost().setBool(true);
    workspace.calls.clear();
    perform({"com.apple.mail", ActionType::app});
    perform({"com.apple.finder", ActionType::app});
    front.reset();
    perform({"com.apple.mail", ActionType::app});
    EXPECT_EQ(workspace.calls, (Calls{"hide com.apple.mail#2", "activate com.apple.finder#1",
                                      "activate com.apple.mail#2"}));
}

TEST_F(ActionExecutorTest, RelaunchActiveReopensThroughTheWorkspaceEvenWhenRunning) {
    defaults.relaunchActive().setBool(true);
    perform({"com.apple.mail", ActionType::app});
    perform({"com.apple.finder", ActionType::app});
    EXPECT_EQ(workspace.calls, Calls{"openApplication /apps/mail.desktop"});
}

TEST_F(ActionExecutorTest, BringAllWindowsFrontUnhidesAfterActivationAndAfterEveryLaunch) {
    defaults.bringAllWindowsFront().setBool(true);
    perform({"com.apple.mail", ActionType::app});
    perform({"com.apple.Notes", ActionType::app});
    ASSERT_TRUE(workspace.completeLaunch(runningApp(9, "com.apple.Notes"), "no display"));
    executor.launchViaWorkspace("com.apple.Notes");
    ASSERT_TRUE(workspace.completeLaunch(std::nullopt, "gone"));  // no application to unhide

    EXPECT_EQ(workspace.calls,
              (Calls{"activate com.apple.mail#2", "unhide com.apple.mail#2",
                     "openApplication /apps/notes.desktop", "unhide com.apple.Notes#9",
                     "openApplication /apps/notes.desktop"}));
}

TEST_F(ActionExecutorTest, ALaunchErrorIsOnlyLogged) {
    perform({"com.apple.Notes", ActionType::app});
    ASSERT_TRUE(workspace.completeLaunch(runningApp(9, "com.apple.Notes"), "Exec failed"));
    EXPECT_EQ(workspace.pendingLaunchCount(), 0u);

    EXPECT_EQ(log.lines,
              (std::vector<testing::FakeLog::Line>{
                  {LogLevel::info, "com-quillbyte-Waypointer launch app error:\nExec failed"}}));
    EXPECT_EQ(workspace.calls, Calls{"openApplication /apps/notes.desktop"});
}

}  // namespace
}  // namespace waypointer
