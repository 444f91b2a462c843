/*
 * Runs a launcher delegate against fakes and a virtual clock, so that waits of many seconds pass
 * at once. Each test sets up which programs are running, launches with an argument list, moves the
 * clock to just before and then exactly onto a deadline, and reads what the fakes recorded.
 * Deadlines are counted from the launcher's start. The launcher either starts the main program,
 * watches one that is already up, or waits for a quit request on the bus.
 */
#include "launcher/LauncherDelegate.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/FakeApplication.hpp"
#include "testing/FakeDistributedNotifications.hpp"
#include "testing/FakeLog.hpp"
#include "testing/FakeMainQueue.hpp"
#include "testing/FakeProgramStarter.hpp"

namespace waypointer {
namespace {

using Strings = std::vector<std::string>;

// Serves both as the prefix of the notification names and as the object they are posted with.
const std::string mainApp = "com.quillbyte.Waypointer";

// A launcher over its fakes, on a virtual clock.
struct LauncherRun {
    void launch(const Strings& arguments) { launcher.applicationDidFinishLaunching(arguments); }

    // Runs the queue until `seconds` after the start.
    void runUntil(double seconds) { queue.advance(startedAt + seconds - queue.now()); }

    testing::FakeMainQueue queue;
    testing::FakeDistributedNotifications bus;
    testing::FakeProgramStarter programs;
    testing::FakeApplication application;
    testing::FakeLog log;
    // Members are initialised in order of declaration: the clock must exist before it is read
    // here, and the launcher comes last because it is built from all the fakes above it.
    const double startedAt = queue.now();
    LauncherDelegate launcher{
        LauncherDelegate::Services{queue, bus, programs, application, log, mainApp}};
};

struct ArgumentsCase {
    Strings arguments;
    // When the main program is started, in seconds after the launcher; none: never.
    std::optional<double> startsMainAfter;
};

class LauncherArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {
protected:
    LauncherRun run;
};

// Checks the greeting first, then the moment of the start: nothing 0.01 s early, exactly one start
// on time.
TEST_P(LauncherArgumentsTest, StartsTheMainProgramAfterTheGivenSeconds) {
    run.launch(GetParam().arguments);
    EXPECT_EQ(run.bus.posted, Strings{mainApp + ".pong " + mainApp}) << "the pong comes first";
    EXPECT_EQ(run.bus.observerCount(), 1u) << "and the quit request is listened for";

    const auto after = GetParam().startsMainAfter;
    if (!after) {
        // A start without a usable delay must never turn into a late one, so the clock runs a
        // billion seconds ahead.
        run.runUntil(1e9);
        EXPECT_TRUE(run.programs.starts.empty());
        EXPECT_EQ(run.application.terminations, 0) << "it waits to be asked to quit";
        return;
    }
    // With a delay of 0 there is no earlier moment to look at; the step would move the clock
    // backwards.
    if (*after > 0) {
        run.runUntil(*after - 0.01);
        EXPECT_TRUE(run.programs.starts.empty());
    }
    run.runUntil(*after);
    EXPECT_EQ(run.programs.starts, Strings{"main"});
}

// The word relaunch is found at any position and the argument after it is the delay. A sign is
// accepted and -1 counts as 0, but blanks, fractions, an empty text, a missing number and 2^63,
// one more than a signed 64-bit integer holds, give no start at all. Without relaunch the main
// program starts at once.
INSTANTIATE_TEST_SUITE_P(
    Arguments, LauncherArgumentsTest,
    ::testing::Values(ArgumentsCase{{"/bin/launcher", "relaunch", "2"}, 2.0},
                      ArgumentsCase{{"/bin/launcher", "relaunch", "+3"}, 3.0},
                      ArgumentsCase{{"/bin/launcher", "relaunch", "-1"}, 0.0},
                      ArgumentsCase{{"/bin/launcher", "relaunch", "2", "trailing"}, 2.0},
                      ArgumentsCase{{"/bin/launcher", "--flag", "relaunch", "1"}, 1.0},
                      ArgumentsCase{{"/bin/launcher"}, 0.0},
                      ArgumentsCase{{"/bin/launcher", "relaunch", "x"}, std::nullopt},
                      ArgumentsCase{{"/bin/launcher", "relaunch", ""}, std::nullopt},
                      ArgumentsCase{{"/bin/launcher", "relaunch", " 2"}, std::nullopt},
                      ArgumentsCase{{"/bin/launcher", "relaunch", "2.5"}, std::nullopt},
                      ArgumentsCase{{"/bin/launcher", "relaunch", "9223372036854775808"},
                                    std::nullopt},
                      ArgumentsCase{{"/bin/launcher", "relaunch"}, std::nullopt}));

TEST(LauncherDelegateTest, AMainProgramFoundRunningIsWatchedThenTheLauncherQuitsAt20Seconds) {
    LauncherRun run;
    run.programs.running.insert(Program::main);
    run.launch({"/bin/launcher"});
    run.runUntil(19.99);
    EXPECT_EQ(run.application.terminations, 0);
    run.runUntil(20);
    EXPECT_EQ(run.application.terminations, 1);
    EXPECT_TRUE(run.programs.starts.empty());
}

// The loss is noticed at a check, not when it happens: a program gone at 2 s is started again at 3
// s, one gone at 5 s at 7 s, and one gone at 10 s at 12 s. The launcher's own end then counts from
// the restart, so the first case quits at 3 + 8 = 11 s.
TEST(LauncherDelegateTest, AMainProgramGoneAtACheckIsStartedAgainAndTheLauncherQuits8sLater) {
    struct Case {
        double goneAfter;
        double restartedAt;
    };
    for (const Case c : {Case{2, 3}, Case{5, 7}, Case{10, 12}}) {
        // Each case needs its own launcher and clock, since a run ends in a termination.
        LauncherRun fresh;
        fresh.programs.running.insert(Program::main);
        fresh.launch({"/bin/launcher"});
        fresh.runUntil(c.goneAfter);
        fresh.programs.running.clear();
        fresh.runUntil(c.restartedAt - 0.01);
        EXPECT_TRUE(fresh.programs.starts.empty()) << c.restartedAt;
        fresh.runUntil(c.restartedAt);
        EXPECT_EQ(fresh.programs.starts, Strings{"main"}) << c.restartedAt;
        fresh.runUntil(c.restartedAt + 7.99);
        EXPECT_EQ(fresh.application.terminations, 0) << c.restartedAt;
        fresh.runUntil(c.restartedAt + 8);
        EXPECT_EQ(fresh.application.terminations, 1) << c.restartedAt;
    }
}

TEST(LauncherDelegateTest, AMainProgramThatCannotBeStartedIsLoggedAndTheLauncherStillQuits) {
    LauncherRun run;
    run.programs.failure = "not found";
    run.launch({"/bin/launcher", "relaunch", "1"});
    run.runUntil(1);
    EXPECT_EQ(
        run.log.lines,
        (std::vector<testing::FakeLog::Line>{{LogLevel::error, "Unable to launch Waypointer"}}));
    // The failed attempt at 1 s still begins the 8 second wait, which ends at 9 s.
    run.runUntil(9);
    EXPECT_EQ(run.application.terminations, 1);
}

// A malformed start stays until the main program, once up, asks it to quit.
TEST(LauncherDelegateTest, TheQuitRequestEndsTheLauncher8SecondsLater) {
    LauncherRun run;
    run.launch({"/bin/launcher", "relaunch", "x"});
    run.runUntil(100);
    // Both posts fall at 100 s, and together they must lead to a single termination at 108 s.
    run.bus.post(mainApp + ".terminateLauncher", "another object");
    run.bus.post(mainApp + ".terminateLauncher", mainApp);
    run.runUntil(107.99);
    EXPECT_EQ(run.application.terminations, 0);
    run.runUntil(108);
    EXPECT_EQ(run.application.terminations, 1);
}

}  // namespace
}  // namespace waypointer
