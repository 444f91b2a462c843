/*
 * Checks the bookkeeping for applications that were launched but have no window yet. A start is
 * registered with its time, its launch result is added later, and it then counts as running until
 * a window, the end of its process, a failed launch or the timeout ends it. Times are passed in as
 * plain seconds, so nothing here has to wait.
 */
#include "workspace/StartingApplications.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <limits>

namespace waypointer::linux_platform {
namespace {

const DesktopEntry slow{"test.slow", "/apps/test.slow.desktop", "Slow"};
// The test's own process certainly runs, while the largest int lies above any process number Linux
// hands out.
const std::int64_t liveProcess = getpid();
const std::int64_t noProcess = std::numeric_limits<int>::max();

ApplicationWindows shown(std::optional<std::string> bundleId, std::int64_t processId) {
    RunningApplication application;
    application.bundleIdentifier = std::move(bundleId);
    application.processIdentifier = processId;
    ClientWindow window;
    window.id = 7;
    window.processId = static_cast<std::uint32_t>(processId);
    return {application, {window}};
}

TEST(StartingApplications, CountsAsRunningUntilTheStartUpTimeRunsOut) {
    StartingApplications starting;
    starting.started(slow, 100);
    // Just before the limit the entry still counts; at exactly startupTimeout it no longer does.
    // Its process number is 0 because no launch result was reported.
    const auto running = starting.stillStarting({}, 100 + 29.9);
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running.front(),
              (RunningApplication{0, "test.slow", "Slow", "/apps/test.slow.desktop",
                                  ActivationPolicy::regular}));
    EXPECT_TRUE(starting.stillStarting({}, 100 + StartingApplications::startupTimeout).empty());
    EXPECT_FALSE(starting.activateWhenShown(running.front(), 130));
}

TEST(StartingApplications, EndsWithItsFirstWindowItsProcessOrAFailedLaunch) {
    struct Case {
        const char* what;
        std::optional<std::int64_t> launched;
        std::vector<ApplicationWindows> windows;
    };
    const Case cases[] = {
        {"a window of its entry", liveProcess, {shown("test.slow", 1)}},
        {"a window of its process", liveProcess, {shown(std::nullopt, liveProcess)}},
        {"its process ended", noProcess, {}},
        {"the launch failed", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        StartingApplications starting;
        starting.launched(starting.started(slow, 0), c.launched);
        EXPECT_TRUE(starting.stillStarting(c.windows, 1).empty()) << c.what;
        // stillStarting gives the view at that moment; after windowsChanged the entry must be gone
        // from the store itself.
        starting.windowsChanged(c.windows, 1);
        EXPECT_TRUE(starting.empty()) << c.what;
    }
    StartingApplications other;
    // Neither the identifier nor the process number matches, so the start goes on.
    other.launched(other.started(slow, 0), liveProcess);
    EXPECT_EQ(other.stillStarting({shown("test.other", 1)}, 1).size(), 1u)
        << "another application's window";
}

TEST(StartingApplications, OnlyAnActivationAskedWhileStartingGoesToTheFirstWindow) {
    StartingApplications starting;
    // The returned value ties the later launch result to this start, which matters once several
    // are under way.
    const auto asked = starting.started(slow, 0);
    starting.launched(asked, liveProcess);
    const DesktopEntry quiet{"test.quiet", "/apps/test.quiet.desktop", "Quiet"};
    starting.launched(starting.started(quiet, 0), liveProcess);
    // The front entry is "test.slow", started first; nobody asks to activate "test.quiet".
    ASSERT_TRUE(starting.activateWhenShown(starting.stillStarting({}, 1).front(), 1));

    // Both windows appear at once, with the unasked one first in the list. Both starts end, but
    // only "test.slow" is returned for activation.
    const std::vector<ApplicationWindows> windows = {shown("test.quiet", 2), shown("test.slow", 3)};
    const auto toActivate = starting.windowsChanged(windows, 2);
    ASSERT_EQ(toActivate.size(), 1u);
    EXPECT_EQ(toActivate.front().application.bundleIdentifier, "test.slow");
    EXPECT_TRUE(starting.empty());
}

}  // namespace
}  // namespace waypointer::linux_platform
