/*
 * Checks that a wake from sleep replaces the running program with a new process or leaves it
 * alone, and that the launcher starts and quits as expected. SetUp gives each test its own system
 * bus with a mock logind, before the program starts, because the bus address travels in the
 * environment. wake() emits the resume signal there, and the tests poll the session bus for the
 * process behind a name: a new process id under the same name shows a relaunch. Replacements are
 * not children of the test, so TearDown finds them by name.
 */
#include <signal.h>

#include <gtest/gtest.h>

#include "WaypointerDesktop.hpp"
#include "foundation/ProcessEnd.hpp"

namespace waypointer::e2e {
namespace {

const std::string mainBusName = "com.quillbyte.Waypointer";
const std::string launcherBusName = "com.quillbyte.WaypointerLauncher";

bool processAlive(int pid) {
    return !linux_platform::hasEnded(pid);
}

// The program on a desktop whose system bus carries a stand-in for logind, so that the test can
// say when the system wakes.
class Relaunch : public WaypointerDesktop {
protected:
    void SetUp() override {
        WaypointerDesktop::SetUp();
        startSystemBus();
    }

    void TearDown() override {
        // Programs that replaced the one the test started are not the test's children.
        for (const std::string& name : {mainBusName, launcherBusName}) {
            // Zero has to be ruled out before kill(), since kill(0, SIGTERM) would signal the
            // test's own process group. After awaitReplacement() startedPid() is 0, so the
            // replacement counts as foreign and is ended here.
            if (const int pid = ownerOf(name); pid != 0 && pid != startedPid()) {
                kill(pid, SIGTERM);
                waitFor([&] { return !processAlive(pid); }, 10, name + " to end");
            }
        }
        WaypointerDesktop::TearDown();
        // The mock is a client of the system bus, so it goes first. Either pointer may still be
        // null if SetUp stopped early.
        logind_.reset();
        systemBus_.reset();
    }

    void startSystemBus() {
        const auto socket = root_ / "system_bus_socket";
        // The open policy lets any user connect and own any name, which the mock needs to claim
        // org.freedesktop.login1.
        writeFile(root_ / "system-bus.conf",
                  "<busconfig><type>system</type><listen>unix:path=" + socket.string() +
                      "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                      "<allow user=\"*\"/><allow own=\"*\"/><allow send_destination=\"*\"/>"
                      "<allow receive_sender=\"*\"/></policy></busconfig>\n");
        // With --nofork the daemon stays the very process that ChildProcess started, so resetting
        // systemBus_ reaches it and not a parent that has already exited.
        systemBus_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/usr/bin/dbus-daemon",
                                     "--config-file=" + (root_ / "system-bus.conf").string(),
                                     "--nofork"},
            environment(), root_ / "system-bus.stderr");
        // A failed ASSERT leaves only this function, but since it happens during SetUp, GoogleTest
        // skips the test body and still runs TearDown.
        ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(socket); }, 10,
                            "the system bus to listen"));
        // The address is kept in two forms: a map entry for processes started with environment(),
        // and a "NAME=value " prefix, its trailing space included, for shell commands passed to
        // run().
        extraEnvironment_["DBUS_SYSTEM_BUS_ADDRESS"] = "unix:path=" + socket.string();
        systemBusVariable_ = "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + socket.string() + " ";
        logind_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/usr/bin/python3", "-m", "dbusmock", "--system", "--template",
                                     "logind"},
            environment(), root_ / "logind.stderr");
        // A running python process is not enough: a signal sent before the name is owned would be
        // lost, so this polls until an introspection of the name succeeds.
        ASSERT_TRUE(waitFor(
            [&] {
                return run(systemBusVariable_ +
                           "gdbus introspect --system --dest org.freedesktop.login1 "
                           "--object-path /org/freedesktop/login1 >/dev/null 2>&1")
                           .status == 0;
            },
            20, "logind's stand-in to own its name"));
    }

    // The system has resumed, as logind tells it, from logind's own name.
    void wake() {
        // PrepareForSleep carries one boolean, true before sleeping and false after resuming.
        // EmitSignal takes it as signature "b" with an array of one variant.
        const auto result =
            run(systemBusVariable_ +
                "gdbus call --system --dest org.freedesktop.login1 --object-path "
                "/org/freedesktop/login1 --method org.freedesktop.DBus.Mock.EmitSignal "
                "org.freedesktop.login1.Manager PrepareForSleep b '[<false>]' 2>&1");
        ASSERT_EQ(result.status, 0) << result.output;
    }

    // The process that owns the name on the session bus, 0 when none does.
    static int ownerOf(const std::string& name) {
        // The bus answers with an error when nobody owns the name, which makes gdbus exit with a
        // non-zero status and yields 0 here. An answer such as "(uint32 4711,)" is cut after
        // "uint32 ", and stoi stops at the comma, giving 4711.
        const auto result = run(
            "gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
            "--method org.freedesktop.DBus.GetConnectionUnixProcessID " +
            name + " 2>/dev/null");
        const auto number = result.output.find("uint32 ");
        return result.status == 0 && number != std::string::npos
                   ? std::stoi(result.output.substr(number + 7))
                   : 0;
    }

    int startedPid() const { return waypointer_ ? waypointer_->pid() : 0; }

    void startWithGesture(nlohmann::json preferences) {
        preferences["restToOneTouches"] = 3;
        writePreferences(preferences);
        startWaypointer();
    }

    // The instance the test started quit on its own, and a new one took its name.
    int awaitReplacement(int oldPid) {
        // The lambda writes through the reference, so the last polled owner remains after the
        // wait. The name may have no owner between the old instance's exit and the new one's
        // claim, hence the test for 0 as well as for the old id.
        int newPid = 0;
        waitFor(
            [&] {
                newPid = ownerOf(mainBusName);
                return newPid != 0 && newPid != oldPid;
            },
            30, "a new instance to own the program's name");
        waitFor([&] { return !waypointer_->isRunning(); }, 10, "the old instance to quit");
        EXPECT_EQ(waypointer_->terminate(), 0) << "the old instance quits cleanly";
        // From here on startedPid() is 0 and TearDown treats the new process as one it must end
        // itself.
        waypointer_.reset();
        EXPECT_TRUE(processAlive(newPid));
        EXPECT_TRUE(programAnswers());
        return newPid;
    }

    std::unique_ptr<ChildProcess> systemBus_;
    std::unique_ptr<ChildProcess> logind_;
    std::string systemBusVariable_;
};

TEST_F(Relaunch, AWakeRelaunchesTheProgramWithAGestureAndRelaunchingOn) {
    startWithGesture({{"autoRestartOnWake", 1}, {"restartOnWakeDelay", 0.5}});
    // Read after the start and compared as text after the relaunch, so neither the quitting nor
    // the new instance may change the file.
    const std::string preferences = readFile(preferencesFile_);
    const int oldPid = waypointer_->pid();
    // Without this check a different owner from the outset would pass for a replacement in
    // awaitReplacement().
    ASSERT_EQ(ownerOf(mainBusName), oldPid);

    wake();
    awaitReplacement(oldPid);
    EXPECT_EQ(readFile(preferencesFile_), preferences);
    EXPECT_EQ(ownerOf(launcherBusName), 0) << "no launcher took part";
}

TEST_F(Relaunch, ThroughTheLauncherTheProgramQuitsOnItsPongAndIsStartedAgain) {
    startWithGesture({{"autoRestartOnWake", 1}, {"helperRelaunch", 1}, {"restartOnWakeDelay", 1}});
    const std::string preferences = readFile(preferencesFile_);
    const int oldPid = waypointer_->pid();

    wake();
    awaitReplacement(oldPid);
    EXPECT_EQ(readFile(preferencesFile_), preferences);
    // The new instance asked the launcher to quit, which it does 8 seconds later.
    waitFor([&] { return ownerOf(launcherBusName) == 0; }, 30, "the launcher to quit");
}

TEST_F(Relaunch, WithoutAGestureOrRelaunchingAWakeRenewsTheHotKeysOnly) {
    // The shortcut that xdotool presses below as shift+alt+space.
    const nlohmann::json shortcut = {{"triggerShortcut", R"({"keyCode":49,"modifiers":2560})"}};
    // The first set has relaunching on but no gesture, the second a gesture but relaunching off;
    // neither alone may cause a relaunch.
    for (const nlohmann::json& preferences :
         {nlohmann::json{{"restToOneTouches", 0}, {"autoRestartOnWake", 1}},
          nlohmann::json{{"restToOneTouches", 3}, {"autoRestartOnWake", 2}}}) {
        nlohmann::json all = preferences;
        all.update(shortcut);
        writePreferences(all);
        startWaypointer();
        const int pid = waypointer_->pid();

        wake();
        // Pressing the keys before the wake was heard would only test the grabs made at the start.
        waitFor(
            [&] {
                return readFile(waypointerErrors_).find("Woke from sleep") != std::string::npos;
            },
            10, "the program to hear the wake");
        xdotool("mousemove 640 512");
        xdotool("key shift+alt+space");
        settle();
        xdotool("mousemove_relative 100 0");
        waitFor([&] { return reticleVisible(); }, 10, "the shortcut to show the panel");
        xdotool("key shift+alt+space");
        waitFor([&] { return !reticleVisible(); }, 10, "the shortcut to close the panel");
        // The same process must still own the name; the dump tells which of the two sets failed.
        EXPECT_EQ(ownerOf(mainBusName), pid) << all.dump();
        stopWaypointer();
    }
}

// A launcher given no wait stays until the program, once up, asks it to quit.
TEST_F(Relaunch, TheLauncherQuitsWhenTheStartedProgramAsksIt) {
    writePreferences(nlohmann::json::object());
    ChildProcess launcher({WAYPOINTER_LAUNCHER_BINARY, "relaunch", "x"}, environment(),
                          root_ / "launcher.stderr");
    // Comparing with the launcher's own process id makes sure this launcher holds the name before
    // the program comes up and asks it to quit.
    ASSERT_TRUE(waitFor([&] { return ownerOf(launcherBusName) == launcher.pid(); }, 10,
                        "the launcher to start"));
    startWaypointer();
    waitFor([&] { return !launcher.isRunning(); }, 30, "the launcher to quit");
    EXPECT_EQ(launcher.terminate(), 0);
}

TEST_F(Relaunch, TheLauncherPostsItsPongAndStartsTheProgramWhenItDoesNotRun) {
    writePreferences(nlohmann::json::object());
    const auto signals = root_ / "signals";
    // The exec replaces the shell with dbus-monitor, so ending the child ends the monitor itself.
    ChildProcess monitor({"/bin/sh", "-c", "exec dbus-monitor --session > " + signals.string()},
                         environment(), root_ / "monitor.stderr");
    // dbus-monitor prints bus messages as soon as it is connected, so any output means it listens.
    // Started earlier, the launcher could post its pong unseen.
    ASSERT_TRUE(waitFor([&] { return !readFile(signals).empty(); }, 10, "the monitor to listen"));

    ChildProcess launcher({WAYPOINTER_LAUNCHER_BINARY, "relaunch", "1"}, environment(),
                          root_ / "launcher.stderr");
    waitFor(
        [&] {
            return readFile(signals).find(
                       "path=/com/quillbyte/Waypointer; "
                       "interface=com.quillbyte.Waypointer; member=pong") != std::string::npos;
        },
        10, "the launcher's pong");
    // The launcher started this instance, so waypointer_ does not refer to it and TearDown ends it
    // by name.
    waitFor([&] { return ownerOf(mainBusName) != 0; }, 20, "the launcher to start the program");
    EXPECT_TRUE(programAnswers());
    waitFor([&] { return !launcher.isRunning(); }, 30, "the launcher to quit");
    EXPECT_EQ(launcher.terminate(), 0);
}

}  // namespace
}  // namespace waypointer::e2e
