/*
 * Runs the toplevel window list against a live sway session and checks that it agrees with the
 * compositor. Small client programs with known app ids are started one at a time, and the tests
 * wait for each to become active before going on, which makes the expected order certain. Focus is
 * also read from sway's own tree, so that a request to activate a window is confirmed from both
 * ends. The second test hands the same window list to a workspace and looks at applications
 * instead of windows.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QProcess>
#include <QRasterWindow>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "DesktopSession.hpp"
#include "WatchedWorkspace.hpp"
#include "WaylandAppFixture.hpp"
#include "WaylandTestConnection.hpp"
#include "wayland/ForeignToplevelWindows.hpp"

namespace waypointer::testing {

using namespace linux_platform;
using testing_support::waitUntil;

namespace {

// Waits for swaymsg to exit before reading, so the output is not cut off halfway. The last
// argument of parse turns exceptions off: malformed text gives a discarded value.
nlohmann::json swayTree() {
    QProcess swaymsg;
    swaymsg.start("swaymsg", {"-r", "-t", "get_tree"});
    swaymsg.waitForFinished();
    return nlohmann::json::parse(swaymsg.readAllStandardOutput().toStdString(), nullptr, false);
}

// The app id of the view sway has focused; none when the focus is on no view.
std::optional<std::string> swayFocusedAppId(const nlohmann::json& node) {
    // A focused workspace also carries the focused flag but has no app id, so the type check lets
    // an empty workspace count as no focused view.
    if (node.value("focused", false) && node.contains("app_id") && node["app_id"].is_string()) {
        return node["app_id"].get<std::string>();
    }
    // Sway lists floating windows apart from tiled ones, so both lists are searched, depth first.
    // A node without one of them counts as having no children there.
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const auto& child : node.value(children, nlohmann::json::array())) {
            if (auto found = swayFocusedAppId(child)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

class ForeignToplevelWindowsTest : public ::testing::Test {
protected:
    // Must stay above windows_, whose initializer uses it. Members are destroyed in reverse order,
    // so the connection also outlives the window list.
    WaylandTestConnection connection_;
    // Held by pointer so that a test can move the list into a workspace.
    std::unique_ptr<ForeignToplevelWindows> windows_ = std::make_unique<ForeignToplevelWindows>(
        connection_.display(), connection_.takeToplevelManager(), connection_.seat());
};

}  // namespace

TEST_F(ForeignToplevelWindowsTest, FollowsTheToplevelsAndActivatesOne) {
    std::vector<WindowId> reportedActive;
    int listChanges = 0;
    windows_->setActiveWindowHandler([&](WindowId window) { reportedActive.push_back(window); });
    windows_->setClientListHandler([&] { ++listChanges; });

    WaylandAppFixture alphaFixture("waypointer.test.alpha");
    // Waiting here, before beta starts, fixes the order alpha, beta that the lists below expect.
    // An id of 0 stands for no window.
    const WindowId alpha = waitUntilActive(*windows_, "waypointer.test.alpha");
    ASSERT_NE(alpha, 0u);
    WaylandAppFixture betaFixture("waypointer.test.beta");
    const WindowId beta = waitUntilActive(*windows_, "waypointer.test.beta");
    ASSERT_NE(beta, 0u);
    EXPECT_EQ(reportedActive, (std::vector<WindowId>{alpha, beta}));
    EXPECT_EQ(windows_->clientList(), (std::vector<WindowId>{alpha, beta}));
    // One change for each window that appeared; becoming active does not count as a change of the
    // list.
    EXPECT_EQ(listChanges, 2);

    windows_->activate(windows_->describe({alpha}).at(0), 0);
    // Activation is a request that the compositor answers later, so the result is polled for and
    // not read at once.
    ASSERT_TRUE(waitUntil([&] { return windows_->activeWindow() == alpha; }));
    EXPECT_EQ(swayFocusedAppId(swayTree()), "waypointer.test.alpha");
    EXPECT_EQ(windows_->stackingOrder(), (std::vector<WindowId>{beta, alpha}))
        << "the most recently active window comes last";

    // An empty workspace takes the focus as our panel does: no toplevel is active then, yet
    // the one last active stays the window in front.
    ASSERT_EQ(QProcess::execute("swaymsg", {"-q", "workspace", "9"}), 0);
    // The switch must have taken effect before beta closes, or the checks below would run while a
    // view still had the focus.
    ASSERT_TRUE(waitUntil([&] { return !swayFocusedAppId(swayTree()); }));
    betaFixture.close();
    ASSERT_TRUE(waitUntil([&] { return windowShowing(*windows_, "waypointer.test.beta") == 0; }));
    // Neither the loss of focus nor the closing of a window that was not active may clear the
    // active window.
    EXPECT_EQ(windows_->activeWindow(), alpha);
    EXPECT_EQ(windows_->clientList(), (std::vector<WindowId>{alpha}));
}

// The workspace over the toplevel list, with no X server: the app is known by the desktop
// entry its app id names, and comes to the front when activated.
TEST_F(ForeignToplevelWindowsTest, TheWorkspaceKnowsRunningAndFrontmostAppsWithoutX) {
    // Declared before the workspace, so the entries are in place when it starts and are still
    // there when it is destroyed.
    const WaylandAppEntries entries({"waypointer.test.alpha", "waypointer.test.beta"});
    ASSERT_FALSE(qEnvironmentVariableIsSet("DISPLAY"));

    // Leaves the fixture's windows_ null, so from here on the windows are reached through the
    // workspace alone.
    WatchedWorkspace watched(std::move(windows_));

    WaylandAppFixture alphaFixture("waypointer.test.alpha");
    ASSERT_TRUE(waitUntil([&] { return watched.frontmost() == "waypointer.test.alpha"; }));
    WaylandAppFixture betaFixture("waypointer.test.beta");
    ASSERT_TRUE(waitUntil([&] { return watched.frontmost() == "waypointer.test.beta"; }));
    const auto alpha = watched.running("waypointer.test.alpha");
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->localizedName, "waypointer.test.alpha");

    watched.workspace.activate(*alpha);
    ASSERT_TRUE(waitUntil([&] { return watched.frontmost() == "waypointer.test.alpha"; }));
    EXPECT_EQ(swayFocusedAppId(swayTree()), "waypointer.test.alpha");
    // The third entry comes from the activate call above. Comparing the whole list also shows that
    // no activation was reported twice.
    EXPECT_EQ(watched.activations,
              (std::vector<std::string>{"waypointer.test.alpha", "waypointer.test.beta",
                                        "waypointer.test.alpha"}));

    // Windows of this program carry its own app id, and no process: they are accessories.
    QGuiApplication::setDesktopFileName(QStringLiteral("waypointer.test.ours"));
    QRasterWindow ours;
    ours.resize(200, 100);
    ours.show();
    const auto ofThisProcess = [](const RunningApplication& app) {
        return app.processIdentifier == std::uint32_t(getpid());
    };
    // The window is announced by the compositor some time after show(), hence the wait.
    ASSERT_TRUE(waitUntil([&] { return watched.running(ofThisProcess).has_value(); }));
    EXPECT_EQ(watched.running(ofThisProcess)->activationPolicy, ActivationPolicy::accessory);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(watched.log.messages.empty()) << watched.log.messages.front();
}

}  // namespace waypointer::testing
