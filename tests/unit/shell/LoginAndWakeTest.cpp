/*
 * Checks how the program registers to start at login and how it relaunches after a wake, using
 * fakes for the registration, the wake source, the queue, the bus and the programs. The settings
 * count as they are when updateWakeRegistration is called, so a test changes them first and calls
 * it afterwards. A wake then either starts the main program after a delay or starts the launcher
 * at once, whose pong lets the main program quit.
 */
#include <cmath>
#include <limits>

#include "launcher/LauncherDelegate.hpp"
#include "shell/LoginAndWakeHandling.hpp"
#include "support/ContextFixture.hpp"

namespace waypointer {
namespace {

using Strings = std::vector<std::string>;
using Line = testing::FakeLog::Line;

const std::string mainApp = "com.quillbyte.Waypointer";

class LoginAndWakeTest : public testing::ContextFixture {
protected:
    LoginAndWakeHandling& handling() { return *context().loginAndWake(); }

    // A gesture chosen and relaunching on wake switched on.
    void relaunchOnWake(double delay, bool throughLauncher = false) {
        fakes.store.seed("restToOneTouches", 3);
        fakes.store.seed("autoRestartOnWake", 1);
        fakes.store.seed("restartOnWakeDelay", delay);
        // 1 sends the relaunch through the launcher, 2 lets the main program start its own
        // successor.
        fakes.store.seed("helperRelaunch", throughLauncher ? 1 : 2);
        // Comes last, because the settings stored above decide whether wakes are heard.
        handling().updateWakeRegistration();
    }
};

TEST_F(LoginAndWakeTest, ApplyingLaunchOnLoginChangesTheRegistrationOnlyWhenItDiffers) {
    struct Case {
        bool registered;
        bool wanted;
        Strings changes;
    };
    for (const Case& c : {Case{false, false, {}}, Case{true, true, {}},
                          Case{false, true, {"register"}}, Case{true, false, {"unregister"}}}) {
        fakes.loginRegistration.registered = c.registered;
        // The fake collects changes over all cases, so each one starts from an empty list.
        fakes.loginRegistration.changes.clear();
        handling().applyLaunchOnLogin(c.wanted);
        EXPECT_EQ(fakes.loginRegistration.changes, c.changes) << c.registered << c.wanted;
        EXPECT_EQ(handling().isLaunchOnLoginEnabled(), c.wanted);
    }
    EXPECT_TRUE(fakes.log.lines.empty());
}

TEST_F(LoginAndWakeTest, EnablingRenewsAnExistingRegistrationAndFailuresAreLogged) {
    LaunchOnLogin launchOnLogin(fakes.loginRegistration, fakes.log, fakes.alerts);
    fakes.loginRegistration.registered = true;
    launchOnLogin.setEnabled(true);
    // setEnabled takes an existing registration away and makes it anew, whereas applyLaunchOnLogin
    // leaves one alone that already matches.
    EXPECT_EQ(fakes.loginRegistration.changes, (Strings{"unregister", "register"}));

    fakes.loginRegistration.failure = "Read-only file system";
    launchOnLogin.setEnabled(false);
    // The failed attempt before left the registration in place, so there is still a difference to
    // remove and a second failure is logged.
    handling().applyLaunchOnLogin(false);
    // Set by hand so that enabling is a change; with the registration still there, applying true
    // would do nothing.
    fakes.loginRegistration.registered = false;
    handling().applyLaunchOnLogin(true);
    EXPECT_EQ(fakes.log.lines,
              (std::vector<Line>{
                  {LogLevel::info, "Failed to disable launch at login: Read-only file system"},
                  {LogLevel::info, "Failed to disable launch at login: Read-only file system"},
                  {LogLevel::info, "Failed to enable launch at login: Read-only file system"}}));
}

// Where the desktop starts nothing from the registration, enabling says what to do instead,
// once: a start that finds the registration in place says nothing.
TEST_F(LoginAndWakeTest, EnablingWhereTheRegistrationIsNotEnoughSaysWhatToDo) {
    fakes.loginRegistration.advice = "Add \"exec waypointer\" to sway's configuration.";
    handling().applyLaunchOnLogin(true);
    handling().applyLaunchOnLogin(true);
    ASSERT_EQ(fakes.alerts.shown.size(), 1u);
    EXPECT_EQ(fakes.alerts.shown[0].message, *fakes.loginRegistration.advice);

    // Without advice even a fresh registration shows no alert, so the count stays at 1.
    fakes.loginRegistration.advice.reset();
    handling().applyLaunchOnLogin(false);
    handling().applyLaunchOnLogin(true);
    EXPECT_EQ(fakes.alerts.shown.size(), 1u);
}

TEST_F(LoginAndWakeTest, WakesAreHeardOnlyWithAGestureAndRelaunchingSwitchedOn) {
    struct Case {
        int touches;
        int autoRestartOnWake;  // undefined, userEnabled, userDisabled
        bool registered;
    };
    for (const Case& c : {Case{0, 0, false}, Case{0, 1, false}, Case{0, 2, false},
                          Case{3, 0, false}, Case{3, 1, true}, Case{3, 2, false}}) {
        testing::FakePlatform platform;
        platform.store.seed("restToOneTouches", c.touches);
        platform.store.seed("autoRestartOnWake", c.autoRestartOnWake);
        AppContext fresh(platform.platform());
        fresh.loginAndWake()->updateWakeRegistration();
        // Evaluating again with the same settings must not add a second observer.
        fresh.loginAndWake()->updateWakeRegistration();
        EXPECT_EQ(platform.wake.observerCount(), c.registered ? 1u : 0u)
            << c.touches << " " << c.autoRestartOnWake;
    }
}

// The preferences change the settings through the same registry the registration reads.
TEST_F(LoginAndWakeTest, EachEvaluationReadsTheSettingsAndOneWakeRelaunchesOnce) {
    relaunchOnWake(1);
    // A second evaluation before the wake: were it to register again, the one wake would start
    // "main" twice.
    handling().updateWakeRegistration();
    fakes.wake.wake();
    fakes.queue.advance(1);
    EXPECT_EQ(fakes.programs.starts, Strings{"main"});
    fakes.queue.runPending();
    EXPECT_EQ(fakes.application.terminations, 1);

    context().defaults().restToOneTouches().setValue(0);
    handling().updateWakeRegistration();
    EXPECT_EQ(fakes.wake.observerCount(), 0u);
    context().defaults().restToOneTouches().setValue(4);
    handling().updateWakeRegistration();
    EXPECT_EQ(fakes.wake.observerCount(), 1u);
}

TEST_F(LoginAndWakeTest, TheSelfRelaunchWaitsTheDelayAndAStoredZeroWaitsOneSecond) {
    struct Case {
        double stored;
        double waits;
    };
    for (const Case c : {Case{0, 1}, Case{2.9, 2.9}, Case{0.5, 0.5}}) {
        testing::FakePlatform platform;
        platform.store.seed("restToOneTouches", 3);
        platform.store.seed("autoRestartOnWake", 1);
        platform.store.seed("restartOnWakeDelay", c.stored);
        AppContext fresh(platform.platform());
        fresh.loginAndWake()->updateWakeRegistration();
        platform.wake.wake();
        // Looks a millisecond before and a millisecond after the due time, which leaves room for
        // rounding: with 2.9 stored, nothing has started at 2.899 and the start has happened by
        // 2.901.
        platform.queue.advance(c.waits - 0.001);
        EXPECT_TRUE(platform.programs.starts.empty()) << c.stored;
        platform.queue.advance(0.002);
        EXPECT_EQ(platform.programs.starts, Strings{"main"}) << c.stored;
    }
}

TEST_F(LoginAndWakeTest, AFailedSelfRelaunchIsLoggedAndTheProgramKeepsRunning) {
    relaunchOnWake(1);
    fakes.programs.failure = "No such file or directory";
    fakes.wake.wake();
    // Goes well past the delay of 1, so the start has been tried and has failed. Quitting depends
    // on a successful start, which keeps the old program alive.
    fakes.queue.advance(5);
    EXPECT_EQ(fakes.application.terminations, 0);
    EXPECT_EQ(
        fakes.log.lines,
        (std::vector<Line>{{LogLevel::error, "Error relaunching:\nNo such file or directory"}}));
}

TEST_F(LoginAndWakeTest, TheLauncherIsToldTheDelayInWholeSeconds) {
    struct Case {
        double delay;
        const char* argument;
    };
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // Fractions are cut off towards zero, so 2.9 gives 2 and -1.5 gives -1. NaN gives 0, and
    // values beyond signed 64 bits stop at its limits.
    for (const Case c :
         {Case{2.9, "2"}, Case{0.5, "0"}, Case{-1.5, "-1"}, Case{0, "0"}, Case{std::nan(""), "0"},
          Case{1e300, "9223372036854775807"}, Case{infinity, "9223372036854775807"},
          Case{-infinity, "-9223372036854775808"}}) {
        EXPECT_EQ(LoginAndWakeHandling::wholeSeconds(c.delay), c.argument) << c.delay;
    }
    relaunchOnWake(2.9, true);
    fakes.wake.wake();
    // Started within the wake itself, with no turn of the queue, because the waiting is handed to
    // the launcher as an argument.
    EXPECT_EQ(fakes.programs.starts, Strings{"launcher relaunch 2"});
    EXPECT_TRUE(handling().awaitingPong());
}

// Both programs on one bus: the main program quits on the launcher's pong, and the next main
// program asks the launcher to quit.
TEST_F(LoginAndWakeTest, TheMainProgramAndTheLauncherShakeHands) {
    testing::FakeApplication launcherApplication;
    // Shares the queue, the bus and the programs with the main program but has its own
    // application, so the two terminations can be told apart.
    LauncherDelegate launcher(LauncherDelegate::Services{fakes.queue, fakes.bus, fakes.programs,
                                                         launcherApplication, fakes.log, mainApp});
    // An unrequested pong is tried both as a direct call and over the bus; neither may end the
    // program.
    handling().receivePong();
    fakes.bus.post(mainApp + ".pong", mainApp);
    EXPECT_EQ(fakes.application.terminations, 0) << "no pong is awaited yet";

    handling().relaunchViaLauncher(1);
    launcher.applicationDidFinishLaunching({"/bin/launcher", "relaunch", "1"});
    EXPECT_EQ(fakes.application.terminations, 1);

    // A copy of what was posted so far, to show that quitRunningLauncher posts nothing when no
    // launcher runs.
    const Strings handShake = fakes.bus.posted;
    fakes.programs.running.clear();
    handling().quitRunningLauncher();
    EXPECT_EQ(fakes.bus.posted, handShake) << "no launcher runs";
    fakes.programs.running.insert(Program::launcher);
    handling().quitRunningLauncher();
    EXPECT_EQ(fakes.bus.posted.back(), mainApp + ".terminateLauncher " + mainApp);
    fakes.queue.advance(8);
    EXPECT_EQ(launcherApplication.terminations, 1);
}

TEST_F(LoginAndWakeTest, ALauncherThatCannotStartLeavesTheProgramDeafToLaterPongs) {
    fakes.programs.failure = "No such file or directory";
    handling().relaunchViaLauncher(1);
    // The failed start takes the waiting back, so a pong sent later by another launcher cannot end
    // a program that has no successor.
    EXPECT_FALSE(handling().awaitingPong());
    fakes.bus.post(mainApp + ".pong", mainApp);
    EXPECT_EQ(fakes.application.terminations, 0);
    EXPECT_TRUE(fakes.log.lines.empty());
}

}  // namespace
}  // namespace waypointer
