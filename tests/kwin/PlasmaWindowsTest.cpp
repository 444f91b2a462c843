#include <gtest/gtest.h>
#include <unistd.h>
#include <wayland-client.h>

#include <QProcess>
#include <QRasterWindow>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DesktopSession.hpp"
#include "WatchedWorkspace.hpp"
#include "WaylandAppFixture.hpp"
#include "WaylandTestConnection.hpp"
#include "testing/FakeLog.hpp"
#include "wayland/LayerShellOverlay.hpp"
#include "wayland/PlasmaWindows.hpp"
#include "wayland/WaylandDisplay.hpp"

namespace waypointer::testing {

using namespace linux_platform;
using testing_support::waitUntil;

namespace {

// A KWin rule that keeps the app's windows out of the task bar.
void leaveOutOfTheTaskBar(const std::string& appId) {
    std::ofstream(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString() + "/kwinrulesrc")
        << "[General]\ncount=1\nrules=1\n\n[1]\nwmclass=" << appId
        << "\nwmclassmatch=1\nskiptaskbar=true\nskiptaskbarrule=2\n";
    ASSERT_EQ(QProcess::execute("dbus-send", {"--session", "--print-reply", "--dest=org.kde.KWin",
                                              "/KWin", "org.kde.KWin.reconfigure"}),
              0);
}

class PlasmaWindowsTest : public ::testing::Test {
protected:
    WaylandTestConnection connection_;
    std::unique_ptr<PlasmaWindows> windows_ = std::make_unique<PlasmaWindows>(
        connection_.display(), connection_.takePlasmaWindowManagement());
};

}  // namespace

TEST_F(PlasmaWindowsTest, FollowsTheWindowsTheirFocusAndTheirOrder) {
    std::vector<WindowId> reportedActive;
    int listChanges = 0;
    windows_->setActiveWindowHandler([&](WindowId window) { reportedActive.push_back(window); });
    windows_->setClientListHandler([&] { ++listChanges; });

    WaylandAppFixture alphaApp("waypointer.test.alpha");
    const WindowId alpha = waitUntilActive(*windows_, "waypointer.test.alpha");
    ASSERT_NE(alpha, 0u);
    WaylandAppFixture betaApp("waypointer.test.beta");
    const WindowId beta = waitUntilActive(*windows_, "waypointer.test.beta");
    ASSERT_NE(beta, 0u);
    EXPECT_EQ(reportedActive, (std::vector<WindowId>{alpha, beta}));
    EXPECT_EQ(windows_->clientList(), (std::vector<WindowId>{alpha, beta}));
    EXPECT_EQ(listChanges, 2);
    const auto described = windows_->describe({alpha, beta});
    ASSERT_EQ(described.size(), 2u);
    EXPECT_EQ(described[0].processId, alphaApp.processId());
    EXPECT_EQ(described[1].processId, betaApp.processId());
    EXPECT_FALSE(described[0].furniture);
    EXPECT_EQ(windows_->stackingOrder(), (std::vector<WindowId>{alpha, beta}));

    windows_->activate(described[0], 0);
    ASSERT_TRUE(waitUntil([&] { return windows_->activeWindow() == alpha; }));
    EXPECT_EQ(reportedActive, (std::vector<WindowId>{alpha, beta, alpha}));
    ASSERT_TRUE(waitUntil([&] {
        return windows_->stackingOrder() == std::vector<WindowId>{beta, alpha};
    })) << "raised";

    betaApp.close();
    ASSERT_TRUE(waitUntil([&] { return windowShowing(*windows_, "waypointer.test.beta") == 0; }));
    EXPECT_EQ(listChanges, 3);
    EXPECT_EQ(windows_->clientList(), (std::vector<WindowId>{alpha}));
    EXPECT_EQ(windows_->stackingOrder(), (std::vector<WindowId>{alpha}));
    EXPECT_EQ(windows_->activeWindow(), alpha);
}

// KWin gives the focus to the next window shown when the active one is minimised, and does
// not activate a window it restores: so a restored window is the one that takes the focus.
TEST_F(PlasmaWindowsTest, MinimisesAndRestores) {
    WaylandAppFixture alphaApp("waypointer.test.alpha");
    const WindowId alpha = waitUntilActive(*windows_, "waypointer.test.alpha");
    ASSERT_NE(alpha, 0u);
    WaylandAppFixture betaApp("waypointer.test.beta");
    const WindowId beta = waitUntilActive(*windows_, "waypointer.test.beta");
    ASSERT_NE(beta, 0u);

    windows_->iconify(beta);
    ASSERT_TRUE(waitUntil([&] { return windows_->activeWindow() == alpha; }));
    windows_->restore(beta);
    windows_->iconify(alpha);
    ASSERT_TRUE(waitUntil([&] { return windows_->activeWindow() == beta; }));
}

// KWin takes the active flag from the window in front while our overlay holds the keyboard,
// and lists no window for the overlay: the window stays the one in front, as on sway.
TEST_F(PlasmaWindowsTest, TheWindowInFrontStaysWhileOurOverlayHoldsTheKeyboard) {
    std::vector<WindowId> reportedActive;
    windows_->setActiveWindowHandler([&](WindowId window) { reportedActive.push_back(window); });
    WaylandAppFixture alphaApp("waypointer.test.alpha");
    const WindowId alpha = waitUntilActive(*windows_, "waypointer.test.alpha");
    ASSERT_NE(alpha, 0u);

    FakeLog log;
    WaylandDisplay display(log);
    LayerShellOverlay overlay(display);
    bool keyboardEntered = false;
    const Subscription modifiers =
        overlay.addModifierObserver([&](std::uint64_t, bool) { keyboardEntered = true; });
    {
        const Subscription held = overlay.holdForInput();
        ASSERT_TRUE(waitUntil([&] { return keyboardEntered; }));
        // KWin told our list of the focus change before it told the overlay.
        wl_display_roundtrip(connection_.display());
        EXPECT_EQ(windows_->activeWindow(), alpha);
        EXPECT_EQ(windows_->clientList(), (std::vector<WindowId>{alpha}));
    }
    ASSERT_TRUE(waitUntil([&] { return reportedActive.size() == 2; }))
        << "KWin gives the window the active flag back";
    EXPECT_EQ(reportedActive, (std::vector<WindowId>{alpha, alpha}));
}

// The workspace over KWin's list, with no X server: the app is known by the desktop entry its
// app id names and by its process, and comes to the front when activated. A window the task
// bar leaves out (as the desktop's panels are) and our own windows, known by their process,
// are no application in use, as on X11.
TEST_F(PlasmaWindowsTest, TheWorkspaceKnowsRunningAndFrontmostApps) {
    const WaylandAppEntries entries({"waypointer.test.alpha", "waypointer.test.beta"});
    WatchedWorkspace watched(std::move(windows_));

    WaylandAppFixture alphaApp("waypointer.test.alpha");
    ASSERT_TRUE(waitUntil([&] { return watched.frontmost() == "waypointer.test.alpha"; }));
    WaylandAppFixture betaApp("waypointer.test.beta");
    ASSERT_TRUE(waitUntil([&] { return watched.frontmost() == "waypointer.test.beta"; }));
    const auto alpha = watched.running("waypointer.test.alpha");
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->localizedName, "waypointer.test.alpha");
    EXPECT_EQ(alpha->processIdentifier, alphaApp.processId());
    EXPECT_EQ(alpha->activationPolicy, ActivationPolicy::regular);

    watched.workspace.activate(*alpha);
    ASSERT_TRUE(waitUntil([&] { return watched.frontmost() == "waypointer.test.alpha"; }));
    EXPECT_EQ(watched.activations,
              (std::vector<std::string>{"waypointer.test.alpha", "waypointer.test.beta",
                                        "waypointer.test.alpha"}));

    leaveOutOfTheTaskBar("waypointer.test.panel");
    WaylandAppFixture panelApp("waypointer.test.panel");
    QRasterWindow ours;
    ours.resize(200, 100);
    ours.show();
    // KWin may map the window before the rule applies, and then tells the change.
    for (const std::uint32_t process : {panelApp.processId(), std::uint32_t(getpid())}) {
        const auto ofProcess = [process](const RunningApplication& app) {
            return app.processIdentifier == process;
        };
        EXPECT_TRUE(waitUntil([&] {
            const auto app = watched.running(ofProcess);
            return app && app->activationPolicy == ActivationPolicy::accessory;
        })) << process;
    }
    EXPECT_TRUE(watched.log.messages.empty()) << watched.log.messages.front();
}

}  // namespace waypointer::testing
